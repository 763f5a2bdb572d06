// The key layer on the headless backend: each press arrives whole as
// (lastKey, extendedKey), and waitKey applies the two global keys.
#include "keys/keyboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/headless/script_run.h"
#include "shell/program.h"

namespace lex::test {
namespace {

struct Read {
    uint8_t key;
    uint8_t extended;
    bool operator==(const Read&) const = default;
};

// The presses waitKey hands over for a script, until it runs out or the
// program ends; ended tells which.
struct Outcome {
    std::vector<Read> reads;
    bool ended = false;
    uint8_t escReturnsAfter = 0;
};

Outcome waitKeys(std::string_view script, uint8_t escReturns) {
    HeadlessPlatform platform(script);
    auto program = std::make_unique<Program>(platform);
    Keyboard& k = program->keyboard;
    k.escReturns = escReturns;
    Outcome outcome;
    const std::optional<int> status = runUntilScriptEnds([&] {
        for (;;) {
            k.waitKey();
            outcome.reads.push_back({k.lastKey, k.extendedKey});
        }
    });
    if (status) {
        EXPECT_EQ(*status, 3) << script;
        outcome.ended = true;
    }
    outcome.escReturnsAfter = k.escReturns;
    return outcome;
}

TEST(KeyLayer, EachPressArrivesWholeAndTheGlobalKeysApply) {
    struct Case {
        const char* name;
        const char* script;
        uint8_t escReturns;
        std::vector<Read> reads;
        bool ended;
        uint8_t escReturnsAfter;
    };
    const Case cases[] = {
        // Typed characters, 0 and 224 among them, are never a prefix.
        {"alpha then H", "{224}H", 0, {{224, 0}, {'H', 0}}, false, 0},
        {"alpha alone", "{224}", 0, {{224, 0}}, false, 0},
        {"alpha then Enter", "{224}{Enter}", 0, {{224, 0}, {13, 0}}, false, 0},
        {"code 0 is no key", "{0}a", 0, {{'a', 0}}, false, 0},
        {"extended Up", "{x:72}", 0, {{72, 1}}, false, 0},
        {"capital H is not Up", "H", 0, {{'H', 0}}, false, 0},
        {"arrows and F keys", "{Up}{F1}{Del}", 0, {{72, 1}, {59, 1}, {83, 1}}, false, 0},
        // Ctrl-X ends, and so does every key whose code is 24 (Alt+O).
        {"Ctrl-X", "a{Ctrl-X}b", 0, {{'a', 0}}, true, 0},
        {"Ctrl-X with Esc armed", "{Ctrl-X}", 1, {}, true, 1},
        {"Alt+O", "{Alt-O}", 0, {}, true, 0},
        // Esc ends unless armed; armed, it is handed over once. Alt+] has
        // Esc's code and acts as Esc.
        {"Esc", "{Esc}", 0, {}, true, 0},
        {"Esc armed", "{Esc}", 1, {{27, 0}}, false, 0},
        {"Esc armed twice", "{Esc}{Esc}", 1, {{27, 0}}, true, 0},
        {"Alt+]", "{x:27}", 0, {}, true, 0},
        {"Alt+] armed", "{x:27}", 1, {{27, 1}}, false, 0},
    };
    for (const Case& c : cases) {
        const Outcome outcome = waitKeys(c.script, c.escReturns);
        EXPECT_EQ(outcome.reads, c.reads) << c.name;
        EXPECT_EQ(outcome.ended, c.ended) << c.name;
        EXPECT_EQ(outcome.escReturnsAfter, c.escReturnsAfter) << c.name;
    }
}

std::string pressedAtOnce(std::string_view key, int times) {
    std::string script;
    for (int i = 0; i < times; ++i) script += "{After 0}" + std::string(key);
    return script;
}

// Keys pressed faster than they are read wait in a queue of 64, and more are
// dropped; Ctrl-X is never dropped and is read at the next key wait, ahead
// of the keys waiting before it.
TEST(KeyLayer, TypeAheadHoldsSixtyFourAndCtrlXIsNeverLost) {
    const Outcome bounded = waitKeys(pressedAtOnce("a", 100) + "b", 0);
    EXPECT_EQ(bounded.reads.size(), 65u);
    EXPECT_EQ(bounded.reads.back(), (Read{'b', 0}));
    EXPECT_FALSE(bounded.ended);

    for (const int ahead : {0, 10, 100}) {
        const Outcome outcome = waitKeys(pressedAtOnce("a", ahead) + "{After 0}{Ctrl-X}a", 0);
        EXPECT_TRUE(outcome.reads.empty()) << ahead;
        EXPECT_TRUE(outcome.ended) << ahead;
    }
}

// A Ctrl-X pressed while the program waits for a time (here the beep of a
// 26th character in Build's word) ends that wait at once, and the program.
TEST(KeyLayer, CtrlXEndsATimedWaitAtOnce) {
    const auto run = [](std::string_view ending) {
        HeadlessPlatform platform(" n{Enter}" + std::string(25, 'w') + "x" + std::string(ending));
        Program program(platform);
        try {
            program.run();
        } catch (const ProgramExit& exit) {
            EXPECT_EQ(exit.status, 3);
        } catch (const ScriptExhausted&) {
        }
        EXPECT_EQ(platform.bellCount(), 1);
        const ToneRecord& bell = platform.soundLog().back();
        EXPECT_TRUE(bell.bell);
        return platform.ticks() - bell.onTick;
    };
    const uint64_t whole = run("");
    EXPECT_GE(whole, 30u);  // 31/64 s
    EXPECT_EQ(run("{After 5}{Ctrl-X}"), 5u);
}

}  // namespace
}  // namespace lex::test
