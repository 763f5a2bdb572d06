// The Setup Sound screen and the sound switches, through the program entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/program.h"
#include "support/harness.h"
#include "support/menu_keys.h"
#include "support/startup_keys.h"

namespace lex {
namespace {

using test::glyphColourAt;
using test::hasText;
using test::ProgramRun;
using test::textAt;

// Keys that bring a fresh run to the main menu with Build highlighted.
const std::string kToMenu(test::kPassStartup);
const std::string kToSetupItem = kToMenu + test::highlightItem(MenuItem::SetupSound);
const std::string kToSetup = kToSetupItem + "{Enter}";

// These are the values the tune player gives for the text T136O2MNL32G: one tone of divisor 3009,
// 5 ticks long with no gap.
constexpr uint16_t kAttentionDivisor = 3009;
constexpr int kAttentionTicks = 5;

// The speaker log of a run from the point a run of `prefix` alone reaches.
std::vector<ToneRecord> logAfter(ProgramRun& run, const std::string& prefix) {
    // A second run with the prefix alone shows how many records the prefix accounts for, and that
    // many are dropped from the front. This relies on equal keys giving equal logs, so prefix must
    // be the exact start of the script given to run.
    ProgramRun baseline;
    baseline.run(prefix);
    const auto& all = run.platform().soundLog();
    const size_t from = baseline.platform().soundLog().size();
    EXPECT_LE(from, all.size());
    // EXPECT_LE reports a short log but does not stop the function, so the start is capped to keep
    // the iterator within the log.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
}

// Returns void because ASSERT_EQ leaves the function with a plain return. A wrong count thus skips
// the loop, while the calling test carries on.
void expectAttentionNotes(const std::vector<ToneRecord>& log, size_t count) {
    ASSERT_EQ(log.size(), count);
    for (const ToneRecord& r : log) {
        EXPECT_FALSE(r.bell);
        EXPECT_EQ(r.divisor, kAttentionDivisor);
        EXPECT_EQ(r.offTick - r.onTick, static_cast<uint64_t>(kAttentionTicks));
    }
}

// The mark of one switch at column 57: the word in black is the state in force.
void expectMark(const Page& page, int row, bool off) {
    SCOPED_TRACE("mark on row " + std::to_string(row));
    EXPECT_EQ(textAt(page, row, 56, 8), "(On/Off)");
    // Black (0) marks the state in force and grey (7) the other. With the opening bracket at
    // column 56, On takes 57 and 58, the slash 59 and Off 60 to 62.
    const int onColour = off ? 7 : 0;
    const int offColour = off ? 0 : 7;
    EXPECT_EQ(glyphColourAt(page, row, 57), onColour);
    EXPECT_EQ(glyphColourAt(page, row, 58), onColour);
    EXPECT_EQ(glyphColourAt(page, row, 59), 0);  // the slash
    for (int column = 60; column <= 62; ++column) {
        EXPECT_EQ(glyphColourAt(page, row, column), offColour);
    }
}

TEST(SetupSound, ScreenShowsTheHelpTheControlsAndAllSoundsOn) {
    ProgramRun run;
    EXPECT_EQ(run.run(kToSetup), std::nullopt);
    ASSERT_EQ(run.platform().shownPage(), 0);
    const Page& page = run.shownPage();
    test::savePng(page, "setup_sound");

    // The picture, pixel for pixel, is the golden session's; here the texts
    // and the marks of the switches.
    EXPECT_TRUE(hasText(page, 0, 31, "THE SETUP PROCESS"));
    EXPECT_TRUE(hasText(page, 2, 11, "The PC speaker has NO volume control except for frequency."));
    EXPECT_TRUE(hasText(page, 5, 11, "do it with this function."));

    EXPECT_TRUE(
        hasText(page, 8, 9, "There is 3 different sound controls in LEXIMORA, as follows:"));
    EXPECT_TRUE(hasText(page, 10, 9, "Error sound ----- the natural PC beep          (On/Off)"));
    EXPECT_TRUE(hasText(page, 11, 9, "Page Attention -- a single low frequency note. (On/Off)"));
    EXPECT_TRUE(hasText(page, 12, 9, "Spelling Sounds - correct word is a ripple.    (On/Off)"));
    EXPECT_TRUE(hasText(page, 13, 27, "incorrect word is a warble."));
    EXPECT_TRUE(hasText(page, 16, 9, "Press the high lighted key to toggle a sound On/Off."));
    for (int row = 10; row <= 12; ++row) expectMark(page, row, false);
    EXPECT_TRUE(hasText(page, 24, 1, " OPTIONS:   (E, P, S)-sound on/off    Quit"));

    // The flip that showed the screen sounded the page-attention note.
    expectAttentionNotes(logAfter(run, kToSetupItem), 1);
    EXPECT_EQ(run.program().keyboard.escReturns, 1);
}

// Keys typed once the screen is open, and the switches expected afterwards. True means the sound
// is off, the same sense as the fields in Sound.
struct ToggleCase {
    std::string keys;
    bool errorOff;
    bool attentionOff;
    bool spellingOff;
};

TEST(SetupSound, KeysToggleTheSwitchesAndRedrawTheirMarksSilently) {
    // Pressing a key twice restores its switch, in either letter case. Down and Del have the scan
    // codes 80 and 83, which are the character codes of P and S, so they act as those letters.
    const std::vector<ToggleCase> cases = {
        {"E", true, false, false},
        {"e", true, false, false},
        {"EE", false, false, false},
        {"Ee", false, false, false},
        {"P", false, true, false},
        {"p", false, true, false},
        {"S", false, false, true},
        {"s", false, false, true},
        {"EPS", true, true, true},
        {"epsE", false, true, true},
        // The extended-key flag is not looked at: Down is P, Del is S.
        {"{Down}", false, true, false},
        {"{Down}{Down}", false, false, false},
        {"{Del}", false, false, true},
        // Other keys are ignored.
        {"x{Enter}{Up}{Left}{F1}1 {Backspace}", false, false, false},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        ProgramRun run;
        EXPECT_EQ(run.run(kToSetup + c.keys), std::nullopt);
        ASSERT_EQ(run.platform().shownPage(), 0);
        const Sound& sound = run.program().sound;
        EXPECT_EQ(sound.errorSoundOff, c.errorOff ? 1 : 0);
        EXPECT_EQ(sound.attentionSoundOff, c.attentionOff ? 1 : 0);
        EXPECT_EQ(sound.spellingSoundsOff, c.spellingOff ? 1 : 0);
        const Page& page = run.shownPage();
        expectMark(page, 10, c.errorOff);
        expectMark(page, 11, c.attentionOff);
        expectMark(page, 12, c.spellingOff);
        // The label must survive the redraw of the mark beside it.
        EXPECT_TRUE(hasText(page, 10, 9, "Error sound"));
        // Toggling makes no sound of its own.
        EXPECT_TRUE(logAfter(run, kToSetup).empty());
    }
}

TEST(SetupSound, QEscAndPgDnGoBackToTheMenu) {
    // The last entry changes a switch before leaving, to show that the way out does not depend on
    // the switches being untouched.
    for (const std::string leave : {"q", "Q", "{Esc}", "{PgDn}", "e{Esc}"}) {
        SCOPED_TRACE("leave with " + leave);
        {
            ProgramRun run;
            EXPECT_EQ(run.run(kToSetup + leave), std::nullopt);
            EXPECT_EQ(run.platform().shownPage(), 1);
            EXPECT_TRUE(hasText(run.shownPage(), 20, 5, "Setup Sound"));
            // Colour 14 is the menu's highlight, so the item the user came from is still the
            // selected one.
            EXPECT_EQ(glyphColourAt(run.shownPage(), 20, 5), 14);
            EXPECT_EQ(run.program().keyboard.escReturns, 0);
            // The flip back to the menu sounds the note too.
            expectAttentionNotes(logAfter(run, kToSetup), 1);
        }
        {
            // With escReturns cleared, Esc at the menu ends the program.
            ProgramRun run;
            // The same keys with one Esc more: status 3 shows that the menu took it as the end of
            // the program and not as a way back.
            EXPECT_EQ(run.run(kToSetup + leave + "{Esc}"), 3);
        }
    }
}

TEST(SetupSound, CtrlXEndsTheProgram) {
    ProgramRun run;
    // Status 3 is also what Esc at the menu gives, but here the program ends straight from the
    // Setup Sound screen.
    EXPECT_EQ(run.run(kToSetup + "{Ctrl-X}"), 3);
}

TEST(SetupSound, AttentionSwitchSilencesEveryFlipUntilTurnedOnAgain) {
    ProgramRun run;
    // Off, back to the menu, in again (Setup Sound is still highlighted).
    EXPECT_EQ(run.run(kToSetup + "pq{Enter}"), std::nullopt);
    ASSERT_EQ(run.platform().shownPage(), 0);
    expectMark(run.shownPage(), 11, true);
    EXPECT_TRUE(logAfter(run, kToSetup).empty());

    ProgramRun again;
    // The second p turns the note on again, so of the three flips after kToSetup the last one
    // alone sounds.
    EXPECT_EQ(again.run(kToSetup + "pq{Enter}pq"), std::nullopt);
    EXPECT_EQ(again.platform().shownPage(), 1);
    expectAttentionNotes(logAfter(again, kToSetup), 1);
}

TEST(SetupSound, ErrorSwitchSilencesTheBellOnly) {
    ProgramRun run;
    EXPECT_EQ(run.run(kToSetup + "e"), std::nullopt);
    Sound& sound = run.program().sound;
    const size_t before = run.platform().soundLog().size();
    // The script has run out, but the program object and its platform are still there, so the
    // sounds can be called directly with the switches as the keys left them.
    sound.errorBeep();
    EXPECT_EQ(run.platform().bellCount(), 0);
    sound.playCorrect();
    sound.playIncorrect();
    sound.pageAttention();
    // Seven notes of the ripple, four of the warble and one attention note are logged; the
    // silenced bell adds nothing.
    EXPECT_EQ(run.platform().soundLog().size(), before + 7 + 4 + 1);

    ProgramRun twice;
    EXPECT_EQ(twice.run(kToSetup + "ee"), std::nullopt);
    twice.program().sound.errorBeep();
    ASSERT_EQ(twice.platform().bellCount(), 1);
    const ToneRecord bell = twice.platform().soundLog().back();
    EXPECT_TRUE(bell.bell);
    EXPECT_EQ(bell.divisor, kBellDivisor);
    // The program waits while the bell sounds.
    EXPECT_EQ(twice.platform().ticks(), bell.offTick);
}

TEST(SetupSound, SpellingSwitchSilencesBothSpellingTunesOnly) {
    ProgramRun run;
    EXPECT_EQ(run.run(kToSetup + "s"), std::nullopt);
    Sound& sound = run.program().sound;
    // tones() is used here because it leaves out the bell: the errorBeep() below raises
    // bellCount() but must not change this count.
    const size_t tonesBefore = run.platform().tones().size();
    sound.playCorrect();
    sound.playIncorrect();
    EXPECT_EQ(run.platform().tones().size(), tonesBefore);
    sound.errorBeep();
    EXPECT_EQ(run.platform().bellCount(), 1);
    sound.pageAttention();
    EXPECT_EQ(run.platform().tones().size(), tonesBefore + 1);

    ProgramRun twice;
    EXPECT_EQ(twice.run(kToSetup + "ss"), std::nullopt);
    const size_t before = twice.platform().tones().size();
    twice.program().sound.playCorrect();
    twice.program().sound.playIncorrect();
    const auto tones = twice.platform().tones();
    // The ripple's 7 notes come first and the warble's 4 after them. Index before is therefore the
    // ripple's opening A, 670, and before + 7 the warble's A an octave lower, 1340.
    ASSERT_EQ(tones.size(), before + 11);
    EXPECT_EQ(tones[before].divisor, 670);
    EXPECT_EQ(tones[before + 7].divisor, 1340);
}

TEST(SetupSound, KeyPressedDuringTheOpeningNoteIsReadByTheScreen) {
    // q comes 2 ticks into the 5-tick note: the note sounds in full, then q
    // leaves, and the flip back to the menu sounds again.
    ProgramRun run;
    EXPECT_EQ(run.run(kToSetupItem + "{Enter}{After 2}q"), std::nullopt);
    EXPECT_EQ(run.platform().shownPage(), 1);
    // Both notes count because the log is taken from before the screen opened. The second one can
    // sound since q has been read by then and no key is waiting.
    expectAttentionNotes(logAfter(run, kToSetupItem), 2);
}

TEST(SetupSound, KeyAlreadyWaitingKeepsTheOpeningNoteFromSounding) {
    ProgramRun run;
    // With no delay the key is waiting before the attention tune begins, and the player looks for
    // a key before its first note. The tune leaves the key unread, so the screen still receives
    // the e.
    EXPECT_EQ(run.run(kToSetupItem + "{Enter}{After 0}e"), std::nullopt);
    EXPECT_EQ(run.platform().shownPage(), 0);
    EXPECT_EQ(run.program().sound.errorSoundOff, 1);
    expectMark(run.shownPage(), 10, true);
    EXPECT_TRUE(logAfter(run, kToSetupItem).empty());
}

}  // namespace
}  // namespace lex
