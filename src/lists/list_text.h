// The readable forms of a word list: the plain-text format a person types in
// any editor, and CSV for spreadsheets. Reading them builds the same record
// the program saves (lists/word_list.h), with definitions laid out as the
// definition editor stores them; writing them gives text that reads back to
// the same words and definitions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lists/definition_layout.h"
#include "lists/word_list.h"

namespace lex::listtool {

// Twenty words with definitions are a few kilobytes of text: the tool and
// the browser's import read a source file up to this size.
inline constexpr size_t kTextReadLimit = 1 << 20;

// A line of the source with its line number (counted from 1).
struct SourceLine {
    std::string text;
    int line = 0;
};

// One entry as written, before it is checked and laid out. A definition
// without lines is no definition at all.
struct SourceEntry {
    SourceLine word;
    std::vector<SourceLine> definition;
};

// Something wrong in a source, at a line (0 when it belongs to no line).
struct SourceError {
    int line = 0;
    std::string message;
};

struct Source {
    std::vector<SourceEntry> entries;
    std::vector<SourceError> errors;
    // What was changed or left out on the way, such as blanks around a word;
    // the list is still made.
    std::vector<SourceError> notes;
};

// Text: entries separated by empty lines; an entry's first line is its
// word, the lines up to the next empty line its definition; lines starting
// with '#' where a word is expected are comments. A word is trimmed unless
// written in double quotes, with a note. (Separated records: separated.h.)
Source parseText(std::string_view text);

// Checks every entry and lays the list out. Errors are in source order; the
// list is only meaningful when there are none.
struct Built {
    WordList list;
    std::vector<SourceError> errors;
};
Built buildWordList(const std::vector<SourceEntry>& entries);

// The rows of a definition as the program draws it: its first `length`
// bytes, byte 13 back to the row's start, byte 10 down one row. Trailing
// blanks and trailing empty rows are left out.
std::vector<std::string> drawnRows(const uint8_t* definition, int length);

// A drawn row in the source form: a backslash doubled, bytes outside 32..126
// as \xNN, an empty row as a lone backslash.
std::string encodeRow(std::string_view row);

// The text form of a list. name is the list file's name, for the heading
// comment. Problems (bytes a word may not hold) are added to notes.
std::string writeText(const WordList& list, std::string_view name, std::vector<std::string>& notes);

// Pieces the text and the separated forms share.
std::string_view withoutByteOrderMark(std::string_view text);
// The lines of a text, a trailing carriage return dropped from each; a
// final line break does not start another line.
std::vector<std::string_view> splitLines(std::string_view text);
// Without blanks and tabs at either end.
std::string_view trimmed(std::string_view s);
std::string lowerCase(std::string_view s);
std::string quoted(std::string_view word);
// A word as a message names it: quoted, safe to print (characters.h), and
// cut to a length a message line can show.
std::string shownWord(std::string_view word);
// The note that the blanks around a word were removed.
std::string trimmedWordNote(std::string_view word);
// The number of entries in use, at most 20 whatever the count says.
int listCount(const WordList& list);
// The word of entry i as it can be written, with bytes that no text line
// can carry shown as '?' and noted.
std::string printableWord(const WordList& list, int i, std::vector<std::string>& notes);
// The definition of entry i as rows in the source form; a definition that
// is there but blank is one empty row, so that it stays a definition.
std::vector<std::string> definitionRows(const WordList& list, int i);

}  // namespace lex::listtool
