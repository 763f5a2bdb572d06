// Review lists: the words a pupil missed most often, read from the results
// file the Spell tests leave (time, pupil, list, word, definition, result),
// made into a word list that Load and Spell handle as any other.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/list_text.h"

namespace lex {

inline constexpr std::string_view kReviewListName = "REVIEW";

// Which rows count; an empty field counts every row.
struct ReviewFilter {
    std::optional<std::string> pupil;  // exactly this name
    std::optional<std::string> list;   // this list, capitals and small letters alike
    std::optional<std::string> since;  // YYYY-MM-DD: rows of this local day and later
};

struct Review {
    // Why the results could not be read (nothing else is then meaningful).
    std::vector<std::string> errors;
    // The missed words, most often missed first; ties, the most recently
    // missed first; at most twenty, each with its latest definition.
    std::vector<listtool::SourceEntry> entries;
    // How many different words were missed in the rows that count.
    int missedWords = 0;
};

// A valid --since date: YYYY-MM-DD.
bool isReviewDate(std::string_view date);

Review reviewMissedWords(std::string_view resultsCsv, const ReviewFilter& filter);

}  // namespace lex
