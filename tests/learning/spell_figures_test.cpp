// The Spell test's row of children and the G switch that hides it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "learning_support.h"
#include "shell/program.h"

namespace lex::test {
namespace {

WordList twoWords() {
    return makeList({{"cat", {"A pet."}}, {"dog", {"Another pet."}}});
}

enum class Figures { kNone, kStanding, kCheering, kMixed };

const char* name(Figures f) {
    switch (f) {
        case Figures::kNone:
            return "none";
        case Figures::kStanding:
            return "standing";
        case Figures::kCheering:
            return "cheering";
        default:
            return "mixed";
    }
}

// Girls at row 20 from column 2, boys at row 21 from column 5, every six
// columns. A raised arm is brown in the figure's top-left cell; the
// standing variant paints that arm yellow, into the background.
Figures figuresOn(const Page& page) {
    if (coloursIn(page, 0, 14 * 20, 639, 14 * 24 - 1) == std::set<int>{14}) return Figures::kNone;
    int cheering = 0;
    int standing = 0;
    for (const int first : {2, 5}) {
        const int row = first == 2 ? 20 : 21;
        for (int column = first; column < 77; column += 6) {
            const auto figure =
                coloursIn(page, 8 * column, 14 * row, 8 * (column + 3) - 1, 14 * (row + 3) - 1);
            if (figure.count(10) == 0) return Figures::kMixed;  // no shirt: no figure here
            const auto topLeft =
                coloursIn(page, 8 * column, 14 * row, 8 * column + 7, 14 * row + 13);
            (topLeft.count(6) != 0 ? cheering : standing) += 1;
        }
    }
    if (cheering == 25) return Figures::kCheering;
    if (standing == 25) return Figures::kStanding;
    return Figures::kMixed;
}

TEST(SpellFigures, StandWhileAskingAndCheerForARightAnswer) {
    struct Case {
        std::string keys;
        Figures figures;
    };
    const std::vector<Case> cases = {
        {"", Figures::kStanding},
        {"N", Figures::kStanding},
        {"s", Figures::kStanding},
        {"scat{Enter}", Figures::kCheering},
        {"scot{Enter}", Figures::kStanding},
        {"scat{Enter}N", Figures::kStanding},  // the next question lowers the arms
        // After the last word: they stay cheering when all were right ...
        {"scat{Enter}Nsdog{Enter}N", Figures::kCheering},
        // ... and are removed for the missed-word list.
        {"scat{Enter}Nsdig{Enter}N", Figures::kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        ProgramRun run;
        useList(run, twoWords());
        EXPECT_EQ(run.run(kToSpell + c.keys), std::nullopt);
        EXPECT_EQ(name(figuresOn(run.shownPage())), std::string(name(c.figures)));
    }
    ProgramRun run;
    useList(run, twoWords());
    EXPECT_EQ(run.run(kToSpell + "scat{Enter}"), std::nullopt);
    savePng(run.shownPage(), "spell_correct_cheering");
}

TEST(SpellFigures, GRemovesTheRowAndBringsItBackStanding) {
    struct Case {
        std::string keys;
        Figures figures;
        bool off;
    };
    const std::vector<Case> cases = {
        {"g", Figures::kNone, true},
        {"G", Figures::kNone, true},
        {"gscat{Enter}", Figures::kNone, true},  // no figures for a right answer
        {"gscat{Enter}N", Figures::kNone, true},
        {"gg", Figures::kStanding, false},
        {"gscat{Enter}Ng", Figures::kStanding, false},
        {"ggscat{Enter}", Figures::kCheering, false},
        // The switch outlives the test.
        {"gq{Enter}", Figures::kNone, true},
        {"gq{Enter}scat{Enter}", Figures::kNone, true},
        {"gq{Enter}g", Figures::kStanding, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("keys " + c.keys);
        ProgramRun run;
        useList(run, twoWords());
        EXPECT_EQ(run.run(kToSpell + c.keys), std::nullopt);
        const Page& page = run.shownPage();
        EXPECT_EQ(name(figuresOn(page)), std::string(name(c.figures)));
        EXPECT_EQ(run.program().learning.spell.spellGraphicsOff, c.off ? 1 : 0);
        if (hasText(page, 24, 1, "OPTIONS:  Spell Word")) {
            EXPECT_EQ(glyphColourAt(page, 24, 47), c.off ? 7 : 0);  // On
            EXPECT_EQ(glyphColourAt(page, 24, 50), c.off ? 0 : 7);  // Off
            EXPECT_EQ(glyphColourAt(page, 24, 64), 0);              // the audio mark stays
        }
    }
}

}  // namespace
}  // namespace lex::test
