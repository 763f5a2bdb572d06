// The main menu through the real program entry: highlight, help texts,
// status panel and the ways out.
#include <gtest/gtest.h>

#include <string>

#include "shell/program.h"
#include "support/harness.h"
#include "support/startup_keys.h"

namespace lex::test {
namespace {

std::string atMenu(std::string_view keys) {
    return std::string(kPassStartup) + std::string(keys);
}

struct Item {
    int row;
    const char* name;
    const char* helpStart;
};
constexpr Item kItems[] = {
    {9, "Build", "BUILD: This function allows you to create"},
    {10, "Load", "LOAD: This function will read a previously"},
    {11, "Edit", "EDIT: Use this function to edit a WORD LIST."},
    {14, "Spell", "SPELL: Select this function when you are"},
    {15, "Study", "STUDY: Select this function to study the"},
    {18, "Change Directory", "CHANGE DIRECTORY: Use this function to change"},
    {19, "Delete", "DELETE: This function will delete a WORD LIST"},
    {20, "Setup Sound", "SETUP SOUND: Used to turn sound enhancements"},
    {21, "Quit", "QUIT: Select this function to stop"},
};

void expectHighlighted(ProgramRun& run, int index) {
    const Page& page = run.shownPage();
    for (int i = 0; i < 9; ++i) {
        const Item& item = kItems[i];
        ASSERT_TRUE(hasText(page, item.row, 5, item.name)) << item.name;
        EXPECT_EQ(glyphColourAt(page, item.row, 5), i == index ? 14 : 0) << item.name;
    }
    EXPECT_TRUE(hasText(page, 4, 32, kItems[index].helpStart)) << kItems[index].name;
    EXPECT_EQ(run.program().menu.selected, static_cast<MenuItem>(index));
}

TEST(MainMenu, FirstShownWithBuildHighlightedAndTheStatusPanel) {
    ProgramRun run;
    EXPECT_EQ(run.run(atMenu("")), std::nullopt);
    const Page& page = run.shownPage();
    EXPECT_EQ(run.platform().shownPage(), 1);
    expectHighlighted(run, 0);
    // The picture, pixel for pixel, is the golden session's.
    EXPECT_TRUE(hasText(page, 0, 31, "LEXIMORA"));
    EXPECT_TRUE(hasText(page, 2, 2, "DIRECTORY: "));
    EXPECT_TRUE(hasText(page, 3, 2, "CURRENT WORD LIST: * NONE *"));
    EXPECT_TRUE(hasText(page, 4, 2, "NUMBER OF WORDS:  0"));
    EXPECT_TRUE(hasText(page, 8, 2, "DATA MAINTENANCE"));
    EXPECT_TRUE(hasText(page, 13, 2, "LEXIMORA"));
    EXPECT_TRUE(hasText(page, 17, 2, "SPECIAL FUNCTIONS"));
    EXPECT_TRUE(hasText(page, 24, 1, "Using the \x18\x19 keys: High light the desired FUNCTION"));
    savePng(page, "main_menu");
}

TEST(MainMenu, TheFirstDrawingLeavesTheHelpPanelFrameWhole) {
    // The help panel's bottom frame is two black rows, y 333 and 334, until
    // the first move refills the panel (which reaches y 333).
    ProgramRun run;
    EXPECT_EQ(run.run(atMenu("")), std::nullopt);
    EXPECT_EQ(coloursIn(run.shownPage(), 247, 333, 631, 334), std::set<int>{0});
    ProgramRun moved;
    EXPECT_EQ(moved.run(atMenu("{Down}{Up}")), std::nullopt);
    EXPECT_EQ(coloursIn(moved.shownPage(), 249, 333, 630, 333), std::set<int>{10});
    EXPECT_EQ(coloursIn(moved.shownPage(), 247, 334, 631, 334), std::set<int>{0});
    expectHighlighted(moved, 0);
}

TEST(MainMenu, HighlightMovesAndStopsAtBothEndsWithoutWrapping) {
    struct Case {
        const char* keys;
        int index;
    };
    const Case cases[] = {
        {"{Up}", 0},
        {"{Down}", 1},
        {"{Down}{Down}{Up}", 1},
        {"{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}", 8},
        {"{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}", 8},
        {"PPP", 3},        // capital P acts as Down (scan code 80)
        {"PPH", 1},        // capital H as Up (72)
        {"pphx{Tab}", 0},  // other keys are ignored
    };
    for (const Case& c : cases) {
        ProgramRun run;
        EXPECT_EQ(run.run(atMenu(c.keys)), std::nullopt) << c.keys;
        expectHighlighted(run, c.index);
    }
}

TEST(MainMenu, EveryItemShowsItsOwnHelpText) {
    std::string keys;
    for (int i = 0; i < 9; ++i) {
        ProgramRun run;
        run.run(atMenu(keys));
        expectHighlighted(run, i);
        keys += "{Down}";
    }
}

TEST(MainMenu, QuitEscAndCtrlXEndWithStatusThree) {
    for (const char* keys : {"{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}", "{Esc}",
                             "{Ctrl-X}", "{Down}{Ctrl-X}", "{Alt-O}"}) {
        ProgramRun run;
        EXPECT_EQ(run.run(atMenu(keys)), 3) << keys;
    }
}

}  // namespace
}  // namespace lex::test

namespace lex::test {
namespace {

// Every process that gives Esc a meaning disarms it on its way out, so Esc
// at the main menu afterwards ends the program; the way out is an Esc where
// the process takes one, and a refusal or plain leave otherwise.
TEST(MainMenu, EscEndsTheProgramAfterEveryProcess) {
    struct Case {
        const char* what;
        const char* keys;  // from the menu on Build, back to the menu
    };
    const Case cases[] = {
        {"Build, Esc at the word", "{Enter}{Esc}"},
        {"Load, Esc at the catalogue", "{Down}{Enter}{Esc}"},
        {"Edit, refused without a list", "{Down}{Down}{Enter} "},
        {"Spell, refused without a list", "{Down}{Down}{Down}{Enter} "},
        {"Study, refused without a list", "{Down}{Down}{Down}{Down}{Enter} "},
        {"Change Directory, Esc", "{Down}{Down}{Down}{Down}{Down}{Enter}{Esc}"},
        {"Change Directory, a failed change",
         "{Down}{Down}{Down}{Down}{Down}{Enter}nowhere{Enter} "},
        {"Delete, refused without lists", "{Down}{Down}{Down}{Down}{Down}{Down}{Enter} "},
        {"Setup Sound, Esc", "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}{Esc}"},
        {"Setup Sound, Q", "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run;
        EXPECT_EQ(run.run(atMenu(std::string(c.keys) + "{Esc}")), 3);
        EXPECT_TRUE(hasText(run.shownPage(), 2, 2, "DIRECTORY:"));
        EXPECT_EQ(run.platform().keysLeft(), 0u);
    }
}

}  // namespace
}  // namespace lex::test
