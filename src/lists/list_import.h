// How a source file becomes a list's entries, shared by the list tool's
// import and the browser's Add lists: the format is chosen, in this order,
// on the command line, by flash-card settings at the file's top, by the
// file's name, and by what its lines look like.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// How the tool and the page tell what reading a source found: "FILE:LINE:
// message" for a problem, "FILE:LINE: note: message" for a note, FILE alone
// for one of no line. file is the name as it is to be shown.
std::string problemLine(std::string_view file, const SourceError& problem);
std::string noteLine(std::string_view file, const SourceError& note);

// The same lines for a small message area: the problems, then the notes, at
// most limit of them, and then one line such as "FILE: and 2 more notes"
// for the rest.
std::vector<std::string> readingLines(std::string_view file,
                                      const std::vector<SourceError>& problems,
                                      const std::vector<SourceError>& notes, size_t limit);

}  // namespace lex::listtool
