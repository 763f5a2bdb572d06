// Build and Edit writing list files: the file image, the stale fields of
// earlier lists, the 50-list limit, Save and Replace.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "authoring_support.h"
#include "shell/program.h"
#include "support/menu_keys.h"

namespace lex::test {
namespace {

namespace fs = std::filesystem;

// Each test feeds a key script to the whole program in its own directory, then checks the bytes on
// disk, the shown page and the lists in memory. The starting files and the expected ones both come
// from the same image builder, so a comparison covers every byte of a file, unused entries
// included. A script that runs out leaves the program waiting where it stands. Several cases
// therefore run twice, once stopping at a question or message and once with a further key to see
// where that leads.
const std::string kLoadFirst = chooseItem(MenuItem::Load) + "{Enter}{Enter}";  // Load, pick, accept

// A list of count entries old1, old2, ... with a one-line definition each.
FileImage oldList(int count) {
    FileImage image;
    image.count(count);
    for (int i = 0; i < count; ++i) {
        image.word(i, "oldword" + std::to_string(i + 1));
        image.definition(i, layout("old definition " + std::to_string(i + 1), "second line"));
    }
    return image;
}

// Puts L01.DTA up to L50.DTA at most in dir, each a valid one-word list, so that the tests can
// also load the first one. It must be called before the run, because Load counts the files when it
// opens.
void putFiles(const fs::path& dir, int count) {
    for (int i = 1; i <= count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "L%02d.DTA", i);
        writeFile(dir / name, oldList(1).bytes());
    }
}

TEST(Saving, ABuiltListIsWrittenAsItsRecordImage) {
    ProgramRun run;
    const std::string r60(60, 'r');
    // The 61st character of a definition line runs on into the next line, so 60 r's and "ed"
    // become two lines. F1 straight after Moon still stores a definition, a blank one. F2 at the
    // fourth word prompt ends the list with three entries, and the name typed in small letters
    // gives a file name in capitals.
    run.run(toBuild() + "Sun{Enter}The star{Enter}at the centre{F1}" + "Moon{Enter}{F1}" +
            "Mars{Enter}" + r60 + "ed{F1}" + "{F2}y" + "solar{Enter}");
    const fs::path file = run.dir() / "SOLAR.DTA";
    ASSERT_TRUE(fs::exists(file));
    FileImage expected;
    expected.count(3)
        .word(0, "Sun")
        .definition(0, layout("The star", "at the centre"))
        .word(1, "Moon")
        .definition(1, layout(""))
        .word(2, "Mars")
        .definition(2, layout(r60, "ed"));
    EXPECT_EQ(fileBytes(file), expected.bytes());

    // The name in green, then the build-another question.
    const Page& page = run.shownPage();
    EXPECT_TRUE(hasText(page, 24, 1,
                        "SOLAR    Completed. Do you want to build another word list? (Y/N): "));
    // The name fills columns 1 to 8, padded with blanks, and "Completed." starts at column 10.
    // Column 11 is thus its second letter, already past the green part.
    EXPECT_EQ(glyphColourAt(page, 24, 1), 2);
    EXPECT_EQ(glyphColourAt(page, 24, 11), 0);
    savePng(page, "build-another-question");

    ProgramRun done;
    done.run(toBuild() + "Sun{Enter}{F1}{F2}y" + "solar{Enter}n");
    EXPECT_EQ(done.platform().shownPage(), 1);
    EXPECT_TRUE(hasText(done.shownPage(), 3, 21, "SOLAR   "));
    EXPECT_TRUE(hasText(done.shownPage(), 4, 19, " 1"));
    // While this is 1, Esc comes back from the input as an ordinary key, so it has to be 0 again
    // once Build is left.
    EXPECT_EQ(done.program().keyboard.escReturns, 0);
}

TEST(Saving, AShortListAfterALongOneCarriesTheOldFields) {
    ProgramRun run;
    const FileImage old = oldList(20);
    writeFile(run.dir() / "OLD.DTA", old.bytes());
    // The menu still stands on Load after the first list, so Up reaches Build. The third word's
    // extra Enter leaves its first definition line blank and puts y on the second.
    run.run(std::string(kPassStartup) + std::string(kLoadFirst) + "{Up}{Enter}" + "ab{Enter}x{F1}" +
            "cd{Enter}{F1}" + "e{Enter}{Enter}y{F1}" + "{F2}y" + "new{Enter}n" +
            "{Down}{Enter}{Enter}");  // then Load NEW, the first in the catalogue
    // The expected file starts from the old image because a new word overwrites only as many
    // characters as it has, and entries 4 to 20 are not touched at all.
    FileImage expected = old;
    expected.count(3)
        .word(0, "ab")
        .definition(0, layout("x"))
        .word(1, "cd")
        .definition(1, layout(""))
        .word(2, "e")
        .definition(2, layout("", "y"));
    EXPECT_EQ(fileBytes(run.dir() / "NEW.DTA"), expected.bytes());
    // This checks the expected image itself: "ab" laid over "oldword1" leaves "abdword1". It shows
    // that the comparison above really covers the leftover letters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(expected.bytes().data()) + 42, 8),
              "abdword1");

    // Read back, only the three words show.
    EXPECT_TRUE(hasText(run.shownPage(), 2, 31, "NEW      Word List"));
    EXPECT_EQ(run.program().wordList.wordCount, 3);
    EXPECT_TRUE(hasText(run.shownPage(), 15, 8, " 3. e "));
    // Row 16 is the place of entry 4, whose old text is still in the file. The 29 blanks are the 4
    // columns of the number and the 25 of the word.
    EXPECT_TRUE(hasText(run.shownPage(), 16, 8, std::string(29, ' ')));
}

TEST(Saving, FiftyListFilesStopBuildBeforeItsFirstWord) {
    // Load counts the files; Esc in its picker goes back to the menu.
    const std::string toFullBuild = std::string(kPassStartup) + "{Down}{Enter}{Esc}{Up}{Enter}";
    ProgramRun run;
    putFiles(run.dir(), 50);
    run.run(toFullBuild);
    const Page& page = run.shownPage();
    EXPECT_TRUE(hasText(page, 10, 15, "  Directory is Full !    Limit is 50 WORD LISTs."));
    EXPECT_TRUE(hasText(page, 11, 15, "Change to new Directory. Press any key to continue."));
    EXPECT_EQ(backgroundAt(page, 10, 14), 12);
    // The refusal has to come before the word prompt, or a user would type a list that cannot be
    // saved.
    EXPECT_FALSE(hasText(page, 7, 2, "Type word"));
    savePng(page, "build-directory-full");
    ProgramRun back;
    putFiles(back.dir(), 50);
    back.run(toFullBuild + "x");
    EXPECT_EQ(back.platform().shownPage(), 1);
    EXPECT_EQ(listName(back.program()), "* NONE *");

    // With 49, one list is saved and the next one is refused.
    for (const char* after : {"", "x"}) {
        ProgramRun one;
        putFiles(one.dir(), 49);
        one.run(toFullBuild + "w{Enter}{F1}{F2}y" + "fifty{Enter}y" + after);
        EXPECT_TRUE(fs::exists(one.dir() / "FIFTY.DTA"));
        // The save itself raises the count from 49 to 50, with no new visit to Load, and that is
        // what stops the next list.
        EXPECT_EQ(one.program().lists.catalogueCount, 50);
        // The limit is tested before the current list is cleared, so the refused second list
        // leaves FIFTY and its one word in memory.
        EXPECT_EQ(listName(one.program()), "FIFTY   ");
        EXPECT_EQ(one.program().wordList.wordCount, 1);
        if (*after == 0) {
            EXPECT_TRUE(hasText(one.shownPage(), 10, 15, "  Directory is Full !"));
        } else {
            EXPECT_EQ(one.platform().shownPage(), 1);
        }
    }
}

TEST(Saving, EscInALaterListDependsOnTheQuestionsBefore) {
    const std::string firstList = toBuild() + "w{Enter}{F1}{F2}";
    // Esc untouched so far: it abandons the second list.
    ProgramRun armed;
    // No exit code means the program was still running when the keys ran out. The Esc drops the
    // second list with its finished entry v, while the first was already saved.
    EXPECT_EQ(armed.run(firstList + "y" + "one{Enter}y" + "v{Enter}{F1}{Esc}"), std::nullopt);
    EXPECT_EQ(armed.platform().shownPage(), 1);
    EXPECT_EQ(listName(armed.program()), "* NONE *");
    EXPECT_EQ(armed.program().wordList.wordCount, 0);
    // F2 at the second list's first word: no list, no question.
    ProgramRun ended;
    ended.run(firstList + "y" + "one{Enter}y" + "{F2}");
    EXPECT_EQ(ended.platform().shownPage(), 1);
    EXPECT_EQ(listName(ended.program()), "* NONE *");
    EXPECT_EQ(ended.program().wordList.wordCount, 0);
    // F2 in its second definition asks about the one word before it.
    ProgramRun asked;
    // The word u has no finished definition yet, so it is not counted and only v would be saved.
    asked.run(firstList + "y" + "one{Enter}y" + "v{Enter}{F1}u{Enter}{F2}");
    EXPECT_TRUE(hasText(asked.shownPage(), 24, 1, "Do you want to save this word list"));
    EXPECT_EQ(asked.program().wordList.wordCount, 1);
    EXPECT_EQ(wordOf(asked.program().wordList, 0), "v");
    // An Esc at the save question used it up: the next Esc ends the program.
    ProgramRun disarmed;
    // The save question takes the first Esc without leaving and still accepts y, so ONE.DTA is
    // written. The second Esc then finds nothing to return to, and the run ends with exit code 3.
    EXPECT_EQ(disarmed.run(firstList + "{Esc}y" + "one{Enter}y" + "v{Enter}{Esc}"), 3);
    EXPECT_TRUE(fs::exists(disarmed.dir() / "ONE.DTA"));
    // The second list starts clean on the screen.
    ProgramRun second;
    second.run(firstList + "y" + "one{Enter}y");
    EXPECT_TRUE(hasText(second.shownPage(), 7, 2, "Type word: "));
    EXPECT_TRUE(hasText(second.shownPage(), 13, 8, std::string(29, ' ')));
    EXPECT_TRUE(hasText(second.shownPage(), 2, 13, "Building a WORD LIST is key"));
    EXPECT_EQ(listName(second.program()), "* NONE *");
    savePng(second.shownPage(), "build-second-list");
}

TEST(Saving, EditReplaceRewritesTheLoadedFileWithoutAQuestion) {
    for (const char* answer : {"r", "{Ins}"}) {
        ProgramRun run;
        const FileImage original = oldList(3);
        writeFile(run.dir() / "PAGE-123.DTA", original.bytes());
        // Load, then Edit; change word 2, Q, then the answer.
        run.run(std::string(kPassStartup) + kLoadFirst +
                chooseItem(MenuItem::Edit, MenuItem::Load) + "P{Enter}cwnew{Enter}" + "Q" + answer);
        EXPECT_EQ(run.platform().shownPage(), 1) << answer;
        FileImage expected = original;
        // Only the first three letters and the length change: the field then holds "newword2" with
        // length 3.
        expected.word(1, "new");
        EXPECT_EQ(fileBytes(run.dir() / "PAGE-123.DTA"), expected.bytes()) << answer;
        EXPECT_EQ(listName(run.program()), "PAGE-123");
        EXPECT_EQ(run.program().lists.replaceListFile, 0);
        EXPECT_EQ(fs::directory_iterator(run.dir())->path().filename(), "PAGE-123.DTA");
    }
}

TEST(Saving, EditSaveAsksForAName) {
    for (const char* answer : {"s", "{Del}"}) {
        ProgramRun run;
        writeFile(run.dir() / "PAGE-123.DTA", oldList(3).bytes());
        const std::string keys = std::string(kPassStartup) + std::string(kLoadFirst) +
                                 chooseItem(MenuItem::Edit, MenuItem::Load) + "{Enter}d" + "q" +
                                 answer;
        // This run stops at the name question, and the other one repeats the same keys and goes on
        // to give the name.
        ProgramRun asked;
        writeFile(asked.dir() / "PAGE-123.DTA", oldList(3).bytes());
        asked.run(keys);
        EXPECT_TRUE(hasText(asked.shownPage(), 24, 1,
                            "Type then ENTER a 1-8 Character name (ie: Page-123): "))
            << answer;
        if (std::string(answer) == "s") savePng(asked.shownPage(), "edit-save-name");
        run.run(keys + "copy{Enter}");
        EXPECT_EQ(run.platform().shownPage(), 1);
        // The first entry deleted: the others moved down, the old last entry's fields stay
        // behind with their lengths 0.
        FileImage expected = oldList(3);
        // The bytes of "oldword3" are now in the file twice, as entry 1 and as the leftover entry
        // 2, which the count of 2 excludes.
        expected.count(2)
            .word(0, "oldword2")
            .definition(0, layout("old definition 2", "second line"))
            .word(1, "oldword3")
            .definition(1, layout("old definition 3", "second line"))
            .lengths(2, 0, 0);
        EXPECT_EQ(fileBytes(run.dir() / "COPY.DTA"), expected.bytes());
        EXPECT_EQ(run.program().wordList.wordCount, 2);
        // Save under a new name must leave the file that was loaded as it was.
        EXPECT_EQ(fileBytes(run.dir() / "PAGE-123.DTA"), oldList(3).bytes());
        EXPECT_TRUE(hasText(run.shownPage(), 3, 21, "COPY    "));
        EXPECT_EQ(run.program().lists.catalogueCount, 2);
    }
}

TEST(Saving, EditSaveInAFullDirectoryAndReplaceOfAnUnnamedList) {
    const std::string toFullSave =
        std::string(kPassStartup) + kLoadFirst + chooseItem(MenuItem::Edit, MenuItem::Load) + "qs";
    for (const char* after : {"", "x"}) {
        ProgramRun full;
        putFiles(full.dir(), 50);
        full.run(toFullSave + after);
        if (*after == 0) {
            // The full directory is reported straight after the s, in place of the name question.
            EXPECT_TRUE(hasText(full.shownPage(), 10, 15, "  Directory is Full !"));
            savePng(full.shownPage(), "edit-directory-full");
        } else {
            EXPECT_EQ(full.platform().shownPage(), 1);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(full.dir()), fs::directory_iterator()), 50);
    }

    // A list built and never saved has no file name of its own.
    const std::string toReplace =
        toBuild() + "w{Enter}{F1}{F2}n" + chooseItem(MenuItem::Edit) + "qr";
    for (const char* after : {"", "x"}) {
        ProgramRun unnamed;
        // Answering n to the save question keeps the list in memory, so Edit can open it, but its
        // name is still the "* NONE *" text. Replace builds its file name from that text and ends
        // in the error.
        unnamed.run(toReplace + after);
        if (*after == 0) {
            EXPECT_TRUE(hasText(unnamed.shownPage(), 24, 1,
                                "   ERROR 02/* NONE *.DTA, FATAL - MUST BE FIXED - FATAL   "));
        } else {
            EXPECT_EQ(unnamed.platform().shownPage(), 1);
        }
        // An iterator equal to the end iterator means an empty directory. Some systems allow an
        // asterisk in file names, so this also rules out a file called "* NONE *.DTA".
        EXPECT_EQ(fs::directory_iterator(unnamed.dir()), fs::directory_iterator());
        // The failed write does not cost the user the list, which can still be saved under a
        // proper name.
        EXPECT_EQ(unnamed.program().wordList.wordCount, 1);
    }
}

}  // namespace
}  // namespace lex::test
