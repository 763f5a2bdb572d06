// The headless backend's key scripts and virtual clock.
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

namespace lex {
namespace {

// A key press written as the PC read it: a character as itself, an extended
// key as 0 and its scan code.
std::vector<uint8_t> bytesOf(std::string_view script) {
    std::vector<uint8_t> bytes;
    for (const ScriptKey& key : parseKeyScript(script)) {
        // Only extended keys get the leading 0, so a plain key with code 0 also yields a single 0
        // byte.
        if (key.key.extended) bytes.push_back(0);
        bytes.push_back(key.key.code);
    }
    return bytes;
}

TEST(KeyScript, NamesBecomeThePcKeyBytes) {
    using B = std::vector<uint8_t>;
    EXPECT_EQ(bytesOf("aZ"), (B{'a', 'Z'}));
    EXPECT_EQ(bytesOf("{Enter}{Esc}{Backspace}{Tab}"), (B{13, 27, 8, 9}));
    EXPECT_EQ(bytesOf("{Up}{Down}{Left}{Right}"), (B{0, 72, 0, 80, 0, 75, 0, 77}));
    EXPECT_EQ(bytesOf("{F1}{F2}{F10}{Ins}{Del}{PgDn}"),
              (B{0, 59, 0, 60, 0, 68, 0, 82, 0, 83, 0, 81}));
    // Ctrl gives the letter's place in the alphabet in either case, so X is 24. Alt-O has scan
    // code 24 too, and only the 0 before it tells them apart.
    EXPECT_EQ(bytesOf("{Ctrl-X}{Ctrl-a}{Alt-O}{Alt-Q}{Alt-M}"), (B{24, 1, 0, 24, 0, 16, 0, 50}));
    EXPECT_EQ(bytesOf("{200}{x:27}{LBrace}"), (B{200, 0, 27, '{'}));
    // Each written key is one press: a character code is never a prefix.
    const std::vector<ScriptKey> keys = parseKeyScript("{224}H{0}{x:0}");
    // Compared as events because bytes would lose the boundaries: {0}{x:0} flattens to 0, 0, 0.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].key, (KeyEvent{224, false}));
    EXPECT_EQ(keys[1].key, (KeyEvent{'H', false}));
    EXPECT_EQ(keys[2].key, (KeyEvent{0, false}));
    EXPECT_EQ(keys[3].key, (KeyEvent{0, true}));
    // An unknown name and an unclosed brace are both errors, not characters to type.
    EXPECT_THROW(parseKeyScript("{Nope}"), KeyScriptError);
    EXPECT_THROW(parseKeyScript("{Enter"), KeyScriptError);
}

TEST(HeadlessPlatform, UntimedKeysArePressedOnlyWhenTheProgramWaits) {
    HeadlessPlatform platform("ab");
    // Polling does not show an untimed key, even with the script unread; readKeyEvent takes it
    // directly.
    EXPECT_FALSE(platform.keyWaiting());
    EXPECT_EQ(platform.readKeyEvent().code, 'a');
    EXPECT_FALSE(platform.keyWaiting());
    EXPECT_EQ(platform.readKeyEvent().code, 'b');
    // A read past the script's end throws instead of waiting for a key that cannot come.
    EXPECT_THROW(platform.readKeyEvent(), ScriptExhausted);
}

TEST(HeadlessPlatform, TimedKeysArePressedAtTheirTick) {
    HeadlessPlatform platform("{After 5}x{After 0}y");
    // Ticks 4 and 5 enclose the due time, so a key pressed one tick early or late would fail.
    platform.waitUntilTick(4);
    EXPECT_FALSE(platform.keyWaiting());
    platform.waitUntilTick(5);
    EXPECT_TRUE(platform.keyWaiting());
    EXPECT_EQ(platform.readKeyEvent().code, 'x');
    EXPECT_TRUE(platform.keyWaiting()) << "{After 0} is already waiting";
    EXPECT_EQ(platform.readKeyEvent().code, 'y');
}

TEST(HeadlessPlatform, LogsTonesAndBells) {
    HeadlessPlatform platform;
    platform.toneOn(3009);
    platform.waitUntilTick(5);
    platform.toneOff();
    platform.bell();
    // The on and off together make one log entry, and the bell makes the other.
    ASSERT_EQ(platform.soundLog().size(), 2u);
    EXPECT_EQ(platform.tones().at(0).divisor, 3009);
    EXPECT_EQ(platform.tones().at(0).offTick - platform.tones().at(0).onTick, 5u);
    EXPECT_EQ(platform.bellCount(), 1);
    // The tone ends at tick 5 and the bell moves the virtual clock on by 35, to 40.
    EXPECT_EQ(platform.ticks(), 5u + 35u) << "the bell is waited for";
}

}  // namespace
}  // namespace lex
