/*
 * Turns typed text into a word list record and a record back into text. Reading takes two steps:
 * parseText groups lines into entries that keep their line numbers, then buildWordList checks each
 * word, resolves escapes, lays out definitions and gathers errors. Writing goes the other way
 * through writeText, which draws each stored definition into rows and escapes them, so encodeRow
 * and decodeLine must stay inverses. Nothing is kept between calls; notes and errors travel in
 * results or in vectors the caller passes.
 */
#include "lists/list_text.h"

#include <algorithm>
#include <cstdio>

#include "lists/characters.h"

namespace lex::listtool {

namespace {

// Words stop at 122 ('z') while definitions go on to 126, so '{' (123) is refused in a word but
// accepted in a definition.
constexpr uint8_t kFirstWordCode = 32;
constexpr uint8_t kLastWordCode = 122;
constexpr uint8_t kFirstTextCode = 32;
constexpr uint8_t kLastTextCode = 126;

bool isBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool isBlankLine(std::string_view line) {
    return trimmed(line).empty();
}

// A word as written on its line: blanks around it dropped (and noted),
// unless it is given in double quotes, which keep everything between them.
std::string wordFromLine(std::string_view line, int number, std::vector<SourceError>& notes) {
    // The size test keeps a lone double quote from matching as both ends of a pair; it is then an
    // ordinary one-character word. Quotes further in are kept: "a"b" in the source gives a"b.
    const std::string_view word = trimmed(line);
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
        return std::string(word.substr(1, word.size() - 2));
    }
    if (word.size() != line.size()) notes.push_back({number, trimmedWordNote(line)});
    return std::string(word);
}

// The -1 is what decodeLine tests for, so it must check both digits before using their values.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr size_t kShownWordCharacters = 40;

std::string codeName(uint8_t code) {
    if (code == 9) return "a tab (code 9)";
    return "character code " + std::to_string(code);
}

// Why the character at text[at] cannot be stored, naming it as typed: what
// a list holds are the codes 32 up to last, the plain characters of the
// program's own font. Where iconv knows a plain form, --ascii is suggested.
std::string refusedCharacter(std::string_view text, size_t at, uint8_t last) {
    const Character c = characterAt(text, at);
    const bool ascii = c.codePoint < 128;
    // A printable ASCII character refused in a word, such as '{', is said not to fit a word, as a
    // definition may hold it. A tab or a character beyond ASCII is said not to fit a list.
    std::string why = characterName(c) + " is not a character a " +
                      (ascii && c.codePoint >= kFirstTextCode ? "word" : "list") +
                      " can hold (plain letters, digits, blanks and ! \" # ... " +
                      static_cast<char>(last) + ")";
    if (!ascii) {
        // Works on a copy, which transliterateToAscii rewrites in place; the hint is added only
        // when it returns 1.
        std::string plain(c.bytes);
        if (transliterateToAscii(plain) == 1) why += "; --ascii would write it as " + plain;
    }
    return why;
}

// Resolves the escapes of a definition line; false (with an error) when the
// line holds something a definition cannot.
bool decodeLine(const SourceLine& source, const std::string& word, std::string& out,
                std::vector<SourceError>& errors) {
    out.clear();
    const std::string& text = source.text;
    // A really empty line would have ended the entry in parseText, so the lone backslash stands
    // for it.
    if (text == "\\") return true;  // an empty line of the definition
    for (size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<uint8_t>(text[i]);
        // Tested before \xNN so that a doubled backslash followed by x41 stays the four characters
        // \x41 and does not become 'A'.
        if (code == '\\' && i + 1 < text.size() && text[i + 1] == '\\') {
            out += '\\';
            ++i;
            continue;
        }
        // Without two hex digits behind it, as in \x4 or \q, the backslash falls through to the
        // end of the loop and is stored as itself.
        if (code == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            hexValue(text[i + 2]) >= 0 && hexValue(text[i + 3]) >= 0) {
            // For \x1F this is 1 * 16 + 15 = 31.
            const auto byte =
                static_cast<uint8_t>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            // Bytes 13 and 10 move the drawing position in drawnRows, so inside a line they would
            // break the row layout.
            if (byte == 13 || byte == 10) {
                errors.push_back(
                    {source.line, "the definition of " + shownWord(word) + " holds \\x" +
                                      text.substr(i + 2, 2) +
                                      ": a line break cannot be stored inside a line"});
                return false;
            }
            out += static_cast<char>(byte);
            // Three here and one from the loop step over the four characters of \xNN.
            i += 3;
            continue;
        }
        // Tests the byte as typed, so a raw tab or the first byte of a UTF-8 character ends the
        // line with an error, while the same byte written as \xNN has been taken above.
        if (code < kFirstTextCode || code > kLastTextCode) {
            errors.push_back({source.line, "the definition of " + shownWord(word) + ": " +
                                               refusedCharacter(text, i, kLastTextCode) +
                                               "; \\xNN writes any other byte"});
            return false;
        }
        out += static_cast<char>(code);
    }
    // Runs after the escapes are resolved, so a final \x20 is dropped too, as drawnRows does on
    // the way back.
    out = withoutTrailingBlanks(std::move(out));
    return true;
}

void dropTrailingEmptyRows(std::vector<std::string>& rows) {
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
}

}  // namespace

std::string_view withoutByteOrderMark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

// The lines are views into text, which must outlive them. "a\n\nb\n" gives "a", "" and "b": the
// empty line in the middle counts, so line numbers stay right.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlankOrTab(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlankOrTab(s.back())) s.remove_suffix(1);
    return s;
}

// Changes A..Z alone, whatever the locale; bytes of UTF-8 characters pass unchanged.
std::string lowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string shownWord(std::string_view word) {
    return quoted(safeToPrint(word, kShownWordCharacters));
}

std::string quoted(std::string_view word) {
    // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict, falsely) of
    // "literal" + std::string.
    std::string out;
    out.reserve(word.size() + 2);
    out += '"';
    out += word;
    out += '"';
    return out;
}

std::string trimmedWordNote(std::string_view word) {
    return "the blanks around the word " + shownWord(word) +
           " are removed: " + shownWord(trimmed(word));
}

std::string printableWord(const WordList& list, int i, std::vector<std::string>& notes) {
    // The stored length may exceed the field in a damaged record; the cut keeps the copy inside
    // the word's bytes.
    const int length = std::min<int>(list.wordLengths[i], kWordFieldBytes);
    std::string word(list.words[i].begin(), list.words[i].begin() + length);
    for (char& c : word) {
        const auto code = static_cast<uint8_t>(c);
        if (code < kFirstTextCode || code > kLastTextCode) {
            notes.push_back("word " + std::to_string(i + 1) + " holds " + codeName(code) +
                            ", written as ?");
            c = '?';
        }
    }
    return word;
}

std::vector<std::string> definitionRows(const WordList& list, int i) {
    const int length = std::min<int>(list.definitionLengths[i], kDefinitionFieldBytes);
    std::vector<std::string> rows = drawnRows(list.definitions[i].data(), length);
    // Drawing a blank definition leaves no rows; the one added here is encoded as a lone
    // backslash, which reads back as a definition. A length of 0 gives no rows and stays no
    // definition.
    if (length > 0 && rows.empty()) rows.emplace_back();
    for (std::string& row : rows) row = encodeRow(row);
    return rows;
}

int listCount(const WordList& list) {
    return std::min<int>(list.wordCount, kMaxWords);
}

// Two states: between entries, blank lines and '#' lines are skipped and any other line starts an
// entry; inside one, every line up to a blank one is definition, even if it starts with '#'.
// Nothing is refused here.
Source parseText(std::string_view text) {
    Source source;
    bool inEntry = false;
    int number = 0;
    for (const std::string_view line : splitLines(withoutByteOrderMark(text))) {
        // Counts skipped lines as well, so messages point at the line the user sees in an editor.
        ++number;
        if (inEntry) {
            if (isBlankLine(line)) {
                inEntry = false;
            } else {
                // Kept raw, with escapes and leading blanks; decodeLine resolves it later.
                source.entries.back().definition.push_back({std::string(line), number});
            }
        } else if (!isBlankLine(line) && line.front() != '#') {
            source.entries.push_back({{wordFromLine(line, number, source.notes), number}, {}});
            inEntry = true;
        }
    }
    return source;
}

namespace {

// Says in errors what the word of an entry on line cannot be.
void checkWord(const std::string& word, int line, std::vector<SourceError>& errors) {
    if (word.empty()) {
        errors.push_back({line, "an entry without a word"});
    } else if (word.size() > static_cast<size_t>(kWordFieldBytes)) {
        errors.push_back({line, "the word " + shownWord(word) + " has " +
                                    std::to_string(word.size()) + " characters (at most 25)"});
    } else {
        for (size_t i = 0; i < word.size(); ++i) {
            const auto code = static_cast<uint8_t>(word[i]);
            if (code < kFirstWordCode || code > kLastWordCode) {
                errors.push_back(
                    {line, shownWord(word) + ": " + refusedCharacter(word, i, kLastWordCode)});
                // One error per word is enough; it also avoids repeating the message for each byte
                // of a UTF-8 character.
                break;
            }
        }
    }
}

// The definition of an entry that has one, laid out as the editor stores
// it; what it cannot hold goes to errors.
DefinitionLayout laidOutDefinition(const SourceEntry& entry, std::vector<SourceError>& errors) {
    const std::string& word = entry.word.text;
    DefinitionLayout layout;
    std::vector<std::string> lines;
    bool decoded = true;
    for (const SourceLine& source : entry.definition) {
        std::string out;
        // decodeLine stands left of && so that it runs for every line, even after one has failed,
        // and all bad lines are reported at once.
        decoded = decodeLine(source, word, out, errors) && decoded;
        lines.push_back(std::move(out));
    }
    // Laying out half-decoded lines could add a misleading size error. The empty layout is not
    // stored, because the caller sees that errors has grown.
    if (!decoded) return layout;
    layout = layoutDefinition(lines);
    if (layout.linesNeeded > kDefinitionLines) {
        // front() relies on the caller passing only entries that have definition lines.
        errors.push_back({entry.definition.front().line,
                          "the definition of " + shownWord(word) +
                              " does not fit three lines of 60 characters (it needs " +
                              std::to_string(layout.linesNeeded) + ")"});
    }
    return layout;
}

}  // namespace

Built buildWordList(const std::vector<SourceEntry>& entries) {
    Built built;
    if (entries.empty()) {
        built.errors.push_back({0, "holds no words"});
        return built;
    }
    int count = 0;
    for (const SourceEntry& entry : entries) {
        const std::string& word = entry.word.text;
        const int line = entry.word.line;
        // Stops before slot 20 is touched, since the slots run from 0 to 19; later entries are not
        // checked.
        if (count == kMaxWords) {
            built.errors.push_back(
                {line, "a 21st word, " + shownWord(word) + ": a list holds at most 20 words"});
            break;
        }
        const size_t errorsBefore = built.errors.size();
        checkWord(word, line, built.errors);
        const bool hasDefinition = !entry.definition.empty();
        const DefinitionLayout layout =
            hasDefinition ? laidOutDefinition(entry, built.errors) : DefinitionLayout{};
        // checkWord has bounded the length by now, so the copy stays inside the word field. An
        // entry with errors writes nothing.
        if (built.errors.size() == errorsBefore) {
            std::copy(word.begin(), word.end(), built.list.words[count].begin());
            built.list.wordLengths[count] = static_cast<uint8_t>(word.size());
            if (hasDefinition) {
                built.list.definitions[count] = layout.bytes;
                // The length is the whole field however short the text, so a blank definition
                // still differs from none, whose length is not set here.
                built.list.definitionLengths[count] = kDefinitionFieldBytes;
            }
        }
        // Counts refused entries too, so a slot's number matches its entry's place in the source.
        ++count;
    }
    built.list.wordCount = static_cast<uint16_t>(count);
    // Stable, so errors on the same line keep the order in which they were found.
    std::stable_sort(built.errors.begin(), built.errors.end(),
                     [](const SourceError& a, const SourceError& b) { return a.line < b.line; });
    return built;
}

// Moves a pen over a growing grid. 'a', 'b', 13, 'c' gives "cb", as 13 returns without erasing;
// 'a', 10, 'b' gives "a" and " b", as 10 keeps the column.
std::vector<std::string> drawnRows(const uint8_t* definition, int length) {
    std::vector<std::string> rows;
    size_t row = 0, column = 0;
    for (int i = 0; i < length; ++i) {
        const uint8_t code = definition[i];
        if (code == 13) {
            column = 0;
        } else if (code == 10) {
            ++row;
        } else {
            // Rows and columns grow only when a character is placed, and skipped columns are
            // filled with blanks.
            if (rows.size() <= row) rows.resize(row + 1);
            if (rows[row].size() <= column) rows[row].resize(column + 1, ' ');
            rows[row][column++] = static_cast<char>(code);
        }
    }
    for (std::string& r : rows) r = withoutTrailingBlanks(std::move(r));
    dropTrailingEmptyRows(rows);
    return rows;
}

std::string encodeRow(std::string_view row) {
    // An empty output line would end the entry when the text is read back.
    if (row.empty()) return "\\";
    std::string out;
    for (const char c : row) {
        const auto code = static_cast<uint8_t>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (code < kFirstTextCode || code > kLastTextCode) {
            // Four characters, such as \x09 for a tab, and the end byte.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", code);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

std::string writeText(const WordList& list, std::string_view name,
                      std::vector<std::string>& notes) {
    const int count = listCount(list);
    // Each heading line starts with '#', so parseText skips it as a comment.
    std::string out = "# LEXIMORA word list " + std::string(name) + ", " + std::to_string(count) +
                      (count == 1 ? " word" : " words") +
                      ".\n"
                      "# Each entry: the word on one line, its definition on the lines below\n"
                      "# it, then an empty line. See leximora-list(1).\n";
    for (int i = 0; i < count; ++i) {
        const std::string word = printableWord(list, i, notes);
        // Quotes go where parseText would misread the bare word: blanks at its ends would be
        // trimmed, '#' would make it a comment. A word "a (with its opening quote) is written ""a"
        // and loses just the outer pair on reading.
        const bool needsQuotes = word.empty() || word.front() == ' ' || word.back() == ' ' ||
                                 word.front() == '#' || word.front() == '"';
        // The line break in front makes the empty line that closes the heading or the previous
        // definition.
        out += "\n" + (needsQuotes ? quoted(word) : word) + "\n";
        for (const std::string& row : definitionRows(list, i)) out += row + "\n";
    }
    return out;
}

}  // namespace lex::listtool
