// What the program tells the platform about unsaved work, through real
// sessions: set once the current list holds words that are in no file,
// cleared by a save, a load, and a Delete or Build that empties the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/list_test_support.h"
#include "shell/program.h"
#include "support/menu_keys.h"

namespace lex::test {
namespace {

const std::string kToBuild = std::string(kPassStartup) + "{Enter}";
// Load the first list (APPLE) and accept it: the menu then stands on Load.
const std::string kLoadApple = atMenu(kLoad) + "{Enter}{Enter}";
// From Load to Edit, and Edit's change of the first word to "new".
const std::string kEditNewWord = chooseItem(MenuItem::Edit, MenuItem::Load) + "{Enter}cwnew{Enter}";
// From Edit to Delete.
const std::string kEditToDelete = chooseItem(MenuItem::Delete, MenuItem::Edit);

TEST(UnsavedWork, FollowsTheCurrentListThroughBuildEditSaveLoadAndDelete) {
    struct Case {
        const char* name;
        std::string keys;
        bool unsaved;            // at the last key wait
        std::vector<bool> told;  // every change told, in order
    };
    const Case cases[] = {
        {"the main menu", atMenu(""), false, {}},
        {"Build: a word typed, none entered yet", kToBuild + "su", false, {}},
        {"Build: the word's definition being typed", kToBuild + "sun{Enter}star", false, {}},
        {"Build: one entry", kToBuild + "sun{Enter}{F1}", true, {true}},
        {"Build: the save question", kToBuild + "sun{Enter}{F1}{F2}", true, {true}},
        {"Build: saved", kToBuild + "sun{Enter}{F1}{F2}ySUN{Enter}", false, {true, false}},
        {"Build: saved, another list begun",
         kToBuild + "sun{Enter}{F1}{F2}ySUN{Enter}y",
         false,
         {true, false}},
        {"Build: not saved, back at the menu", kToBuild + "sun{Enter}{F1}{F2}n", true, {true}},
        {"Build: abandoned with Esc", kToBuild + "sun{Enter}{F1}moon{Esc}", false, {true, false}},
        {"Load", kLoadApple, false, {}},
        {"Load, then Build over it", kLoadApple + "{Up}{Enter}sun{Enter}{F1}", true, {true}},
        {"Edit: a word changed", kLoadApple + kEditNewWord, true, {true}},
        {"Edit: a word changed and changed back",
         kLoadApple + kEditNewWord + "{Enter}cwapple1{Enter}",
         false,
         {true, false}},
        {"Edit: a definition changed",
         kLoadApple + chooseItem(MenuItem::Edit, MenuItem::Load) + "{Enter}cdX{F1}",
         true,
         {true}},
        {"Edit: an entry deleted",
         kLoadApple + chooseItem(MenuItem::Edit, MenuItem::Load) + "{Enter}d",
         true,
         {true}},
        {"Edit: left with neither", kLoadApple + kEditNewWord + "qn", true, {true}},
        {"Edit: replaced", kLoadApple + kEditNewWord + "qr", false, {true, false}},
        {"Edit: saved under a name",
         kLoadApple + kEditNewWord + "qsNEW{Enter}",
         false,
         {true, false}},
        {"Edit: unsaved, then loaded afresh",
         kLoadApple + kEditNewWord + "qn{Up}{Enter}{Enter}{Enter}",
         false,
         {true, false}},
        {"Delete: another list's file",
         kLoadApple + kEditNewWord + "qn" + kEditToDelete + "{Down}{Enter}y",
         true,
         {true}},
        {"Delete: the current list's file",
         kLoadApple + kEditNewWord + "qn" + kEditToDelete + "{Enter}y",
         false,
         {true, false}},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        writeBytes(run.dir() / "APPLE.DTA", listFileBytes(sampleEntries("apple", 3)));
        writeBytes(run.dir() / "MANGO.DTA", listFileBytes(sampleEntries("mango", 2)));
        EXPECT_EQ(run.run(c.keys), std::nullopt) << c.name;
        EXPECT_EQ(run.platform().unsavedWork(), c.unsaved) << c.name;
        EXPECT_EQ(run.platform().unsavedWorkLog(), c.told) << c.name;
    }
}

TEST(UnsavedWork, WordsTypedAgainAfterTheirFileWasDeletedAreUnsaved) {
    ProgramRun run;
    writeBytes(run.dir() / "SUN.DTA", listFileBytes({{"sun", {""}}}));
    const std::string deleteToBuild = chooseItem(MenuItem::Build, MenuItem::Delete);
    EXPECT_EQ(run.run(kLoadApple + chooseItem(MenuItem::Delete, MenuItem::Load) + "{Enter}y" + "x" +
                      deleteToBuild + "sun{Enter}{F1}"),
              std::nullopt);
    EXPECT_FALSE(fs::exists(run.dir() / "SUN.DTA"));
    EXPECT_EQ(run.program().wordList.wordCount, 1);
    EXPECT_TRUE(run.platform().unsavedWork());
}

TEST(UnsavedWork, AFailedSaveLeavesTheWorkUnsaved) {
    // A list built and never saved has no file to be written back to.
    ProgramRun run;
    EXPECT_EQ(run.run(kToBuild + "w{Enter}{F1}{F2}n" + chooseItem(MenuItem::Edit) + "qr"),
              std::nullopt);
    EXPECT_TRUE(hasText(run.shownPage(), 24, 4, "ERROR 02/* NONE *.DTA"));
    EXPECT_TRUE(run.platform().unsavedWork());
    EXPECT_EQ(run.platform().unsavedWorkLog(), std::vector<bool>{true});
}

}  // namespace
}  // namespace lex::test
