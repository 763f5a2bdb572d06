/*
 * Checks the two routes from SDL input to the bytes a PC program would read. keyBytesFor takes a
 * key press and yields nothing, one character, or 0 followed by a scan code; cp437FromUtf8 takes
 * typed text and yields code page 437 bytes. The tables expect the routes to divide the work:
 * plain letters, digits and space give no bytes as presses, while Tab and Enter characters give
 * none as text. Two loops then check the Alt letters and the upper half of the code page for gaps
 * and collisions.
 */
#include "platform/sdl/keymap.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/cp437.h"

namespace lex {
namespace {

// Copies just the first count bytes into a vector, so a key that gives nothing compares equal to
// {} and whatever lies beyond count in the buffer cannot affect a test.
std::vector<uint8_t> bytesFor(SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers) {
    const KeyBytes kb = keyBytesFor(key, scancode, modifiers);
    return {kb.bytes.begin(), kb.bytes.begin() + kb.count};
}

// The leading 0 tells an extended key from a character: extended(72) is Up, while a lone 72 would
// be the letter H.
std::vector<uint8_t> extended(uint8_t scan) {
    return {0, scan};
}

struct KeyCase {
    const char* name;
    // The key as the layout names it, while the scancode is its physical place. Where a row lets
    // the two differ, it shows which one decides.
    SDL_Keycode key;
    SDL_Scancode scancode;
    // Left and right variants of a modifier are mixed through the rows because either must work,
    // and lock states are passed as well: keypad Enter still gives 13 under KMOD_NUM.
    uint16_t modifiers;
    std::vector<uint8_t> expected;
};

TEST(KeyMap, GivesThePcBytesOfEachKey) {
    // Several results follow by counting. Ctrl with a letter gives its place in the alphabet, so X
    // is 24. F1 to F10 run on from 59 plain, 84 with Shift, 94 with Ctrl and 104 with Alt, so
    // Alt+F5 is 104 + 4 = 108, and Alt wins when Ctrl is held too. F12 stands outside these runs
    // at 134. On the digit row Alt+1 is 120 and Alt+9 is 120 + 8 = 128.
    const std::vector<KeyCase> cases = {
        // Control characters.
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, {13}},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, {13}},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, {8}},
        {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, {9}},
        {"Shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, extended(15)},
        {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, {27}},
        {"Shift+Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_RSHIFT, {27}},
        {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, {1}},
        {"Ctrl+X", SDLK_x, SDL_SCANCODE_X, KMOD_RCTRL, {24}},
        {"Ctrl+Shift+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LSHIFT, {26}},
        // Ctrl follows the letter on the key: X on a layout where it sits elsewhere.
        {"Ctrl+X moved", SDLK_x, SDL_SCANCODE_B, KMOD_LCTRL, {24}},
        // A layout without Latin letters: the key's place decides.
        {"Ctrl+X Cyrillic", 0x447, SDL_SCANCODE_X, KMOD_LCTRL, {24}},
        {"Alt+Q Cyrillic", 0x439, SDL_SCANCODE_Q, KMOD_LALT, extended(16)},
        {"Ctrl+; is no letter", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_LCTRL, {}},
        // Cursor keys, with NumLock in either state.
        {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NUM, extended(71)},
        {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, extended(72)},
        {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, extended(73)},
        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, extended(75)},
        {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, extended(77)},
        {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, extended(79)},
        {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NUM, extended(80)},
        {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, extended(81)},
        {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, extended(82)},
        {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, extended(83)},
        {"Shift+Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT, extended(72)},
        {"Ctrl+Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, extended(115)},
        {"Ctrl+Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_LCTRL, extended(116)},
        {"Ctrl+End", SDLK_END, SDL_SCANCODE_END, KMOD_LCTRL, extended(117)},
        {"Ctrl+PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_LCTRL, extended(118)},
        {"Ctrl+Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_LCTRL, extended(119)},
        {"Ctrl+PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_LCTRL, extended(132)},
        // Keypad: cursor keys with NumLock off, text (nothing here) with it on.
        {"keypad 8", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, extended(72)},
        {"keypad 2", SDLK_KP_2, SDL_SCANCODE_KP_2, KMOD_NONE, extended(80)},
        {"keypad 4", SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, extended(75)},
        {"keypad 6", SDLK_KP_6, SDL_SCANCODE_KP_6, KMOD_NONE, extended(77)},
        {"keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, extended(71)},
        {"keypad 1", SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NONE, extended(79)},
        {"keypad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_NONE, extended(73)},
        {"keypad 3", SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NONE, extended(81)},
        {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, extended(82)},
        {"keypad .", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, extended(83)},
        {"Ctrl+keypad 9", SDLK_KP_9, SDL_SCANCODE_KP_9, KMOD_LCTRL, extended(132)},
        {"keypad 8 NumLock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, {}},
        {"keypad . NumLock", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, {}},
        // Function keys.
        {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, extended(59)},
        {"F2", SDLK_F2, SDL_SCANCODE_F2, KMOD_NONE, extended(60)},
        {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, extended(68)},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, extended(134)},
        {"Shift+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT, extended(84)},
        {"Shift+F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_RSHIFT, extended(93)},
        {"Ctrl+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LCTRL, extended(94)},
        {"Ctrl+F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_LCTRL, extended(103)},
        {"Alt+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT, extended(104)},
        {"Alt+F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_RALT, extended(113)},
        {"Ctrl+Alt+F5 is Alt", SDLK_F5, SDL_SCANCODE_F5, KMOD_LCTRL | KMOD_LALT, extended(108)},
        {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, {}},
        {"Alt+F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_LALT, {}},
        // Alt with letters and the digit row.
        {"Alt+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_LALT, extended(16)},
        {"Alt+O", SDLK_o, SDL_SCANCODE_O, KMOD_LALT, extended(24)},
        {"Alt+P", SDLK_p, SDL_SCANCODE_P, KMOD_LALT, extended(25)},
        {"Alt+A", SDLK_a, SDL_SCANCODE_A, KMOD_LALT, extended(30)},
        {"Alt+L", SDLK_l, SDL_SCANCODE_L, KMOD_LALT, extended(38)},
        {"Alt+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_LALT, extended(44)},
        {"Alt+M", SDLK_m, SDL_SCANCODE_M, KMOD_RALT, extended(50)},
        {"Alt+Shift+H", SDLK_h, SDL_SCANCODE_H, KMOD_LALT | KMOD_LSHIFT, extended(35)},
        {"Alt+1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, extended(120)},
        {"Alt+9", SDLK_9, SDL_SCANCODE_9, KMOD_LALT, extended(128)},
        {"Alt+0", SDLK_0, SDL_SCANCODE_0, KMOD_LALT, extended(129)},
        {"Alt+-", SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LALT, extended(130)},
        {"Alt+=", SDLK_EQUALS, SDL_SCANCODE_EQUALS, KMOD_LALT, extended(131)},
        // The digit row by position, whatever the layout prints on it.
        {"Alt+1 on a layout with & there", SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_LALT,
         extended(120)},
        // Keys that type text give nothing here.
        {"a", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, {}},
        {"Shift+a", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT | KMOD_CAPS, {}},
        {"5", SDLK_5, SDL_SCANCODE_5, KMOD_NONE, {}},
        {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, {}},
        {"Shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, {}},
        {"Ctrl alone", SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL, {}},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(bytesFor(c.key, c.scancode, c.modifiers), c.expected) << c.name;
    }
}

TEST(KeyMap, EveryAltLetterHasItsOwnScanCode) {
    std::vector<int> seen(256, 0);
    // SDL's letter keycodes are the ASCII values of a to z, so they can be counted through and
    // printed as char.
    for (SDL_Keycode key = SDLK_a; key <= SDLK_z; ++key) {
        // With the scancode unknown, only the keycode can pick the result; a mapping that relied
        // on the key's place would fail here.
        const std::vector<uint8_t> bytes = bytesFor(key, SDL_SCANCODE_UNKNOWN, KMOD_LALT);
        // This has to be an ASSERT: the lines after it index bytes[0] and bytes[1], which an empty
        // result does not have.
        ASSERT_EQ(bytes.size(), 2u) << char(key);
        EXPECT_EQ(bytes[0], 0);
        // The three letter rows of the PC keyboard.
        const uint8_t scan = bytes[1];
        // The rows hold 10, 9 and 7 codes, 26 in all, so 26 letters with distinct codes fill them
        // exactly.
        EXPECT_TRUE((scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) ||
                    (scan >= 44 && scan <= 50))
            << char(key) << " " << int(scan);
        EXPECT_EQ(++seen[scan], 1) << char(key);
    }
}

struct TextCase {
    const char* text;
    std::vector<uint8_t> expected;
};

TEST(Cp437, TypedTextBecomesCodePage437) {
    // The euro case is split into two literals because a hex escape takes in every hex digit that
    // follows, so \xACb would swallow the b. In the malformed input, C3 promises a second byte and
    // y is not one, so C3 goes and y stays. C1 81 would decode to 1 * 64 + 1 = 65, the letter A,
    // in a longer form than needed, and has to give nothing.
    const std::vector<TextCase> cases = {
        {"Hello, world!", {'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"~ {}", {'~', ' ', '{', '}'}},
        {"\xC3\x87", {128}},                            // Ç
        {"\xC3\xBC\xC3\xA9", {129, 130}},               // ü é
        {"\xC3\x84\xC3\x96\xC3\x9C", {142, 153, 154}},  // Ä Ö Ü
        {"\xC3\x9F", {225}},                            // ß
        {"\xC3\xB1\xC3\x91", {164, 165}},               // ñ Ñ
        {"\xC2\xBF\xC2\xA1", {168, 173}},               // ¿ ¡
        {"\xE2\x96\x91\xE2\x96\x88", {176, 219}},       // ░ █
        {"\xCF\x80", {227}},                            // π
        {"\xCE\xB2\xCE\xBC", {225, 230}},               // β μ typed for ß µ
        {"\xC2\xA0", {255}},                            // no-break space
        {"\xC2\xB2", {253}},                            // ²
        // Characters the code page lacks are dropped, the others kept.
        {"a\xE2\x82\xAC"
         "b",
         {'a', 'b'}},              // €
        {"\xC3\x81", {}},          // Á
        {"\xF0\x9F\x98\x80", {}},  // an emoji
        // Control characters and DEL never come from text.
        {"\t\r\x7F", {}},
        // Malformed UTF-8 loses only the bad sequence.
        {"x\xC3"
         "y",
         {'x', 'y'}},
        {"\x80z", {'z'}},
        {"\xC1\x81", {}},  // overlong 'A'
        {"\xE9", {}},      // Latin-1, not UTF-8
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(cp437FromUtf8(c.text), c.expected) << c.text;
    }
}

TEST(Cp437, UpperHalfRoundTripsThroughUnicode) {
    // Every byte 128..255 has exactly one character that gives it back,
    // apart from the look-alikes accepted for 225, 230 and 234.
    std::vector<int> hits(256, 0);
    // Starts past ASCII and stops at 0x2600, which takes in the box-drawing and block characters
    // of the upper half. Characters without a byte are skipped rather than counted.
    for (char32_t cp = 0x80; cp < 0x2600; ++cp) {
        if (const auto byte = cp437FromCodePoint(cp)) ++hits[*byte];
    }
    for (int byte = 128; byte < 256; ++byte) {
        // For 225 the pair is ß and β, for 230 it is µ and μ, as in the text cases above.
        const int expected = (byte == 225 || byte == 230 || byte == 234) ? 2 : 1;
        // A count of 0 would mean a byte that no character in the range reaches; a count above the
        // expected one, an extra character landing on a byte already taken.
        EXPECT_EQ(hits[byte], expected) << byte;
    }
}

}  // namespace
}  // namespace lex
