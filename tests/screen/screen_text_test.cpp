// The text the screen keeps beside the picture: through whole sessions of
// the real program it reads as the picture does, and it holds what a
// reader of the screen needs (the menu's items and help, Spell's question,
// the typed answer and the right word).
#include "screen/screen_text.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/program.h"
#include "support/harness.h"
#include "support/startup_keys.h"

namespace lex::test {
namespace {

std::string rowOf(ProgramRun& run, int row) {
    return run.program().screen.text.row(run.platform().shownPage(), row);
}

bool textHas(ProgramRun& run, int row, int column, std::string_view text) {
    return rowOf(run, row).substr(static_cast<size_t>(column), text.size()) == text;
}

// Every cell whose glyph the font matcher can read from the shown page
// holds that character in the text, and every cell the picture shows empty
// is blank there.
void expectTextMatchesPicture(ProgramRun& run, const std::string& label) {
    const Page& page = run.shownPage();
    int mismatches = 0;
    for (int row = 0; row < kTextRows; ++row) {
        const std::string text = rowOf(run, row);
        for (int column = 0; column < kTextColumns; ++column) {
            const char seen = charAt(page, row, column);
            if (seen == '?') continue;  // a tile, a large glyph or glyphs over glyphs
            const char kept = text[static_cast<size_t>(column)];
            if (seen != kept && mismatches++ < 5) {
                ADD_FAILURE() << label << ": row " << row << " column " << column << " shows '"
                              << seen << "', the text has '" << kept << "'\n"
                              << text;
            }
        }
    }
}

const std::string kBuild =
    std::string(kPassStartup) + "{Enter}cat{Enter}a small pet{F1}dog{Enter}{F1}";
const std::string kSaved = kBuild + "{F2}ypets{Enter}n";
const std::string kSpell = kSaved + "{Down}{Down}{Down}{Enter}";

TEST(ScreenText, ReadsAsThePictureThroughASession) {
    const struct {
        const char* label;
        std::string keys;
    } moments[] = {
        {"opening screen", ""},
        {"instructions question", " "},
        {"instructions", " y"},
        {"main menu", std::string(kPassStartup)},
        {"menu on Quit",
         std::string(kPassStartup) + "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}"},
        {"build, a word typed", std::string(kPassStartup) + "{Enter}ca"},
        {"build, a word erased", std::string(kPassStartup) + "{Enter}ca{BS}{BS}"},
        {"build, definition", std::string(kPassStartup) + "{Enter}cat{Enter}a small"},
        {"build, two words", kBuild},
        {"build, list name", kBuild + "{F2}ype"},
        {"back at the menu", kSaved},
        {"spell question", kSpell},
        {"spell, right answer", kSpell + "scat{Enter}"},
        {"spell, typing", kSpell + "scat{Enter}nsdg"},
        {"spell, wrong answer", kSpell + "scat{Enter}nsdgo{Enter}"},
        {"spell, score", kSpell + "scat{Enter}nsdgo{Enter}n"},
        {"study", kSaved + "{Down}{Down}{Down}{Down}{Enter}"},
        {"load", kSaved + "{Down}{Enter}"},
        {"setup sound",
         std::string(kPassStartup) + "{Up}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}"},
        {"edit", kSaved + "{Down}{Down}{Enter}"},
    };
    for (const auto& moment : moments) {
        ProgramRun run;
        run.run(moment.keys);
        expectTextMatchesPicture(run, moment.label);
    }
}

TEST(ScreenText, HoldsTheMenusItemsAndTheHighlightedItemsHelp) {
    ProgramRun run;
    run.run(std::string(kPassStartup) + "{Down}{Down}{Down}");
    EXPECT_TRUE(textHas(run, 0, 31, "LEXIMORA"));
    const struct {
        int row;
        const char* item;
    } items[] = {{9, "Build"},   {10, "Load"},        {11, "Edit"},
                 {14, "Spell"},  {15, "Study"},       {18, "Change Directory"},
                 {19, "Delete"}, {20, "Setup Sound"}, {21, "Quit"}};
    for (const auto& item : items) EXPECT_TRUE(textHas(run, item.row, 5, item.item)) << item.item;
    // Spell's help, and none of Build's left behind it.
    EXPECT_TRUE(textHas(run, 4, 32, "SPELL: Select this function when you are"));
    EXPECT_TRUE(textHas(run, 9, 32, "NOTE: Pay attention to capital letters."));
    for (int row = 4; row < 23; ++row) EXPECT_EQ(rowOf(run, row).find("BUILD"), std::string::npos);
}

TEST(ScreenText, HoldsSpellsTypedAnswerAndTheRightWordAfterAMiss) {
    const std::string typing = kSpell + "scat{Enter}nsdgo";
    ProgramRun run;
    run.run(typing);
    // The typed answer in the large letters, read from each letter's first cell.
    std::string typed;
    for (int row = 0; row < kTextRows; ++row) {
        if (rowOf(run, row).find("d g o") != std::string::npos) typed = rowOf(run, row);
    }
    EXPECT_NE(typed, "") << "the typed answer";
    ProgramRun answered;
    answered.run(typing + "{Enter}");
    bool missed = false;
    bool word = false;
    for (int row = 0; row < kTextRows; ++row) {
        missed = missed || rowOf(answered, row).find("Sorry, you missed it.") != std::string::npos;
        word = word || rowOf(answered, row).find("d o g") != std::string::npos;
    }
    EXPECT_TRUE(missed);
    EXPECT_TRUE(word) << "the right word in its box";
    // The next question wipes the answer, the word and the note.
    ProgramRun next;
    next.run(typing + "{Enter}n");
    for (int row = 0; row < kTextRows; ++row) {
        EXPECT_EQ(rowOf(next, row).find("Sorry"), std::string::npos) << row;
        EXPECT_EQ(rowOf(next, row).find("d g o"), std::string::npos) << row;
    }
}

TEST(ScreenText, BlanksTheCellsWhoseMiddleAFillCovers) {
    ScreenText text;
    for (uint8_t row = 0; row < 3; ++row) {
        for (uint8_t column = 0; column < 4; ++column) text.put(1, {row, column}, 'x');
    }
    // Cell (1, 1) spans x 8..15, y 14..27; its middle is (12, 21).
    text.clear(1, {{12, 21}, {12, 21}});
    EXPECT_EQ(text.row(1, 1).substr(0, 4), "x xx");
    text.clear(1, {{0, 0}, {3, 6}});  // short of (0, 0)'s middle
    // Row 2's middles are at y 35, one short of this; row 1's are inside.
    text.clear(1, {{28, 36}, {100, 100}});
    text.clear(1, {{0, 14}, {31, 27}});
    EXPECT_EQ(text.row(1, 0).substr(0, 4), "xxxx");
    EXPECT_EQ(text.row(1, 1).substr(0, 4), "    ");
    EXPECT_EQ(text.row(1, 2).substr(0, 4), "xxxx");
    text.clear(1, {{28, 35}, {28, 35}});
    EXPECT_EQ(text.row(1, 2).substr(0, 4), "xxx ");
    EXPECT_EQ(text.row(0, 1).substr(0, 4), "    ") << "the other page";
    text.put(1, {2, 0}, 126);
    text.put(1, {2, 1}, 24);
    text.put(1, {30, 1}, 'y');  // off the grid: nothing
    EXPECT_EQ(text.row(1, 2).substr(0, 4), " \x18x ");
}

}  // namespace
}  // namespace lex::test
