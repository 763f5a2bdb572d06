// Build through the main menu: the screen, the ways a list ends, the
// questions and the word entry as Build uses it.
#include <gtest/gtest.h>

#include <string>

#include "authoring_support.h"
#include "shell/program.h"

namespace lex::test {
namespace {

// Words w1, w2, ... each with a one-word definition, ended with F1.
std::string entries(int from, int count) {
    std::string keys;
    // With from 1 and count 2 the result is "w1{Enter}def1{F1}w2{Enter}def2{F1}". The F1 after a
    // definition completes the entry, so the keys stop at the prompt for the next word.
    for (int i = from; i < from + count; ++i) {
        keys += "w" + std::to_string(i) + "{Enter}def" + std::to_string(i) + "{F1}";
    }
    return keys;
}

// Compares the menu's own text with the record behind it, so a stale screen and a wrong record
// both fail.
void expectMenuShows(ProgramRun& run, std::string_view name, int count) {
    const Page& page = run.shownPage();
    EXPECT_EQ(run.platform().shownPage(), 1);  // the menu's page
    EXPECT_EQ(textAt(page, 3, 21, 8), name);
    // Three bytes hold two digits and the terminator, enough for a list of up to 20 words. The
    // width in %2d pads a small count, so 3 is expected as " 3".
    char number[3];
    std::snprintf(number, sizeof number, "%2d", count);
    EXPECT_EQ(textAt(page, 4, 19, 2), number);
    EXPECT_EQ(run.program().wordList.wordCount, count);
    EXPECT_EQ(listName(run.program()), name);
    // At the menu Esc must be back to ending the program, and a flag left at 1 by Build or Edit
    // would fail here.
    EXPECT_EQ(run.program().keyboard.escReturns, 0);
}

constexpr std::string_view kSaveQuestion = "Do you want to save this word list on disk? (Y/N): ";

TEST(BuildProcess, TheScreenWhileTakingWordsAndDefinitions) {
    ProgramRun run;
    // Two entries are complete and the third is left in its definition, so the page shows both
    // prompts and a partly filled grid.
    run.run(toBuild() + entries(1, 2) + "Moon{Enter}Earth's own");
    const Page& page = run.shownPage();
    EXPECT_EQ(run.platform().shownPage(), 0);
    EXPECT_TRUE(hasText(page, 0, 31, "THE BUILD PROCESS"));
    EXPECT_EQ(backgroundAt(page, 0, 5), 11);
    // The white window of rows 1-5 with message 72 on row 2 (rows 3-4 carry the editor's help).
    EXPECT_EQ(backgroundAt(page, 1, 40), 0);  // its top half-row is outside the frame
    EXPECT_EQ(backgroundAt(page, 5, 12), 15);
    EXPECT_TRUE(hasText(page, 2, 13, "Building a WORD LIST is key to using LEXIMORA"));
    EXPECT_EQ(glyphColourAt(page, 2, 13), 0);
    EXPECT_TRUE(hasText(page, 7, 2, "Type word: Moon"));
    // The prompt's eleven characters start at column 2, so the word starts at column 13 and its 25
    // cells end at 37. Column 38 must already be outside the field.
    EXPECT_EQ(backgroundAt(page, 7, 37), 8);
    EXPECT_EQ(backgroundAt(page, 7, 38), 0);
    EXPECT_TRUE(hasText(page, 10, 2, "Type definition: Earth's own"));
    // Last cell of the definition area: 60 cells from column 19 end at 78, and its three lines are
    // rows 10 to 12.
    EXPECT_EQ(backgroundAt(page, 12, 78), 8);
    EXPECT_TRUE(hasText(page, 13, 8, " 1. w1"));
    EXPECT_TRUE(hasText(page, 14, 8, " 2. w2"));
    EXPECT_EQ(glyphColourAt(page, 14, 12), 12);
    // Column 9 is the digit of " 2. w2", after the padding blank, so number and word share one
    // colour.
    EXPECT_EQ(glyphColourAt(page, 14, 8 + 1), 12);
    // Moon has a word but no finished definition, so the third grid line is still empty.
    EXPECT_TRUE(hasText(page, 15, 8, "    "));
    savePng(page, "build-definition");

    // Back at the next word prompt, the previous word and definition are cleared away.
    ProgramRun next;
    next.run(toBuild() + entries(1, 2));
    const Page& prompt = next.shownPage();
    EXPECT_TRUE(hasText(prompt, 7, 2, "Type word: "));
    // The cursor's underline reads as '_', and the blanks after it show that nothing of "w2" is
    // left.
    EXPECT_EQ(textAt(prompt, 7, 13, 4), "_   ");
    EXPECT_EQ(textAt(prompt, 10, 0, 80), std::string(80, ' '));
    EXPECT_TRUE(hasText(prompt, 3, 13, "to it's full capability."));
    EXPECT_TRUE(
        hasText(prompt, 24, 1, "OPTIONS: Enter=End-of-Word   F2 Key=End Process   Esc=Abort"));
    EXPECT_EQ(glyphColourAt(prompt, 24, 10), 4);
    savePng(prompt, "build-word-prompt");
}

TEST(BuildProcess, HowAListEndsAndWhatStaysCurrent) {
    struct Case {
        const char* what;
        std::string keys;
        int count;  // -1: the save question is showing
    };
    // Esc abandons the list, so the count drops to 0 even after nineteen finished words. F2 keeps
    // the finished entries: with w3 still in its definition the count is 2. N declines the disk
    // but leaves the words in memory.
    const Case cases[] = {
        {"F2 at the first word prompt", "{F2}", 0},
        {"Esc at the first word prompt", "{Esc}", 0},
        {"Esc at a later word prompt", entries(1, 2) + "{Esc}", 0},
        {"Esc in a definition", entries(1, 2) + "w3{Enter}abc{Esc}", 0},
        {"Esc after nineteen words", entries(1, 19) + "{Esc}", 0},
        {"N at the save question", entries(1, 3) + "{F2}n", 3},
        {"F2 in the third definition asks with two words", entries(1, 2) + "w3{Enter}x{F2}N", 2},
        {"twenty words, any key at message 78, then N", entries(1, 20) + "qN", 20},
        {"Esc at message 78 abandons the list", entries(1, 20) + "{Esc}", 0},
        {"an extended key with scan code 78 answers N", entries(1, 1) + "{F2}{x:78}", 1},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        // No value means the program was still running when the keys ran out, unlike the status 3
        // that an Esc ending the program gives.
        EXPECT_EQ(run.run(toBuild() + c.keys), std::nullopt) << c.what;
        SCOPED_TRACE(c.what);
        // The name stays "* NONE *" even where words remain, because none of these lists was saved
        // under a name.
        expectMenuShows(run, "* NONE *", c.count);
    }
}

TEST(BuildProcess, TheTwentiethWordGoesStraightToMessage78AndTheSaveQuestion) {
    ProgramRun run;
    // There is no F2 in these keys: the F1 that ends the twentieth definition brings up the
    // message by itself.
    run.run(toBuild() + entries(1, 20));
    const Page& page = run.shownPage();
    EXPECT_TRUE(hasText(page, 23, 3, "WARNING ! Word List is full - any key to acknowledge."));
    // The grid fills downwards in two columns of ten, so entry 10 is on row 22 at column 8, entry
    // 11 starts again on row 13 at column 48 and entry 20 ends on row 22.
    EXPECT_TRUE(hasText(page, 22, 48, "20. w20"));
    EXPECT_TRUE(hasText(page, 22, 8, "10. w10"));
    EXPECT_TRUE(hasText(page, 13, 48, "11. w11"));
    savePng(page, "build-list-full");

    ProgramRun asked;
    // Enter is used up by the message and does not reach the question as an answer.
    asked.run(toBuild() + entries(1, 20) + "{Enter}");
    const Page& question = asked.shownPage();
    EXPECT_TRUE(hasText(question, 24, 1, kSaveQuestion));
    // The question's 51 characters from column 1 end at column 51, so column 70 shows that the
    // white bar runs on past the text.
    EXPECT_EQ(backgroundAt(question, 24, 70), 15);
    EXPECT_EQ(textAt(question, 23, 0, 80), std::string(80, ' '));
    EXPECT_EQ(textAt(question, 7, 0, 80), std::string(80, ' '));  // prompts cleared
    EXPECT_EQ(asked.program().wordList.wordCount, 20);
    savePng(question, "build-save-question");
}

TEST(BuildProcess, OtherKeysDoNotAnswerAndAnEscThereDisarmsEsc) {
    ProgramRun run;
    run.run(toBuild() + entries(1, 1) + "{F2}x{Enter}{Up}{Esc}");
    EXPECT_TRUE(hasText(run.shownPage(), 24, 1, kSaveQuestion));
    EXPECT_EQ(run.program().keyboard.escReturns, 0);

    ProgramRun ended;
    // The first Esc is swallowed by the question but disarms the key, so the second one ends the
    // program with status 3.
    EXPECT_EQ(ended.run(toBuild() + entries(1, 1) + "{F2}{Esc}{Esc}"), 3);
}

// The stored word after Build has taken it, and how many error beeps it cost.
TEST(BuildProcess, WordEntryAsBuildUsesIt) {
    struct Case {
        const char* what;
        std::string keys;
        std::string word;
        int beeps;
    };
    // The key that dismisses a message is also acted on, so it can itself be wrong and beep again.
    // In the braces case the seven keys before c are illegal and cost one beep each, then c
    // dismisses the last message and is stored.
    const Case cases[] = {
        {"Enter on nothing, then a letter", "{Enter}a{Enter}", "a", 1},
        {"an extended key, dismissed by a letter", "{F1}b{Enter}", "b", 1},
        {"an arrow dismissed by Enter on nothing", "{Up}{Enter}x{Enter}", "x", 2},
        {"braces, tilde and codes from 127", "{LBrace}|}~{127}{128}{255}c{Enter}", "c", 7},
        {"the 26th character, Enter dismisses and stores", std::string(25, 'k') + "z{Enter}",
         std::string(25, 'k'), 1},
        {"a single blank", " {Enter}", " ", 0},
        {"Backspace at the start is silent", "{Backspace}{Backspace}q{Enter}", "q", 0},
        {"91..96 are legal", "[\\]^_`{Enter}", "[\\]^_`", 0},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        // The closing F1 ends an empty definition. Without it the word would not yet be counted in
        // the list.
        run.run(toBuild() + c.keys + "{F1}");
        const WordList& list = run.program().wordList;
        // Stops here if the entry is missing, because the checks below read entry 0.
        ASSERT_EQ(list.wordCount, 1) << c.what;
        EXPECT_EQ(wordOf(list, 0), c.word) << c.what;
        EXPECT_EQ(run.platform().bellCount(), c.beeps) << c.what;
        // Column 12 follows the four characters of " 1. ", where the word starts in the grid.
        EXPECT_TRUE(hasText(run.shownPage(), 13, 12, c.word)) << c.what;
    }
    struct Shown {
        std::string keys;
        const char* message;
    };
    for (const Shown& s :
         {Shown{"{Enter}", "Illegal Word Length !  Must be 1 to 25 characters."},
          Shown{"{Right}", "Illegal Character !  Press a legal character to continue."},
          Shown{std::string(26, 'k'), "WARNING ! Maximum word length is 25 characters."}}) {
        // No key follows the faulty one, so the message is still standing when the page is read.
        ProgramRun run;
        run.run(toBuild() + s.keys);
        EXPECT_TRUE(hasText(run.shownPage(), 23, 3, s.message)) << s.keys;
        EXPECT_EQ(backgroundAt(run.shownPage(), 23, 2), 12);
        if (s.keys == "{Enter}") savePng(run.shownPage(), "build-word-message");
    }
}

}  // namespace
}  // namespace lex::test
