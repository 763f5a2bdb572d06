// The Delete process through the program entry: confirmation, what becomes
// of the current list, the ways out and a refused deletion.
#include <gtest/gtest.h>

#include <cstring>

#include "lists/list_test_support.h"
#include "shell/program.h"

namespace lex::test {
namespace {

class DeleteProcess : public ::testing::Test {
protected:
    // Fresh runs over copies of the same three lists.
    static void fill(ProgramRun& r, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // A list gets as many words as its name has letters, which is why the menu is expected
            // to show 5 for APPLE.
            writeBytes(r.dir() / (std::string(name) + ".DTA"),
                       listFileBytes(sampleEntries(name, static_cast<int>(std::strlen(name)))));
        }
    }
    // Reads the directory itself, so it tells what was really deleted whatever the screen shows.
    static std::set<std::string> lists(ProgramRun& r) { return namesIn(r.dir()); }
    // Load the list at index (from the top) and accept it, back at the menu.
    static std::string loaded(int index) {
        // The index counts in sorted order. The last {Up} is pressed at the menu, so that callers
        // can append kDelete, the same string that follows a fresh atMenu.
        return atMenu(kLoad) + repeat("{Down}", index) + "{Enter}{Enter}{Up}";
    }
};

TEST_F(DeleteProcess, Screen) {
    ProgramRun run;
    fill(run, {"APPLE", "MANGO"});
    EXPECT_EQ(run.run(atMenu(kDelete)), std::nullopt);
    const Page& page = run.shownPage();
    EXPECT_TRUE(hasText(page, 0, 31, "THE DELETE PROCESS"));
    EXPECT_TRUE(hasText(page, 2, 22, "Using the \x18\x19\x1a\x1b keys: High light the"));
    EXPECT_TRUE(hasText(page, 4, 22, "The WORD LIST will be deleted."));
    EXPECT_EQ(backgroundAt(page, 3, 21), 11);
    EXPECT_EQ(textAt(page, 9, 6, 5), "APPLE");
    EXPECT_EQ(glyphColourAt(page, 9, 6), 14);
    EXPECT_EQ(textAt(page, 11, 6, 9), "** End **");
    EXPECT_EQ(bottomLine(page).substr(0, 31), "OPTIONS:  ENTER-to delete     Q");
    EXPECT_EQ(glyphColourAt(page, 24, 11), 4);
    EXPECT_EQ(backgroundAt(page, 24, 60), 15);

    // A second run, because the question takes the place of the options on the bottom line.
    ProgramRun ask;
    fill(ask, {"APPLE", "MANGO"});
    EXPECT_EQ(ask.run(atMenu(kDelete) + "{Down}{Enter}"), std::nullopt);
    EXPECT_EQ(bottomLine(ask.shownPage()).substr(0, 24), "Are you sure ? (Y/N) :  ");
    savePng(ask.shownPage(), "delete_confirm");
}

TEST_F(DeleteProcess, DeletingTheCurrentListsFileEndsIt) {
    ProgramRun run;
    fill(run, {"ONLY"});
    // The script ends on the message, before the key it waits for, so the emptied screen can be
    // examined.
    EXPECT_EQ(run.run(loaded(0) + std::string(kDelete) + "{Enter}y"), std::nullopt);
    EXPECT_TRUE(lists(run).empty());
    const Page& page = run.shownPage();
    EXPECT_EQ(textAt(page, 12, 8, 31), "No Word Lists in This Directory");
    EXPECT_TRUE(hasText(page, 14, 2, "There are no WORD LISTs on this Directory !!  Any key"));
    EXPECT_EQ(glyphColourAt(page, 14, 2), 12);
    EXPECT_EQ(textAt(page, 9, 6, 4), "    ");  // the grid area was cleared

    ProgramRun menu;
    fill(menu, {"ONLY"});
    // The x is the "any key" that dismisses the message. With no list left to pick, it leads
    // straight back to the menu.
    EXPECT_EQ(menu.run(loaded(0) + std::string(kDelete) + "{Enter}yx"), std::nullopt);
    // The words were already in memory, yet losing the file also drops the current list: both name
    // and count are reset.
    EXPECT_EQ(menuStatus(menu.shownPage()).listName, "* NONE *");
    EXPECT_EQ(menuStatus(menu.shownPage()).wordCount, " 0");
    EXPECT_EQ(menu.program().keyboard.escReturns, 0);
}

TEST_F(DeleteProcess, DeletingAnotherFileKeepsTheCurrentList) {
    ProgramRun run;
    fill(run, {"APPLE", "MANGO", "ZEBRA"});
    // APPLE is current; MANGO is deleted after a key that is no answer.
    EXPECT_EQ(run.run(loaded(0) + std::string(kDelete) + "{Down}{Enter}xY"), std::nullopt);
    EXPECT_EQ(lists(run), (std::set<std::string>{"APPLE.DTA", "ZEBRA.DTA"}));
    const Page& page = run.shownPage();
    EXPECT_EQ(textAt(page, 9, 6, 8), "APPLE   ");
    // The grid closes up: ZEBRA moves from row 11 to 10 and the end mark from 12 to 11. Row 12
    // must then be blank, or the old mark would still show.
    EXPECT_EQ(textAt(page, 10, 6, 8), "ZEBRA   ");
    EXPECT_EQ(textAt(page, 11, 6, 9), "** End **");
    EXPECT_EQ(textAt(page, 12, 6, 9), "         ");
    // After a deletion the picker starts again on the first name, although MANGO was at index 1.
    EXPECT_EQ(glyphColourAt(page, 9, 6), 14);
    EXPECT_TRUE(hasText(page, 24, 1, "OPTIONS:  ENTER-to delete"));

    ProgramRun menu;
    fill(menu, {"APPLE", "MANGO", "ZEBRA"});
    EXPECT_EQ(menu.run(loaded(0) + std::string(kDelete) + "{Down}{Enter}yQ"), std::nullopt);
    EXPECT_EQ(menuStatus(menu.shownPage()).listName, "APPLE   ");
    EXPECT_EQ(menuStatus(menu.shownPage()).wordCount, " 5");
}

TEST_F(DeleteProcess, AnswerNKeepsEverything) {
    ProgramRun run;
    fill(run, {"APPLE", "MANGO", "ZEBRA"});
    // ZEBRA, index 2, is the current list while the picker stands on MANGO, so a mix-up of the two
    // would show.
    EXPECT_EQ(run.run(loaded(2) + std::string(kDelete) + "{Down}{Enter}n"), std::nullopt);
    EXPECT_EQ(lists(run).size(), 3u);
    const Page& page = run.shownPage();
    EXPECT_TRUE(hasText(page, 24, 1, "OPTIONS:  ENTER-to delete"));
    EXPECT_EQ(glyphColourAt(page, 10, 6), 14);  // still on MANGO
    EXPECT_EQ(glyphColourAt(page, 9, 6), 12);
    // Message 13 must still hold the current list's name; asking about MANGO may not leave that
    // name behind.
    EXPECT_EQ(run.program().screen.messages.view(13), "ZEBRA   ");

    ProgramRun again;
    fill(again, {"APPLE", "MANGO", "ZEBRA"});
    // Answering n leaves the picker on index 1, so one more Down reaches ZEBRA. That is the
    // current list, and deleting it ends it.
    EXPECT_EQ(again.run(loaded(2) + std::string(kDelete) + "{Down}{Enter}n{Down}{Enter}y{Esc}"),
              std::nullopt);
    EXPECT_EQ(lists(again), (std::set<std::string>{"APPLE.DTA", "MANGO.DTA"}));
    EXPECT_EQ(menuStatus(again.shownPage()).listName, "* NONE *");
}

TEST_F(DeleteProcess, QuitAndEscLeaveWithoutDeleting) {
    for (const char* keys : {"Q", "q", "{Down}{Esc}", "{x:81}"}) {  // PgDn shares Q's code
        SCOPED_TRACE(keys);
        ProgramRun run;
        fill(run, {"APPLE", "MANGO"});
        // MANGO is loaded but the picker opens on APPLE. Leaving from there, or after moving, must
        // not change the current list.
        EXPECT_EQ(run.run(loaded(1) + std::string(kDelete) + keys), std::nullopt);
        EXPECT_EQ(lists(run).size(), 2u);
        EXPECT_TRUE(hasText(run.shownPage(), 0, 31, "LEXIMORA"));
        EXPECT_EQ(menuStatus(run.shownPage()).listName, "MANGO   ");
        EXPECT_EQ(run.program().keyboard.escReturns, 0);
    }
}

TEST_F(DeleteProcess, TheConfirmationWarblesUnlessSpellingSoundsAreOff) {
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "off" : "on");
        ProgramRun run;
        fill(run, {"APPLE"});
        run.program().sound.spellingSoundsOff = off ? 1 : 0;
        EXPECT_EQ(run.run(atMenu(kDelete)), std::nullopt);
        // This run stops just before Enter. Its tones are the ones made on the way, so a higher
        // count in the second run can only come from the question.
        const size_t before = run.platform().tones().size();
        ProgramRun asked;
        fill(asked, {"APPLE"});
        // Both runs need the same setting, or the tones before the question would differ and the
        // comparison would mean nothing.
        asked.program().sound.spellingSoundsOff = off ? 1 : 0;
        EXPECT_EQ(asked.run(atMenu(kDelete) + "{Enter}"), std::nullopt);
        EXPECT_EQ(asked.platform().tones().size() > before, !off);
        EXPECT_EQ(asked.platform().bellCount(), 0);
    }
}

TEST_F(DeleteProcess, EmptyDirectory) {
    ProgramRun run;
    EXPECT_EQ(run.run(atMenu(kDelete)), std::nullopt);
    // Checked before the run below, which meets the same message again.
    EXPECT_EQ(run.platform().bellCount(), 1);  // with message 29
    EXPECT_TRUE(hasText(run.shownPage(), 14, 2, "There are no WORD LISTs on this Directory !!"));
    EXPECT_TRUE(hasText(run.shownPage(), 12, 8, "No Word Lists in This Directory"));
    // Here Enter only answers the message and returns to the menu, unlike in the Load process,
    // where an empty directory keeps the picker open.
    EXPECT_EQ(run.run(atMenu(kDelete) + "{Enter}"), std::nullopt);
    EXPECT_TRUE(hasText(run.shownPage(), 0, 31, "LEXIMORA"));
}

TEST_F(DeleteProcess, ARefusedDeletionIsReported) {
    ProgramRun run;
    fill(run, {"APPLE", "MANGO"});
    // POSIX lets a read-only file be removed if its directory is writable. The refusal therefore
    // rests on the program's file handling, which follows DOS, where deleting a read-only file
    // fails with error 5, access denied.
    fs::permissions(run.dir() / "APPLE.DTA", fs::perms(0444));
    EXPECT_EQ(run.run(loaded(0) + std::string(kDelete) + "{Enter}y"), std::nullopt);
    // The name is printed with its padding, hence the three blanks between APPLE and the
    // extension.
    EXPECT_EQ(bottomLine(run.shownPage()).substr(0, 24), "   ERROR 05/APPLE   .DTA");
    EXPECT_EQ(lists(run).size(), 2u);

    ProgramRun after;
    fill(after, {"APPLE", "MANGO"});
    fs::permissions(after.dir() / "APPLE.DTA", fs::perms(0444));
    // The y is refused, x dismisses the report and q leaves the picker. As the file is still
    // there, APPLE stays current with its five words.
    EXPECT_EQ(after.run(loaded(0) + std::string(kDelete) + "{Enter}yxq"), std::nullopt);
    EXPECT_EQ(menuStatus(after.shownPage()).listName, "APPLE   ");
    EXPECT_EQ(menuStatus(after.shownPage()).wordCount, " 5");
}

}  // namespace
}  // namespace lex::test
