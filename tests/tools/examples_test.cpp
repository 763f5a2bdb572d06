// The two example lists that come with the program: sound files the
// program loads, full enough to study, and fair for a spelling test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lists/list_test_support.h"
#include "lists/word_list.h"
#include "shell/program.h"
#include "tools/command.h"

namespace lex::test {
namespace {

// Checks the shipped lists from two sides. One test decodes their bytes directly and judges the
// words and definitions; the other copies the files into a program run's own folder and reads the
// Load screen and the loaded list off its shown page.
const fs::path kExamples = LEXIMORA_EXAMPLES_DIR;

// Folds only A to Z and passes other bytes through, so "Sun" becomes "sun" whatever the locale. It
// works on its own copy, leaving the caller's string as it was.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

TEST(ExampleLists, AreSoundFullAndDoNotGiveTheirWordsAway) {
    for (const char* name : {"SOLAR.DTA", "COMPUTER.DTA"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = readBytes(kExamples / name);
        const ListProblems problems = checkListImage(bytes);
        // A refusal ends the whole test here, before the copy below: std::copy does not grow its
        // target, so the bytes must fit the image.
        ASSERT_TRUE(problems.refusals.empty());
        EXPECT_TRUE(problems.layout.empty());
        ListImage image{};
        std::copy(bytes.begin(), bytes.end(), image.begin());
        const WordList list = fromImage(image);
        EXPECT_GE(list.wordCount, 15);
        EXPECT_LE(list.wordCount, 20);
        std::set<std::string> seen;
        for (int i = 0; i < list.wordCount; ++i) {
            const std::string word(list.words[i].begin(),
                                   list.words[i].begin() + list.wordLengths[i]);
            SCOPED_TRACE(word);
            // The set holds lowercased words, so "Sun" and "SUN" would count as a repeat.
            EXPECT_TRUE(seen.insert(lower(word)).second) << "twice in the list";
            ASSERT_EQ(list.definitionLengths[i], 184) << "every word has a definition";
            // Taken whole, without its length, which the check above has just fixed at 184. The
            // search below matches inside longer words too: "sunlight" would give away "Sun".
            const std::string definition(list.definitions[i].begin(), list.definitions[i].end());
            // The spelling test shows the definition and asks for the word.
            EXPECT_EQ(lower(definition).find(lower(word)), std::string::npos);
        }
    }
}

TEST(ExampleLists, LoadShowsBothAndLoadsEach) {
    ProgramRun run;
    for (const char* name : {"SOLAR.DTA", "COMPUTER.DTA"}) {
        fs::copy_file(kExamples / name, run.dir() / name);
    }
    EXPECT_EQ(run.run(atMenu(kLoad)), std::nullopt);
    // SOLAR.DTA was copied first, yet COMPUTER must come first, so the order shown is not that of
    // copying.
    EXPECT_EQ(textAt(run.shownPage(), 9, 6, 8), "COMPUTER");
    // Padded with three spaces to the eight characters read, which proves nothing else follows the
    // name there.
    EXPECT_EQ(textAt(run.shownPage(), 10, 6, 8), "SOLAR   ");
    EXPECT_EQ(textAt(run.shownPage(), 11, 6, 9), "** End **");

    // A separate run whose folder gets SOLAR.DTA alone, so Enter needs no moving past COMPUTER.
    ProgramRun solar;
    fs::copy_file(kExamples / "SOLAR.DTA", solar.dir() / "SOLAR.DTA");
    EXPECT_EQ(solar.run(atMenu(kLoad) + "{Enter}"), std::nullopt);
    EXPECT_EQ(textAt(solar.shownPage(), 2, 31, 18), "SOLAR    Word List");
    EXPECT_EQ(textAt(solar.shownPage(), 13, 8, 8), " 1. Sun ");
    EXPECT_EQ(solar.program().wordList.wordCount, 20);
}

}  // namespace
}  // namespace lex::test
