// The Spell test through the real program entry, on lists put into memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learning_support.h"
#include "shell/program.h"

namespace lex::test {
namespace {

// The options line tells which state the test is in: asking, typing or answered. The tests below
// look for one of these three texts at row 24, column 1 to learn where the keys have led.
const std::string kAskingOptions =
    "OPTIONS:  Spell Word   Next Word    Graphics (On/Off)   Audio (On/Off)   Quit";
const std::string kTypingOptions = "OPTIONS: Spell (Type) the word and press ENTER";
const std::string kAnsweredOptions = "OPTIONS:  Next Word    Quit";

// The question number (row 3) and the definition's first line.
std::string questionNumber(const Page& page) {
    // Two columns wide, so a number below ten comes back with a leading blank, as in " 1".
    return textAt(page, 3, 5, 2);
}

// The menu is shown on page 1 and the Spell screens on page 0. The Spell item at row 14 is checked
// as well, so that the page number alone does not decide it.
bool atMenu(ProgramRun& run) {
    return run.platform().shownPage() == 1 && hasText(run.shownPage(), 14, 5, "Spell");
}

TEST(Spell, AskingScreenFollowsTheLayout) {
    ProgramRun run;
    useList(run, animals());
    // A result of nullopt means that the keys ran out while the program was still waiting for
    // more. A program that ends by itself gives its exit status instead, as the double Esc further
    // down does with 3.
    EXPECT_EQ(run.run(kToSpell), std::nullopt);
    ASSERT_EQ(run.platform().shownPage(), 0);
    const Page& page = run.shownPage();
    savePng(page, "spell_asking");

    // The picture, pixel for pixel, is the golden session's; here what
    // this list puts in it and where, and the marks of the switches.
    EXPECT_TRUE(hasText(page, 0, 31, "THE SPELL PROCESS"));
    EXPECT_TRUE(hasText(page, 2, 32, "ANIMALS  Word List"));
    EXPECT_TRUE(hasText(page, 3, 19, "Read the definition, then make a selection"));
    EXPECT_TRUE(hasText(page, 4, 19, "from the OPTIONS line."));
    EXPECT_TRUE(hasText(page, 2, 4, "WORD"));
    EXPECT_EQ(questionNumber(page), " 1");
    EXPECT_TRUE(hasText(page, 4, 4, "of  3"));
    EXPECT_TRUE(hasText(page, 2, 67, "  SCORE"));
    EXPECT_TRUE(hasText(page, 4, 67, "Correct  0"));
    EXPECT_TRUE(hasText(page, 5, 67, "Missed   0"));
    EXPECT_TRUE(hasText(page, 8, 34, " DEFINITION "));
    EXPECT_TRUE(hasText(page, 9, 10, "A small furry pet that purrs."));
    EXPECT_TRUE(hasText(page, 10, 10, "It chases mice."));
    EXPECT_TRUE(hasText(page, 24, 1, kAskingOptions));
    // Each switch has its On mark at the given column and its Off mark three columns to the right.
    // The setting in force is black (0) and the other one grey (7), so both switches start as On.
    for (const int column : {47, 64}) {
        EXPECT_EQ(glyphColourAt(page, 24, column), 0);      // On
        EXPECT_EQ(glyphColourAt(page, 24, column + 3), 7);  // Off
    }
    // One Esc is armed to lead back to the menu while the question is up. It has to be 0 again at
    // the menu, which the tests that leave Spell check.
    EXPECT_EQ(run.program().keyboard.escReturns, 1);
}

TEST(Spell, AnEmptyListIsRefusedAndAnyKeyGoesBack) {
    ProgramRun run;
    // No list is put into the program here, so Spell starts with none.
    EXPECT_EQ(run.run(kToSpell), std::nullopt);
    const Page& page = run.shownPage();
    savePng(page, "spell_no_list");
    EXPECT_TRUE(hasText(page, 2, 32, "* NONE * Word List"));
    EXPECT_TRUE(hasText(page, 10, 15, "No Word List is available. You must LOAD or BUILD a"));
    EXPECT_TRUE(hasText(page, 11, 15, "WORD LIST.               Press any key to continue."));
    EXPECT_EQ(backgroundAt(page, 10, 15), 12);
    EXPECT_EQ(glyphColourAt(page, 10, 15), 0);
    EXPECT_FALSE(hasText(page, 2, 4, "WORD"));
    // Row 24 covers pixel rows 336 to 349, the last of the screen. A single colour there proves
    // that no text was drawn.
    EXPECT_EQ(coloursIn(page, 0, 14 * 24, 639, 349), std::set<int>{15});  // no options line

    // Each key gets a run of its own, because the first one already leaves the message. Esc must
    // act like the others here: it goes back and does not end the program.
    for (const std::string key : {"x", "{Esc}", "{Enter}"}) {
        ProgramRun back;
        EXPECT_EQ(back.run(kToSpell + key), std::nullopt) << key;
        EXPECT_TRUE(atMenu(back)) << key;
        EXPECT_EQ(back.program().keyboard.escReturns, 0);
    }
}

// A skipped word is asked again after the words behind it, and the number shown is the count of
// answered words plus one. With "Nsw2{Enter}N", w1 is skipped and w2 answered, so w3 comes up as
// question 2; w1 returns only once w3 has been answered.
TEST(Spell, SkippedWordsComeBackAndTheNumberCountsAnsweredWords) {
    struct Step {
        std::string keys;
        std::string number;
        int word;
    };
    const WordList list = numberedList(3);
    const std::vector<Step> steps = {
        {"", " 1", 1},
        {"N", " 1", 2},
        {"Nsw2{Enter}N", " 2", 3},
        {"Nsw2{Enter}Nsw3{Enter}N", " 3", 1},
        // Skipping again on the last open word brings the same word back.
        {"Nsw2{Enter}Nsw3{Enter}NN", " 3", 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("keys " + step.keys);
        ProgramRun run;
        useList(run, list);
        EXPECT_EQ(run.run(kToSpell + step.keys), std::nullopt);
        const Page& page = run.shownPage();
        EXPECT_EQ(questionNumber(page), step.number);
        // The steps count words from 1, as their names do, while currentWord counts from 0.
        EXPECT_EQ(run.program().wordGrid.currentWord, step.word - 1);
        // The blank after the number ends it, so that the text for w1 could not also match a w10.
        const std::string definition = "Definition of w" + std::to_string(step.word) + " ";
        EXPECT_TRUE(hasText(page, 9, 10, definition));
        // The previous answer and result are gone.
        EXPECT_EQ(coloursIn(page, 0, 14 * 14, 639, 14 * 20 - 1), std::set<int>{14});
        EXPECT_TRUE(hasText(page, 24, 1, kAskingOptions));
    }

    // The last answer ends the test; all three were asked exactly once.
    ProgramRun run;
    useList(run, list);
    // The words are answered in the order 2, 3, 1, because the first N puts w1 off. The last N has
    // no open word left to go to and brings up the score.
    EXPECT_EQ(run.run(kToSpell + "Nsw2{Enter}Nsw3{Enter}Nsw1{Enter}N"), std::nullopt);
    EXPECT_TRUE(hasText(run.shownPage(), 10, 32, "NOTE YOUR SCORE"));
    EXPECT_EQ(run.program().learning.spell.correctCount, 3);
    // The number stays at the last question asked and does not move on to 4.
    EXPECT_EQ(questionNumber(run.shownPage()), " 3");
}

// Case, blanks and length all count. The list has both a capital (Dog) and an inner blank (ice
// cream), so each kind of near miss can be tried against a stored word.
TEST(Spell, TheAnswerMustMatchByteForByte) {
    struct Case {
        std::string keys;
        int word;  // 0 cat, 1 Dog, 2 ice cream
        bool correct;
    };
    const std::vector<Case> cases = {
        {"cat{Enter}", 0, true},         {"Cat{Enter}", 0, false},
        {"caT{Enter}", 0, false},        {"cat {Enter}", 0, false},
        {" cat{Enter}", 0, false},       {"cats{Enter}", 0, false},
        {"ca{Enter}", 0, false},         {"{Esc}", 0, false},
        {"cat{Esc}", 0, true},  // Esc judges what was typed, right or wrong
        {"Dog{Enter}", 1, true},         {"dog{Enter}", 1, false},
        {"ice cream{Enter}", 2, true},   {"icecream{Enter}", 2, false},
        {"ice  cream{Enter}", 2, false},
    };
    // Indexed by the case's word: the number of skips that brings that word up from the start of
    // the list.
    const std::string toWord[] = {"", "N", "NN"};
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        ProgramRun run;
        useList(run, animals());
        EXPECT_EQ(run.run(kToSpell + toWord[c.word] + "s" + c.keys), std::nullopt);
        const SpellTest& spell = run.program().learning.spell;
        const Page& page = run.shownPage();
        // A word's status is 0 while it is unanswered, 1 when it was right and 2 when it was
        // missed. One answer must change this status, one of the two counts and answeredCount
        // together.
        EXPECT_EQ(spell.wordStatus[c.word], c.correct ? 1 : 2);
        EXPECT_EQ(spell.correctCount, c.correct ? 1 : 0);
        EXPECT_EQ(spell.missedCount, c.correct ? 0 : 1);
        EXPECT_EQ(spell.answeredCount, 1);
        EXPECT_EQ(textAt(page, 4, 75, 2), c.correct ? " 1" : " 0");
        EXPECT_EQ(textAt(page, 5, 75, 2), c.correct ? " 0" : " 1");
        EXPECT_EQ(backgroundAt(page, 4, 75), 6);
        // Comparing with c.correct checks both ways: the fitting message is there and the other
        // one is not.
        EXPECT_EQ(hasText(page, 18, 32, "THAT IS CORRECT !!"), c.correct);
        EXPECT_EQ(hasText(page, 19, 29, "Sorry, you missed it."), !c.correct);
        EXPECT_TRUE(hasText(page, 24, 1, kAnsweredOptions));
        EXPECT_FALSE(hasText(page, 24, 1, kAskingOptions));
    }
}

TEST(Spell, AMissedWordIsShownLetterSpacedInLightRed) {
    ProgramRun run;
    useList(run, animals());
    // Two skips lead to the third word. The hyphen makes an answer of the same length as the word,
    // so only that one character is wrong.
    EXPECT_EQ(run.run(kToSpell + "NNsice-cream{Enter}"), std::nullopt);
    const Page& page = run.shownPage();
    savePng(page, "spell_missed");
    // "ice cream" (9 letters) from column 31 in every second column.
    EXPECT_EQ(textAt(page, 17, 31, 18), "i c e   c r e a m ");
    EXPECT_EQ(glyphColourAt(page, 17, 31), 15);
    EXPECT_EQ(backgroundAt(page, 17, 31), 12);
    // The window: columns 29-49 (2 x 9 + 3), rows 16-18 less the frame margins.
    EXPECT_EQ(pixelAt(page, 8 * 29, 14 * 16 + 8), 12);
    // The checks go in pairs across an edge. Pixel column 232 is red and 231 still yellow on the
    // left; 399 is red and 400 yellow on the right. A window one column too wide or too narrow
    // fails.
    EXPECT_EQ(pixelAt(page, 8 * 29 - 1, 14 * 16 + 8), 14);
    EXPECT_EQ(pixelAt(page, 8 * 50 - 1, 14 * 19 - 8), 12);
    EXPECT_EQ(pixelAt(page, 8 * 50, 14 * 19 - 8), 14);
    EXPECT_EQ(pixelAt(page, 8 * 29 + 3, 14 * 16 + 11), 0);  // the frame
    // The typed answer above it, in large black letters from column 40 - 9.
    EXPECT_EQ(largeTextAt(page, 14, 31, 10), "ice-cream ");
    EXPECT_TRUE(hasText(page, 19, 29, "Sorry, you missed it."));
    EXPECT_EQ(glyphColourAt(page, 19, 29), 0);
}

// For a right answer the order is: typed word on the screen, ripple, then score and message. The
// finished screen cannot show this order, so the test looks at the page as it stood when the tune
// began.
TEST(Spell, CorrectAnswerRipplesBeforeTheScoreChanges) {
    WatchedRun run;
    run.program().wordList = animals();
    // Must be set before the run: the platform has to know which tone to watch for while the keys
    // are played.
    run.platform().watchDivisor = rippleTones().front().divisor;
    EXPECT_EQ(run.run(kToSpell + "scat{Enter}"), std::nullopt);
    EXPECT_EQ(timesPlayed(run.platform().soundLog(), rippleTones()), 1);
    EXPECT_EQ(timesPlayed(run.platform().soundLog(), warbleTones()), 0);
    const Page* shown = run.platform().shownAt(tuneStart(run.platform().soundLog(), rippleTones()));
    // An assertion that stops the test, since the pointer is followed on the next line.
    ASSERT_NE(shown, nullptr);
    const Page& during = *shown;
    EXPECT_EQ(textAt(during, 4, 75, 2), " 0");
    EXPECT_FALSE(hasText(during, 18, 32, "THAT IS CORRECT !!"));
    // A word of three letters starts at column 40 - 3 = 37, and each large letter takes two
    // columns.
    EXPECT_EQ(largeTextAt(during, 14, 37, 3), "cat");
    const Page& after = run.platform().frame().pages[run.platform().shownPage()];
    EXPECT_EQ(textAt(after, 4, 75, 2), " 1");
    EXPECT_TRUE(hasText(after, 18, 32, "THAT IS CORRECT !!"));
    EXPECT_EQ(glyphColourAt(after, 18, 32), 0);
    savePng(after, "spell_correct");
}

// The reverse of the order for a right answer: the word, the message and the new count are already
// on the screen when the warble begins.
TEST(Spell, MissedAnswerShowsTheWordAndScoreThenWarbles) {
    WatchedRun run;
    run.program().wordList = animals();
    run.platform().watchDivisor = warbleTones().front().divisor;
    EXPECT_EQ(run.run(kToSpell + "scot{Enter}"), std::nullopt);
    EXPECT_EQ(timesPlayed(run.platform().soundLog(), warbleTones()), 1);
    EXPECT_EQ(timesPlayed(run.platform().soundLog(), rippleTones()), 0);
    const Page* shown = run.platform().shownAt(tuneStart(run.platform().soundLog(), warbleTones()));
    ASSERT_NE(shown, nullptr);
    const Page& during = *shown;
    EXPECT_EQ(textAt(during, 17, 37, 6), "c a t ");
    EXPECT_EQ(backgroundAt(during, 17, 37), 12);
    EXPECT_EQ(textAt(during, 5, 75, 2), " 1");
    EXPECT_TRUE(hasText(during, 19, 29, "Sorry, you missed it."));
}

TEST(Spell, BackspaceRemovesTheLastLetterFromScreenAndAnswer) {
    const WordList list = animals();
    {
        // After two letters: the second one's 2 x 2 cells are yellow again.
        ProgramRun run;
        useList(run, list);
        // The c takes columns 37 and 38 and the x columns 39 and 40. Backspace must clear the x
        // from the screen, take it out of the answer and put the cursor back on column 39.
        EXPECT_EQ(run.run(kToSpell + "scx{Backspace}"), std::nullopt);
        const Page& page = run.shownPage();
        EXPECT_TRUE(hasText(page, 24, 1, kTypingOptions));
        EXPECT_EQ(largeCharAt(page, 14, 37), 'c');
        EXPECT_EQ(coloursIn(page, 8 * 39, 14 * 14, 8 * 41 - 1, 14 * 16 - 1), std::set<int>{14});
        EXPECT_EQ(run.program().learning.spell.answerLength, 1);
        EXPECT_EQ(run.program().screen.cursor.column, 39);
    }
    struct Case {
        std::string keys;
        bool correct;
    };
    // Backspace at the start must leave the length at 0. If it went below, the letters typed
    // afterwards would land in the wrong place and cat would be judged a miss.
    const std::vector<Case> cases = {
        {"cx{Backspace}at{Enter}", true},
        {"{Backspace}cat{Enter}", true},  // nothing to remove at the start
        {"{Backspace}{Backspace}c{Backspace}{Backspace}cat{Enter}", true},
        {"cat{Backspace}{Enter}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        ProgramRun run;
        useList(run, list);
        EXPECT_EQ(run.run(kToSpell + "s" + c.keys), std::nullopt);
        EXPECT_EQ(run.program().learning.spell.correctCount, c.correct ? 1 : 0);
        if (c.correct) {
            // Reading a fourth letter beyond cat shows that nothing of a removed letter is left on
            // the screen.
            EXPECT_EQ(largeTextAt(run.shownPage(), 14, 37, 4), "cat ");
        }
    }
    // Backspace at the start makes no sound either.
    ProgramRun run;
    useList(run, list);
    EXPECT_EQ(run.run(kToSpell + "s{Backspace}{Backspace}"), std::nullopt);
    // Only the sounds that follow the keys up to "s" are counted, so those made on the way to the
    // prompt do not matter.
    EXPECT_EQ(bellsIn(logAfter(run, kToSpell + "s", list)), 0);
    EXPECT_EQ(run.program().screen.cursor.column, 37);
}

TEST(Spell, KeysWhileTyping) {
    struct Case {
        std::string word;
        std::string keys;
        std::string typed;
        int bells;
    };
    // The scan codes are 72 for Up (H), 75 for Left (K), 80 for Down (P) and 59 for F1 (;). The
    // seven beeps in the fourth case are for the opening brace, the bar, the closing brace, the
    // tilde, 127, 200 and Tab; the a and b around them are taken.
    const std::vector<Case> cases = {
        // An extended key types the character of its scan code.
        {"HK", "{Up}{Left}", "HK", 0},
        {"P", "{Down}", "P", 0},
        // Characters outside blank..'z' beep and are not taken.
        {"ab", "a{LBrace}|}~{127}{200}{Tab}b", "ab", 7},
        {"a", "{F1}", ";", 0},
        {"a", " [\\]^_`", " [\\]^_`", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        // No answer is judged in this test. The word matters only through its length, which sets
        // the column where the typing starts.
        const WordList list = makeList({{c.word, {"x"}}});
        ProgramRun run;
        useList(run, list);
        EXPECT_EQ(run.run(kToSpell + "s" + c.keys), std::nullopt);
        const SpellTest& spell = run.program().learning.spell;
        // Only the first answerLength characters of the buffer belong to the answer.
        EXPECT_EQ(std::string(spell.answerBuffer.begin(),
                              spell.answerBuffer.begin() + spell.answerLength),
                  c.typed);
        const int start = 40 - static_cast<int>(c.word.size());
        EXPECT_EQ(largeTextAt(run.shownPage(), 14, start, static_cast<int>(c.typed.size())),
                  c.typed);
        EXPECT_EQ(bellsIn(logAfter(run, kToSpell + "s", list)), c.bells);
    }
}

// Typing starts at column 40 less the word's length and moves on by two for each letter. A letter
// is taken only if its column is below 76 and fewer than 25 are there. With 12 letters the start
// is 28: the 24th letter goes to column 74, and the 25th would need 76 and is refused. With 13 the
// start is 27 and the 25th still fits at 75. From there on the limit of 25 decides.
TEST(Spell, AnswerStopsAtColumn76OrAt25Characters) {
    struct Case {
        int wordLength;
        int taken;
    };
    const std::vector<Case> cases = {{1, 19},  {2, 19},  {5, 21},  {11, 24},
                                     {12, 24}, {13, 25}, {20, 25}, {25, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE("word length " + std::to_string(c.wordLength));
        const WordList list = makeList({{std::string(c.wordLength, 'q'), {"x"}}});
        ProgramRun run;
        useList(run, list);
        // Thirty letters are more than either limit lets through, so each case runs into the one
        // that applies to it.
        EXPECT_EQ(run.run(kToSpell + "s" + std::string(30, 'm')), std::nullopt);
        const Page& page = run.shownPage();
        EXPECT_EQ(run.program().learning.spell.answerLength, c.taken);
        const int start = 40 - c.wordLength;
        EXPECT_EQ(largeTextAt(page, 14, start, c.taken), std::string(c.taken, 'm'));
        // Nothing drawn after the last letter taken, and no sound for the rest.
        const int after = start + 2 * c.taken;
        EXPECT_EQ(coloursIn(page, 8 * after, 14 * 14, 639, 14 * 16 - 1), std::set<int>{14});
        EXPECT_EQ(bellsIn(logAfter(run, kToSpell + "s", list)), 0);
    }
    // A 25-letter word spelled in full is right.
    const std::string word = "abcdefghijklmnopqrstuvwxy";
    ProgramRun run;
    useList(run, makeList({{word, {"x"}}}));
    // The z would be the 26th letter. It is dropped, so the answer still equals the word.
    EXPECT_EQ(run.run(kToSpell + "s" + word + "z{Enter}"), std::nullopt);
    EXPECT_EQ(run.program().learning.spell.correctCount, 1);
}

// Enter on an empty answer must not count as a miss, and typing goes on. Esc differs: it has even
// an empty answer judged.
TEST(Spell, EnterWithNothingTypedIsIgnored) {
    ProgramRun run;
    useList(run, animals());
    EXPECT_EQ(run.run(kToSpell + "s{Enter}{Enter}"), std::nullopt);
    EXPECT_TRUE(hasText(run.shownPage(), 24, 1, kTypingOptions));
    EXPECT_EQ(run.program().learning.spell.answeredCount, 0);
    EXPECT_EQ(bellsIn(logAfter(run, kToSpell + "s", animals())), 0);
}

// An Esc during typing ends the answer but is also remembered. The next key at a prompt that is
// not one of its options then leaves the test, even after N has gone on to another question.
TEST(Spell, EscWhileTypingLetsTheNextStrayKeyEndTheTest) {
    struct Case {
        std::string keys;
        bool inTest;
    };
    const std::vector<Case> cases = {
        // Without Esc a stray key at a prompt is ignored.
        {"scat{Enter}x", true},
        {"x", true},
        // After Esc it ends the test ...
        {"sca{Esc}x", false},
        {"s{Esc}{Enter}", false},
        // ... N still goes on, and the next stray key at the question ends it.
        {"sca{Esc}N", true},
        {"sca{Esc}Nx", false},
        {"sca{Esc}NsDog{Enter}x", false},
        {"sca{Esc}NsDog{Enter}N", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        ProgramRun run;
        useList(run, animals());
        EXPECT_EQ(run.run(kToSpell + c.keys), std::nullopt);
        EXPECT_EQ(atMenu(run), !c.inTest);
        if (!c.inTest) {
            // After leaving this way no Esc may stay armed, or the next one at the menu would be
            // taken for a return.
            EXPECT_EQ(run.program().keyboard.escReturns, 0);
        }
    }
    // Esc with nothing typed is judged at once, as a miss.
    ProgramRun run;
    useList(run, animals());
    EXPECT_EQ(run.run(kToSpell + "s{Esc}"), std::nullopt);
    EXPECT_EQ(run.program().learning.spell.missedCount, 1);
    EXPECT_TRUE(hasText(run.shownPage(), 24, 1, kAnsweredOptions));
    // A second Esc reaches the key layer with nothing armed: the program ends.
    ProgramRun twice;
    useList(twice, animals());
    // The first Esc ends the answer and uses up the armed return, so the second one ends the
    // program with status 3.
    EXPECT_EQ(twice.run(kToSpell + "s{Esc}{Esc}"), 3);
}

// Options are chosen by key code, so an extended key whose scan code equals a capital letter acts
// as that letter: 81 is Q, 83 is S and 71 is G.
TEST(Spell, QuitAndTheOptionKeysByScanCode) {
    struct Case {
        std::string keys;
        bool inTest;
    };
    const std::vector<Case> cases = {
        {"q", false},
        {"Q", false},
        {"{PgDn}", false},  // 81 is Q
        {"scat{Enter}q", false},
        {"scat{Enter}{PgDn}", false},
        {"scat{Enter}s", true},  // S, G and A are not offered after an answer
        {"scat{Enter}g", true},
        {"scat{Enter}a", true},
        {"{Esc}", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        ProgramRun run;
        useList(run, animals());
        EXPECT_EQ(run.run(kToSpell + c.keys), std::nullopt);
        EXPECT_EQ(atMenu(run), !c.inTest);
    }
    {
        // Del (83) acts as S.
        ProgramRun run;
        useList(run, animals());
        EXPECT_EQ(run.run(kToSpell + "{Del}"), std::nullopt);
        EXPECT_TRUE(hasText(run.shownPage(), 24, 1, kTypingOptions));
    }
    {
        // Home (71) acts as G.
        ProgramRun run;
        useList(run, animals());
        EXPECT_EQ(run.run(kToSpell + "{Home}"), std::nullopt);
        EXPECT_EQ(run.program().learning.spell.spellGraphicsOff, 1);
    }
    {
        // Quitting in the middle shows no score; the next test starts afresh.
        ProgramRun run;
        useList(run, animals());
        // After q the menu still stands on Spell, so Enter alone starts a second test. The miss
        // from the first one must have left no trace in the counts, the word's status or the
        // screen.
        EXPECT_EQ(run.run(kToSpell + "scot{Enter}q{Enter}"), std::nullopt);
        const SpellTest& spell = run.program().learning.spell;
        EXPECT_EQ(spell.missedCount, 0);
        EXPECT_EQ(spell.answeredCount, 0);
        EXPECT_EQ(spell.wordStatus[0], 0);
        EXPECT_EQ(textAt(run.shownPage(), 5, 67, 10), "Missed   0");
        EXPECT_EQ(questionNumber(run.shownPage()), " 1");
    }
}

// With a single word, skipping has nowhere else to go: the same question comes back, still as
// number 1, and the test does not end until it is answered.
TEST(Spell, OneWordList) {
    const WordList list = makeList({{"sun", {"It shines."}}});
    {
        ProgramRun run;
        useList(run, list);
        EXPECT_EQ(run.run(kToSpell + "NN"), std::nullopt);
        EXPECT_TRUE(hasText(run.shownPage(), 9, 10, "It shines."));
        EXPECT_EQ(questionNumber(run.shownPage()), " 1");
        EXPECT_TRUE(hasText(run.shownPage(), 4, 4, "of  1"));
    }
    ProgramRun run;
    useList(run, list);
    EXPECT_EQ(run.run(kToSpell + "Nssun{Enter}N"), std::nullopt);
    EXPECT_TRUE(hasText(run.shownPage(), 10, 32, "NOTE YOUR SCORE"));
}

// Answers every word of a numbered list: right for the words in `right`.
std::string answerAll(int count, const std::vector<bool>& right) {
    // A right word is typed as w and its number, a wrong one as x. The N after each answer moves
    // on, and after the last word it brings up the score. `right` needs an entry for each of the
    // `count` words.
    std::string keys;
    for (int k = 1; k <= count; ++k) {
        keys += "s";
        keys += right[k - 1] ? "w" + std::to_string(k) : "x";
        keys += "{Enter}N";
    }
    return keys;
}

TEST(Spell, ScoreCountsShowTwoDigitsFromTen) {
    struct Case {
        int words;
        int correct;
        std::string correctText;
        std::string missedText;
    };
    const std::vector<Case> cases = {
        {9, 9, " 9", " 0"},   {12, 10, "10", " 2"}, {20, 1, " 1", "19"},
        {20, 20, "20", " 0"}, {11, 0, " 0", "11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.correct) + " of " + std::to_string(c.words));
        std::vector<bool> right(c.words, false);
        // The first c.correct words are spelled right and the rest missed, so the two counts add
        // up to the length of the list.
        for (int k = 0; k < c.correct; ++k) right[k] = true;
        ProgramRun run;
        useList(run, numberedList(c.words));
        EXPECT_EQ(run.run(kToSpell + answerAll(c.words, right)), std::nullopt);
        const Page& page = run.shownPage();
        EXPECT_TRUE(hasText(page, 10, 32, "NOTE YOUR SCORE"));
        EXPECT_EQ(textAt(page, 4, 75, 2), c.correctText);
        EXPECT_EQ(textAt(page, 5, 75, 2), c.missedText);
        for (const int row : {4, 5}) {
            EXPECT_EQ(backgroundAt(page, row, 75), 6);
            // Column 76 holds the units digit, which is there for counts of one and of two digits
            // alike; column 75 may be blank.
            EXPECT_EQ(glyphColourAt(page, row, 76), 15);
        }
        // The question number stays at the last word asked.
        EXPECT_EQ(questionNumber(page), (c.words < 10 ? " " : "") + std::to_string(c.words));
    }
}

TEST(Spell, ScoreScreenWithEveryWordRight) {
    ProgramRun run;
    useList(run, animals());
    EXPECT_EQ(run.run(kToSpell + "scat{Enter}NsDog{Enter}Nsice cream{Enter}N"), std::nullopt);
    const Page& page = run.shownPage();
    savePng(page, "spell_score_all_correct");
    EXPECT_TRUE(hasText(page, 8, 29, "End of this word list"));
    EXPECT_EQ(backgroundAt(page, 8, 34), 10);  // over the label, on light green
    // The end message is drawn over the label, so the label must be gone from the whole page.
    EXPECT_FALSE(findText(page, "DEFINITION").has_value());
    EXPECT_TRUE(hasText(page, 10, 32, "NOTE YOUR SCORE"));
    EXPECT_EQ(glyphColourAt(page, 10, 32), 0);
    EXPECT_TRUE(hasText(page, 24, 1, "OPTIONS:   Quit"));
    EXPECT_EQ(glyphColourAt(page, 24, 12), 4);
    EXPECT_FALSE(findText(page, "MISSED WORDS").has_value());
    EXPECT_EQ(textAt(page, 4, 75, 2), " 3");
}

TEST(Spell, ScoreScreenListsTheMissedWordsAndOnlyQLeaves) {
    ProgramRun run;
    useList(run, animals());
    // Misses the first and the third word and gets the one between them right.
    const std::string toScore = kToSpell + "sx{Enter}NsDog{Enter}Nsx{Enter}N";
    EXPECT_EQ(run.run(toScore), std::nullopt);
    const Page& page = run.shownPage();
    savePng(page, "spell_score_missed");
    EXPECT_TRUE(hasText(page, 13, 33, "MISSED WORDS"));
    EXPECT_TRUE(hasText(page, 14, 12, "cat "));
    EXPECT_TRUE(hasText(page, 15, 12, "ice cream "));
    // The missed words stand on successive rows without a gap for Dog, which was right. Two misses
    // fill rows 14 and 15, and row 16 stays empty.
    EXPECT_EQ(textAt(page, 16, 12, 5), "     ");
    EXPECT_EQ(glyphColourAt(page, 14, 12), 0);
    EXPECT_EQ(backgroundAt(page, 14, 12), 14);
    EXPECT_EQ(coloursIn(page, 0, 14 * 20, 639, 14 * 24 - 1).count(14), 1u);

    // These include keys with a meaning elsewhere in the test: N, Enter, Esc, and Del and Home,
    // which act as S and G at a question. None of them may leave the score or change it to another
    // screen.
    for (const std::string keys : {"x", "n{Enter}{Esc}{Del}{Home}", "N{Down}{F1}"}) {
        SCOPED_TRACE("keys " + keys);
        ProgramRun stays;
        useList(stays, animals());
        EXPECT_EQ(stays.run(toScore + keys), std::nullopt);
        EXPECT_FALSE(atMenu(stays));
        EXPECT_TRUE(hasText(stays.shownPage(), 10, 32, "NOTE YOUR SCORE"));
    }
    // Q works in either case, and also after other keys or an Esc have been ignored.
    for (const std::string keys : {"q", "xQ", "{Esc}q"}) {
        SCOPED_TRACE("keys " + keys);
        ProgramRun leaves;
        useList(leaves, animals());
        EXPECT_EQ(leaves.run(toScore + keys), std::nullopt);
        EXPECT_TRUE(atMenu(leaves));
        EXPECT_EQ(leaves.program().keyboard.escReturns, 0);
    }
}

TEST(Spell, TwentyMissedWordsStandInTwoColumnsOfTen) {
    ProgramRun run;
    useList(run, numberedList(20));
    EXPECT_EQ(run.run(kToSpell + answerAll(20, std::vector<bool>(20, false))), std::nullopt);
    const Page& page = run.shownPage();
    savePng(page, "spell_score_twenty_missed");
    EXPECT_TRUE(hasText(page, 13, 33, "MISSED WORDS"));
    for (int k = 0; k < 20; ++k) {
        // Words 1 to 10 stand in rows 14 to 23 at column 12. The eleventh, k = 10, starts again at
        // row 4 + 10 = 14, at column 52.
        const int row = k < 10 ? 14 + k : 4 + k;
        const int column = k < 10 ? 12 : 52;
        // Padding and cutting to four characters compares "w1  " and "w10 " alike, so a stray
        // character behind a name is noticed too.
        EXPECT_EQ(textAt(page, row, column, 4), ("w" + std::to_string(k + 1) + "  ").substr(0, 4))
            << k;
    }
    EXPECT_EQ(textAt(page, 5, 75, 2), "20");
}

}  // namespace
}  // namespace lex::test

namespace lex::test {
namespace {

// The switch is kept with the program's sound settings and not with the Spell test's own state.
// This is why it lasts into the next test, holds in Study and shows up in Setup Sound.
TEST(Spell, AudioSwitchSilencesTheTunesHereLaterAndInStudy) {
    const WordList list = animals();
    {
        ProgramRun run;
        useList(run, list);
        EXPECT_EQ(run.run(kToSpell + "a"), std::nullopt);
        const Page& page = run.shownPage();
        EXPECT_EQ(run.program().sound.spellingSoundsOff, 1);
        EXPECT_EQ(glyphColourAt(page, 24, 64), 7);  // On
        EXPECT_EQ(glyphColourAt(page, 24, 67), 0);  // Off
        EXPECT_EQ(glyphColourAt(page, 24, 47), 0);  // the graphics mark is left alone
        EXPECT_EQ(glyphColourAt(page, 24, 50), 7);
        // Toggling makes no sound and redraws nothing else.
        EXPECT_TRUE(logAfter(run, kToSpell, list).empty());
    }
    struct Case {
        std::string keys;
        int ripples;
        int warbles;
    };
    // Down from Spell leads to Study, where N plays the ripple. In Study the s turns the same
    // switch back on, which gives the two ripples of that case. Pressing a twice leaves the sounds
    // as they were.
    const std::vector<Case> cases = {
        {"scat{Enter}NsDog{Enter}", 2, 0},
        {"ascat{Enter}Nsx{Enter}", 0, 0},
        {"aascat{Enter}Nsx{Enter}", 1, 1},
        // Still off in the next test, and in Study.
        {"aq{Enter}scat{Enter}Nsx{Enter}", 0, 0},
        {"aq{Down}{Enter}NN", 0, 0},
        {"aq{Down}{Enter}sNN", 2, 0},
        // Switched off after a right answer: the next miss is silent.
        {"scat{Enter}NasDig{Enter}", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        ProgramRun run;
        useList(run, list);
        EXPECT_EQ(run.run(kToSpell + c.keys), std::nullopt);
        const auto log = logAfter(run, kToSpell, list);
        EXPECT_EQ(timesPlayed(log, rippleTones()), c.ripples);
        EXPECT_EQ(timesPlayed(log, warbleTones()), c.warbles);
    }
    {
        // The same switch as Setup Sound's spelling sounds.
        ProgramRun run;
        useList(run, list);
        EXPECT_EQ(run.run(kToSpell + "aq{Down}{Down}{Down}{Down}{Enter}"), std::nullopt);
        EXPECT_TRUE(hasText(run.shownPage(), 0, 31, "THE SETUP PROCESS"));
        EXPECT_EQ(glyphColourAt(run.shownPage(), 12, 57), 7);
        EXPECT_EQ(glyphColourAt(run.shownPage(), 12, 60), 0);
    }
    {
        // And Setup Sound's S silences the test.
        ProgramRun run;
        useList(run, list);
        // Seven Downs reach Setup Sound from where the menu starts; s turns the sounds off and q
        // returns. Four Ups then lead back to Spell.
        const std::string keys =
            "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}sq"
            "{Up}{Up}{Up}{Up}{Enter}scat{Enter}";
        EXPECT_EQ(run.run(kToMenu + keys), std::nullopt);
        // Shows that the answer was really judged right, so that the absence of a ripple is due to
        // the switch.
        EXPECT_EQ(run.program().learning.spell.correctCount, 1);
        EXPECT_EQ(timesPlayed(run.platform().soundLog(), rippleTones()), 0);
    }
}

TEST(Spell, EachQuestionSoundsThePageAttentionNote) {
    // Once when S is pressed and once when the next word comes up.
    const uint16_t attention = tonesOf("T136O2MNL32G\r").front().divisor;
    auto notes = [&](const std::vector<ToneRecord>& log) {
        // Bells share the log with the tones and are left out of the count.
        return std::count_if(log.begin(), log.end(), [&](const ToneRecord& r) {
            return !r.bell && r.divisor == attention;
        });
    };
    ProgramRun run;
    useList(run, animals());
    // The a comes first to silence the ripple and the warble. The attention note must sound all
    // the same, since the switch does not cover it.
    EXPECT_EQ(run.run(kToSpell + "as"), std::nullopt);
    EXPECT_EQ(notes(logAfter(run, kToSpell, animals())), 1);
    ProgramRun next;
    useList(next, animals());
    EXPECT_EQ(next.run(kToSpell + "aN"), std::nullopt);
    EXPECT_EQ(notes(logAfter(next, kToSpell, animals())), 1);
}

TEST(Spell, ADamagedRecordIsDrawnWithinTheScreen) {
    // What a list file that loads but is not laid out as the editor stores
    // can hold: a definition without line breaks and one of line feeds only.
    WordList list = makeList({{"cat", {"x"}}, {"dog", {"y"}}});
    std::fill(list.definitions[0].begin(), list.definitions[0].end(), 'A');
    std::fill(list.definitions[1].begin(), list.definitions[1].end(), '\n');
    // A visible character behind all the line feeds. If drawing went on after they had led off the
    // screen, the Z would turn up on one of the pages.
    list.definitions[1][183] = 'Z';
    ProgramRun baseline;
    // The picture to compare with: the same two words, the second with a blank definition.
    // Skipping to it must look just like the run with line feeds only.
    useList(baseline, makeList({{"cat", {"x"}}, {"dog", {" "}}}));
    EXPECT_EQ(baseline.run(kToSpell + "N"), std::nullopt);

    ProgramRun run;
    useList(run, list);
    EXPECT_EQ(run.run(kToSpell), std::nullopt);
    const Page& page = run.shownPage();
    EXPECT_EQ(textAt(page, 9, 10, 60), std::string(60, 'A'));
    // The text runs on to column 79, the last one, and is cut off there.
    EXPECT_EQ(textAt(page, 9, 72, 8), std::string(8, 'A'));
    // Nothing ran on past the right edge into the next pixel rows.
    EXPECT_EQ(coloursIn(page, 0, 14 * 9, 63, 14 * 12), std::set<int>{14});
    // The rest of the definition does not wrap into the next row either.
    EXPECT_EQ(textAt(page, 10, 10, 10), std::string(10, ' '));

    WordList feedsOnly = list;
    // Gives the first word the same definition as in the baseline. The run passes that question
    // first, and the pages could otherwise differ because of it.
    storeDefinition(feedsOnly, 0, {"x"});
    ProgramRun feeds;
    useList(feeds, feedsOnly);
    EXPECT_EQ(feeds.run(kToSpell + "N"), std::nullopt);
    // The line feeds lead off the bottom: nothing is drawn, on neither page.
    EXPECT_EQ(feeds.page(0), baseline.page(0));
    // Both pages are compared, so that a write past the end of one page into the other would be
    // seen.
    EXPECT_EQ(feeds.page(1), baseline.page(1));
}

TEST(Spell, ADamagedCountAndWordLengthStayWithinTheRecord) {
    WordList list = numberedList(20);
    // All three numbers are larger than the record can hold. The screen must show 20 words, and
    // the word's length must count as 25, or reading would go on past its field.
    list.wordCount = 300;
    list.wordLengths[0] = 200;
    list.definitionLengths[0] = 250;
    ProgramRun run;
    useList(run, list);
    EXPECT_EQ(run.run(kToSpell + "sx{Enter}"), std::nullopt);
    const Page& page = run.shownPage();
    EXPECT_TRUE(hasText(page, 4, 4, "of 20"));
    // The word is shown as its whole field: 25 letters, centred.
    EXPECT_EQ(largeCharAt(page, 14, 15), 'x');
    // Centred for 25 letters, the word starts at column 40 - 25 = 15, both as typed and
    // letter-spaced, although only its first two characters are visible.
    EXPECT_EQ(textAt(page, 17, 15, 4), "w 1 ");
    EXPECT_EQ(run.program().learning.spell.missedCount, 1);
}

}  // namespace
}  // namespace lex::test
