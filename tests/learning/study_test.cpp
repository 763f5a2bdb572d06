// Study through the real program entry, on lists put into memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learning_support.h"
#include "shell/program.h"

namespace lex::test {
namespace {

// Drives the whole program with key strings from its start into Study, then checks the page left
// on screen, the program's fields and the sound log. A case builds a ProgramRun, puts its list
// into memory with useList before calling run, and appends the keys under test to kToStudy. When
// the keys end on a screen, run returns nullopt; a program that has ended returns its exit code
// instead. The helpers read the shown page back as text and colours, so most checks are made on
// what a user would see.
const std::string kOptions =
    "OPTIONS: Next/Previous word   Display word(Auto/Manual)   Sound(On/Off)   Quit";

// Both conditions count: the Study screen is shown on page 0 in these tests and the menu on page
// 1, and the text shows that page 1 really holds the menu.
bool atMenu(ProgramRun& run) {
    return run.platform().shownPage() == 1 && hasText(run.shownPage(), 15, 5, "Study");
}

// The word window on rows 16-18, read back; empty when none is shown.
std::string shownWord(const Page& page) {
    // Column 10 lies outside the range scanned below, so it must have the screen's own background.
    // If it has not, the "?" matches no expected word, and a wrong screen fails instead of passing
    // for one without a word window.
    if (backgroundAt(page, 17, 10) != 14) return "?";
    // Looks for the first cell of colour 11 between columns 13 and 65. For "cat" that is column
    // 35.
    int left = 13;
    while (left < 66 && backgroundAt(page, 17, left) != 11) ++left;
    // The scan ran out without meeting the window's colour, which is how a definition without its
    // word looks.
    if (left == 66) return "";
    // Goes right while the colour lasts. For "cat" the window covers columns 35 to 43, so the read
    // below takes 43 - 35 - 2 = 6 cells from column 37, "c a t ".
    int right = left;
    while (backgroundAt(page, 17, right + 1) == 11) ++right;
    // Letters stand from two columns in; the last column holds the frame.
    std::string text = textAt(page, 17, left + 2, right - left - 2);
    // Cuts trailing blanks only, so the three blanks between the words of "i c e   c r e a m"
    // remain. With nothing but blanks, find_last_not_of gives npos, npos + 1 wraps to 0 and the
    // whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The display mark: the word in black is the mode in force.
void expectDisplayMark(const Page& page, bool autoMode) {
    // Sampled one column after the initial, because A and M keep their red in both modes and would
    // not tell them apart. kOptions starts at column 1, which puts the A at 44 and the M at 49.
    EXPECT_EQ(glyphColourAt(page, 24, 45), autoMode ? 0 : 7);  // "uto"
    EXPECT_EQ(glyphColourAt(page, 24, 50), autoMode ? 7 : 0);  // "anual"
    EXPECT_EQ(glyphColourAt(page, 24, 44), 4);                 // the red A and M stay
    EXPECT_EQ(glyphColourAt(page, 24, 49), 4);
    EXPECT_EQ(glyphColourAt(page, 24, 48), 0);  // the slash
}

// The word in black is the state in force, as in the display mark. On and Off have no red initial,
// so their first letters can be sampled. The argument is true when the sounds are off, the same
// sense as spellingSoundsOff.
void expectSoundMark(const Page& page, bool off) {
    EXPECT_EQ(glyphColourAt(page, 24, 65), off ? 7 : 0);  // On
    EXPECT_EQ(glyphColourAt(page, 24, 68), off ? 0 : 7);  // Off
}

TEST(Study, ScreenFollowsTheLayout) {
    ProgramRun run;
    useList(run, animals());
    EXPECT_EQ(run.run(kToStudy + "D"), std::nullopt);
    ASSERT_EQ(run.platform().shownPage(), 0);
    const Page& page = run.shownPage();
    savePng(page, "study_word_shown");

    // The picture, pixel for pixel, is the golden session's; here what
    // this list puts in it and where.
    EXPECT_TRUE(hasText(page, 0, 31, "THE STUDY PROCESS"));
    EXPECT_TRUE(hasText(page, 2, 33, "ANIMALS  Word List"));
    for (const int left : {2, 69}) {
        SCOPED_TRACE("number window at column " + std::to_string(left));
        EXPECT_TRUE(hasText(page, 2, left + 2, "WORD"));
        EXPECT_EQ(textAt(page, 3, left + 3, 2), " 1");
        EXPECT_TRUE(hasText(page, 4, left + 2, "of  3"));
    }
    EXPECT_TRUE(hasText(page, 8, 33, " DEFINITION "));
    EXPECT_TRUE(hasText(page, 9, 10, "A small furry pet that purrs."));
    EXPECT_TRUE(hasText(page, 10, 10, "It chases mice."));
    // The word letter-spaced from column 37.
    EXPECT_EQ(textAt(page, 17, 37, 6), "c a t ");
    EXPECT_TRUE(hasText(page, 24, 1, kOptions));
    expectDisplayMark(page, false);
    expectSoundMark(page, false);
    EXPECT_EQ(run.program().keyboard.escReturns, 1);
}

// No useList call here: the program starts with an empty list, and that is the condition under
// test.
TEST(Study, AnEmptyListIsRefusedWithoutAnOptionsLine) {
    ProgramRun run;
    EXPECT_EQ(run.run(kToStudy), std::nullopt);
    const Page& page = run.shownPage();
    savePng(page, "study_no_list");
    EXPECT_TRUE(hasText(page, 2, 33, "* NONE * Word List"));
    EXPECT_TRUE(hasText(page, 10, 15, "No Word List is available. You must LOAD or BUILD a"));
    EXPECT_EQ(backgroundAt(page, 10, 15), 12);
    EXPECT_EQ(coloursIn(page, 0, 14 * 24, 639, 349), std::set<int>{3});
    EXPECT_FALSE(hasText(page, 2, 4, "WORD"));

    ProgramRun back;
    // In Study proper N would move to the next word; after the refusal it just goes back to the
    // menu.
    EXPECT_EQ(back.run(kToStudy + "n"), std::nullopt);
    EXPECT_TRUE(atMenu(back));
    EXPECT_EQ(back.program().keyboard.escReturns, 0);
}

// Follows the index, the number windows, the definition and the word window together, since a move
// has to keep all four in step.
TEST(Study, PagingThroughTheList) {
    struct Case {
        std::string keys;
        int number;              // shown in both number windows
        int current;             // currentWord; 3 is past the end
        std::string definition;  // first line, or the end message
        std::string word;        // the word window, "" when none
    };
    // Each row starts again at the first word. In "NNNP" the index goes 0, 1, 2, 3 and back to 2,
    // while the number shown goes 1, 2, 3, 3, 3. Index 3 is a place of its own after the last
    // word: a further N stays there, and D has no word to show.
    const std::vector<Case> cases = {
        {"", 1, 0, "A small furry pet that purrs.", ""},
        {"D", 1, 0, "A small furry pet that purrs.", "c a t"},
        {"DD", 1, 0, "A small furry pet that purrs.", "c a t"},
        {"N", 2, 1, "A pet that barks.", ""},
        {"DN", 2, 1, "A pet that barks.", ""},
        {"NND", 3, 2, "A frozen sweet.", "i c e   c r e a m"},
        {"NNP", 2, 1, "A pet that barks.", ""},
        {"P", 1, 0, "A small furry pet that purrs.", ""},
        {"DP", 1, 0, "A small furry pet that purrs.", ""},
        // Past the last word: the number stays at the last word's.
        {"NNN", 3, 3, "End of this word list", ""},
        {"NNNNDD", 3, 3, "End of this word list", ""},
        {"NNNA", 3, 3, "End of this word list", ""},
        {"NNNP", 3, 2, "A frozen sweet.", ""},
        {"NNNPD", 3, 2, "A frozen sweet.", "i c e   c r e a m"},
        // Extended keys act by their scan codes: Down is P, Right is M, F10 is D.
        {"N{Down}", 1, 0, "A small furry pet that purrs.", ""},
        {"{Right}", 1, 0, "A small furry pet that purrs.", "c a t"},
        {"{F10}", 1, 0, "A small furry pet that purrs.", "c a t"},
        // Keys without a meaning wait again.
        {"x{Enter}1", 1, 0, "A small furry pet that purrs.", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        ProgramRun run;
        useList(run, animals());
        EXPECT_EQ(run.run(kToStudy + c.keys), std::nullopt);
        ASSERT_EQ(run.platform().shownPage(), 0);
        const Page& page = run.shownPage();
        EXPECT_EQ(run.program().wordGrid.currentWord, c.current);
        // The number is right-aligned in two cells. One leading blank is enough because these
        // lists have fewer than ten words.
        const std::string number = " " + std::to_string(c.number);
        EXPECT_EQ(textAt(page, 3, 5, 2), number);
        EXPECT_EQ(textAt(page, 3, 72, 2), number);
        // The end message starts at column 29, a definition at column 10. The 19 blank cells from
        // 10 to 28 show that the last definition was wiped before the message was drawn.
        if (c.current == 3) {
            EXPECT_TRUE(hasText(page, 9, 29, c.definition));
            EXPECT_EQ(glyphColourAt(page, 9, 29), 0);
            EXPECT_EQ(textAt(page, 9, 10, 19), std::string(19, ' '));
        } else {
            EXPECT_TRUE(hasText(page, 9, 10, c.definition));
            // After stepping back with P the message must be gone, not just partly covered by a
            // shorter definition.
            EXPECT_FALSE(findText(page, "End of this word list").has_value());
        }
        EXPECT_EQ(shownWord(page), c.word);
        EXPECT_TRUE(hasText(page, 24, 1, kOptions));
    }
}

// A move that lands on a word plays the ripple, and a move past the end gives the bell instead.
// The two are counted apart because they have separate switches.
TEST(Study, EveryMoveRipplesAndGoingPastTheEndBeeps) {
    const WordList list = animals();
    struct Case {
        std::string keys;
        int ripples;
        int bells;
    };
    // In "NNNP" the first two moves ripple, the third rings the bell and P ripples again, making
    // three ripples and one bell. The fourth N of "NNNNDD" adds no sound, as the index is already
    // past the end. {Del} acts as S through its scan code.
    const std::vector<Case> cases = {
        {"", 0, 0},  // the first word is shown without the ripple
        {"D", 0, 0},      {"N", 1, 0},
        {"P", 1, 0},                      // P on the first word still moves (onto itself)
        {"PP", 2, 0},     {"NNN", 2, 1},  // past the end: the beep, no ripple
        {"NNNNDD", 2, 1}, {"NNNP", 3, 1},
        {"NNNA", 2, 1},   {"S", 0, 0},     // sounds off: moving is silent
        {"SNP", 0, 0},    {"SNNN", 0, 1},  // the beep has its own switch
        {"SSN", 1, 0},    {"{Del}N", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        ProgramRun run;
        useList(run, list);
        EXPECT_EQ(run.run(kToStudy + c.keys), std::nullopt);
        // Given the same way in and the same list as the run itself, so that the counts cover only
        // the keys under test.
        const auto log = logAfter(run, kToStudy, list);
        EXPECT_EQ(timesPlayed(log, rippleTones()), c.ripples);
        EXPECT_EQ(bellsIn(log), c.bells);
        // Nothing else sounds: no attention note, no warble.
        EXPECT_EQ(log.size(), c.ripples * rippleTones().size() + c.bells);
    }
}

// The switch belongs to the program's sound state and not to Study, so it has to outlast leaving
// the screen and take effect in Spell.
TEST(Study, SoundMarkAndTheSharedSwitch) {
    {
        ProgramRun run;
        useList(run, animals());
        EXPECT_EQ(run.run(kToStudy + "s"), std::nullopt);
        EXPECT_EQ(run.program().sound.spellingSoundsOff, 1);
        expectSoundMark(run.shownPage(), true);
    }
    {
        // The mark is drawn again with each entry and as it stands on entry.
        ProgramRun run;
        useList(run, animals());
        // Three presses of S go off, on, off, with moves between them that must not disturb the
        // mark. Study is still highlighted after q, so Enter goes straight back in.
        EXPECT_EQ(run.run(kToStudy + "sNsPsq{Enter}"), std::nullopt);
        EXPECT_EQ(run.program().sound.spellingSoundsOff, 1);
        expectSoundMark(run.shownPage(), true);
    }
    {
        // Study's S silences the Spell test's tunes too.
        ProgramRun run;
        useList(run, animals());
        EXPECT_EQ(run.run(kToStudy + "sq{Up}{Enter}scat{Enter}Nsx{Enter}"), std::nullopt);
        // One right answer and one miss show that both occasions for a tune came up. Without these
        // two counts, the zeros below could also mean that Spell was never reached.
        EXPECT_EQ(run.program().learning.spell.correctCount, 1);
        EXPECT_EQ(run.program().learning.spell.missedCount, 1);
        const auto log = logAfter(run, kToStudy, animals());
        EXPECT_EQ(timesPlayed(log, rippleTones()), 0);
        EXPECT_EQ(timesPlayed(log, warbleTones()), 0);
    }
}

// Auto is kept in the program's learning state, so it holds across moves and across leaving Study,
// until M ends it.
TEST(Study, AutoShowsEachWordAndIsKeptWhenStudyIsEnteredAgain) {
    const WordList list = animals();
    struct Case {
        std::string keys;
        bool autoMode;
        std::string word;
    };
    // In "aNmND" A shows the first word at once and N the second; M goes back to Manual but
    // displays the second word again; the next N brings only a definition, and D is needed for "i
    // c e   c r e a m". "aNNN" has no word because even Auto has nothing to show past the end.
    const std::vector<Case> cases = {
        {"a", true, "c a t"},
        {"aN", true, "D o g"},
        {"aNNP", true, "D o g"},
        {"aNNN", true, ""},
        // Left and entered again (Study is still highlighted): Auto holds.
        {"aq{Enter}", true, "c a t"},
        {"a{Esc}{Enter}N", true, "D o g"},
        // M in Auto shows the current word once; later words wait for D.
        {"aNm", false, "D o g"},
        {"aNmN", false, ""},
        {"aNmND", false, "i c e   c r e a m"},
        {"aq{Enter}{Right}N", false, ""},
        {"m", false, "c a t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        ProgramRun run;
        useList(run, list);
        EXPECT_EQ(run.run(kToStudy + c.keys), std::nullopt);
        ASSERT_EQ(run.platform().shownPage(), 0);
        const Page& page = run.shownPage();
        // Field, mark and window are checked together: M changes the mode and shows a word in one
        // step, so the window alone would not reveal the mode.
        EXPECT_EQ(run.program().learning.study.autoDisplay, c.autoMode ? 1 : 0);
        expectDisplayMark(page, c.autoMode);
        EXPECT_EQ(shownWord(page), c.word);
    }
    ProgramRun run;
    useList(run, list);
    EXPECT_EQ(run.run(kToStudy + "aN"), std::nullopt);
    savePng(run.shownPage(), "study_auto");
}

// The first word has no definition lines and the second has one, so the notice can be checked both
// appearing and being cleared away.
TEST(Study, AnEmptyDefinitionIsSaidSo) {
    ProgramRun run;
    useList(run, makeList({{"moon", {}}, {"sun", {"It shines."}}}));
    EXPECT_EQ(run.run(kToStudy), std::nullopt);
    const Page& page = run.shownPage();
    EXPECT_TRUE(hasText(page, 9, 10, "No Definition Provided For This Word"));
    EXPECT_EQ(glyphColourAt(page, 9, 10), 12);
    ProgramRun next;
    useList(next, makeList({{"moon", {}}, {"sun", {"It shines."}}}));
    EXPECT_EQ(next.run(kToStudy + "N"), std::nullopt);
    // The trailing blank matters: "It shines." is ten characters long, and the eleventh cell held
    // a letter of the longer notice. Finding a blank there shows that the old text was removed.
    EXPECT_TRUE(hasText(next.shownPage(), 9, 10, "It shines. "));
    EXPECT_FALSE(findText(next.shownPage(), "No Definition").has_value());
}

// With one word the first and the last are the same, so a single N already goes past the end, and
// P must come back to index 0.
TEST(Study, OneWordList) {
    const WordList list = makeList({{"sun", {"It shines."}}});
    {
        ProgramRun run;
        useList(run, list);
        EXPECT_EQ(run.run(kToStudy + "N"), std::nullopt);
        EXPECT_TRUE(hasText(run.shownPage(), 9, 29, "End of this word list"));
        EXPECT_TRUE(hasText(run.shownPage(), 4, 4, "of  1"));
        EXPECT_EQ(bellsIn(logAfter(run, kToStudy, list)), 1);
    }
    ProgramRun run;
    useList(run, list);
    EXPECT_EQ(run.run(kToStudy + "NP"), std::nullopt);
    EXPECT_TRUE(hasText(run.shownPage(), 9, 10, "It shines."));
    EXPECT_EQ(run.program().wordGrid.currentWord, 0);
}

// Leaving has to work from a word and from the end message alike, hence the keys that begin with
// NNN. {PgDn} acts as Q through its scan code.
TEST(Study, QuitPgDnAndEscLeave) {
    for (const std::string keys : {"q", "Q", "{PgDn}", "{Esc}", "NNNq", "NNN{Esc}"}) {
        SCOPED_TRACE("keys " + keys);
        ProgramRun run;
        useList(run, animals());
        EXPECT_EQ(run.run(kToStudy + keys), std::nullopt);
        EXPECT_TRUE(atMenu(run));
        EXPECT_EQ(run.program().keyboard.escReturns, 0);
    }
    ProgramRun run;
    useList(run, animals());
    // Esc means something else once Study is left: at the menu it ends the program, here with exit
    // code 3.
    EXPECT_EQ(run.run(kToStudy + "q{Esc}"), 3);
}

}  // namespace
}  // namespace lex::test
