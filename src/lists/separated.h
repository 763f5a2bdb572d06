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

// How the records of a file are read.
struct SeparatedFormat {
    char separator = ',';
    // The file says so itself (flash-card settings): its separator is not
    // second-guessed, blanks around a word go even in quotes, and columns
    // that are neither the word nor the definition are ignored with a note.
    bool declared = false;
    // The fields are HTML: tags removed, entities decoded, <br> a line break.
    bool html = false;
    // Columns (from 0) that are not the word or the definition: the tags,
    // the note's id, its type, its deck; each with its name for the note.
    std::vector<std::pair<int, std::string>> otherColumns;
};

// The settings that flash-card programs write on the first lines of their
// plain-text exports ("#separator:Semicolon", "#html:true",
// "#tags column:3", "#deck:...", "#columns:..."); nullopt when the text
// does not start with them. A setting that cannot be followed (an unknown
// separator) goes to errors.
std::optional<SeparatedFormat> flashCardFormat(std::string_view text,
                                               std::vector<SourceError>& errors);

// A field of an HTML flash card as plain text: tags dropped, <br> and a
// block tag inside the field as a line break, the character entities
// decoded (&nbsp; as a blank).
std::string textFromHtml(std::string_view html);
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
// a heading. A word written without quotes loses the blanks around it
// (noted); one that holds one of the three separators is refused, since a
// file that mixes them would otherwise store two fields as one word.
Source parseSeparated(std::string_view text, char separator);
Source parseSeparated(std::string_view text, const SeparatedFormat& format);

// The list as separated text: a heading, then one record per entry with
// every field quoted and the lines of a definition on lines of its field.
std::string writeSeparated(const WordList& list, char separator, std::vector<std::string>& notes);

}  // namespace lex::listtool
