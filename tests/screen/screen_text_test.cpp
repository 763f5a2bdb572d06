// The text the screen keeps beside the picture: through whole sessions of
// the real program it reads as the picture does, and it holds what a
// reader of the screen needs (the menu's items and help, Spell's question,
// the typed answer and the right word).
#include "screen/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/program.h"
#include "support/harness.h"
#include "support/menu_keys.h"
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

// The runs the shown page marks, as "row,column text".
std::vector<std::string> markedOn(ProgramRun& run) {
    std::vector<std::string> runs;
    for (const ScreenText::Run& r :
         run.program().screen.text.markedRuns(run.platform().shownPage())) {
        runs.push_back(std::to_string(r.start.row) + "," + std::to_string(r.start.column) + " " +
                       r.text);
    }
    return runs;
}
using Marks = std::vector<std::string>;

TEST(ScreenText, MarksTheHighlightedMenuItemAloneWhereverTheHighlightGoes) {
    const struct {
        MenuItem item;
        const char* mark;
    } items[] = {{MenuItem::Build, "9,5 Build"},
                 {MenuItem::Study, "15,5 Study"},
                 {MenuItem::ChangeDirectory, "18,5 Change Directory"},
                 {MenuItem::SetupSound, "20,5 Setup Sound"},
                 {MenuItem::Quit, "21,5 Quit"}};
    for (const auto& item : items) {
        ProgramRun run;
        run.run(std::string(kPassStartup) + highlightItem(item.item));
        EXPECT_EQ(markedOn(run), Marks{item.mark});
    }
    // Down to Quit and back up: the mark follows, and none is left behind.
    ProgramRun run;
    run.run(std::string(kPassStartup) + highlightItem(MenuItem::Quit) +
            highlightItem(MenuItem::Load, MenuItem::Quit));
    EXPECT_EQ(markedOn(run), Marks{"10,5 Load"});
}

TEST(ScreenText, MarksTheChoiceInForceOfEachSwitch) {
    const std::string setup = std::string(kPassStartup) + chooseItem(MenuItem::SetupSound);
    const std::string study = kSaved + chooseItem(MenuItem::Study);
    const std::string spell = kSaved + chooseItem(MenuItem::Spell);
    const struct {
        const char* label;
        std::string keys;
        Marks marks;
    } cases[] = {
        {"setup, all on", setup, {"10,57 On", "11,57 On", "12,57 On"}},
        {"setup, error sound off", setup + "e", {"10,60 Off", "11,57 On", "12,57 On"}},
        {"setup, page attention and spelling off",
         setup + "ps",
         {"10,57 On", "11,60 Off", "12,60 Off"}},
        {"setup, error sound off and on again", setup + "ee", {"10,57 On", "11,57 On", "12,57 On"}},
        {"study", study, {"24,49 Manual", "24,65 On"}},
        {"study, auto and sound off", study + "as", {"24,44 Auto", "24,68 Off"}},
        {"study, auto then manual", study + "am", {"24,49 Manual", "24,65 On"}},
        {"spell, graphics off, audio on", spell + "g", {"24,50 Off", "24,64 On"}},
    };
    for (const auto& c : cases) {
        ProgramRun run;
        run.run(c.keys);
        EXPECT_EQ(markedOn(run), c.marks) << c.label;
    }
}

TEST(ScreenText, MarksTheHighlightedListAndWord) {
    const struct {
        const char* label;
        std::string keys;
        Marks marks;
    } cases[] = {
        {"load's catalogue", kSaved + chooseItem(MenuItem::Load), {"9,6 PETS"}},
        {"edit's words", kSaved + chooseItem(MenuItem::Edit), {"13,12 cat"}},
        {"edit, the next word", kSaved + chooseItem(MenuItem::Edit) + "{Down}", {"14,12 dog"}},
        {"edit, and back", kSaved + chooseItem(MenuItem::Edit) + "{Down}{Up}", {"13,12 cat"}},
    };
    for (const auto& c : cases) {
        ProgramRun run;
        run.run(c.keys);
        EXPECT_EQ(markedOn(run), c.marks) << c.label;
    }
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
        for (uint8_t column = 0; column < 4; ++column) text.put(1, {row, column}, 'x', kBlack);
    }
    // Cell (1, 1) spans x 8..15, y 14..27; its middle is (12, 21).
    text.clear(1, {{12, 21}, {12, 21}}, kBlack);
    EXPECT_EQ(text.row(1, 1).substr(0, 4), "x xx");
    text.clear(1, {{0, 0}, {3, 6}}, kBlack);  // short of (0, 0)'s middle
    // Row 2's middles are at y 35, one short of this; row 1's are inside.
    text.clear(1, {{28, 36}, {100, 100}}, kBlack);
    text.clear(1, {{0, 14}, {31, 27}}, kBlack);
    EXPECT_EQ(text.row(1, 0).substr(0, 4), "xxxx");
    EXPECT_EQ(text.row(1, 1).substr(0, 4), "    ");
    EXPECT_EQ(text.row(1, 2).substr(0, 4), "xxxx");
    text.clear(1, {{28, 35}, {28, 35}}, kBlack);
    EXPECT_EQ(text.row(1, 2).substr(0, 4), "xxx ");
    EXPECT_EQ(text.row(0, 1).substr(0, 4), "    ") << "the other page";
    text.put(1, {2, 0}, 126, kBlack);
    text.put(1, {2, 1}, 24, kBlack);
    text.put(1, {30, 1}, 'y', kBlack);  // off the grid: nothing
    EXPECT_EQ(text.row(1, 2).substr(0, 4), " \x18x ");
}

TEST(ScreenText, KeepsEachCellsFillAndMarkUntilItIsPrintedOverOrFilled) {
    ScreenText text;
    text.clear(1, {{0, 0}, {639, 27}}, kLightGreen);
    for (uint8_t column = 0; column < 3; ++column) text.put(1, {0, column}, 'a', kYellow);
    text.mark(1, {0, 0}, 5);  // the two blanks after the word stay unmarked
    EXPECT_EQ(text.markedRuns(1), (std::vector<ScreenText::Run>{{{0, 0}, "aaa"}}));
    EXPECT_EQ(text.paper(1, {0, 1}), kLightGreen);
    EXPECT_TRUE(text.markedRuns(0).empty()) << "the other page";
    text.put(1, {0, 1}, 'b', kBlack);  // printed over: no longer marked
    text.put(1, {0, 2}, 126, kRed);    // blanked by a block in red: red beneath
    EXPECT_EQ(text.markedRuns(1), (std::vector<ScreenText::Run>{{{0, 0}, "a"}}));
    EXPECT_EQ(text.paper(1, {0, 2}), kRed);
    text.mark(1, {1, 0}, 3);  // blanks only: nothing to mark
    text.clear(1, {{0, 0}, {7, 13}}, kBlue);
    EXPECT_TRUE(text.markedRuns(1).empty());
    EXPECT_EQ(text.paper(1, {0, 0}), kBlue);
}

}  // namespace
}  // namespace lex::test
