// Lists as spreadsheets write them: one record per entry, the word and its
// definition in two fields separated by a comma, a semicolon or a tab, with
// the quoting of RFC 4180 for every separator. Read and written with libcsv.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/list_text.h"
#include "lists/word_list.h"

namespace lex::listtool {

// The separator named on the command line: "," ";" or "tab" (also "\t").
std::optional<char> separatorFromName(std::string_view name);
// How messages name a separator: ',' ';' or a tab.
std::string separatorName(char separator);

// The separator a file uses, from its first record that holds one outside
// quotes: a tab; else whichever of ';' and ',' comes first. ',' when no
// record holds one.
char detectSeparator(std::string_view text);

// True when the first line holding an entry has a tab outside quotes, as
// tab-separated notes have.
bool looksTabSeparated(std::string_view text);

// True when a text given as neither reads as records: two or more records
// with no empty line between them, the first and most others holding the
// first one's separator outside quotes. The text format puts empty lines
// between its entries, and rarely a separator in the first word.
bool looksSeparated(std::string_view text);

// The records of a separated file as entries. Lines such as
// "#separator:tab" before the first record are settings that flash-card
// programs write, and skipped; a first record such as "word;definition" is
// a heading. A word written without quotes that holds
// one of the three separators is refused, since a file that mixes them
// would otherwise store two fields as one word.
Source parseSeparated(std::string_view text, char separator);

// The list as separated text: a heading, then one record per entry with
// every field quoted and the lines of a definition on lines of its field.
std::string writeSeparated(const WordList& list, char separator, std::vector<std::string>& notes);

}  // namespace lex::listtool
