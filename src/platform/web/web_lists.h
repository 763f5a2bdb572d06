// The page's Add lists: a file the user chose or dropped made into a list
// file (a list file as it is, once Load's checks pass; a text, CSV or TSV
// list through the list tool's own import code). The page stores it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lists/word_list.h"

namespace lex {

struct PreparedList {
    bool ok = false;
    // The list file's name ("SOLAR.DTA", in UTF-8 as the page stores it),
    // or empty.
    std::string target;
    ListImage image{};
    // The lines to tell, each naming the file: why it is refused, or what
    // was made up or changed on the way (a list name, the notes of reading
    // a text); empty when there is nothing to say.
    std::string message;
};

// The list file name a chosen file (named in UTF-8) is stored under, in the
// program's characters: its base name in capitals with .DTA when that is a
// list name (1 to 8 characters DOS allowed), else a list name made of the
// base name's first eight letters and digits ("My Spelling List Week
// 3.txt" gives MYSPELLI.DTA); empty when the base name has no letter or
// digit.
std::string listFileNameFor(std::string_view fileName);
// Whether listFileNameFor had to make the name up.
bool listFileNameMadeFor(std::string_view fileName);

// Checks the file and makes it into the list file it is added as.
PreparedList prepareListFile(std::string_view fileName, const std::vector<uint8_t>& bytes);

}  // namespace lex
