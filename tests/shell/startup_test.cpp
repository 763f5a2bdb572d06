// The start-up sequence through the real program entry: the pages at each
// wait, the rising run before the opening screen shows, the catalogue
// notice, the instructions question with its Esc rules.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "shell/program.h"
#include "sound/tunes.h"
#include "support/harness.h"
#include "support/startup_keys.h"

namespace lex::test {
namespace {

void writeListFile(const std::filesystem::path& dir, const std::string& name) {
    std::ofstream(dir / (name + ".DTA"), std::ios::binary) << std::string(4224, '\0');
}

bool showsOpeningScreen(const Page& page) {
    return hasText(page, 6, 64, "V2.1") && hasText(page, 8, 35, "(EDUCATIONAL SOFTWARE)");
}
bool showsCampusQuestion(const Page& page) {
    return hasText(page, 2, 30, "COLLEGE OF SPELLING") &&
           hasText(page, 24, 1, "Do you wish to read the instructions? (Y/N):");
}
bool showsInstructions(const Page& page) {
    return hasText(page, 1, 25, "LEXIMORA") && hasText(page, 3, 2, "Spelling can be FUN.") &&
           hasText(page, 23, 29, "Press any key to proceed with \"LEXIMORA\"");
}
bool showsMainMenu(const Page& page) {
    return hasText(page, 9, 5, "Build") && hasText(page, 17, 2, "SPECIAL FUNCTIONS");
}

struct PageState {
    int shown;
    int drawPage;
};

void expectPages(ProgramRun& run, PageState expected) {
    const Screen& s = run.program().screen;
    EXPECT_EQ(run.platform().shownPage(), expected.shown);
    EXPECT_EQ(s.frontPage, expected.shown);
    EXPECT_EQ(s.backPage, 1 - expected.shown);
    EXPECT_EQ(s.drawPage, expected.drawPage);
}

TEST(Startup, PagesAtEachWaitOfTheSequence) {
    {
        SCOPED_TRACE("the opening screen waits for a key");
        ProgramRun run;
        writeListFile(run.dir(), "APPLE");
        EXPECT_EQ(run.run(""), std::nullopt);
        expectPages(run, {1, 0});
        EXPECT_TRUE(showsOpeningScreen(run.page(1)));
        EXPECT_TRUE(showsCampusQuestion(run.page(0)));
        EXPECT_EQ(backgroundAt(run.page(0), 24, 60), 15);
        EXPECT_EQ(run.program().keyboard.escReturns, 0);
    }
    {
        SCOPED_TRACE("the campus picture asks its question");
        ProgramRun run;
        EXPECT_EQ(run.run(" "), std::nullopt);
        expectPages(run, {0, 1});
        EXPECT_TRUE(showsCampusQuestion(run.page(0)));
        EXPECT_TRUE(showsInstructions(run.page(1)));
        EXPECT_EQ(backgroundAt(run.page(1), 12, 60), 7);
        EXPECT_EQ(glyphColourAt(run.page(1), 3, 2), 0);
    }
    {
        SCOPED_TRACE("the instructions are shown");
        ProgramRun run;
        EXPECT_EQ(run.run(" Y"), std::nullopt);
        expectPages(run, {1, 1});
        EXPECT_TRUE(showsInstructions(run.page(1)));
        EXPECT_EQ(run.program().keyboard.escReturns, 1);
    }
    {
        SCOPED_TRACE("any key goes back to the question");
        ProgramRun run;
        EXPECT_EQ(run.run(" Yq"), std::nullopt);
        expectPages(run, {0, 0});
        EXPECT_TRUE(showsCampusQuestion(run.page(0)));
        EXPECT_TRUE(showsInstructions(run.page(1)));
        EXPECT_EQ(run.program().keyboard.escReturns, 1);
    }
    {
        SCOPED_TRACE("N: the main menu is drawn over the instructions and shown");
        ProgramRun run;
        EXPECT_EQ(run.run(kPassStartup), std::nullopt);
        EXPECT_EQ(run.platform().shownPage(), 1);
        EXPECT_TRUE(showsMainMenu(run.page(1)));
        EXPECT_TRUE(showsCampusQuestion(run.page(0)));
        EXPECT_EQ(run.program().keyboard.escReturns, 0);
    }
}

TEST(Startup, TheRisingRunPlaysBeforeTheOpeningScreenIsShown) {
    ProgramRun run;
    EXPECT_EQ(run.run(""), std::nullopt);
    const std::vector<ToneRecord> tones = run.platform().tones();
    // 96 one-tick notes, each higher than the one before, then the
    // page-attention note of the flip that shows the opening screen.
    ASSERT_EQ(tones.size(), 97u);
    for (size_t i = 0; i < 96; ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_EQ(tones[i].offTick - tones[i].onTick, 1u);
        if (i > 0) {
            EXPECT_LT(tones[i].divisor, tones[i - 1].divisor);
            EXPECT_EQ(tones[i].onTick, tones[i - 1].offTick);
        }
    }
    EXPECT_GE(tones[96].onTick, tones[95].offTick);
    EXPECT_EQ(tones[96].offTick - tones[96].onTick, 5u);
    EXPECT_EQ(run.platform().pageSwitchCount(), 2);  // entry's page 0, then the flip
}

TEST(Startup, AKeyDuringTheRunCutsItAndPassesTheOpeningScreen) {
    ProgramRun run;
    EXPECT_EQ(run.run("{After 20}x"), std::nullopt);
    // The key stopped the run, kept the flip's note from sounding and was
    // then taken by the opening screen's wait: the question is up.
    expectPages(run, {0, 1});
    EXPECT_TRUE(showsCampusQuestion(run.page(0)));
    const std::vector<ToneRecord> tones = run.platform().tones();
    ASSERT_FALSE(tones.empty());
    size_t runNotes = 0;
    while (runNotes < tones.size() && tones[runNotes].offTick - tones[runNotes].onTick <= 1) {
        ++runNotes;
    }
    EXPECT_GT(runNotes, 10u);
    EXPECT_LT(runNotes, 30u);
    // Only the note of the flip to the campus picture follows.
    ASSERT_EQ(tones.size(), runNotes + 1);
    EXPECT_EQ(tones.back().offTick - tones.back().onTick, 5u);
}

TEST(Startup, AnswersAtTheInstructionsQuestion) {
    struct Case {
        const char* keys;
        bool instructionsShown;
        bool atMenu;
    };
    const Case cases[] = {
        {" y", true, false},
        {" Y", true, false},
        {" n", false, true},
        {" N", false, true},
        // Other keys, extended ones among them, are ignored.
        {" x{Enter}5{Down}{F1} ", false, false},
        {" x{Enter}n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ProgramRun run;
        EXPECT_EQ(run.run(c.keys), std::nullopt);
        const int shown = run.platform().shownPage();
        EXPECT_EQ(c.instructionsShown, shown == 1 && showsInstructions(run.page(1)));
        EXPECT_EQ(c.atMenu, shown == 1 && showsMainMenu(run.page(1)));
        if (!c.instructionsShown && !c.atMenu) {
            expectPages(run, {0, 1});
            EXPECT_TRUE(showsCampusQuestion(run.page(0)));
        }
    }
}

TEST(Startup, InstructionsAsOftenAsAsked) {
    ProgramRun run;
    EXPECT_EQ(run.run(" yayby "), std::nullopt);
    EXPECT_EQ(run.platform().shownPage(), 0);
    // The entry's page 0, then the flips: opening, campus, and two for each Y.
    EXPECT_EQ(run.platform().pageSwitchCount(), 1 + 2 + 2 * 3);
    ProgramRun again;
    EXPECT_EQ(again.run(" yaybycN"), std::nullopt);
    EXPECT_TRUE(showsMainMenu(again.shownPage()));
}

TEST(Startup, TheOpeningScreenGoesOnAsItsNoticeSays) {
    ProgramRun shown;
    EXPECT_EQ(shown.run(""), std::nullopt);
    EXPECT_TRUE(hasText(shown.page(1), 23, 6, "Press any key but ESC or CTRL-X to go on."));
    // Any such key, whether it types a character or not.
    for (const char* key : {" ", "q", "{Enter}", "{F1}", "{Down}", "{224}", "{Alt-Q}"}) {
        ProgramRun run;
        EXPECT_EQ(run.run(key), std::nullopt) << key;
        EXPECT_EQ(run.platform().shownPage(), 0) << key;
        EXPECT_TRUE(showsCampusQuestion(run.shownPage())) << key;
    }
}

TEST(Startup, EscAndCtrlXAtTheStartUpWaits) {
    struct Case {
        const char* keys;
        std::optional<int> status;
    };
    const Case cases[] = {
        {"{Esc}", 3},      // at the opening screen
        {"{Ctrl-X}", 3},   // at the opening screen
        {" {Esc}", 3},     // at the question, before any Y
        {" {Ctrl-X}", 3},  // at the question
        // After Y and a key other than Esc, one Esc at the question is taken
        // back, the next one ends the program.
        {" yx{Esc}", std::nullopt},
        {" yx{Esc}{Esc}", 3},
        {" yx{Esc}n", std::nullopt},
        // Esc itself left the instructions: the next Esc ends the program.
        {" y{Esc}", std::nullopt},
        {" y{Esc}{Esc}", 3},
        // Ctrl-X on the instructions page ends it whatever the flag says.
        {" y{Ctrl-X}", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ProgramRun run;
        EXPECT_EQ(run.run(c.keys), c.status);
        if (!c.status) {
            EXPECT_EQ(run.program().keyboard.escReturns, 0);
        }
    }
    ProgramRun absorbed;
    EXPECT_EQ(absorbed.run(" yx{Esc}n"), std::nullopt);
    EXPECT_TRUE(showsMainMenu(absorbed.shownPage()));
}

TEST(Startup, EmptyDirectoryIsReportedOnTheOpeningScreen) {
    ProgramRun empty;
    EXPECT_EQ(empty.run(""), std::nullopt);
    const Page& opening = empty.page(1);
    EXPECT_TRUE(hasText(opening, 12, 8, "No Word Lists in This Directory"));
    EXPECT_EQ(glyphColourAt(opening, 12, 8), 12);
    EXPECT_EQ(backgroundAt(opening, 12, 8), 15);
    // The notice's own first line keeps clear of it.
    EXPECT_EQ(glyphColourAt(opening, 12, 43), 6);
    EXPECT_EQ(empty.program().lists.catalogueCount, 0);

    ProgramRun withLists;
    writeListFile(withLists.dir(), "ZEBRA");
    writeListFile(withLists.dir(), "APPLE");
    EXPECT_EQ(withLists.run(""), std::nullopt);
    EXPECT_EQ(coloursIn(withLists.page(1), 64, 168, 311, 181), std::set<int>{15});
    EXPECT_EQ(withLists.program().lists.catalogueCount, 2);
}

TEST(Startup, RecordsTheDirectoryItWasStartedIn) {
    ProgramRun run;
    EXPECT_EQ(run.run(""), std::nullopt);
    const std::string recorded(run.program().screen.messages.view(84));
    const std::string dir = std::filesystem::canonical(run.dir()).string();
    EXPECT_EQ(recorded.substr(0, dir.size() + 1), dir + std::string(1, '\0'));
}

}  // namespace
}  // namespace lex::test
