#include "platform/pc_keys/key_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/pc_keys/cp437.h"

namespace lex {
namespace {

// The press written as the PC read it: nothing, a character, or 0 and the
// scan code of an extended key.
std::vector<uint8_t> bytesFor(uint16_t usage, uint16_t modifiers, char32_t character = 0) {
    const std::optional<KeyEvent> key = keyEventFor({usage, modifiers, character});
    if (!key) return {};
    if (key->extended) return {0, key->code};
    return {key->code};
}

std::vector<uint8_t> extended(uint8_t scan) {
    return {0, scan};
}

constexpr uint16_t kNone = 0;
constexpr uint16_t kShift = kModShift;
constexpr uint16_t kCtrl = kModCtrl;
constexpr uint16_t kAlt = kModAlt;
constexpr uint16_t kAltGr = kModAltGr;
constexpr uint16_t kNum = kModNumLock;

constexpr uint16_t letterKey(char letter) {
    return static_cast<uint16_t>(hid::kA + (letter - 'a'));
}
constexpr uint16_t keypad(int digit) {
    return digit == 0 ? hid::kKeypad0 : static_cast<uint16_t>(hid::kKeypad1 + digit - 1);
}
constexpr uint16_t functionKey(int n) {
    return static_cast<uint16_t>(hid::kF1 + n - 1);
}

struct KeyCase {
    const char* name;
    uint16_t usage;
    uint16_t modifiers;
    char32_t character;  // the layout's character on the key
    std::vector<uint8_t> expected;
};

TEST(KeyTable, GivesThePcCodeOfEachKey) {
    const std::vector<KeyCase> cases = {
        // Control characters.
        {"Enter", hid::kEnter, kNone, '\r', {13}},
        {"keypad Enter", hid::kKeypadEnter, kNum, '\r', {13}},
        {"Backspace", hid::kBackspace, kNone, '\b', {8}},
        {"Tab", hid::kTab, kNone, '\t', {9}},
        {"Shift+Tab", hid::kTab, kShift, '\t', extended(15)},
        {"Esc", hid::kEscape, kNone, 27, {27}},
        {"Shift+Esc", hid::kEscape, kShift, 27, {27}},
        {"Ctrl+A", letterKey('a'), kCtrl, 'a', {1}},
        {"Ctrl+X", letterKey('x'), kCtrl, 'x', {24}},
        {"Ctrl+Shift+Z", letterKey('z'), kCtrl | kShift, 'z', {26}},
        // Ctrl follows the letter on the key: X on a layout where it sits elsewhere.
        {"Ctrl+X moved", letterKey('b'), kCtrl, 'x', {24}},
        // A layout without Latin letters, or one the backend cannot tell:
        // the key's place decides.
        {"Ctrl+X Cyrillic", letterKey('x'), kCtrl, 0x447, {24}},
        {"Ctrl+X unknown layout", letterKey('x'), kCtrl, 0, {24}},
        {"Alt+Q Cyrillic", letterKey('q'), kAlt, 0x439, extended(16)},
        {"Ctrl+; is no letter", hid::kSemicolon, kCtrl, ';', {}},
        {"Ctrl+[", hid::kLeftBracket, kCtrl, '[', {27}},
        {"Ctrl+\\", hid::kBackslash, kCtrl, '\\', {28}},
        {"Ctrl+]", hid::kRightBracket, kCtrl, ']', {29}},
        // Cursor keys, with NumLock in either state.
        {"Home", hid::kHome, kNum, 0, extended(71)},
        {"Up", hid::kUp, kNone, 0, extended(72)},
        {"PgUp", hid::kPageUp, kNone, 0, extended(73)},
        {"Left", hid::kLeft, kNone, 0, extended(75)},
        {"Right", hid::kRight, kNone, 0, extended(77)},
        {"End", hid::kEnd, kNone, 0, extended(79)},
        {"Down", hid::kDown, kNum, 0, extended(80)},
        {"PgDn", hid::kPageDown, kNone, 0, extended(81)},
        {"Insert", hid::kInsert, kNone, 0, extended(82)},
        {"Delete", hid::kDelete, kNone, 0, extended(83)},
        {"Shift+Up", hid::kUp, kShift, 0, extended(72)},
        {"Ctrl+Left", hid::kLeft, kCtrl, 0, extended(115)},
        {"Ctrl+Right", hid::kRight, kCtrl, 0, extended(116)},
        {"Ctrl+End", hid::kEnd, kCtrl, 0, extended(117)},
        {"Ctrl+PgDn", hid::kPageDown, kCtrl, 0, extended(118)},
        {"Ctrl+Home", hid::kHome, kCtrl, 0, extended(119)},
        {"Ctrl+PgUp", hid::kPageUp, kCtrl, 0, extended(132)},
        // Keypad: cursor keys with NumLock off, text (nothing here) with it on.
        {"keypad 8", keypad(8), kNone, 0, extended(72)},
        {"keypad 2", keypad(2), kNone, 0, extended(80)},
        {"keypad 4", keypad(4), kNone, 0, extended(75)},
        {"keypad 6", keypad(6), kNone, 0, extended(77)},
        {"keypad 7", keypad(7), kNone, 0, extended(71)},
        {"keypad 1", keypad(1), kNone, 0, extended(79)},
        {"keypad 9", keypad(9), kNone, 0, extended(73)},
        {"keypad 3", keypad(3), kNone, 0, extended(81)},
        {"keypad 0", keypad(0), kNone, 0, extended(82)},
        {"keypad .", hid::kKeypadPeriod, kNone, 0, extended(83)},
        {"Ctrl+keypad 9", keypad(9), kCtrl, 0, extended(132)},
        {"keypad 8 NumLock", keypad(8), kNum, '8', {}},
        {"keypad . NumLock", hid::kKeypadPeriod, kNum, '.', {}},
        // Function keys.
        {"F1", functionKey(1), kNone, 0, extended(59)},
        {"F2", functionKey(2), kNone, 0, extended(60)},
        {"F10", functionKey(10), kNone, 0, extended(68)},
        {"F12", hid::kF12, kNone, 0, extended(134)},
        {"Shift+F1", functionKey(1), kShift, 0, extended(84)},
        {"Shift+F10", functionKey(10), kShift, 0, extended(93)},
        {"Ctrl+F1", functionKey(1), kCtrl, 0, extended(94)},
        {"Ctrl+F10", functionKey(10), kCtrl, 0, extended(103)},
        {"Alt+F1", functionKey(1), kAlt, 0, extended(104)},
        {"Alt+F10", functionKey(10), kAlt, 0, extended(113)},
        {"Ctrl+Alt+F5 is Alt", functionKey(5), kCtrl | kAlt, 0, extended(108)},
        {"F11", hid::kF11, kNone, 0, {}},
        {"Alt+F11", hid::kF11, kAlt, 0, {}},
        // Alt with letters and the digit row.
        {"Alt+Q", letterKey('q'), kAlt, 'q', extended(16)},
        {"Alt+O", letterKey('o'), kAlt, 'o', extended(24)},
        {"Alt+P", letterKey('p'), kAlt, 'p', extended(25)},
        {"Alt+A", letterKey('a'), kAlt, 'a', extended(30)},
        {"Alt+L", letterKey('l'), kAlt, 'l', extended(38)},
        {"Alt+Z", letterKey('z'), kAlt, 'z', extended(44)},
        {"Alt+M", letterKey('m'), kAlt, 'm', extended(50)},
        {"Alt+Shift+H", letterKey('h'), kAlt | kShift, 'h', extended(35)},
        {"Alt+1", hid::k1, kAlt, '1', extended(120)},
        {"Alt+9", static_cast<uint16_t>(hid::k1 + 8), kAlt, '9', extended(128)},
        {"Alt+0", hid::k0, kAlt, '0', extended(129)},
        {"Alt+-", hid::kMinus, kAlt, '-', extended(130)},
        {"Alt+=", hid::kEquals, kAlt, '=', extended(131)},
        // The digit row by position, whatever the layout prints on it.
        {"Alt+1 on a layout with & there", hid::k1, kAlt, '&', extended(120)},
        // Alt with the other keys of the main block: the scan code of the
        // key in that place.
        {"Alt+[", hid::kLeftBracket, kAlt, '[', extended(26)},
        {"Alt+]", hid::kRightBracket, kAlt, ']', extended(27)},
        {"Alt+;", hid::kSemicolon, kAlt, ';', extended(39)},
        {"Alt+'", hid::kApostrophe, kAlt, '\'', extended(40)},
        {"Alt+`", hid::kGrave, kAlt, '`', extended(41)},
        {"Alt+\\", hid::kBackslash, kAlt, '\\', extended(43)},
        {"Alt+,", hid::kComma, kAlt, ',', extended(51)},
        {"Alt+.", hid::kPeriod, kAlt, '.', extended(52)},
        {"Alt+/", hid::kSlash, kAlt, '/', extended(53)},
        {"Alt+Backspace", hid::kBackspace, kAlt, '\b', extended(14)},
        {"Alt+Enter", hid::kEnter, kAlt, '\r', extended(28)},
        {"Alt+Shift+]", hid::kRightBracket, kAlt | kShift, ']', extended(27)},
        // Other layouts: the key in the place of ] (German plus, French
        // dollar), the ISO key left of Enter in the place of \, a
        // punctuation key in a letter's place (French comma where M is).
        {"Alt+ on German +", hid::kRightBracket, kAlt, '+', extended(27)},
        {"Alt+ on French $", hid::kRightBracket, kAlt, '$', extended(27)},
        {"Alt+ on German #", hid::kNonUsHash, kAlt, '#', extended(43)},
        {"Alt+ on German \u00f6", hid::kSemicolon, kAlt, 0xF6, extended(39)},
        {"Alt+ on French ,", letterKey('m'), kAlt, ',', extended(50)},
        {"Alt+M on French", hid::kSemicolon, kAlt, 'm', extended(50)},
        // AltGr types text (from the text input): nothing here, except on
        // the keys that type nothing, where it acts as Alt.
        {"AltGr+Q", letterKey('q'), kAltGr, 'q', {}},
        {"AltGr+8", static_cast<uint16_t>(hid::k1 + 7), kAltGr, '8', {}},
        {"AltGr+]", hid::kRightBracket, kAltGr, '+', {}},
        {"AltGr+E with Ctrl", letterKey('e'), kAltGr | kCtrl, 'e', {}},
        {"AltGr+F1", functionKey(1), kAltGr, 0, extended(104)},
        {"AltGr+Enter", hid::kEnter, kAltGr, '\r', extended(28)},
        {"left Alt with AltGr", letterKey('q'), kAltGr | kAlt, 'q', extended(16)},
        // Keys that type text give nothing here.
        {"a", letterKey('a'), kNone, 'a', {}},
        {"Shift+a", letterKey('a'), kShift, 'a', {}},
        {"5", static_cast<uint16_t>(hid::k1 + 4), kNone, '5', {}},
        {"]", hid::kRightBracket, kNone, ']', {}},
        {"space", hid::kSpace, kNone, ' ', {}},
        {"Alt+space", hid::kSpace, kAlt, ' ', {}},
        {"Shift alone", hid::kLeftShift, kShift, 0, {}},
        {"Ctrl alone", hid::kLeftCtrl, kCtrl, 0, {}},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(bytesFor(c.usage, c.modifiers, c.character), c.expected) << c.name;
    }
}

TEST(KeyTable, EveryAltLetterHasItsOwnScanCode) {
    std::vector<int> seen(256, 0);
    for (char32_t letter = 'a'; letter <= 'z'; ++letter) {
        // By the letter alone (the place unknown), and by the place alone.
        for (const KeyDown key :
             {KeyDown{0, kAlt, letter}, KeyDown{letterKey(static_cast<char>(letter)), kAlt, 0}}) {
            const std::optional<KeyEvent> event = keyEventFor(key);
            ASSERT_TRUE(event && event->extended) << char(letter);
            // The three letter rows of the PC keyboard.
            const uint8_t scan = event->code;
            EXPECT_TRUE((scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) ||
                        (scan >= 44 && scan <= 50))
                << char(letter) << " " << int(scan);
            ++seen[scan];
        }
    }
    for (int scan = 0; scan < 256; ++scan) EXPECT_TRUE(seen[scan] == 0 || seen[scan] == 2) << scan;
}

TEST(KeyTable, TextIsTakenWithoutCtrlAndAltAndWithAltGr) {
    struct Case {
        uint16_t modifiers;
        bool types;
    };
    for (const Case& c :
         {Case{kNone, true}, Case{kShift, true}, Case{kNum | kShift, true}, Case{kCtrl, false},
          Case{kAlt, false}, Case{kAlt | kShift, false}, Case{kAltGr, true},
          Case{kAltGr | kShift, true}, Case{kAltGr | kCtrl, true}}) {
        EXPECT_EQ(typesText(c.modifiers), c.types) << c.modifiers;
    }
}

struct TextCase {
    const char* text;
    std::vector<uint8_t> expected;
};

TEST(Cp437, TypedTextBecomesCodePage437) {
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
    for (char32_t cp = 0x80; cp < 0x2600; ++cp) {
        if (const auto byte = cp437FromCodePoint(cp)) ++hits[*byte];
    }
    for (int byte = 128; byte < 256; ++byte) {
        const int expected = (byte == 225 || byte == 230 || byte == 234) ? 2 : 1;
        EXPECT_EQ(hits[byte], expected) << byte;
    }
}

}  // namespace
}  // namespace lex
