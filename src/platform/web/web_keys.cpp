/*
 * Turns one key press into the one or two bytes a PC BIOS keyboard read would give: a character
 * byte alone, or a zero followed by a scan code. webKeyBytes tries F1 to F10 first, then the table
 * of keys that type no character, then Alt and Ctrl combinations, and last the typed character in
 * code page 437. The order matters, because the first step that claims the press returns at once,
 * if need be with a count of 0. No state is kept between calls.
 */
#include "platform/web/web_keys.h"

#include "platform/sdl/cp437.h"

namespace lex {

namespace {

// HID usage ids (keyboard page) of the keys below.
enum Usage : uint32_t {
    kA = 0x04,
    kZ = 0x1D,
    k1 = 0x1E,
    // The zero key follows nine in this numbering, so k1 to k0 is one run of ten and the zero key
    // lies at offset 9.
    k0 = 0x27,
    kEnter = 0x28,
    kEscape = 0x29,
    kBackspace = 0x2A,
    kTab = 0x2B,
    kMinus = 0x2D,
    kEquals = 0x2E,
    kLeftBracket = 0x2F,
    kRightBracket = 0x30,
    kBackslash = 0x31,
    kF1 = 0x3A,
    kF10 = 0x43,
    kF12 = 0x45,
    kInsert = 0x49,
    kHome = 0x4A,
    kPageUp = 0x4B,
    kDelete = 0x4C,
    kEnd = 0x4D,
    kPageDown = 0x4E,
    kRight = 0x4F,
    kLeft = 0x50,
    kDown = 0x51,
    kUp = 0x52,
    kPadEnter = 0x58,
    kPad1 = 0x59,
    kPad2 = 0x5A,
    kPad3 = 0x5B,
    kPad4 = 0x5C,
    kPad6 = 0x5E,
    kPad7 = 0x5F,
    kPad8 = 0x60,
    kPad9 = 0x61,
    kPad0 = 0x62,
    kPadPeriod = 0x63,
};

// One key code before it is split into bytes. The present flag keeps an empty table cell apart
// from a code whose value happens to be 0.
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
constexpr Code same{};

// The keys that type no character, with what the PC BIOS gave plain, with
// Shift, Ctrl and Alt; a combination without a code gives the plain bytes.
struct KeyRow {
    uint32_t usage;
    bool keypad;  // a keypad cursor key: only while NumLock is off
    Code plain, shift, ctrl, alt;
};

// Searched from the top by usage. Shift+Tab gives 0, 15 and Ctrl+Home gives 0, 119, while Alt+Home
// has no code of its own and gives the plain 0, 71.
constexpr KeyRow kKeyTable[] = {
    {kEnter, false, ch(13), same, ch(10), same},
    {kPadEnter, false, ch(13), same, ch(10), same},
    {kBackspace, false, ch(8), same, ch(127), same},
    {kTab, false, ch(9), ex(15), same, same},
    {kEscape, false, ch(27), same, same, same},
    {kHome, false, ex(71), same, ex(119), same},
    {kUp, false, ex(72), same, same, same},
    {kPageUp, false, ex(73), same, ex(132), same},
    {kLeft, false, ex(75), same, ex(115), same},
    {kRight, false, ex(77), same, ex(116), same},
    {kEnd, false, ex(79), same, ex(117), same},
    {kDown, false, ex(80), same, same, same},
    {kPageDown, false, ex(81), same, ex(118), same},
    {kInsert, false, ex(82), same, same, same},
    {kDelete, false, ex(83), same, same, same},
    {kPad7, true, ex(71), same, ex(119), same},
    {kPad8, true, ex(72), same, same, same},
    {kPad9, true, ex(73), same, ex(132), same},
    {kPad4, true, ex(75), same, ex(115), same},
    {kPad6, true, ex(77), same, ex(116), same},
    {kPad1, true, ex(79), same, ex(117), same},
    {kPad2, true, ex(80), same, same, same},
    {kPad3, true, ex(81), same, ex(118), same},
    {kPad0, true, ex(82), same, same, same},
    {kPadPeriod, true, ex(83), same, same, same},
    {kF12, false, ex(134), ex(136), ex(138), ex(140)},
};

// Indexed by letter, a = 0. The values follow the places of the keys, not the alphabet: q, w, e
// and r hold 16, 17, 18 and 19.
constexpr uint8_t kAltLetterScan[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a..m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n..z
};

// An absent code becomes a count of 0, meaning no bytes at all. The leading zero of an extended
// code tells the reader that a scan code follows.
WebKeyBytes bytesOf(Code code) {
    WebKeyBytes out;
    if (!code.present) return out;
    if (code.extended) {
        out.bytes = {0, code.value};
        out.count = 2;
    } else {
        out.bytes = {code.value, 0};
        out.count = 1;
    }
    return out;
}

}  // namespace

// When several modifiers are held, Alt wins over Ctrl and Ctrl over Shift in each step below.
WebKeyBytes webKeyBytes(uint32_t usage, char32_t typed, uint32_t modifiers) {
    // AltGr types characters: it is neither Ctrl nor Alt to the program.
    const bool alt_graph = (modifiers & kWebAltGraph) != 0;
    const bool alt = !alt_graph && (modifiers & kWebAlt) != 0;
    const bool ctrl = !alt_graph && (modifiers & kWebCtrl) != 0;
    const bool shift = (modifiers & kWebShift) != 0;
    const bool num_lock = (modifiers & kWebNumLock) != 0;

    // Usage ids and codes both run in steps of one here, so an offset from F1 is enough. F3 has n
    // = 2: 61 plain, 86 with Shift, 96 with Ctrl, 106 with Alt.
    if (usage >= kF1 && usage <= kF10) {
        const auto n = static_cast<uint8_t>(usage - kF1);
        return bytesOf(ex(static_cast<uint8_t>(alt     ? 104 + n
                                               : ctrl  ? 94 + n
                                               : shift ? 84 + n
                                                       : 59 + n)));
    }
    for (const KeyRow& row : kKeyTable) {
        if (row.usage != usage) continue;
        // Leaves the loop without returning, so that the typed digit can still reach the last
        // step.
        if (row.keypad && num_lock) break;  // the keypad types digits
        const Code chosen = alt ? row.alt : ctrl ? row.ctrl : shift ? row.shift : row.plain;
        return bytesOf(chosen.present ? chosen : row.plain);
    }

    // The letter on the key: the typed one on a Latin layout, otherwise the
    // letter of the key's place on a US keyboard.
    int letter = -1;
    // Going by the typed letter first keeps Ctrl and Alt true to the key's label: where the US A
    // key types q, Ctrl with it gives 17 and not 1. A Cyrillic layout types no Latin letter, so
    // the key's place decides.
    if (typed >= U'a' && typed <= U'z') {
        letter = static_cast<int>(typed - U'a');
    } else if (typed >= U'A' && typed <= U'Z') {
        letter = static_cast<int>(typed - U'A');
    } else if (usage >= kA && usage <= kZ) {
        letter = static_cast<int>(usage - kA);
    }
    // Digits go by usage, whatever character they type: Alt+1 gives 120 and Alt+0 gives 129, with
    // minus and equals next at 130 and 131. Other keys end here with no bytes, so Alt never lets a
    // plain character through.
    if (alt) {
        if (letter >= 0) return bytesOf(ex(kAltLetterScan[letter]));
        if (usage >= k1 && usage <= k0)
            return bytesOf(ex(static_cast<uint8_t>(120 + (usage - k1))));
        if (usage == kMinus) return bytesOf(ex(130));
        if (usage == kEquals) return bytesOf(ex(131));
        return {};
    }
    // Letters give 1 to 26, and the three keys below carry on the ASCII control codes from 27 to
    // 29.
    if (ctrl) {
        if (letter >= 0) return bytesOf(ch(static_cast<uint8_t>(1 + letter)));
        if (usage == kLeftBracket) return bytesOf(ch(27));
        if (usage == kBackslash) return bytesOf(ch(28));
        if (usage == kRightBracket) return bytesOf(ch(29));
        return {};
    }
    // Shift needs no handling, as typed already reflects it, and AltGr characters arrive here too.
    // A character that code page 437 lacks gives no bytes.
    if (typed != 0) {
        if (const auto byte = cp437FromCodePoint(typed)) return bytesOf(ch(*byte));
    }
    return {};
}

}  // namespace lex
