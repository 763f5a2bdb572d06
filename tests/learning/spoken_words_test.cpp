// The words said aloud in Spell and Study, as the headless backend logs them:
// the word and the tick it was handed to the voice at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "learning_support.h"
#include "shell/command_line.h"
#include "shell/program.h"
#include "support/menu_keys.h"

namespace lex::test {
namespace {

// Turns the voice on or off the way the program's command line does.
void startWith(ProgramRun& run, std::vector<std::string_view> args) {
    const CommandLine line = parseCommandLine(args);
    ASSERT_EQ(line.action, CommandLine::Action::kRun);
    if (line.speak) run.platform().enableSpeech();
}

std::vector<std::string> wordsSaid(ProgramRun& run) {
    std::vector<std::string> words;
    for (const SpokenWord& w : run.platform().spokenWords()) words.push_back(w.text);
    return words;
}

using Words = std::vector<std::string>;

// A fresh run of the program with the voice on, on the animals list, taken
// through keys.
std::unique_ptr<ProgramRun> spokenRun(const std::string& keys) {
    auto run = std::make_unique<ProgramRun>();
    startWith(*run, {"--speak"});
    useList(*run, animals());
    run->run(keys);
    return run;
}

// The tick of the last word said, and the last tone played.
uint64_t lastWordTick(ProgramRun& run) {
    return run.platform().spokenWords().back().tick;
}
ToneRecord lastTone(ProgramRun& run) {
    return run.platform().tones().back();
}

TEST(SpokenWords, SpellSaysEachQuestionOnceAndTheSpellingAfterAMiss) {
    // The first question, after the screen's attention note.
    auto run = spokenRun(kToSpell);
    ASSERT_EQ(wordsSaid(*run), Words{"cat"});
    EXPECT_EQ(lastWordTick(*run), run->platform().ticks());
    EXPECT_EQ(lastWordTick(*run), lastTone(*run).offTick);

    // A key that is no option draws the question again without saying it.
    EXPECT_EQ(wordsSaid(*spokenRun(kToSpell + "x")), Words{"cat"});

    // Next: the next question is said once its attention note has sounded.
    run = spokenRun(kToSpell + "n");
    ASSERT_EQ(wordsSaid(*run), (Words{"cat", "Dog"}));
    EXPECT_EQ(lastWordTick(*run), lastTone(*run).offTick);

    // A miss: the correct spelling is said after the warble.
    run = spokenRun(kToSpell + "nsDgo{Enter}");
    ASSERT_EQ(wordsSaid(*run), (Words{"cat", "Dog", "Dog"}));
    EXPECT_EQ(timesPlayed(run->platform().tones(), warbleTones()), 1);
    EXPECT_EQ(lastTone(*run).divisor, warbleTones().back().divisor);
    EXPECT_EQ(lastWordTick(*run), lastTone(*run).offTick);

    // The blank inside a word is kept; a right answer says nothing more;
    // the passed-over first word comes back and is asked, so said, again.
    EXPECT_EQ(wordsSaid(*spokenRun(kToSpell + "nsDgo{Enter}nsice cream{Enter}")),
              (Words{"cat", "Dog", "Dog", "ice cream"}));
    EXPECT_EQ(wordsSaid(*spokenRun(kToSpell + "nsDgo{Enter}nsice cream{Enter}n")),
              (Words{"cat", "Dog", "Dog", "ice cream", "cat"}));
}

TEST(SpokenWords, AKeyDuringTheWarbleEndsItAndTheWordFollowsAtOnce) {
    auto run = spokenRun(kToSpell + "sx{Enter}{After 20}n");
    // The key came 20 ticks into the warble and stopped it at its next note:
    // the word was said as the warble ended.
    const std::vector<SpokenWord>& said = run->platform().spokenWords();
    ASSERT_EQ(wordsSaid(*run), (Words{"cat", "cat", "Dog"}));
    EXPECT_EQ(timesPlayed(run->platform().tones(), warbleTones()), 0);
    const auto& tones = run->platform().tones();
    const auto start = std::find_if(tones.begin(), tones.end(), [&](const ToneRecord& t) {
        return t.divisor == warbleTones().front().divisor && t.onTick > said[0].tick;
    });
    ASSERT_NE(start, tones.end());
    const uint64_t fullWarble = warbleTones().back().offTick - warbleTones().front().onTick;
    EXPECT_GE(said[1].tick, start->onTick + 20);
    EXPECT_LT(said[1].tick, start->onTick + fullWarble);
    const auto last = std::find_if(start, tones.end(),
                                   [&](const ToneRecord& t) { return t.offTick >= said[1].tick; });
    ASSERT_NE(last, tones.end());
    EXPECT_EQ(last->offTick, said[1].tick);
}

TEST(SpokenWords, StudySaysTheWordEachTimeItIsDisplayed) {
    EXPECT_EQ(wordsSaid(*spokenRun(kToStudy)), Words{});  // Manual: the word waits for D
    EXPECT_EQ(wordsSaid(*spokenRun(kToStudy + "dd")), (Words{"cat", "cat"}));
    EXPECT_EQ(wordsSaid(*spokenRun(kToStudy + "ddn")), (Words{"cat", "cat"}));

    // Auto: said at once, and after each move's ripple.
    EXPECT_EQ(wordsSaid(*spokenRun(kToStudy + "ddna")), (Words{"cat", "cat", "Dog"}));
    auto run = spokenRun(kToStudy + "ddnan");
    ASSERT_EQ(wordsSaid(*run), (Words{"cat", "cat", "Dog", "ice cream"}));
    EXPECT_EQ(timesPlayed(run->platform().tones(), rippleTones()), 2);
    EXPECT_EQ(lastWordTick(*run), lastTone(*run).offTick);

    // Past the last word there is no word to say; M shows (and says) the
    // current word once in Manual as well.
    EXPECT_EQ(wordsSaid(*spokenRun(kToStudy + "ddnannd")).size(), 4u);
    EXPECT_EQ(wordsSaid(*spokenRun(kToStudy + "ddnanndpm")),
              (Words{"cat", "cat", "Dog", "ice cream", "ice cream", "ice cream"}));
}

// Each switch of the spelling sounds silences the voice as it does the tunes.
TEST(SpokenWords, TheSpellingSoundsSwitchSilencesThem) {
    struct Case {
        const char* how;
        std::string off;  // turns the sounds off, then reaches a moment with a word
        std::string on;   // turns them on again, then reaches another
        Words saidWhileOff;
        Words saidOnAgain;
    };
    const std::string kSetupFromMenu = chooseItem(MenuItem::SetupSound, MenuItem::Study);
    const std::string kStudyFromMenu = "{Up}{Up}{Up}{Enter}";  // from Setup Sound
    const std::vector<Case> cases = {
        // Spell says its first question before A is pressed.
        {"Spell's A", kToSpell + "an", "an", Words{"cat"}, Words{"ice cream"}},
        {"Study's S", kToStudy + "sd", "sd", Words{}, Words{"cat"}},
        {"Setup Sound's S",
         kToMenu + chooseItem(MenuItem::SetupSound) + "sq" + kStudyFromMenu + "d",
         "q" + kSetupFromMenu + "sq" + kStudyFromMenu + "d", Words{}, Words{"cat"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto off = spokenRun(c.off);
        EXPECT_EQ(off->program().sound.spellingSoundsOff, 1);
        EXPECT_EQ(wordsSaid(*off), c.saidWhileOff);
        auto on = spokenRun(c.off + c.on);
        EXPECT_EQ(on->program().sound.spellingSoundsOff, 0);
        Words expected = c.saidWhileOff;
        expected.insert(expected.end(), c.saidOnAgain.begin(), c.saidOnAgain.end());
        EXPECT_EQ(wordsSaid(*on), expected);
    }
}

TEST(SpokenWords, WithoutSpeakNothingIsSaidAndTheSpeakerIsTheSameEitherWay) {
    const std::string keys =
        kToSpell + "xnsDgo{Enter}nsice cream{Enter}n" + "q" + "{Down}{Enter}" + "dandpm";
    ProgramRun silent;
    startWith(silent, {});
    useList(silent, animals());
    silent.run(keys);
    EXPECT_TRUE(silent.platform().spokenWords().empty());

    for (const std::string_view option : {"--speak", "--speak=de"}) {
        SCOPED_TRACE(std::string(option));
        ProgramRun spoken;
        startWith(spoken, {option});
        useList(spoken, animals());
        spoken.run(keys);
        EXPECT_GE(spoken.platform().spokenWords().size(), 8u);
        // Speech takes none of the program's time: every tone and bell at
        // the same tick as without it.
        const auto& a = silent.platform().soundLog();
        const auto& b = spoken.platform().soundLog();
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].divisor, b[i].divisor) << i;
            EXPECT_EQ(a[i].onTick, b[i].onTick) << i;
            EXPECT_EQ(a[i].offTick, b[i].offTick) << i;
        }
        EXPECT_EQ(silent.platform().ticks(), spoken.platform().ticks());
        EXPECT_EQ(silent.shownPage(), spoken.shownPage());
    }
}

}  // namespace
}  // namespace lex::test
