// The word grid's geometry and the one-line word input.
#include <gtest/gtest.h>

#include <string>

#include "shell/program.h"
#include "support/harness.h"

namespace lex::test {
namespace {

// A program over the headless backend with entry 0 located, ready for
// enterWord to be driven by a key script.
struct WordInput {
    HeadlessPlatform platform;
    std::unique_ptr<Program> program = std::make_unique<Program>(platform);

    // Runs enterWord on entry `entry` with keys; returns the ending key, or
    // nullopt when the script ran out.
    std::optional<uint8_t> enter(std::string_view keys, uint16_t entry = 0) {
        platform.addScript(keys);
        program->screen.drawPage = 0;
        program->wordGrid.currentWord = entry;
        try {
            return program->wordGrid.enterWord();
        } catch (const ScriptExhausted&) {
            return std::nullopt;
        }
    }
    std::string word(int entry = 0) const {
        const WordList& list = program->wordList;
        return {list.words[entry].begin(), list.words[entry].begin() + list.wordLengths[entry]};
    }
    const Page& page() { return platform.frame().pages[0]; }
};

TEST(WordGrid, EntriesSitInTwoColumnsOfTenWithTheirNumbers) {
    HeadlessPlatform platform;
    auto program = std::make_unique<Program>(platform);
    WordList& list = program->wordList;
    list.wordCount = 20;
    for (int i = 0; i < 20; ++i) {
        const std::string word = "word" + std::to_string(i);
        std::copy(word.begin(), word.end(), list.words[i].begin());
        list.wordLengths[i] = static_cast<uint8_t>(word.size());
    }
    program->screen.drawPage = 0;
    program->wordGrid.drawWordGrid();
    const Page& page = platform.frame().pages[0];
    struct Case {
        int row, numberColumn;
        std::string number, word;
    };
    for (const Case& c : {Case{13, 8, " 1. ", "word0"}, Case{22, 8, "10. ", "word9"},
                          Case{13, 48, "11. ", "word10"}, Case{22, 48, "20. ", "word19"}}) {
        EXPECT_EQ(textAt(page, c.row, c.numberColumn, 4), c.number);
        EXPECT_EQ(textAt(page, c.row, c.numberColumn + 4, static_cast<int>(c.word.size())), c.word);
        EXPECT_EQ(glyphColourAt(page, c.row, c.numberColumn + 4), 12);
    }
    EXPECT_EQ(program->wordGrid.currentWord, 20);
}

TEST(WordGrid, AnEmptyListDrawsNothing) {
    HeadlessPlatform platform;
    auto program = std::make_unique<Program>(platform);
    program->wordGrid.drawWordGrid();
    EXPECT_EQ(coloursIn(platform.frame().pages[0], 0, 0, 639, 349), std::set<int>{0});
    EXPECT_EQ(program->wordGrid.currentWord, 0);
}

TEST(WordEntry, EnterStoresTheTypedWordInTheField) {
    WordInput input;
    EXPECT_EQ(input.enter("Sun{Enter}"), kKeyEnter);
    EXPECT_EQ(input.word(), "Sun");
    EXPECT_EQ(textAt(input.page(), 7, 2, 14), "Type word: Sun");
    EXPECT_EQ(glyphColourAt(input.page(), 7, 13), 12);
    EXPECT_EQ(backgroundAt(input.page(), 7, 16), 8);  // the cursor cell painted over
}

TEST(WordEntry, MessagesAndTheKeyThatDismissesThem) {
    struct Case {
        const char* keys;
        std::string word;
    };
    const Case cases[] = {
        {"{Enter}a{Enter}", "a"},      // nothing typed: 116, then 'a' is typed
        {"{F1}b{Enter}", "b"},         // extended key: 115
        {"{Up}{Enter}x{Enter}", "x"},  // 115 dismissed by Enter: 116
        {"{LBrace}c{Enter}", "c"},     // '{' is illegal
        {"{127}d{Enter}", "d"},
        {"{200}e{Enter}", "e"},
        {" {Enter}", " "},              // a single blank is a word
        {"[\\]^_`{Enter}", "[\\]^_`"},  // 91..96 are legal
        {"{224}b{Enter}", "b"},         // alpha is a character (115), not a prefix
        {"{Backspace}ab{Backspace}c{Enter}", "ac"},
    };
    for (const Case& c : cases) {
        WordInput input;
        EXPECT_EQ(input.enter(c.keys), kKeyEnter) << c.keys;
        EXPECT_EQ(input.word(), c.word) << c.keys;
    }
}

TEST(WordEntry, TheTwentySixthCharacterIsRefusedAndEnterStoresTwentyFive) {
    WordInput input;
    const std::string word25(25, 'w');
    EXPECT_EQ(input.enter(word25 + "z{Enter}"), kKeyEnter);
    EXPECT_EQ(input.word(), word25);
    // The cell after the field was never touched by the input cursor.
    EXPECT_EQ(coloursIn(input.page(), 38 * 8, 98, 38 * 8 + 7, 111), std::set<int>{0});
}

TEST(WordEntry, EscAndF2LeaveTheOldWordAsItWas) {
    for (const char* ending : {"{Esc}", "{F2}"}) {
        WordInput input;
        WordList& list = input.program->wordList;
        std::copy_n("old", 3, list.words[0].begin());
        list.wordLengths[0] = 3;
        input.program->keyboard.escReturns = 1;
        const auto key = input.enter(std::string("newer") + ending);
        EXPECT_EQ(key, std::string(ending) == "{Esc}" ? kKeyEsc : kKeyF2);
        EXPECT_EQ(input.word(), "old");
        EXPECT_EQ(list.words[0][3], ' ');
    }
}

}  // namespace
}  // namespace lex::test
