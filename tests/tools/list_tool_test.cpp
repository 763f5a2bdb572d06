// The list tool through its command line: import lays definitions out as the
// definition editor stores them, export gives text that imports back to the
// same list, every refusal names its line, check judges files as the
// program loads them, and nothing is overwritten without --force.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "lists/list_test_support.h"
#include "lists/word_list.h"
#include "tools/command.h"

namespace lex::test {
namespace {

// Where the definitions start in a list file: 2 bytes of word count, 20 word lengths, 20
// definition lengths and 20 words of 25 bytes, so 2 + 20 + 20 + 500 = 542.
constexpr int kDefinitions = 542;
// Three lines of 60 characters with a two-byte line break after the first and the second: 60 + 2 +
// 60 + 2 + 60 = 184. Twenty of them end at 542 + 3680 = 4222, where the two-byte trailer begins.
constexpr int kDefinitionBytes = 184;

// Fills a row with blanks to the 60 characters a stored line has; "next" gets 56 of them. The row
// must not be longer than 60, because the subtraction is unsigned and would wrap around.
std::string padded(const std::string& row) {
    return row + std::string(60 - row.size(), ' ');
}

// k words of seven letters, one blank between them (8k - 1 characters).
std::string words(int k, char letter = 'w') {
    // words(7) is 55 characters long and an eighth word would make it 63, so exactly seven fit a
    // line of 60. The expected rows of the layout tests rest on this.
    std::string out;
    for (int i = 0; i < k; ++i) out += (i ? " " : "") + std::string(7, letter);
    return out;
}

// The three 60-character lines of the definition of entry i.
std::vector<std::string> storedRows(const std::vector<uint8_t>& file, int i) {
    // Entry 1, for example, starts at 542 + 184 = 726. Its rows are taken from offsets 0, 62 and
    // 124 in the definition, stepping over the two line-break bytes that hasStoredBreaks looks at.
    const uint8_t* d = file.data() + kDefinitions + kDefinitionBytes * i;
    return {std::string(d, d + 60), std::string(d + 62, d + 122), std::string(d + 124, d + 184)};
}

// Bytes 60 and 61 as well as 122 and 123 must be a carriage return and a line feed. The third line
// has no break, as the definition ends with it.
bool hasStoredBreaks(const std::vector<uint8_t>& file, int i) {
    const uint8_t* d = file.data() + kDefinitions + kDefinitionBytes * i;
    return d[60] == 13 && d[61] == 10 && d[122] == 13 && d[123] == 10;
}

// A word sits in a field of 25 bytes and only its length says where it ends. The bytes behind it
// may be blanks or old letters, so they are left out.
std::string storedWord(const WordList& list, int i) {
    return std::string(list.words[i].begin(), list.words[i].begin() + list.wordLengths[i]);
}

// The file must not be longer than a list image, since the copy does not check. Tests that import
// first get a file of the right size.
WordList loaded(const std::vector<uint8_t>& file) {
    ListImage image{};
    std::copy(file.begin(), file.end(), image.begin());
    return fromImage(image);
}

// Line number (from 1) of text, without its line break.
std::string splitLine(const std::string& text, int number, const char* source) {
    std::string line;
    int at = 0;
    for (const char c : text) {
        if (c == '\n') {
            if (++at == number) break;
            line.clear();
        } else {
            line += c;
        }
    }
    // A tab-separated line: the word is its first field.
    if (std::string_view(source).find(".tsv") != std::string_view::npos) {
        // Without a tab, find returns npos and the whole line stays. Quotes are not interpreted,
        // so this suits only lines whose word is written without them.
        line = line.substr(0, line.find('\t'));
    }
    if (std::string_view(source).find(".csv") != std::string_view::npos) {
        line = line.substr(0, line.find(','));
    }
    return line;
}

std::string_view trimmedView(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // The result points into the caller's text, which must outlive it. Only blanks are taken off;
    // a tab would stay.
    return s;
}

// The tool runs inside the test's own temporary folder, so the relative names in its arguments and
// at() lead to the same files. Messages then show the short names, which lets the tests compare
// them in full.
class ListTool : public ::testing::Test {
protected:
    fs::path at(const std::string& name) const { return dir.path() / name; }
    // The input becomes the tool's standard input, which commands read when they are given "-" as
    // the source.
    CommandResult tool(const std::vector<std::string>& args, const std::string& input = "") {
        return runListTool(args, {dir.path(), input, {}});
    }
    // Imports text written to a file of that name; expects success.
    std::vector<uint8_t> imported(const std::string& source, const std::string& text,
                                  const std::string& target = "LIST.DTA") {
        writeText(at(source), text);
        // --force lets one test import to the same target again and again. Because standard error
        // must be empty, a test that expects a note has to call tool itself.
        const CommandResult r = tool({"import", "--force", source, target});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return readBytes(at(target));
    }
    TempDir dir;
};

// ---- Layout ---------------------------------------------------------------

struct LayoutCase {
    // Printed with a failure, so that the row of the table can be found.
    const char* what;
    std::vector<std::string> lines;  // the definition as typed
    std::vector<std::string> rows;   // the three stored lines, unpadded
};

// All cases go through a single import as the entries word1 to word10, which keeps within the 20
// words a list can hold. The stored bytes are then compared row by row.
TEST_F(ListTool, ImportLaysDefinitionsOutAsTheEditorStoresThem) {
    // In the 72-column case, two lines of nine words are 71 characters each. Wrapped one by one
    // they would need four rows of 7, 2, 7 and 2 words. Joined first, the 18 words fill rows of 7,
    // 7 and 4. Joining also turns the double blank of "one  two" into a single one.
    const std::vector<LayoutCase> cases = {
        {"a long line wraps at its last blank before column 61",
         {words(7) + " " + words(2, 'b')},
         {words(7), words(2, 'b'), ""}},
        {"a line of exactly 60 characters stays one line",
         {std::string(60, 'x')},
         {std::string(60, 'x'), "", ""}},
        {"a blank just after column 60 ends the line there",
         {std::string(60, 'z') + " next"},
         {std::string(60, 'z'), "next", ""}},
        {"a run longer than a line is cut after 60, as the editor wraps",
         {std::string(70, 'y')},
         {std::string(60, 'y'), std::string(10, 'y'), ""}},
        {"each line of the text starts a line", {"first", "second"}, {"first", "second", ""}},
        {"blanks at the start stay, at the end go", {"   indented   "}, {"   indented", "", ""}},
        {"a lone backslash is an empty line", {"top", "\\", "bottom"}, {"top", "", "bottom"}},
        {"too many lines as written are joined and wrapped again",
         {"one  two", "three", "four", "five"},
         {"one two three four five", "", ""}},
        {"a text broken at 72 columns still fits",
         {words(9), words(9)},
         {words(7), words(7), words(4)}},
        {"escapes give a backslash and any byte; other backslashes stay",
         {"back\\\\slash \\x41\\x7e \\x09 C:\\DOS \\xZZ"},
         {"back\\slash A~ \t C:\\DOS \\xZZ", "", ""}},
    };
    std::string text;
    for (size_t i = 0; i < cases.size(); ++i) {
        // An entry is a line with the word, the lines of its definition and an empty line to end
        // it. That is why an empty line inside a definition has to be written as a lone backslash.
        text += "word" + std::to_string(i + 1) + "\n";
        for (const std::string& line : cases[i].lines) text += line + "\n";
        text += "\n";
    }
    const std::vector<uint8_t> file = imported("layout.txt", text);
    ASSERT_TRUE(isLoadable(file));
    // Loadable is the weaker demand. The empty layout list says in addition that the file looks
    // just as the editor would have stored it.
    EXPECT_TRUE(checkListImage(file).layout.empty());
    const WordList list = loaded(file);
    ASSERT_EQ(list.wordCount, cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // A definition takes the full 184 bytes however short its text is; what is missing is
        // filled up with blanks.
        EXPECT_EQ(list.definitionLengths[i], 184);
        EXPECT_TRUE(hasStoredBreaks(file, static_cast<int>(i)));
        const std::vector<std::string> rows = storedRows(file, static_cast<int>(i));
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(rows[r], padded(cases[i].rows[r])) << "line " << r + 1;
    }
}

// The text mixes both kinds of line break, comments between entries, several empty lines in a row
// and a last entry without a definition. Quotes around a word keep its blanks and let it start
// with #. A word that has quotes of its own needs a second pair around them.
TEST_F(ListTool, WordsEntriesAndUnusedBytes) {
    const std::string text =
        "# A comment where a word is expected\r\n"
        "  Plum tree  \r\n"
        "A fruit tree.\r\n"
        "\r\n\r\n"
        "\"#1 \"\n"
        "\\\n"
        "\n"
        "\"\"quoted\"\"\n"
        "\n"
        "# another comment\n"
        "Z\n";
    writeText(at("words.txt"), text);
    const CommandResult r = tool({"import", "words.txt", "LIST.DTA"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "leximora-list: words.txt:2: note: the blanks around the word \"  Plum tree  \" are "
              "removed: \"Plum tree\"\n");
    const std::vector<uint8_t> file = readBytes(at("LIST.DTA"));
    const WordList list = loaded(file);
    ASSERT_EQ(list.wordCount, 4);
    EXPECT_EQ(storedWord(list, 0), "Plum tree");
    EXPECT_EQ(storedWord(list, 1), "#1 ");
    EXPECT_EQ(storedWord(list, 2), "\"quoted\"");
    EXPECT_EQ(storedWord(list, 3), "Z");
    // A lone backslash is a blank definition; no lines is none at all.
    EXPECT_EQ(list.definitionLengths[0], 184);
    EXPECT_EQ(list.definitionLengths[1], 184);
    // All three rows are blank but the length is 184, which keeps an empty definition apart from
    // the missing ones below with length 0.
    EXPECT_EQ(storedRows(file, 1), std::vector<std::string>(3, std::string(60, ' ')));
    EXPECT_EQ(list.definitionLengths[2], 0);
    EXPECT_EQ(list.definitionLengths[3], 0);
    // Everything the list does not use is blank; the trailer is "xx".
    for (int i = 0; i < 20; ++i) {
        // For a slot without a word nothing counts as used, so all 25 of its bytes must be blank.
        // For "Z" the check starts at byte 1.
        const int used = i < 4 ? list.wordLengths[i] : 0;
        for (int b = used; b < 25; ++b) EXPECT_EQ(list.words[i][b], ' ') << i << "," << b;
        if (list.definitionLengths[i] == 0) {
            EXPECT_EQ(std::count(list.definitions[i].begin(), list.definitions[i].end(), ' '), 184)
                << i;
        }
    }
    EXPECT_EQ(list.wordLengths[4], 0);
    EXPECT_EQ(file[4222], 'x');
    EXPECT_EQ(file[4223], 'x');
}

// The sheet has a byte order mark, a heading, a quoted cell with a line break and doubled quotes,
// an empty record, a row with surplus empty cells and no break after the last record. Exactly
// three words must come out.
TEST_F(ListTool, CsvAsSpreadsheetsWriteIt) {
    const std::string csv =
        "\xEF\xBB\xBFWord,Definition\r\n"
        "Sun,\"The star, at the centre.\r\nIt is \"\"hot\"\".\"\r\n"
        "\r\n"
        "\" spaced \",,,\r\n"
        "Moon,Goes round the Earth.";
    const std::vector<uint8_t> file = imported("sheet.csv", csv);
    const WordList list = loaded(file);
    ASSERT_EQ(list.wordCount, 3);
    EXPECT_EQ(storedWord(list, 0), "Sun");
    EXPECT_EQ(storedRows(file, 0),
              (std::vector<std::string>{padded("The star, at the centre."),
                                        padded("It is \"hot\"."), padded("")}));
    EXPECT_EQ(storedWord(list, 1), " spaced ");
    // The empty cells behind the word count neither as a definition nor as too many fields.
    EXPECT_EQ(list.definitionLengths[1], 0);
    EXPECT_EQ(storedWord(list, 2), "Moon");
    EXPECT_EQ(storedRows(file, 2)[0], padded("Goes round the Earth."));

    // --csv reads CSV whatever the name; standard input as "-".
    const CommandResult r = tool({"import", "--csv", "-", "STDIN.DTA"}, csv);
    EXPECT_EQ(r.status, 0) << r.err;
    // Equal bytes show that the ending .csv and the option --csv lead to the same reading, and
    // that standard input is read like a file.
    EXPECT_EQ(readBytes(at("STDIN.DTA")), file);
}

// The same list as each separator writes it: a heading, a quoted field
// holding a comma and a semicolon, a doubled quote and a line break, a field
// without quotes, and a record of only a word.
std::string sheet(char separator, const std::string& heading = "Word%Definition") {
    // The percent sign holds the place of the separator and is replaced throughout the text, so no
    // cell may contain one of its own.
    std::string out = heading + "\r\n" +
                      "Sun%\"The star, at the centre; of it all.\r\nIt is \"\"hot\"\".\"\r\n" +
                      "Moon%Goes round the Earth.\r\n" + "\r\n" + "\"Pluto\"\r\n";
    std::replace(out.begin(), out.end(), '%', separator);
    return out;
}

// One way to bring the same three entries to the tool. The file's name, its content or an option
// decides the separator, and the test expects the same list from each.
struct SheetCase {
    const char* what;
    std::vector<std::string> args;  // before the source and target
    const char* source;
    std::string text;
};

TEST_F(ListTool, SpreadsheetsOfEverySeparatorGiveTheSameList) {
    // This form has no heading, plain line feeds and a last record without any separator. It is
    // used under a .csv and under a .txt name.
    const std::string headless =
        "Sun;\"The star, at the centre; of it all.\nIt is \"\"hot\"\".\"\n"
        "Moon;Goes round the Earth.\nPluto\n";
    const std::vector<SheetCase> cases = {
        {"commas, by the name", {}, "sheet.csv", sheet(',')},
        {"semicolons, found in the file", {}, "sheet.csv", sheet(';')},
        {"semicolons without a heading", {}, "sheet.csv", headless},
        {"semicolons behind a byte order mark", {}, "sheet.csv", "\xEF\xBB\xBF" + sheet(';')},
        {"tabs, by the name", {}, "sheet.tsv", sheet('\t')},
        {"tabs in a .txt, found from the first line", {}, "notes.txt", sheet('\t')},
        {"tab-separated notes after their settings lines",
         {},
         "notes.txt",
         "#separator:tab\n#html:false\n" + sheet('\t')},
        {"semicolons in a .txt whose every line is a record", {}, "planets.txt", headless},
        {"tabs in a .csv, found in the file", {}, "sheet.csv", sheet('\t', "word%definition")},
        {"--csv finds the semicolons", {"--csv"}, "sheet.txt", sheet(';')},
        {"--separator ;", {"--separator", ";"}, "sheet.txt", sheet(';')},
        {"--separator tab", {"--separator=tab"}, "sheet.dat", sheet('\t')},
        {"--tsv", {"--tsv"}, "sheet.csv", sheet('\t')},
        {"--separator , where semicolons come first",
         {"--separator", ","},
         "sheet.csv",
         "Word,Definition\nSun,\"The star, at the centre; of it all.\nIt is \"\"hot\"\".\"\n"
         "Moon,Goes round the Earth.\nPluto\n"},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(at(c.source), c.text);
        // SHEET.DTA remains from the case before, so --force is needed from the second case on.
        std::vector<std::string> args = {"import", "--force"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {c.source, "SHEET.DTA"});
        const CommandResult r = tool(args);
        ASSERT_EQ(r.status, 0) << r.err;
        // No note either: neither a separator found in the file nor the settings lines before the
        // table are worth a message.
        EXPECT_EQ(r.err, "");
        const std::vector<uint8_t> file = readBytes(at("SHEET.DTA"));
        const WordList list = loaded(file);
        ASSERT_EQ(list.wordCount, 3);
        EXPECT_EQ(storedWord(list, 0), "Sun");
        EXPECT_EQ(storedRows(file, 0),
                  (std::vector<std::string>{padded("The star, at the centre; of it all."),
                                            padded("It is \"hot\"."), padded("")}));
        EXPECT_EQ(storedWord(list, 1), "Moon");
        // The definition ends at the end of its record; the empty record after it in the sheet
        // adds no entry.
        EXPECT_EQ(storedRows(file, 1)[0], padded("Goes round the Earth."));
        EXPECT_EQ(storedWord(list, 2), "Pluto");
        EXPECT_EQ(list.definitionLengths[2], 0);
        fs::remove(at(c.source));
    }
}

// Both lines contain a semicolon and one definition a comma as well. The comma has to stay in the
// text and must not be taken for the separator.
TEST_F(ListTool, ASemicolonFileFromAEuropeanSpreadsheet) {
    // Stored as the word "Sun;The star" before separators were recognised.
    const std::vector<uint8_t> file =
        imported("planets.csv", "Sun;The star\nMoon;Goes round the Earth, and it shines.\n");
    const WordList list = loaded(file);
    ASSERT_EQ(list.wordCount, 2);
    EXPECT_EQ(storedWord(list, 0), "Sun");
    EXPECT_EQ(storedRows(file, 0)[0], padded("The star"));
    EXPECT_EQ(storedWord(list, 1), "Moon");
    EXPECT_EQ(storedRows(file, 1)[0], padded("Goes round the Earth, and it shines."));
}

// Plain-text exports of flash-card programs: settings lines first, then
// the notes' fields. Written by hand after such exports.
struct FlashCardCase {
    // Only the first entry's definition is compared; of the others the test checks the words.
    const char* what;
    std::string text;
    std::vector<std::string> words;
    std::vector<std::string> firstDefinition;  // rows of the first word's definition
    std::string notes;                         // standard error, in full
};

TEST_F(ListTool, FlashCardExportsAreReadAsTheirSettingsSay) {
    // In the last case columns 1 to 3 are taken by id, type and deck, so the word comes from
    // column 4 and the definition from column 5. The id contains a semicolon, which stays harmless
    // because the settings name the tab.
    const std::vector<FlashCardCase> cases = {
        {"semicolons, HTML, a tags column",
         "#separator:Semicolon\n#html:true\n#notetype:Basic\n#deck:Fruit\n#tags column:3\n"
         "#columns:Front;Back;Tags\n"
         "<b>apple</b>;\"A round fruit&nbsp;&amp; tasty.<br>Red or &quot;green&quot;.\";food\n"
         "pear;<div>Sweet</div><div>and soft</div>;food autumn\n"
         "fig;;\n",
         {"apple", "pear", "fig"},
         {"A round fruit & tasty.", "Red or \"green\"."},
         "leximora-list: deck.txt:7: note: column 3 (the tags) is ignored: a list keeps a word "
         "and its definition\n"},
        {"commas, HTML off: tags are text",
         "#separator:Comma\n#html:false\nsun,\"The star, <b>ours</b>\"\nmoon,Round\n",
         {"sun", "moon"},
         {"The star, <b>ours</b>"},
         ""},
        {"pipes, with more columns than two",
         "#separator:Pipe\n#html:false\nsun|The star|x|y\nmoon|Round|z\n",
         {"sun", "moon"},
         {"The star"},
         "leximora-list: deck.txt:3: note: the columns after the word and the definition are "
         "ignored: a list keeps a word and its definition\n"},
        {"blanks between the fields",
         "#separator:Space\n#html:false\nsun \"The star we see\"\nmoon Round\n",
         {"sun", "moon"},
         {"The star we see"},
         ""},
        {"the note's id, type and deck before its fields; tabs",
         "#separator:tab\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n"
         "f8Ks;Basic\tBasic\tFruit\tkiwi\tGreen <i>inside</i>\n",
         {"kiwi"},
         {"Green inside"},
         "leximora-list: deck.txt:6: note: column 1 (the note id) is ignored: a list keeps a "
         "word and its definition\n"
         "leximora-list: deck.txt:6: note: column 2 (the note type) is ignored: a list keeps a "
         "word and its definition\n"
         "leximora-list: deck.txt:6: note: column 3 (the deck) is ignored: a list keeps a word "
         "and its definition\n"},
    };
    for (const FlashCardCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(at("deck.txt"), c.text);
        const CommandResult r = tool({"import", "--force", "deck.txt", "DECK.DTA"});
        ASSERT_EQ(r.status, 0) << r.err;
        // The whole of standard error is compared. An ignored column must therefore be reported
        // once, at the first record that fills it, although pear has tags too.
        EXPECT_EQ(r.err, c.notes);
        const std::vector<uint8_t> file = readBytes(at("DECK.DTA"));
        const WordList list = loaded(file);
        ASSERT_EQ(list.wordCount, c.words.size());
        for (size_t i = 0; i < c.words.size(); ++i) {
            EXPECT_EQ(storedWord(list, static_cast<int>(i)), c.words[i]);
        }
        std::vector<std::string> rows;
        for (const std::string& row : c.firstDefinition) rows.push_back(padded(row));
        // The table names only the rows with text; the definition always has three, so the rest
        // are expected blank.
        rows.resize(3, padded(""));
        EXPECT_EQ(storedRows(file, 0), rows);
    }
    // A separator the reader does not know is refused by its line.
    writeText(at("deck.txt"), "#html:false\n#separator:Slash\nsun/The star\n");
    const CommandResult r = tool({"import", "--force", "deck.txt", "ODD.DTA"});
    // The unknown separator is a refusal and not a guess: the command fails and no list is
    // written.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("deck.txt:2: #separator:Slash names no separator this reader knows"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(at("ODD.DTA")));
}

// A cell "apple " would never match the "apple" a pupil types.
TEST_F(ListTool, BlanksAroundAWordAreRemovedWithANoteNamingTheLine) {
    struct Case {
        const char* source;
        std::string text;
        std::vector<std::string> words;
        std::vector<int> noted;  // lines of the notes
    };
    const std::vector<Case> cases = {
        {"sheet.csv",
         "word,definition\napple ,A fruit\n  ice cream,Cold\nfig,Sweet\n",
         {"apple", "ice cream", "fig"},
         {2, 3}},
        {"sheet.tsv", "apple \tA fruit\nfig\tSweet\n", {"apple", "fig"}, {1}},
        {"words.txt", "apple \nA fruit\n\n fig\n", {"apple", "fig"}, {1, 4}},
        // Quotes keep them, as export writes them.
        {"sheet.csv", "\" apple \",A fruit\nfig,Sweet\n", {" apple ", "fig"}, {}},
        {"words.txt", "\" apple \"\nA fruit\n", {" apple "}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeText(at(c.source), c.text);
        const CommandResult r = tool({"import", "--force", c.source, "LIST.DTA"});
        ASSERT_EQ(r.status, 0) << r.err;
        const WordList list = loaded(readBytes(at("LIST.DTA")));
        ASSERT_EQ(list.wordCount, c.words.size());
        std::string notes;
        for (size_t i = 0; i < c.words.size(); ++i) {
            EXPECT_EQ(storedWord(list, static_cast<int>(i)), c.words[i]);
        }
        for (const int line : c.noted) {
            const std::string untrimmed = splitLine(c.text, line, c.source);
            notes += "leximora-list: " + std::string(c.source) + ":" + std::to_string(line) +
                     ": note: the blanks around the word \"" + untrimmed + "\" are removed: \"" +
                     std::string(trimmedView(untrimmed)) + "\"\n";
        }
        EXPECT_EQ(r.err, notes);
        fs::remove(at(c.source));
    }
}

// Spreadsheet programs' own files are no text: the tool says how to save
// them as CSV, whatever their name. Hand-made files with the signatures
// those formats start with (a ZIP container, an OLE compound file).
TEST_F(ListTool, SpreadsheetFilesAreRefusedWithHowToSaveThemAsCsv) {
    // The length is given because the bytes contain zeros, and a string made from the literal
    // alone would end at the first one.
    const std::string zip = std::string("PK\x03\x04\x14\x00\x06\x00", 8);
    const std::string ole = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(8, '\0');
    struct Case {
        const char* name;
        std::string bytes;
        const char* kind;
    };
    // The last case has a name ending in .csv but begins like a ZIP file. The content has to
    // decide here, or the tool would try to read it as a table.
    const std::vector<Case> cases = {
        {"marks.xlsx", zip + "[Content_Types].xml", "(.xlsx or .ods)"},
        {"marks.ods", zip + "mimetypeapplication/vnd.oasis.opendocument.spreadsheet",
         "(.xlsx or .ods)"},
        {"marks.xls", ole, "(.xls)"},
        {"marks.csv", zip + "xl/workbook.xml", "(.xlsx or .ods)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(at(c.name), c.bytes);
        const CommandResult r = tool({"import", c.name, "MARKS.DTA"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(
            r.err.rfind("leximora-list: " + std::string(c.name) + ": is a spreadsheet " + c.kind +
                            " in its program's own format, not text; save it as "
                            "CSV UTF-8 and use that file: in Excel File > Save As",
                        0),
            0u)
            << r.err;
        EXPECT_NE(r.err.find("in LibreOffice Calc File > Save As > \"Text CSV (.csv)\""),
                  std::string::npos);
        // The advice to convert with iconv belongs to text in another encoding and would lead
        // nowhere with a spreadsheet's own format.
        EXPECT_EQ(r.err.find("iconv"), std::string::npos);
        EXPECT_FALSE(fs::exists(at("MARKS.DTA")));
    }
}

// ---- Characters ---------------------------------------------------------------

TEST_F(ListTool, AsciiTurnsLettersIntoTheirPlainForms) {
    writeText(at("french.txt"),
              "caf\xC3\xA9\n\xE2\x80\x9CLe caf\xC3\xA9\xE2\x80\x9D, gro\xC3\x9F \xE2\x80\x93 "
              "na\xC3\xAFve\n");
    CommandResult r = tool({"import", "--ascii", "french.txt", "FR.DTA"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The count is of characters replaced, not of those written: three accented letters, two curly
    // quotes, the sharp s and the dash make 7, although the sharp s becomes two letters.
    EXPECT_EQ(r.err, "leximora-list: french.txt: --ascii changed 7 characters into plain ones\n");
    const std::vector<uint8_t> file = readBytes(at("FR.DTA"));
    EXPECT_EQ(storedWord(loaded(file), 0), "cafe");
    EXPECT_EQ(storedRows(file, 0)[0], padded("\"Le cafe\", gross - naive"));

    // Plain text is left as it is; what has no plain form is still refused.
    r = tool({"import", "--ascii", "--force", "-", "FR.DTA"}, "plain\nA \"quoted\" text.\n");
    EXPECT_EQ(r.status, 0) << r.err;
    // The count is reported even when it is 0, and the plain quotes in this text are not among the
    // characters changed.
    EXPECT_EQ(r.err, "leximora-list: -: --ascii changed 0 characters into plain ones\n");
    // The sun sign has no plain form, so --ascii cannot help and the import fails just as it would
    // without the option.
    r = tool({"import", "--ascii", "--force", "-", "FR.DTA"}, "Sun\nHot \xE2\x98\x80\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("-:2: the definition of \"Sun\": \xE2\x98\x80 (U+2600) is not a "
                         "character a list can hold"),
              std::string::npos)
        << r.err;
}

// A lone byte 0xE9 followed by a line break is not a valid UTF-8 sequence, so the file must be
// refused by the line it occurs on, with a command that uses the file's own name.
TEST_F(ListTool, TextThatIsNotUtf8IsRefusedWithHowToConvertIt) {
    // A Windows-1252 file: é is the single byte 0xE9.
    writeText(at("french.txt"), "Sun\nThe star\n\ncaf\xE9\n");
    CommandResult r = tool({"import", "french.txt", "FR.DTA"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "leximora-list: french.txt:4: is not UTF-8 text (byte 0xE9); a file saved as "
              "Windows-1252 (Latin-1) can be converted with: iconv -f WINDOWS-1252 -t UTF-8 "
              "french.txt > converted.txt\n"
              "leximora-list: FR.DTA: not written\n");
    EXPECT_FALSE(fs::exists(at("FR.DTA")));
    // The advice works.
    r = runCommand({"sh", "-c", "iconv -f WINDOWS-1252 -t UTF-8 french.txt > converted.txt"},
                   {dir.path(), "", {}});
    // The conversion is really run, in the same folder, and its result imported. A mistake in the
    // advice given above would show up here.
    ASSERT_EQ(r.status, 0) << r.err;
    r = tool({"import", "--ascii", "converted.txt", "FR.DTA"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The accented word is the second entry, hence index 1.
    EXPECT_EQ(storedWord(loaded(readBytes(at("FR.DTA"))), 1), "cafe");

    // "Unicode text" from a spreadsheet is UTF-16.
    writeText(at("sheet.txt"), std::string("\xFF\xFES\0u\0n\0", 8));
    // The file starts with the mark FF FE, followed by "Sun" as pairs of letter and zero. The
    // length 8 in the line above keeps those zeros, which would otherwise end the literal.
    r = tool({"import", "sheet.txt", "SHEET.DTA"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("sheet.txt: is UTF-16 text (\"Unicode text\"); save it as UTF-8 or "
                         "convert it: iconv -f UTF-16 -t UTF-8 sheet.txt > converted.txt\n"),
              std::string::npos)
        << r.err;
}

// ---- Round trip -------------------------------------------------------------

TEST_F(ListTool, ExportThenImportGivesTheSameFile) {
    // Chosen for what an export could lose: a word that looks like a comment, quotes and a blank
    // that belong to the word, a blank first row, a backslash, a tab, a run cut at column 60 and
    // an indented row.
    const std::string text = "Plum tree\n" + words(7) + " " + words(3) + "\n\n" +
                             "\"#1 \"\n\\\nsecond line with a \\\\ and \\x09\n\n" +
                             "\"\"quoted\"\"\n\\\n\n" + "\" lead\"\n\n" + "long\n" +
                             std::string(70, 'y') + "\n  indented\n\n" +
                             "Ab-cd's, 42!\nPunctuation: ;:.,?!()[]<>=+-*/&%$@^_'`\n";
    const std::vector<uint8_t> first = imported("first.txt", text, "FIRST.DTA");
    ASSERT_TRUE(isLoadable(first));

    // Each format must give back the whole file byte for byte. This is possible because import
    // fills unused bytes in one fixed way; a list with old bytes in it needs the looser comparison
    // of the next test.
    CommandResult r = tool({"export", "FIRST.DTA"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(imported("again.txt", r.out, "AGAIN.DTA"), first);

    r = tool({"export", "--csv", "FIRST.DTA"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The heading "word,definition" is 15 characters and the line break makes 16. With a tab or a
    // semicolon it is just as long.
    EXPECT_EQ(r.out.substr(0, 16), "word,definition\n");
    EXPECT_EQ(imported("again.csv", r.out, "CSV.DTA"), first);

    // Tab-separated, and semicolons as a European spreadsheet writes them.
    r = tool({"export", "--tsv", "FIRST.DTA"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 16), "word\tdefinition\n");
    EXPECT_EQ(imported("again.tsv", r.out, "TSV.DTA"), first);
    r = tool({"export", "--separator", ";", "FIRST.DTA"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, 16), "word;definition\n");
    // No option names the semicolon on the way back. The tool has to find it in a file that ends
    // in .csv.
    EXPECT_EQ(imported("semicolons.csv", r.out, "SEMI.DTA"), first);

    r = tool({"export", "-o", "out.txt", "FIRST.DTA"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // With -o the text goes to the file instead of standard output, and it is the same text.
    EXPECT_EQ(readText(at("out.txt")), tool({"export", "FIRST.DTA"}).out);

    // "-" is standard output, as it is standard input for import.
    r = tool({"export", "--csv", "-o", "-", "FIRST.DTA"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, tool({"export", "--csv", "FIRST.DTA"}).out);
    EXPECT_FALSE(fs::exists(at("-")));
}

// Files from the editor can hold things that a fresh import would not produce. Hence words,
// lengths and the definitions in use are compared, not the whole file.
TEST_F(ListTool, ListsSavedByTheProgramComeBackWithTheSameWordsAndDefinitions) {
    // As the editor leaves them: a word cut at column 60, text only on the
    // last line, a tab and a byte above 127 typed in, a blank definition,
    // and old bytes everywhere the list does not use.
    std::vector<Entry> entries = {
        {"system", {std::string(57, 'a') + "sys", "tem and more", ""}},
        {"late", {"", "", "only the last line"}},
        {"odd", {"tab\there, \xC8 too, back\\slash"}},
        {"blank", {"", "", ""}},
        {"none", {}},
        {"Plum tree", {"A fruit."}},
    };
    WordList original = loaded(listFileBytes(entries, 'q'));
    // "system" takes up positions 0 to 5, so position 10 is behind the word and must not appear in
    // the export.
    original.words[0][10] = 'Q';  // an old letter behind the word
    const ListImage image = toImage(original);
    writeBytes(at("SAVED.DTA"), std::vector<uint8_t>(image.begin(), image.end()));

    for (const bool csv : {false, true}) {
        SCOPED_TRACE(csv ? "csv" : "text");
        std::vector<std::string> args = {"export", "SAVED.DTA"};
        // The option goes between the command and the file name.
        if (csv) args.insert(args.begin() + 1, "--csv");
        const CommandResult r = tool(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<uint8_t> back = imported(csv ? "s.csv" : "s.txt", r.out, "BACK.DTA");
        ASSERT_TRUE(isLoadable(back));
        const WordList list = loaded(back);
        ASSERT_EQ(list.wordCount, original.wordCount);
        for (int i = 0; i < original.wordCount; ++i) {
            SCOPED_TRACE(storedWord(original, i));
            EXPECT_EQ(storedWord(list, i), storedWord(original, i));
            // The lengths keep "blank" with 184 apart from "none" with 0. An export that wrote
            // both the same way would fail here.
            EXPECT_EQ(list.definitionLengths[i], original.definitionLengths[i]);
            // Where there is no definition, the original still holds old bytes and the new file
            // blanks, so comparing them would fail without reason. Where there is one, all 184
            // bytes must agree, even the row break in the middle of "system".
            if (original.definitionLengths[i] == 184) {
                EXPECT_EQ(list.definitions[i], original.definitions[i]);
            }
        }
    }
}

// ---- Refusals ---------------------------------------------------------------

std::string manyWords(int count, bool csv) {
    std::string out;
    for (int i = 1; i <= count; ++i) out += "w" + std::to_string(i) + (csv ? "\n" : "\n\n");
    return out;
}

// One faulty text together with the line and the wording of its message. The message is expected
// in full up to its line break, so a change in wording must be made in the tool and here.
struct Refusal {
    const char* what;
    const char* source;  // file name; .csv is read as CSV
    std::string text;
    int line;  // 0: the message names no line
    std::string message;
};

// Every case stands for a file that must be refused as a whole: the message gives the place and
// the cause, a second one says that no list was written, and the target does not exist afterwards.
TEST_F(ListTool, ImportRefusesWithTheLineAndWritesNothing) {
    const std::vector<Refusal> cases = {
        {"more than 20 words", "t.txt", manyWords(21, false), 41,
         "a 21st word, \"w21\": a list holds at most 20 words"},
        {"more than 20 records", "t.csv", manyWords(21, true), 21,
         "a 21st word, \"w21\": a list holds at most 20 words"},
        {"a word over 25 characters", "t.txt", "Sun\n\nabcdefghijklmnopqrstuvwxyz\n", 3,
         "the word \"abcdefghijklmnopqrstuvwxyz\" has 26 characters (at most 25)"},
        {"a character above 122 in a word", "t.txt", "a{b\n", 1,
         "\"a{b\": { (U+007B) is not a character a word can hold (plain letters, digits, "
         "blanks and ! \" # ... z)"},
        {"a letter that is not ASCII in a word, named as typed", "t.txt", "Sun\n\ncaf\xC3\xA9\n", 3,
         "\"caf\xC3\xA9\": \xC3\xA9 (U+00E9) is not a character a list can hold (plain letters, "
         "digits, blanks and ! \" # ... z); --ascii would write it as e"},
        {"a character without a plain form", "t.txt", "\xE6\x97\xA5\n", 1,
         "\"\xE6\x97\xA5\": \xE6\x97\xA5 (U+65E5) is not a character a list can hold (plain "
         "letters, digits, blanks and ! \" # ... z)"},
        {"a control character in a word", "t.csv",
         "\"a\x01"
         "b\",x\n",
         1,
         "\"a\\x01b\": a control character (U+0001) is not a character a list can hold (plain "
         "letters, digits, blanks and ! \" # ... z)"},
        {"a tab inside a quoted word", "t.csv", "\"a\tb\",x\n", 1,
         "\"a\\x09b\": a tab (U+0009) is not a character a list can hold (plain letters, digits, "
         "blanks and ! \" # ... z)"},
        {"a definition over three lines", "t.txt", "Sun\n" + words(22) + "\n", 2,
         "the definition of \"Sun\" does not fit three lines of 60 characters (it needs 4)"},
        {"a tab in a definition", "t.txt", "Sun\nfirst\n\thot\n", 3,
         "the definition of \"Sun\": a tab (U+0009) is not a character a list can hold (plain "
         "letters, digits, blanks and ! \" # ... ~); \\xNN writes any other byte"},
        {"a letter that is not ASCII in a definition", "t.txt",
         "Sun\nLa f\xC3\xA9"
         "e \xE2\x80\x9C\n",
         2,
         "the definition of \"Sun\": \xC3\xA9 (U+00E9) is not a character a list can hold "
         "(plain letters, digits, blanks and ! \" # ... ~); --ascii would write it as e; "
         "\\xNN writes any other byte"},
        {"a line break given as an escape", "t.txt", "Sun\nHot\\x0d\n", 2,
         "the definition of \"Sun\" holds \\x0d: a line break cannot be stored inside a line"},
        {"no words at all", "t.txt", "# nothing here\n\n", 0, "holds no words"},
        {"an empty word", "t.csv", "Sun,hot\n,A definition without its word\n", 2,
         "an entry without a word"},
        {"a third field", "t.csv", "Sun,hot,extra\n", 1,
         "a record with more than two fields (word, definition)"},
        {"an open quote", "t.csv", "word,definition\nSun,\"The star\n", 2,
         "a quoted field is not closed"},
        {"lines counted through quoted line breaks", "t.csv",
         "Sun,\"one\ntwo\"\nabcdefghijklmnopqrstuvwxyz,x\n", 3,
         "the word \"abcdefghijklmnopqrstuvwxyz\" has 26 characters (at most 25)"},
        {"a word holding a separator the other lines use", "t.csv",
         "Sun;The star\r\n\r\nMoon,Goes round the Earth\r\nMars;Red\r\n", 3,
         "\"Moon,Goes round the Earth\" holds ',', but the fields of this file are separated "
         "by ';'; write the word in double quotes to keep it, or choose the separator with "
         "--separator"},
        {"a tab in a word of a semicolon file", "t.csv", "Sun;hot\nMoon\tcold\n", 2,
         "\"Moon\\x09cold\" holds a tab, but the fields of this file are separated by ';'; write "
         "the word in double quotes to keep it, or choose the separator with --separator"},
        {"a quote in the middle of a field", "t.csv", "Sun;hot\nruler;5\" long\n", 2,
         "a double quote inside a field that does not start with one; write the whole field "
         "in double quotes and the quote twice, as \"5\"\" ruler\""},
        {"text after a closing quote", "t.tsv", "Sun\thot\n\n\"Moon\"s\tcold\n", 3,
         "text after the closing double quote of a field"},
        {"an open quote in a tab-separated file", "t.txt", "Sun\thot\nMoon\t\"cold\n\nx\n", 2,
         "a quoted field is not closed"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        writeText(at(c.source), c.text);
        const CommandResult r = tool({"import", c.source, "NEW.DTA"});
        EXPECT_EQ(r.status, 1);
        const std::string where =
            std::string(c.source) + (c.line > 0 ? ":" + std::to_string(c.line) : "");
        EXPECT_NE(r.err.find("leximora-list: " + where + ": " + c.message + "\n"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("leximora-list: NEW.DTA: not written\n"), std::string::npos);
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(at("NEW.DTA")));
    }
    // The folder holds the three source files and nothing else, so a refused import leaves no
    // temporary file behind either.
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"t.csv", "t.tsv", "t.txt"}));
}

// Three entries with different faults: a word of 26 letters, a definition of 30 words that would
// need five rows, and a word with a character above z. One run must report them all, so a user can
// correct the file in one go.
TEST_F(ListTool, ImportReportsEveryProblemInLineOrder) {
    writeText(at("bad.txt"), "abcdefghijklmnopqrstuvwxyz\n\nSun\n" + words(30) + "\n\nx|y\n");
    const CommandResult r = tool({"import", "bad.txt", "BAD.DTA"});
    EXPECT_EQ(r.status, 1);
    const size_t first = r.err.find("bad.txt:1: the word");
    const size_t second = r.err.find("bad.txt:4: the definition of \"Sun\"");
    const size_t third = r.err.find("bad.txt:6: \"x|y\"");
    // Each message is looked for first. The order below says something only if all three positions
    // are real ones.
    EXPECT_NE(first, std::string::npos) << r.err;
    EXPECT_NE(second, std::string::npos) << r.err;
    EXPECT_NE(third, std::string::npos) << r.err;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
}

// ---- Overwriting --------------------------------------------------------------

TEST_F(ListTool, NothingIsReplacedWithoutForce) {
    writeText(at("a.txt"), "apple\nA fruit.\n");
    writeText(at("b.txt"), "banana\nA long fruit.\n");
    ASSERT_EQ(tool({"import", "a.txt", "FRUIT.DTA"}).status, 0);
    // The bytes are kept to show after the refused import that the old list is unchanged, not
    // merely that a file is still there.
    const std::vector<uint8_t> apple = readBytes(at("FRUIT.DTA"));

    CommandResult r = tool({"import", "b.txt", "FRUIT.DTA"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "leximora-list: FRUIT.DTA: exists already; use --force to replace it\n");
    EXPECT_EQ(readBytes(at("FRUIT.DTA")), apple);

    writeText(at("out.txt"), "mine");
    r = tool({"export", "-o", "out.txt", "FRUIT.DTA"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "leximora-list: out.txt: exists already; use --force to replace it\n");
    EXPECT_EQ(readText(at("out.txt")), "mine");

    r = tool({"import", "--force", "b.txt", "FRUIT.DTA"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The two texts start with different letters, so the first byte of the first word tells which
    // list is in the file.
    EXPECT_EQ(loaded(readBytes(at("FRUIT.DTA"))).words[0][0], 'b');
    r = tool({"export", "--force", "-o", "out.txt", "FRUIT.DTA"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The word is expected after a line break, so the export puts something in front of the first
    // entry.
    EXPECT_NE(readText(at("out.txt")).find("\nbanana\nA long fruit.\n"), std::string::npos);
    // The files are complete and no temporary file is left behind.
    EXPECT_EQ(namesIn(dir.path()),
              (std::set<std::string>{"a.txt", "b.txt", "FRUIT.DTA", "out.txt"}));
    // The new list must be readable by its owner, whatever permissions the file had while it was
    // being written.
    EXPECT_EQ(fs::status(at("FRUIT.DTA")).permissions() & fs::perms::owner_read,
              fs::perms::owner_read);
}

// Where the file system cannot rename without replacing, a hard link puts a
// new list in place, and still never takes the name of a file that appeared
// between the check and the move.
TEST_F(ListTool, WithoutRenameNoReplaceALinkPutsTheListInPlace) {
    writeText(at("a.txt"), "apple\nA fruit.\n");
    // The preloaded library stands in front of the system call. The second variable names a file
    // that is to appear while the tool is at work; its content is what the test looks for below.
    // runListTool is called directly because the fixture's tool passes no environment.
    const auto noRenameat2 = [&](const std::string& appears) {
        return CommandOptions{dir.path(),
                              "",
                              {{"LD_PRELOAD", LEXIMORA_NO_RENAMEAT2},
                               {"LEXIMORA_SHIM_APPEARS", appears},
                               // The shim is loaded before the sanitizers' runtime.
                               {"ASAN_OPTIONS", "verify_asan_link_order=0"}}};
    };
    CommandResult r = runListTool({"import", "a.txt", "FRUIT.DTA"}, noRenameat2(""));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(loaded(readBytes(at("FRUIT.DTA"))).words[0][0], 'a');

    r = runListTool({"import", "a.txt", "NEW.DTA"}, noRenameat2(at("NEW.DTA").string()));
    // NEW.DTA does not exist when the command starts, so the check at the beginning finds nothing.
    // The refusal can come only from the last step, which must not take a name that is in use by
    // then.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "leximora-list: NEW.DTA: exists already; use --force to replace it\n");
    EXPECT_EQ(readText(at("NEW.DTA")), "another program's file");
    // The temporary file is gone after the failure as well as after the success.
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a.txt", "FRUIT.DTA", "NEW.DTA"}));
}

// --force replaces what a file holds, not who may read it; a hard link to
// the old list is told about; temporary files of killed saves go.
TEST_F(ListTool, ImportForceKeepsTheListsModeAndSaysWhatItCannotKeep) {
    writeText(at("a.txt"), "apple\nA fruit.\n");
    writeText(at("b.txt"), "banana\nA long fruit.\n");
    ASSERT_EQ(tool({"import", "a.txt", "FRUIT.DTA"}).status, 0);
    // A mode narrower than a new file usually gets, so that it would be noticed if the replacement
    // did not take it over.
    fs::permissions(at("FRUIT.DTA"), fs::perms(0600));
    fs::create_hard_link(at("FRUIT.DTA"), at("old-fruit"));
    // Left by a save killed long ago, and one a live writer holds.
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Both names have the form of a temporary file, one for the list being written and one for
    // another list. Their age of an hour marks them as leftovers, and what sets them apart is the
    // lock taken below.
    for (const char* name : {".FRUIT.DTA.Ab3dE9", ".other.dta.Zz9yX8"}) {
        writeBytes(at(name), {1, 2, 3});
        fs::last_write_time(at(name), anHourAgo);
    }
    // The lock belongs to this open descriptor. O_CLOEXEC keeps the tool from inheriting it, so
    // the tool meets the lock as one held by another process.
    const int held = ::open(at(".other.dta.Zz9yX8").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    // The descriptor is closed only after the tool has finished, so the lock lasts for the whole
    // run.
    const CommandResult r = tool({"import", "--force", "b.txt", "FRUIT.DTA"});
    ::close(held);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "leximora-list: FRUIT.DTA: written as a new file; 1 other hard link to the old file "
              "still shows the old content\n");
    EXPECT_EQ(loaded(readBytes(at("FRUIT.DTA"))).words[0][0], 'b');
    // The list is replaced by a new file under the old name, not rewritten in place. The other
    // name still leads to the old content, which is what the message above tells the user.
    EXPECT_EQ(loaded(readBytes(at("old-fruit"))).words[0][0], 'a');
    EXPECT_EQ(fs::status(at("FRUIT.DTA")).permissions(), fs::perms(0600));
    // The unlocked leftover has been removed and the locked one is still there: age alone is not
    // enough for removal.
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"a.txt", "b.txt", "FRUIT.DTA",
                                                          "old-fruit", ".other.dta.Zz9yX8"}));
}

TEST_F(ListTool, ImportNeverWritesOverItsOwnText) {
    writeText(at("s.txt"), "apple\nA fruit.\n");
    // The link has the name of a list file but leads to the text. Together with "./s.txt" it shows
    // that comparing names is not enough to notice that source and target are the same file.
    fs::create_symlink("s.txt", at("s.dta"));
    for (const std::string target : {"s.txt", "./s.txt", "s.dta"}) {
        SCOPED_TRACE(target);
        // --force permits replacing another file but does not lift this refusal.
        const CommandResult r = tool({"import", "--force", "s.txt", target});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "leximora-list: " + target +
                             ": is the text being imported; import writes a list, give another "
                             "name\n");
        EXPECT_EQ(readText(at("s.txt")), "apple\nA fruit.\n");
    }
}

// Input bytes reach the terminal only as \xNN: no escape sequence, control
// character or NUL of a file name or a word is ever printed as it is, and a
// long one is cut.
TEST_F(ListTool, MessagesShowInputBytesEscapedAndCut) {
    // A title-setting sequence, a bell, a screen clear, NUL and the one-byte
    // CSI (U+009B), inside a word.
    const std::string word = std::string("a\x1b]2;owned\x07\x1b[2J") + '\0' + "z\xc2\x9b";
    // The quotes around the word make its unusual characters part of one field, which is then
    // reported as a whole.
    writeText(at("c.txt"), "\"" + word + "\"\n");
    writeText(at("long.txt"), std::string(300, 'w') + "\n");
    writeText(at("spaced.txt"), " " + std::string(300, 'w') + " \nA definition\n");
    // The content is five bytes long, so check has a fault to report and must print the odd file
    // name to do so.
    writeText(at("odd\x1b[8m.DTA"), "short");
    struct Case {
        std::vector<std::string> args;
        // Only the beginning is compared, because the rest of some messages depends on how the
        // long text is cut.
        std::string said;  // the start of what is said, on either stream
    };
    // The bytes arrive by different ways: from the text, as a file name, as a target name and as
    // the command itself. Each way has messages of its own, and each must escape them.
    const std::vector<Case> cases = {
        {{"import", "c.txt", "C.DTA"},
         "leximora-list: c.txt:1: \"a\\x1B]2;owned\\x07\\x1B[2J\\x00z\\xC2\\x9B\": a control "
         "character (U+001B)"},
        {{"show", "no\x1b[31mfile.DTA"},
         "leximora-list: no\\x1B[31mfile.DTA: No such file or directory\n"},
        {{"check", "odd\x1b[8m.DTA"}, "odd\\x1B[8m.DTA: refused: is 5 bytes long"},
        {{"import", "long.txt", "L.DTA"},
         "leximora-list: long.txt:1: the word \"" + std::string(40, 'w') + "...\" has 300"},
        {{"import", "c.txt", std::string(300, 'n') + "\x1b.DTA"}, "leximora-list: c.txt:1:"},
        {{"import", "spaced.txt", "S.DTA"},
         "leximora-list: spaced.txt:1: note: the blanks around the word \" www"},
        {{"frobnicate\x1b[8m"}, "leximora-list: unknown command 'frobnicate\\x1B[8m'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const CommandResult r = tool(c.args);
        // Every case fails. The entry in spaced.txt gets its note about the blanks first and is
        // then refused for its 300 letters.
        EXPECT_NE(r.status, 0);
        // check reports on standard output and the others on standard error, so both are searched
        // together.
        const std::string said = r.out + r.err;
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
        // The zero byte is added as a character, since it would end a literal. The set includes
        // 0x9B, the second byte of the two-byte form used in the word.
        EXPECT_EQ(said.find_first_of(std::string("\x1b\x07\x9b") + '\0'), std::string::npos)
            << said;
        // No line grows with the input.
        for (size_t start = 0, end = 0; start < said.size(); start = end + 1) {
            end = said.find('\n', start);
            // The names and words are 300 characters long, so a message that repeated one in full
            // would exceed the limit. A last line without a break also fails, as end is then npos.
            EXPECT_LT(end - start, 250u) << said;
        }
    }
}

// There are three reasons for a refusal, and --force lifts none of them: the target is the list
// being exported, by name or through a link; its name ends like a list file's, in any mix of
// capitals; or it holds a list under another name.
TEST_F(ListTool, ExportNeverWritesTextOverAList) {
    writeBytes(at("SOLAR.DTA"), listFileBytes(sampleEntries("s", 3)));
    writeBytes(at("OTHER.dta"), listFileBytes(sampleEntries("o", 2)));
    writeBytes(at("backup.bin"), listFileBytes(sampleEntries("b", 2)));
    fs::create_symlink("SOLAR.DTA", at("link"));
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"-o", "SOLAR.DTA", "--force"},
         "SOLAR.DTA: is the list being exported; export writes text, give another name"},
        {{"-o", "link", "--force"},
         "link: is the list being exported; export writes text, give another name"},
        {{"--csv", "-o", "OTHER.dta", "--force"},
         "OTHER.dta: is the name of a list file; export writes text, give a name such as "
         "list.txt"},
        {{"-o", "new.Dta"},
         "new.Dta: is the name of a list file; export writes text, give a name such as list.txt"},
        {{"-o", "backup.bin", "--force"},
         "backup.bin: holds a word list; export does not write text over a list file"},
    };
    // Taken before the loop, so the comparison afterwards shows that new.Dta was not created and
    // nothing else was left behind.
    const std::set<std::string> before = namesIn(dir.path());
    for (const auto& [options, message] : cases) {
        SCOPED_TRACE(message);
        // The options go between the command and the list, so each case needs to give only what
        // differs.
        std::vector<std::string> args = {"export"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("SOLAR.DTA");
        const CommandResult r = tool(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "leximora-list: " + message + "\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(namesIn(dir.path()), before);
    EXPECT_TRUE(isLoadable(readBytes(at("SOLAR.DTA"))));
    EXPECT_TRUE(isLoadable(readBytes(at("OTHER.dta"))));
    EXPECT_TRUE(isLoadable(readBytes(at("backup.bin"))));
}

// A name the program would not show is a reason for a warning, not a refusal: the list is written
// in all four cases. Eight characters and the ending .DTA are the limit, in capitals or not.
TEST_F(ListTool, ImportWarnsAboutNamesTheProgramDoesNotList) {
    writeText(at("a.txt"), "apple\n");
    for (const std::string name : {"apple.txt", "TOOLONGNAME.DTA", "apple.dta", "APPLE.DTA"}) {
        SCOPED_TRACE(name);
        const CommandResult r = tool({"import", "a.txt", name});
        EXPECT_EQ(r.status, 0);
        const bool listed = name == "apple.dta" || name == "APPLE.DTA";
        // The left side is true when there is no warning, so a single comparison covers both
        // directions: a name that is listed must not be warned about, and one that is not listed
        // must be.
        EXPECT_EQ(r.err.find("will not appear in its catalogue") == std::string::npos, listed)
            << r.err;
        EXPECT_TRUE(isLoadable(readBytes(at(name))));
    }
}

// ---- Check, show and export of list files ---------------------------------------

TEST_F(ListTool, CheckPassesSoundFiles) {
    writeBytes(at("THREE.DTA"), listFileBytes(sampleEntries("w", 3)));
    // A list without any words is a sound file too; only import insists on at least one word.
    writeBytes(at("EMPTY.DTA"), listFileBytes({}));
    const std::string solar = std::string(LEXIMORA_EXAMPLES_DIR) + "/SOLAR.DTA";
    const CommandResult r = tool({"check", "THREE.DTA", "EMPTY.DTA", solar});
    EXPECT_EQ(r.status, 0);
    // The report follows the order of the arguments and repeats each path as it was given.
    EXPECT_EQ(r.out, "THREE.DTA: sound, 3 words\nEMPTY.DTA: sound, 0 words\n" + solar +
                         ": sound, 20 words\n");
    EXPECT_EQ(r.err, "");
}

// change gets the bytes of a sound list of three words and spoils one thing; report is the line
// that check must print for it, after the file's name.
struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> change;
    std::string report;
};

// "refused" marks files the program does not load. "not as" marks those it loads although the
// editor would have stored them differently. Both give status 1.
TEST_F(ListTool, CheckSaysWhatIsWrongWithEachFile) {
    // The offsets follow the file's layout: the word count at 0, the word lengths from 2, the
    // definition lengths from 22, the words from 42 and the definitions from 542. So b[2 + 1] is
    // the length of word 2, and kDefinitions + 122 is the first byte of the second line break in
    // word 1's definition.
    const std::vector<Damage> cases = {
        {"short", [](auto& b) { b.resize(100); }, "refused: is 100 bytes long, not 4224"},
        {"long", [](auto& b) { b.push_back(0); }, "refused: is 4225 bytes long, not 4224"},
        {"21 words", [](auto& b) { b[0] = 21; }, "refused: holds a word count of 21 (at most 20)"},
        {"the refused mark", [](auto& b) { b[0] = 255, b[1] = 0; },
         "refused: holds a word count of 255 (at most 20)"},
        {"an empty word", [](auto& b) { b[2 + 1] = 0; }, "refused: word 2 has length 0 (1 to 25)"},
        {"a word over 25", [](auto& b) { b[2] = 26; }, "refused: word 1 has length 26 (1 to 25)"},
        {"a definition over 184", [](auto& b) { b[22] = 185; },
         "refused: word 1 has a definition length of 185 (at most 184)"},
        {"a short definition", [](auto& b) { b[22] = 100; },
         "not as the editor stores it: word 1 has a definition length of 100 (0 or 184)"},
        {"a missing line break", [](auto& b) { b[kDefinitions + 122] = ' '; },
         "not as the editor stores it: word 1's definition lacks its line breaks after "
         "characters 60 and 120"},
        {"another trailer", [](auto& b) { b[4222] = 'a', b[4223] = 0; },
         "not as LEXIMORA writes it: the trailer is \"a\\x00\", not \"xx\""},
        {"a character the word input refuses", [](auto& b) { b[42] = '{'; },
         "not as the editor stores it: word 1 holds characters outside 32..122"},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh bytes, so the damage of one does not carry over into the
        // next.
        std::vector<uint8_t> bytes = listFileBytes(sampleEntries("w", 3));
        c.change(bytes);
        writeBytes(at("BAD.DTA"), bytes);
        const CommandResult r = tool({"check", "BAD.DTA"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find("BAD.DTA: " + c.report + "\n"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("sound"), std::string::npos);
    }

    // One bad file among sound ones, and one that is not there.
    writeBytes(at("GOOD.DTA"), listFileBytes(sampleEntries("w", 2)));
    // BAD.DTA still holds the last case of the loop, a word with a brace. The good file is
    // reported all the same, and the absent one does not keep the others from being checked.
    const CommandResult r = tool({"check", "GOOD.DTA", "BAD.DTA", "GONE.DTA"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("GOOD.DTA: sound, 2 words\n"), std::string::npos);
    EXPECT_NE(r.out.find("BAD.DTA: not as the editor stores it"), std::string::npos);
    // A file that cannot be read is an error on standard error, while judgements about files go to
    // standard output.
    EXPECT_EQ(r.err, "leximora-list: GONE.DTA: No such file or directory\n");
}

// The three entries cover the ways a definition can look: a blank row between two with text is
// printed as an empty line, and a missing definition is worded differently from a blank one.
TEST_F(ListTool, ShowPrintsTheListAsTheProgramDrawsIt) {
    std::vector<Entry> entries = {
        {"Sun", {"The star at the centre.", "", "Hot."}}, {"bare", {}}, {"blank", {"", "", ""}}};
    writeBytes(at("SKY.DTA"), listFileBytes(entries));
    CommandResult r = tool({"show", "SKY.DTA"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "SKY.DTA: 3 words\n"
              " 1. Sun\n"
              "      The star at the centre.\n"
              "\n"
              "      Hot.\n"
              " 2. bare\n"
              "      (no definition)\n"
              " 3. blank\n"
              "      (blank definition)\n");
    EXPECT_EQ(r.err, "");

    // A file the program would refuse is neither shown nor exported.
    std::vector<uint8_t> bad = listFileBytes(entries);
    // 255 is more than the 20 words a list can hold, so the program does not load the file.
    bad[0] = 255;
    writeBytes(at("BAD.DTA"), bad);
    for (const char* command : {"show", "export"}) {
        r = tool({command, "BAD.DTA"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "leximora-list: BAD.DTA: holds a word count of 255 (at most 20)\n");
    }
    // One the program loads but did not lay out is shown with a warning.
    std::vector<uint8_t> odd = listFileBytes(entries);
    // Byte 22 is the length of the first definition. With 8, only "The star" of the stored row is
    // left, and the next word follows directly in the output.
    odd[22] = 8;
    writeBytes(at("ODD.DTA"), odd);
    r = tool({"show", "ODD.DTA"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(" 1. Sun\n      The star\n 2. bare"), std::string::npos) << r.out;
    // The warning goes to standard error and the status stays 0, because the file can be loaded.
    EXPECT_EQ(r.err,
              "leximora-list: ODD.DTA: warning: word 1 has a definition length of 8 (0 or 184)\n");
}

// ---- Command line -------------------------------------------------------------

TEST_F(ListTool, HelpAndVersion) {
    CommandResult r = tool({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, std::string("leximora-list ") + LEXIMORA_VERSION + "\n");
    EXPECT_EQ(r.err, "");
    // Help is an answer and not an error: it goes to standard output with status 0, even after a
    // command that lacks its arguments.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"import", "--help"}}) {
        r = tool(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        for (const char* usage :
             {"usage: leximora-list show FILE.DTA\n", "leximora-list check FILE.DTA...\n",
              "leximora-list export [--csv | --tsv] [--separator SEP] [-o OUT [--force]] "
              "FILE.DTA\n",
              "leximora-list import [--csv | --tsv] [--separator SEP] [--ascii] [--force]\n"}) {
            EXPECT_NE(r.out.find(usage), std::string::npos) << usage;
        }
    }
}

// Status 2 is kept for mistakes in the command line, unlike the 1 for files that cannot be used.
// The message comes first and the usage directly after it, both on standard error.
TEST_F(ListTool, UsageErrorsExitWithTwo) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"show"}, "show takes one list file"},
        {{"show", "A.DTA", "B.DTA"}, "show takes one list file"},
        {{"check"}, "check takes one or more files"},
        {{"export"}, "export takes one list file"},
        {{"import", "a.txt"}, "import takes a text file and the name of the list file to make"},
        {{"export", "--bogus", "A.DTA"}, "unknown option '--bogus'"},
        {{"show", "--force", "A.DTA"}, "--force is for import and for export with -o"},
        {{"export", "--force", "A.DTA"}, "--force is for import and for export with -o"},
        {{"check", "--csv", "A.DTA"}, "--csv is for export and import"},
        {{"import", "-o", "x", "a.txt", "A.DTA"}, "-o is for export"},
        {{"export", "A.DTA", "-o"}, "-o needs a file name"},
        {{"check", "--tsv", "A.DTA"}, "--tsv and --separator are for export and import"},
        {{"import", "--separator", "|", "a.txt", "A.DTA"}, "unknown separator '|' (, or ; or tab)"},
        {{"import", "--tsv", "--csv", "a.txt", "A.DTA"},
         "--tsv is tab-separated; give one separator"},
        {{"export", "--ascii", "A.DTA"}, "--ascii is for import"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        const CommandResult r = tool(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("leximora-list: " + message + "\nusage: leximora-list", 0), 0u)
            << r.err;
    }
    // None of the files named in the cases exists, yet the messages are about the arguments. The
    // command line is judged before any file is touched, and the folder stays empty.
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

}  // namespace
}  // namespace lex::test
