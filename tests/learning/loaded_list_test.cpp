// Spell and Study on a list file loaded through the Load process, the way a
// user reaches them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "learning_support.h"
#include "shell/program.h"
#include "support/menu_keys.h"

namespace lex::test {
namespace {

// Load is the second menu item; its picker starts on the first list, and
// Enter twice loads it and accepts it. The menu then stands on Load.
const std::string kLoadFirstList = kToMenu + chooseItem(MenuItem::Load) + "{Enter}{Enter}";
// The second argument names the item the menu stands on once the list is loaded, so the keys move
// from Load to Spell.
const std::string kSpellAfterLoad = kLoadFirstList + chooseItem(MenuItem::Spell, MenuItem::Load);
const std::string kStudyAfterLoad = kLoadFirstList + chooseItem(MenuItem::Study, MenuItem::Load);

// Writes the list as the raw bytes of its image. Binary mode keeps them unaltered, and the stream
// closes when the function returns, so the whole file is on disk before the program runs.
void writeListFile(const std::filesystem::path& path, const WordList& list) {
    const ListImage image = toImage(list);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
}

// The capital in Dog makes case matter, and the blank middle line of ice cream must keep its row
// when the definition is drawn.
WordList animalsOnDisk() {
    return makeList({{"cat", {"A small furry pet that purrs.", "It chases mice."}},
                     {"Dog", {"A pet that barks."}},
                     {"ice cream", {"A frozen sweet.", "", "Eaten in summer."}}});
}

TEST(LoadedList, SpellTestsTheLoadedListToItsScore) {
    ProgramRun run;
    writeListFile(run.dir() / "ANIMALS.DTA", animalsOnDisk());
    EXPECT_EQ(run.run(kSpellAfterLoad), std::nullopt);
    {
        const Page& page = run.shownPage();
        EXPECT_TRUE(hasText(page, 0, 31, "THE SPELL PROCESS"));
        EXPECT_TRUE(hasText(page, 2, 32, "ANIMALS  Word List"));
        EXPECT_TRUE(hasText(page, 4, 4, "of  3"));
        EXPECT_TRUE(hasText(page, 9, 10, "A small furry pet that purrs."));
        EXPECT_TRUE(hasText(page, 10, 10, "It chases mice."));
    }

    ProgramRun test;
    writeListFile(test.dir() / "ANIMALS.DTA", animalsOnDisk());
    // DOG does not match the stored Dog, so this run scores two right and one missed. The N after
    // the third answer brings up the score.
    EXPECT_EQ(test.run(kSpellAfterLoad + "scat{Enter}NsDOG{Enter}Nsice cream{Enter}N"),
              std::nullopt);
    const Page& page = test.shownPage();
    EXPECT_TRUE(hasText(page, 10, 32, "NOTE YOUR SCORE"));
    EXPECT_EQ(textAt(page, 4, 75, 2), " 2");
    EXPECT_EQ(textAt(page, 5, 75, 2), " 1");
    EXPECT_TRUE(hasText(page, 13, 33, "MISSED WORDS"));
    EXPECT_TRUE(hasText(page, 14, 12, "Dog "));
    EXPECT_EQ(timesPlayed(test.platform().soundLog(), rippleTones()), 2);
    EXPECT_EQ(timesPlayed(test.platform().soundLog(), warbleTones()), 1);

    // Q goes back to the menu, which still shows the loaded list.
    ProgramRun back;
    writeListFile(back.dir() / "ANIMALS.DTA", animalsOnDisk());
    // With Dog in its stored spelling all three are right; the final q is pressed on the score
    // screen.
    EXPECT_EQ(back.run(kSpellAfterLoad + "scat{Enter}NsDog{Enter}Nsice cream{Enter}Nq"),
              std::nullopt);
    EXPECT_EQ(back.platform().shownPage(), 1);
    EXPECT_TRUE(hasText(back.shownPage(), 3, 2, "CURRENT WORD LIST: ANIMALS"));
    EXPECT_TRUE(hasText(back.shownPage(), 4, 2, "NUMBER OF WORDS:  3"));
    EXPECT_EQ(back.program().wordList.wordCount, 3);
}

TEST(LoadedList, StudyPagesThroughTheLoadedList) {
    ProgramRun run;
    writeListFile(run.dir() / "ANIMALS.DTA", animalsOnDisk());
    // Two N's step from cat to the third word, which agrees with the two ripples counted below.
    EXPECT_EQ(run.run(kStudyAfterLoad + "NND"), std::nullopt);
    const Page& page = run.shownPage();
    savePng(page, "study_loaded_list");
    EXPECT_TRUE(hasText(page, 0, 31, "THE STUDY PROCESS"));
    EXPECT_TRUE(hasText(page, 2, 33, "ANIMALS  Word List"));
    EXPECT_TRUE(hasText(page, 9, 10, "A frozen sweet."));
    // Row 11, not 10: the blank second line of the definition still takes up a row.
    EXPECT_TRUE(hasText(page, 11, 10, "Eaten in summer."));
    EXPECT_EQ(textAt(page, 3, 72, 2), " 3");
    // Nine characters, one in every second column, fill 17 columns; the blank inside "ice cream"
    // therefore shows as three.
    EXPECT_EQ(textAt(page, 17, 31, 17), "i c e   c r e a m");
    EXPECT_EQ(timesPlayed(run.platform().soundLog(), rippleTones()), 2);

    // Study reads the list and leaves it as it was.
    ProgramRun back;
    writeListFile(back.dir() / "ANIMALS.DTA", animalsOnDisk());
    EXPECT_EQ(back.run(kStudyAfterLoad + "NNNPq"), std::nullopt);
    EXPECT_EQ(back.platform().shownPage(), 1);
    // Comparing whole images catches a change to any stored byte, not only to the words and
    // definitions on the screen.
    EXPECT_EQ(toImage(back.program().wordList), toImage(animalsOnDisk()));
}

}  // namespace
}  // namespace lex::test
