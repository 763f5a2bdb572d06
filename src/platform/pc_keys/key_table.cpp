#include "platform/pc_keys/key_table.h"

namespace lex {

namespace {

// One code of the table: a plain character, an extended key's scan code, or
// nothing.
struct Code {
    uint8_t value = 0;
    bool extended = false;
    bool present = false;
};

constexpr Code ch(uint8_t value) {
    return {value, false, true};
}
constexpr Code ex(uint8_t scan) {
    return {scan, true, true};
}
constexpr Code kSame{};  // as the unmodified key

// The keys that do not type a character, with what the PC BIOS gave for them
// plain, with Shift, with Ctrl and with Alt. A combination the BIOS had no
// code of gives the plain key's code.
struct KeyRow {
    uint16_t usage;
    bool keypad;  // a keypad cursor key: only while NumLock is off
    Code plain, shift, ctrl, alt;
};

constexpr KeyRow kKeyTable[] = {
    {hid::kEnter, false, ch(13), kSame, ch(10), ex(28)},
    {hid::kKeypadEnter, false, ch(13), kSame, ch(10), kSame},
    {hid::kBackspace, false, ch(8), kSame, ch(127), ex(14)},
    {hid::kTab, false, ch(9), ex(15), kSame, kSame},
    {hid::kEscape, false, ch(27), kSame, kSame, kSame},

    {hid::kHome, false, ex(71), kSame, ex(119), kSame},
    {hid::kUp, false, ex(72), kSame, kSame, kSame},
    {hid::kPageUp, false, ex(73), kSame, ex(132), kSame},
    {hid::kLeft, false, ex(75), kSame, ex(115), kSame},
    {hid::kRight, false, ex(77), kSame, ex(116), kSame},
    {hid::kEnd, false, ex(79), kSame, ex(117), kSame},
    {hid::kDown, false, ex(80), kSame, kSame, kSame},
    {hid::kPageDown, false, ex(81), kSame, ex(118), kSame},
    {hid::kInsert, false, ex(82), kSame, kSame, kSame},
    {hid::kDelete, false, ex(83), kSame, kSame, kSame},

    {hid::kKeypad1 + 6, true, ex(71), kSame, ex(119), kSame},  // 7 Home
    {hid::kKeypad1 + 7, true, ex(72), kSame, kSame, kSame},    // 8 Up
    {hid::kKeypad1 + 8, true, ex(73), kSame, ex(132), kSame},  // 9 PgUp
    {hid::kKeypad1 + 3, true, ex(75), kSame, ex(115), kSame},  // 4 Left
    {hid::kKeypad1 + 5, true, ex(77), kSame, ex(116), kSame},  // 6 Right
    {hid::kKeypad1, true, ex(79), kSame, ex(117), kSame},      // 1 End
    {hid::kKeypad1 + 1, true, ex(80), kSame, kSame, kSame},    // 2 Down
    {hid::kKeypad1 + 2, true, ex(81), kSame, ex(118), kSame},  // 3 PgDn
    {hid::kKeypad0, true, ex(82), kSame, kSame, kSame},        // Ins
    {hid::kKeypadPeriod, true, ex(83), kSame, kSame, kSame},   // Del

    {hid::kF1, false, ex(59), ex(84), ex(94), ex(104)},
    {hid::kF1 + 1, false, ex(60), ex(85), ex(95), ex(105)},
    {hid::kF1 + 2, false, ex(61), ex(86), ex(96), ex(106)},
    {hid::kF1 + 3, false, ex(62), ex(87), ex(97), ex(107)},
    {hid::kF1 + 4, false, ex(63), ex(88), ex(98), ex(108)},
    {hid::kF1 + 5, false, ex(64), ex(89), ex(99), ex(109)},
    {hid::kF1 + 6, false, ex(65), ex(90), ex(100), ex(110)},
    {hid::kF1 + 7, false, ex(66), ex(91), ex(101), ex(111)},
    {hid::kF1 + 8, false, ex(67), ex(92), ex(102), ex(112)},
    {hid::kF1 + 9, false, ex(68), ex(93), ex(103), ex(113)},
    {hid::kF12, false, ex(134), ex(136), ex(138), ex(140)},
};

// The PC scan codes of the letter keys, a to z.
constexpr uint8_t kLetterScan[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a..m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n..z
};

// Alt with a punctuation key of the main block: the scan code of the key in
// that place on the PC keyboard, whatever the layout prints on it.
struct PlaceScan {
    uint16_t usage;
    uint8_t scan;
};
constexpr PlaceScan kAltPunctuation[] = {
    {hid::kMinus, 130},    {hid::kEquals, 131},   {hid::kLeftBracket, 26}, {hid::kRightBracket, 27},
    {hid::kBackslash, 43}, {hid::kNonUsHash, 43}, {hid::kSemicolon, 39},   {hid::kApostrophe, 40},
    {hid::kGrave, 41},     {hid::kComma, 51},     {hid::kPeriod, 52},      {hid::kSlash, 53},
};

std::optional<KeyEvent> eventOf(Code code) {
    if (!code.present) return std::nullopt;
    return KeyEvent{code.value, code.extended};
}

bool isLetterPlace(uint16_t usage) {
    return usage >= hid::kA && usage <= hid::kZ;
}

// The letter on the key (0..25), or -1. On a layout without Latin letters
// (or when the layout's character is not known), the letter of the key's
// place on a US keyboard.
int letterOf(const KeyDown& key) {
    const char32_t c = key.character;
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a');
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A');
    if ((c == 0 || c > 0x7F) && isLetterPlace(key.usage)) return key.usage - hid::kA;
    return -1;
}

// Alt with a key of the main block, by the key's place (letters by the
// letter on them).
std::optional<KeyEvent> altCode(const KeyDown& key) {
    const int letter = letterOf(key);
    if (letter >= 0) return KeyEvent{kLetterScan[letter], true};
    if (isLetterPlace(key.usage)) return KeyEvent{kLetterScan[key.usage - hid::kA], true};
    // The digit row: Alt+1 .. Alt+0 are 120 .. 129.
    if (key.usage >= hid::k1 && key.usage <= hid::k0) {
        return KeyEvent{static_cast<uint8_t>(120 + (key.usage - hid::k1)), true};
    }
    for (const PlaceScan& place : kAltPunctuation) {
        if (place.usage == key.usage) return KeyEvent{place.scan, true};
    }
    return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> keyEventFor(const KeyDown& key) {
    // AltGr acts as Alt on the keys that type nothing; on the others it
    // types, and the text input has the character.
    const bool altGr = (key.modifiers & kModAltGr) != 0;
    const bool alt = (key.modifiers & kModAlt) != 0;
    const bool ctrl = (key.modifiers & kModCtrl) != 0;
    const bool shift = (key.modifiers & kModShift) != 0;
    const bool numLock = (key.modifiers & kModNumLock) != 0;

    for (const KeyRow& row : kKeyTable) {
        if (row.usage != key.usage) continue;
        // With NumLock on the keypad types digits, which arrive as text.
        if (row.keypad && numLock) return std::nullopt;
        // As in the BIOS, Alt wins over Ctrl, and Ctrl over Shift.
        const Code chosen = (alt || altGr) ? row.alt
                            : ctrl         ? row.ctrl
                            : shift        ? row.shift
                                           : row.plain;
        return eventOf(chosen.present ? chosen : row.plain);
    }

    if (alt) return altCode(key);
    if (altGr) return std::nullopt;
    if (ctrl) {
        const int letter = letterOf(key);
        // Ctrl with a letter gives its place in the alphabet, from 1.
        static_assert(1 + ('x' - 'a') == kCtrlXCode);
        if (letter >= 0) return KeyEvent{static_cast<uint8_t>(1 + letter), false};
        if (key.character == '[') return KeyEvent{27, false};
        if (key.character == '\\') return KeyEvent{28, false};
        if (key.character == ']') return KeyEvent{29, false};
    }
    return std::nullopt;
}

bool typesText(uint16_t modifiers) {
    if ((modifiers & kModAltGr) != 0) return true;
    return (modifiers & (kModCtrl | kModAlt)) == 0;
}

}  // namespace lex
