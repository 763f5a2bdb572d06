/*
 * Checks the message table in two ways: the raw bytes, sizes and storage of entries, and the
 * screen cells the texts occupy once printed. Raw checks read an entry through textOf or straight
 * from the table. Position checks pass its text and a start cell to layOut, which imitates the
 * printer and returns the drawn rows, and then query those rows with columnOf, lastColumn or a
 * direct search. The tests only read the table, so they can run in any order. Some entries must
 * also lie next to each other in memory, because they are read as one block.
 */
#include "screen/message_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lex {
namespace {

using namespace std::string_view_literals;

// Gives only the text in use. Entries 66, 84 and 85 own more storage than this view covers.
std::string_view textOf(int n) {
    return messageTexts[n].bytes;
}

// Lays a message out the way the text printer does, from a start cell:
// 13 back to the start column, 10 one row down, colour bytes draw nothing.
// Returns the glyph rows keyed by screen row, blanks where nothing is drawn.
std::map<int, std::string> layOut(std::string_view bytes, int row, int column) {
    // A row gets an entry only when a glyph lands on it, so size() counts the drawn rows and
    // rbegin() is the lowest one.
    std::map<int, std::string> rows;
    int r = row;
    int c = column;
    for (char ch : bytes) {
        // Plain char may be signed. Without the cast, bytes from 128 up could turn negative and be
        // sorted into the wrong range.
        const auto b = static_cast<unsigned char>(ch);
        if (b == 13) {
            c = column;
        } else if (b == 10) {
            // The column stays as it is, so a line feed without a return continues further right,
            // and extra line feeds leave empty rows.
            ++r;
        } else if (b <= 15 || b >= 128) {
            // colour switch
        } else {
            std::string& line = rows[r];
            // Pads with blanks up to the cell, so an index into the string is the screen column. A
            // first glyph in column 2 grows the line from 0 to 3 characters.
            if (line.size() <= static_cast<size_t>(c)) line.resize(c + 1, ' ');
            line[c] = static_cast<char>(b);
            ++c;
        }
    }
    return rows;
}

// The column where `word` starts on `row`, or -1.
int columnOf(const std::map<int, std::string>& rows, int row, std::string_view word) {
    auto it = rows.find(row);
    if (it == rows.end()) return -1;
    // Finds the first occurrence only; a repeated word has to be searched for from a later column.
    auto pos = it->second.find(word);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

// The widest drawn column over all rows, or -1 when nothing was drawn. Printed blanks count as
// well, because they are glyphs that occupy cells.
int lastColumn(const std::map<int, std::string>& rows) {
    int last = -1;
    for (const auto& [row, line] : rows) last = std::max(last, static_cast<int>(line.size()) - 1);
    return last;
}

TEST(MessageTexts, EveryEntryHasBytesAndEnoughStorage) {
    for (int n = 0; n < kMessageCount; ++n) {
        SCOPED_TRACE(n);
        const MessageText& m = messageTexts[n];
        EXPECT_GE(m.bytes.size(), 1u);
        EXPECT_GE(m.storage, m.bytes.size());
        // These three hold directory text that can become longer than the initial one, so they
        // reserve 68 bytes. The other entries own exactly their text.
        const bool growable = n == 66 || n == 84 || n == 85;
        if (growable)
            EXPECT_EQ(m.storage, 68);
        else
            EXPECT_EQ(m.storage, m.bytes.size());
    }
}

TEST(MessageTexts, ListNameAndExtensionFormOneFileName) {
    EXPECT_EQ(textOf(13), "* NONE *");
    // The sv suffix keeps the closing zero byte, making five characters. As a plain literal the
    // text would end before it and compare as four.
    EXPECT_EQ(textOf(14), ".DTA\0"sv);
    // The next check reads 13 bytes from an entry of 8, which only works if entry 14 follows
    // directly: 8 for the name, 4 for the extension and 1 for the zero.
    ASSERT_EQ(textOf(13).data() + 8, textOf(14).data());
    EXPECT_EQ(std::string_view(textOf(13).data(), 13), "* NONE *.DTA\0"sv);
    // The name that clearing a list copies in.
    EXPECT_EQ(textOf(77), textOf(13));
}

// The pieces add up to the full length: 9 + 2 + 1 + 12 + 34 = 58. The number therefore sits at
// offsets 9 and 10 and the name at 12 to 23, and a change in the leading text would shift both
// slots.
TEST(MessageTexts, FileErrorLineHasItsNumberAndNameSlots) {
    const std::string_view line = textOf(15);
    ASSERT_EQ(line.size(), 58u);
    EXPECT_EQ(line.substr(0, 9), "   ERROR ");
    EXPECT_EQ(line.substr(9, 2), "00");
    EXPECT_EQ(line[11], '/');
    EXPECT_EQ(line.substr(12, 12), std::string(12, 'x'));
    EXPECT_EQ(line.substr(24), ", FATAL - MUST BE FIXED - FATAL   ");
}

TEST(MessageTexts, SearchRecordIsOneZeroedBlockOf43Bytes) {
    EXPECT_EQ(textOf(41).size(), 30u);
    EXPECT_EQ(textOf(42).size(), 13u);
    // Adjacency has to hold before the two entries, 30 and 13 bytes long, can be viewed as a
    // single record of 43.
    ASSERT_EQ(textOf(41).data() + 30, textOf(42).data());
    const std::string_view record(textOf(41).data(), 43);
    EXPECT_EQ(record, std::string(43, '\0'));
}

TEST(MessageTexts, BlankRunsHaveTheirLengths) {
    struct Case {
        int message;
        size_t blanks;
    };
    for (const Case& c : {Case{3, 65}, Case{37, 62}, Case{43, 39}, Case{65, 2}, Case{96, 1}}) {
        SCOPED_TRACE(c.message);
        // Comparing with a built string checks the length and the contents at once. Entry 65 is
        // two cells wide because formatTwoDigits leaves its result there.
        EXPECT_EQ(textOf(c.message), std::string(c.blanks, ' '));
    }
}

TEST(MessageTexts, DirectoryFieldsHoldTheirPlaceholders) {
    const MessageText& label = messageTexts[66];
    // The view stops after 16 characters although the storage goes on with the rest of the word.
    // The full 20 characters are checked through the storage view, and the remaining 48 bytes must
    // be blanks.
    EXPECT_EQ(label.bytes, "Z:\\Current direc");
    const std::string_view labelStorage(label.bytes.data(), label.storage);
    EXPECT_EQ(labelStorage.substr(0, 20), "Z:\\Current directory");
    EXPECT_EQ(labelStorage.find_first_not_of(' ', 20), std::string_view::npos);

    EXPECT_EQ(textOf(84).substr(0, 3), "C:\\");
    EXPECT_NE(textOf(84).find("original directory"), std::string_view::npos);
    // A first character Z marks the typed directory as not yet changed.
    EXPECT_EQ(textOf(85).substr(0, 3), "Z:\\");
    EXPECT_NE(textOf(85).find("new directory"), std::string_view::npos);
}

TEST(MessageTexts, InstructionsPutHeadingParagraphsAndTipsOnTheirRows) {
    const std::string_view text = textOf(2);
    EXPECT_EQ(text.substr(0, text.find('\r')), "                       LEXIMORA");
    // There are three more line feeds than returns. Fourteen line feeds lead from row 1 to row 15,
    // and the surplus leaves rows 2, 8 and 11 empty.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 11);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
    const auto rows = layOut(text, 1, 2);
    std::vector<int> used;
    for (const auto& [row, line] : rows) used.push_back(row);
    EXPECT_EQ(used, (std::vector<int>{1, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15}));
    // Start column 2 plus the 23 blanks that lead the heading.
    EXPECT_EQ(columnOf(rows, 1, "LEXIMORA"), 25);
    EXPECT_EQ(columnOf(rows, 15, "hard disk."), 6);
    EXPECT_LE(lastColumn(rows), 79);
}

TEST(MessageTexts, StartupTextsAreExact) {
    EXPECT_EQ(textOf(6), "Press any key to proceed with \"LEXIMORA\"");
    EXPECT_EQ(textOf(7), "Do you wish to read the instructions? (Y/N):  ");
}

TEST(MessageTexts, MenuHeadingsLandOnTheirRows) {
    const std::string_view text = textOf(45);
    EXPECT_EQ(text[0], '\x04');
    size_t pairs = 0;
    // Continues two bytes on, behind the pair just found.
    for (size_t p = text.find("\r\n"); p != std::string_view::npos; p = text.find("\r\n", p + 2))
        ++pairs;
    EXPECT_EQ(pairs, 5u);
    // Fifteen line feeds from row 2 end on row 17, where the last heading stands. Only five belong
    // to pairs; the others open the gaps between the headings.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 15);
    const auto rows = layOut(text, 2, 2);
    // The text begins with a colour byte, which takes no cell, so the heading still starts in
    // column 2.
    EXPECT_EQ(columnOf(rows, 2, "DIRECTORY: "), 2);
    EXPECT_EQ(columnOf(rows, 3, "CURRENT WORD LIST: "), 2);
    EXPECT_EQ(columnOf(rows, 4, "NUMBER OF WORDS: "), 2);
    EXPECT_EQ(columnOf(rows, 8, "DATA MAINTENANCE"), 2);
    EXPECT_EQ(columnOf(rows, 13, "LEXIMORA"), 2);
    EXPECT_EQ(columnOf(rows, 17, "SPECIAL FUNCTIONS"), 2);
    EXPECT_EQ(rows.size(), 6u);
}

TEST(MessageTexts, HelpTextsFitTheHelpPanel) {
    // The panel's text area is columns 32..78 and rows 4..23.
    for (int n = 47; n <= 63; n += 2) {
        SCOPED_TRACE(n);
        const auto rows = layOut(textOf(n), 4, 32);
        EXPECT_LE(lastColumn(rows), 78);
        EXPECT_LE(rows.rbegin()->first, 23);
    }
}

TEST(MessageTexts, ChangeDirectoryHelpEndsWithTheFourExampleLines) {
    const std::string_view text = textOf(57);
    const auto rows = layOut(text, 4, 32);
    EXPECT_EQ(rows.size(), 9u);  // three opening lines, two NOTE lines, four example lines
    EXPECT_EQ(rows.rbegin()->first, 14);
    EXPECT_EQ(columnOf(rows, 6, "\"save to\" or \"load from\"."), 50);
    EXPECT_EQ(columnOf(rows, 9, "NOTE: It would be very useful"), 32);
    for (int row = 10; row <= 14; ++row) {
        SCOPED_TRACE(row);
        // The panel starts at column 32, so an indent of six puts the first letter in column 38.
        // Row 10 is the second NOTE line and has the same indent as the examples. A missing row
        // makes at() throw.
        EXPECT_EQ(rows.at(row).find_first_not_of(' '), 38u);  // six-blank indent
    }
    constexpr std::string_view ending = "\r\n      another diskette.";
    // Sizes are unsigned, so a shorter text would wrap the subtraction below to a huge offset.
    ASSERT_GE(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
}

// The word that follows byte 7 is the marked one and the word after byte 0 is not, so the two
// texts of a pair differ only in where these bytes stand.
TEST(MessageTexts, StateMarksRecolourTheirWords) {
    // clang-format off
    EXPECT_EQ(textOf(111), "\x07" "On" "\x00" "/Off"sv);
    EXPECT_EQ(textOf(112), "\x00" "On/" "\x07" "Off"sv);
    // The literal is split after the zero byte because a hex escape takes in every hex digit that
    // follows, and the a of the next word is one. The sv suffix keeps the text from ending at that
    // zero.
    EXPECT_EQ(textOf(113), "\x07" "uto  " "\x00" "anual"sv);
    EXPECT_EQ(textOf(114), "\x00" "uto  " "\x07" "anual"sv);
    // clang-format on
}

TEST(MessageTexts, StateMarksSitOverTheirWordsInTheOptionLines) {
    // Options lines start at row 24, column 1; the marks are printed at fixed columns.
    const auto study = layOut(textOf(32), 24, 1);
    EXPECT_EQ(columnOf(study, 24, "On/Off"), 65);
    EXPECT_EQ(columnOf(study, 24, "uto"), 45);
    EXPECT_EQ(columnOf(study, 24, "anual"), 50);
    const auto spell = layOut(textOf(98), 24, 1);
    EXPECT_EQ(columnOf(spell, 24, "On/Off"), 47);
    // The first pair starts at column 47, so the search begins at 48 to reach the second.
    EXPECT_EQ(spell.at(24).find("On/Off", 48), 64u);
    const auto sound = layOut(textOf(118), 8, 9);
    for (int row = 10; row <= 12; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(columnOf(sound, row, "(On/Off)"), 56);
    }
    EXPECT_EQ(columnOf(sound, 13, "incorrect word is a warble."), 27);
    EXPECT_EQ(columnOf(sound, 16, "Press the high lighted key"), 9);
}

TEST(MessageTexts, ScoreZerosSitInColumn76) {
    const auto rows = layOut(textOf(102), 2, 67);
    // Searching from the right finds the units digit, whatever zeros stand before it.
    EXPECT_EQ(rows.at(4).rfind('0'), 76u);
    EXPECT_EQ(rows.at(5).rfind('0'), 76u);
    EXPECT_EQ(columnOf(rows, 4, "Correct"), 67);
    EXPECT_EQ(columnOf(rows, 5, "Missed"), 67);
}

// The byte count is the distance the cursor moves: 53 bytes from column 1 lead to column 54, and
// 11 bytes from column 2 lead to 13. Changing a prompt's length moves its input field.
TEST(MessageTexts, PromptLengthsPlaceTheInputs) {
    // advanceCursor moves by the byte count, so the input starts right behind.
    EXPECT_EQ(textOf(17).size(), 53u);  // list name typed from column 54
    EXPECT_EQ(textOf(8).size(), 11u);   // word field from column 13
    EXPECT_EQ(textOf(9).size(), 17u);   // definition area from column 19
    EXPECT_EQ(textOf(109).size(), 17u);
    EXPECT_EQ(textOf(28).size(), 16u);
    EXPECT_EQ(textOf(5), "  . ");
}

TEST(MessageTexts, CoveringTextsAreWideEnough) {
    // The Edit labels overwrite each other in one 25-cell slot.
    for (int n = 87; n <= 91; ++n) EXPECT_EQ(textOf(n).size(), 25u) << n;
    // The Build help is drawn over the editor help on the same rows, so its
    // padded lines must reach at least as far.
    const auto build = layOut(textOf(72), 2, 13);
    const auto editor = layOut(textOf(110), 3, 13);
    EXPECT_GE(build.at(3).size(), editor.at(3).size());
    EXPECT_GE(build.at(4).size(), editor.at(4).size());
    // A laid-out line is indexed from screen column 0, so its length includes the 13 columns left
    // of the start cell.
    EXPECT_EQ(build.at(3).size(), 13u + 55u);
    EXPECT_EQ(editor.at(4).size(), 13u + 54u);
}

TEST(MessageTexts, ArrowsAreGlyphCodes) {
    EXPECT_NE(textOf(64).find("Using the \x18\x19 keys"), std::string_view::npos);
    // The arrow codes 0x18 to 0x1b lie above 15, the last colour byte, so they are printed and
    // each takes a cell.
    for (int n : {44, 76, 95, 110}) {
        SCOPED_TRACE(n);
        EXPECT_NE(textOf(n).find("\x18\x19\x1a\x1b keys"), std::string_view::npos);
    }
}

}  // namespace
}  // namespace lex
