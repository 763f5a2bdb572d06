// The Load process through the program entry: the catalogue screen, the
// list view with the loaded words, and its ways back and out.
#include <gtest/gtest.h>

#include "lists/list_test_support.h"
#include "shell/program.h"

namespace lex::test {
namespace {

// Each test starts with two small lists on disk, written before the program runs so that the
// catalogue scan can find them. APPLE comes first in the grid and MANGO second, so {Down}{Enter}
// in the key strings means MANGO and a bare {Enter} means APPLE.
class LoadProcess : public ::testing::Test {
protected:
    // APPLE (3 words) and MANGO (2 words), each written from the layout.
    void SetUp() override { SetUpIn(run); }
    // Static and given its run, so that a test which needs several fresh runs can put the same two
    // files into each of them.
    static void SetUpIn(ProgramRun& r) {
        writeBytes(r.dir() / "APPLE.DTA",
                   listFileBytes({{"apple", {"A fruit."}}, {"pear", {}}, {"Plum tree", {}}}));
        writeBytes(r.dir() / "MANGO.DTA",
                   listFileBytes({{"mango", {"A tropical fruit.", "Sweet."}}, {"papaya", {}}}));
    }
    ProgramRun run;
};

TEST_F(LoadProcess, CatalogueScreen) {
    // The keys stop at the catalogue, so the page looked at below is the picker waiting for its
    // first key.
    EXPECT_EQ(run.run(atMenu(kLoad)), std::nullopt);
    const Page& page = run.shownPage();
    EXPECT_TRUE(hasText(page, 0, 31, "THE LOAD PROCESS"));
    EXPECT_EQ(backgroundAt(page, 0, 10), 11);
    EXPECT_TRUE(hasText(page, 2, 22, "Using the \x18\x19\x1a\x1b keys: High light the"));
    EXPECT_TRUE(hasText(page, 3, 22, "desired WORD LIST, Then press ENTER."));
    EXPECT_TRUE(hasText(page, 4, 22, "The WORD LIST will be displayed."));
    EXPECT_EQ(glyphColourAt(page, 2, 22), 0);
    EXPECT_EQ(backgroundAt(page, 3, 17), 15);
    // Names are padded to eight columns, one row each from row 9, and the end marker takes the row
    // after the last name: two lists put it on row 11.
    EXPECT_EQ(textAt(page, 9, 6, 8), "APPLE   ");
    EXPECT_EQ(textAt(page, 10, 6, 8), "MANGO   ");
    EXPECT_EQ(textAt(page, 11, 6, 9), "** End **");
    // Esc is armed while the picker waits. Back at the menu the same field is 0, as later tests
    // check.
    EXPECT_EQ(run.program().keyboard.escReturns, 1);
    savePng(page, "load_catalogue");
}

TEST_F(LoadProcess, EnterLoadsTheListAndShowsItsWords) {
    EXPECT_EQ(run.run(atMenu(kLoad) + "{Down}{Enter}"), std::nullopt);
    const Page& page = run.shownPage();
    // The name fills columns 31 to 38, padded to eight, and "Word List" starts at column 40.
    // Column 41 below is therefore part of the heading's fixed text, which has another colour than
    // the name.
    EXPECT_EQ(textAt(page, 2, 31, 18), "MANGO    Word List");
    EXPECT_EQ(glyphColourAt(page, 2, 31), 4);
    EXPECT_EQ(glyphColourAt(page, 2, 41), 0);
    EXPECT_TRUE(hasText(page, 3, 17, "Press the ESC key to choose another WORD LIST"));
    EXPECT_TRUE(hasText(page, 4, 17, "or the ENTER key to accept this List."));
    // The number takes two columns, then a dot and a blank, so a word begins at column 12. That is
    // the column whose colour is checked below.
    EXPECT_EQ(textAt(page, 13, 8, 10), " 1. mango ");
    EXPECT_EQ(textAt(page, 14, 8, 11), " 2. papaya ");
    EXPECT_EQ(glyphColourAt(page, 13, 12), 12);
    // The third row stays blank because the list has only two words.
    EXPECT_EQ(textAt(page, 15, 8, 10), "          ");
    EXPECT_EQ(textAt(page, 9, 6, 8), "        ");  // the catalogue is gone
    savePng(page, "load_list_view");

    // The list is current from here; Enter returns to the menu with it.
    Program& program = run.program();
    EXPECT_EQ(program.wordList.wordCount, 2);
    // The run above ended in the list view, so accepting the list is played in a new run. Only
    // MANGO is there, so the first Enter picks it without a Down and the second accepts it.
    ProgramRun accept;
    writeBytes(accept.dir() / "MANGO.DTA", readBytes(run.dir() / "MANGO.DTA"));
    EXPECT_EQ(accept.run(atMenu(kLoad) + "{Enter}{Enter}"), std::nullopt);
    const MenuStatus status = menuStatus(accept.shownPage());
    // The label is built from the resolved path, in which any symbolic links are already followed.
    EXPECT_EQ(status.directory, directoryLabelFor(fs::canonical(accept.dir()).string()));
    EXPECT_EQ(status.listName, "MANGO   ");
    EXPECT_EQ(status.wordCount, " 2");
    EXPECT_EQ(accept.program().keyboard.escReturns, 0);
    // The record in memory must equal the file in every byte, not only in the words that are
    // shown.
    const ListImage image = toImage(accept.program().wordList);
    EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.end()),
              readBytes(accept.dir() / "MANGO.DTA"));
}

TEST_F(LoadProcess, EscGoesBackWithoutUndoingTheLoad) {
    EXPECT_EQ(run.run(atMenu(kLoad) + "{Down}{Enter}{Esc}"), std::nullopt);
    const Page& page = run.shownPage();
    EXPECT_TRUE(hasText(page, 2, 22, "Using the"));  // the window's first text again
    EXPECT_EQ(textAt(page, 13, 8, 10), "          ");
    // Although MANGO, the second name, was chosen, the picker starts again at the first.
    EXPECT_EQ(glyphColourAt(page, 9, 6), 14);  // highlight back on the first name
    EXPECT_EQ(run.program().wordList.wordCount, 2);

    // A second Esc, now in the picker, goes on to the menu. MANGO must still be current there,
    // since the load took effect at the first Enter.
    ProgramRun out;
    writeBytes(out.dir() / "APPLE.DTA", readBytes(run.dir() / "APPLE.DTA"));
    writeBytes(out.dir() / "MANGO.DTA", readBytes(run.dir() / "MANGO.DTA"));
    EXPECT_EQ(out.run(atMenu(kLoad) + "{Down}{Enter}{Esc}{Esc}"), std::nullopt);
    EXPECT_EQ(menuStatus(out.shownPage()).listName, "MANGO   ");
    EXPECT_EQ(menuStatus(out.shownPage()).wordCount, " 2");
}

TEST_F(LoadProcess, QAndOtherKeysDoNothing) {
    // Q and q in the picker wait again; in the list view only Enter and Esc count.
    EXPECT_EQ(run.run(atMenu(kLoad) + "qQ{Down}{Enter}xyz{Up}{Tab}"), std::nullopt);
    // MANGO shows that the two Qs neither left the picker nor moved the highlight before {Down},
    // and that none of the later keys closed the list view.
    EXPECT_EQ(textAt(run.shownPage(), 2, 31, 5), "MANGO");
    EXPECT_EQ(run.program().keyboard.escReturns, 1);
}

TEST_F(LoadProcess, EscInThePickerLeavesTheCurrentListAlone) {
    // The first two Enters load and accept APPLE, the third opens Load again from the menu, and
    // {Down} only highlights MANGO. Leaving then must not load it.
    EXPECT_EQ(run.run(atMenu(kLoad) + "{Enter}{Enter}{Enter}{Down}{Esc}"), std::nullopt);
    EXPECT_TRUE(hasText(run.shownPage(), 0, 31, "LEXIMORA"));
    EXPECT_EQ(menuStatus(run.shownPage()).listName, "APPLE   ");
    EXPECT_EQ(menuStatus(run.shownPage()).wordCount, " 3");
}

TEST(LoadPicker, AltRightBracketLeavesAsEscDoes) {
    // Alt+] has Esc's code (27), as an extended key.
    for (const char* leave : {"{Esc}", "{x:27}"}) {
        ProgramRun run;
        writeBytes(run.dir() / "APPLE.DTA", listFileBytes({{"apple", {"A fruit."}}}));
        EXPECT_EQ(run.run(atMenu(kLoad) + "{Down}" + leave), std::nullopt) << leave;
        EXPECT_TRUE(hasText(run.shownPage(), 0, 31, "LEXIMORA")) << leave;
        EXPECT_EQ(run.program().keyboard.escReturns, 0) << leave;
    }
}

TEST_F(LoadProcess, ARefusedFileKeepsTheCurrentListUnderItsOwnName) {
    std::vector<uint8_t> bad = listFileBytes(sampleEntries("bad", 4));
    // The first two bytes are the word count, low byte first. 255 is above the 20 words a list can
    // hold, so the load refuses the file with error 11.
    bad[0] = 255;
    bad[1] = 0;
    // APPLE is loaded and accepted, then BAD (second in the grid) is chosen.
    const std::string keys = atMenu(kLoad) + "{Enter}{Enter}" + "{Enter}{Down}{Enter}";
    // The fixture's own run is never started here; it only supplies the bytes of APPLE. MANGO is
    // not copied, which makes BAD the second name.
    const auto runTo = [&](ProgramRun& r, const std::string& more) {
        writeBytes(r.dir() / "APPLE.DTA", readBytes(run.dir() / "APPLE.DTA"));
        writeBytes(r.dir() / "BAD.DTA", bad);
        EXPECT_EQ(r.run(keys + more), std::nullopt);
    };
    ProgramRun error;
    runTo(error, "");
    EXPECT_EQ(bottomLine(error.shownPage()).substr(0, 24), "   ERROR 11/BAD     .DTA");

    ProgramRun view;
    // The extra key dismisses the error line. The list view that follows must be headed APPLE, the
    // list still in memory, and not BAD, the name last chosen.
    runTo(view, "x");
    EXPECT_EQ(textAt(view.shownPage(), 2, 31, 18), "APPLE    Word List");
    EXPECT_EQ(textAt(view.shownPage(), 13, 8, 10), " 1. apple ");
    EXPECT_EQ(textAt(view.shownPage(), 15, 8, 14), " 3. Plum tree ");

    ProgramRun menu;
    runTo(menu, "x{Enter}");
    EXPECT_EQ(menuStatus(menu.shownPage()).listName, "APPLE   ");
    EXPECT_EQ(menuStatus(menu.shownPage()).wordCount, " 3");
}

TEST(LoadProcessFromEmpty, AListThatCannotBeOpenedShowsNotFoundAndTheRealCurrentList) {
    // The checks inside the child report through its exit status: 0 when all hold, 10 to 14 for
    // the one that failed. Permission bits do not stop root, so the child is told whether the
    // tests run as root.
    const int status = runInChild(
        [] {
            ProgramRun run;
            // Lets a user other than the directory's owner enter it and list its files.
            fs::permissions(run.dir(), fs::perms(0755));
            writeBytes(run.dir() / "APPLE.DTA", listFileBytes(sampleEntries("apple", 3)));
            writeBytes(run.dir() / "LOCKED.DTA", listFileBytes(sampleEntries("locked", 4)));
            fs::permissions(run.dir() / "LOCKED.DTA", fs::perms::none);
            // APPLE is loaded and accepted; then LOCKED is chosen.
            if (run.run(atMenu(kLoad) + "{Enter}{Enter}{Enter}{Down}{Enter}")) return 10;
            const Page& page = run.shownPage();
            if (bottomLine(page).substr(0, 53) !=
                "LOCKED   Word List Not Found. Press ENTER to continue") {
                return 11;
            }
            if (textAt(page, 2, 31, 18) != "APPLE    Word List") return 12;
            if (textAt(page, 15, 8, 10) != " 3. apple3") return 13;
            if (run.program().wordList.wordCount != 3) return 14;
            return 0;
        },
        runningAsRoot());
    EXPECT_EQ(status, 0);
}

// The page-attention note (divisor 3009) after each list view is drawn.
int attentionNotes(ProgramRun& run) {
    int notes = 0;
    // The tones of the whole run are counted, those made before the list view included, so a count
    // means something only against a baseline.
    for (const ToneRecord& tone : run.platform().tones()) notes += tone.divisor == 3009 ? 1 : 0;
    return notes;
}

TEST_F(LoadProcess, EveryListViewSoundsThePageAttentionNote) {
    EXPECT_EQ(run.run(atMenu(kLoad)), std::nullopt);
    // Both runs below pass through this same state first, so whatever they have beyond it comes
    // from the list views: one for a single view, two when a second list is opened after Esc.
    const int catalogue = attentionNotes(run);  // the page flips so far
    ProgramRun once;
    SetUpIn(once);
    EXPECT_EQ(once.run(atMenu(kLoad) + "{Enter}"), std::nullopt);
    EXPECT_EQ(attentionNotes(once), catalogue + 1);
    ProgramRun twice;
    SetUpIn(twice);
    EXPECT_EQ(twice.run(atMenu(kLoad) + "{Enter}{Esc}{Down}{Enter}"), std::nullopt);
    EXPECT_EQ(attentionNotes(twice), catalogue + 2);
}

TEST(LoadProcessFromEmpty, TwentyWordsFillBothColumns) {
    ProgramRun run;
    std::vector<Entry> entries;
    for (int i = 1; i <= 20; ++i) entries.push_back({"word-" + std::to_string(i), {}});
    // 25 letters is the longest word a list can hold. With its number "20. " it takes 29 columns,
    // the width read in the last check.
    entries[19].word = std::string(25, 'z');
    writeBytes(run.dir() / "FULL.DTA", listFileBytes(entries));
    EXPECT_EQ(run.run(atMenu(kLoad) + "{Enter}"), std::nullopt);
    const Page& page = run.shownPage();
    // Words 1 to 10 run down rows 13 to 22 from column 8, and 11 to 20 down the same rows from
    // column 48. Word 11 is thus level with word 1, and word 20 with word 10.
    EXPECT_EQ(textAt(page, 22, 8, 11), "10. word-10");
    EXPECT_EQ(textAt(page, 13, 48, 11), "11. word-11");
    EXPECT_EQ(textAt(page, 22, 48, 29), "20. " + std::string(25, 'z'));
}

}  // namespace
}  // namespace lex::test
