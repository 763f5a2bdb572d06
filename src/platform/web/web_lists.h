// The page's list files: adding a file the user chose or dropped (a list
// file as it is, or a text, CSV or TSV list made into one by the list tool's
// own import code) into the current directory, and reading one to download.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace lex {

struct AddedList {
    bool ok = false;
    // The list file written ("SOLAR.DTA"), or empty.
    std::string stored;
    // One line per problem, each naming the file; empty when all is well.
    std::string message;
};

// The list file name a chosen file is stored under: its base name in
// capitals with .DTA; empty when the base name is no list name (1 to 8
// characters DOS allowed).
std::string listFileNameFor(std::string_view fileName);

// Checks and stores the file as a list file in the current directory of
// files, replacing a list file of that name only when replace is set.
AddedList addListFile(Files& files, std::string_view fileName, const std::vector<uint8_t>& bytes,
                      bool replace);

}  // namespace lex
