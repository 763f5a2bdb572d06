// How a source file becomes a list's entries, shared by the list tool's
// import and the browser's Add lists: the format is chosen, in this order,
// on the command line, by flash-card settings at the file's top, by the
// file's name, and by what its lines look like.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lists/list_text.h"

namespace lex::listtool {

struct ImportChoice {
    // --separator or --tsv: records with this separator.
    std::optional<char> separator;
    // --csv: records, the separator found in the file.
    bool csv = false;
};

// A file in a spreadsheet program's own format (a ZIP container: .xlsx,
// .ods; an OLE one: .xls) is no text: the reason, with how to save it as
// CSV in the common spreadsheet programs. nullopt for any other file.
std::optional<std::string> spreadsheetProblem(std::string_view bytes);

// The entries of a UTF-8 source text named fileName (its ending may name
// the format), with the problems and the notes of the reading.
Source readSource(std::string_view text, std::string_view fileName, const ImportChoice& choice);

}  // namespace lex::listtool
