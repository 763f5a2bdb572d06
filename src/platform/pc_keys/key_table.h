// Key presses as the PC keyboard delivered them, for every backend: which
// key-down gives which KeyEvent (a character, or an extended key's scan code).
//
// Input, one KeyDown per key-down (auto-repeats included):
//   usage      the physical key as a USB HID usage id of the keyboard page
//              (0x07): 0x04 A ... 0x1D Z, 0x1E 1 ... 0x27 0, 0x28 Enter, ...
//              (the constants below). SDL_Scancode values are these ids; a
//              browser maps KeyboardEvent.code to the same ids ("KeyA" 0x04,
//              "BracketRight" 0x30, "IntlBackslash" 0x64, ...).
//   modifiers  the KeyModifier bits held at the press. kAltGr is the key
//              that types a layout's third character (AltGr, or right Alt
//              where the layout makes it so); kAlt is an Alt that does not.
//              The backend decides which of the two a held Alt is.
//   character  the character the layout puts on the key without modifiers,
//              as a Unicode code point (lower case for letters), or 0 when
//              unknown. Letters follow it, so Ctrl+X and Alt+X follow the
//              letter printed on the key; all else follows the physical key.
//
// Output: the press's KeyEvent for keys without a character (Enter,
// Backspace, Tab, Esc, the cursor keys, the function keys), for Ctrl with a
// letter and for Alt with any key of the main block; nothing for a key that
// types text. That text the backend takes from its text input (as typed,
// with the layout's dead keys and AltGr), converts with cp437.h and hands
// over one KeyEvent per character - but only when typesText(modifiers) says
// that the press types: never with Ctrl or Alt held, always with AltGr.
//
// F11 gives nothing: it belongs to the window (full screen).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace lex {

enum KeyModifier : uint16_t {
    kModShift = 1 << 0,
    kModCtrl = 1 << 1,
    kModAlt = 1 << 2,
    kModAltGr = 1 << 3,
    kModNumLock = 1 << 4,
};

struct KeyDown {
    uint16_t usage = 0;
    uint16_t modifiers = 0;
    char32_t character = 0;
};

// The HID usage ids the table knows by name.
namespace hid {
inline constexpr uint16_t kA = 0x04;  // ... kA + 25 is Z
inline constexpr uint16_t kZ = 0x1D;
inline constexpr uint16_t k1 = 0x1E;  // ... k1 + 8 is 9
inline constexpr uint16_t k0 = 0x27;
inline constexpr uint16_t kEnter = 0x28;
inline constexpr uint16_t kEscape = 0x29;
inline constexpr uint16_t kBackspace = 0x2A;
inline constexpr uint16_t kTab = 0x2B;
inline constexpr uint16_t kSpace = 0x2C;
inline constexpr uint16_t kMinus = 0x2D;
inline constexpr uint16_t kEquals = 0x2E;
inline constexpr uint16_t kLeftBracket = 0x2F;
inline constexpr uint16_t kRightBracket = 0x30;
inline constexpr uint16_t kBackslash = 0x31;
inline constexpr uint16_t kNonUsHash = 0x32;  // ISO keyboards: left of Enter
inline constexpr uint16_t kSemicolon = 0x33;
inline constexpr uint16_t kApostrophe = 0x34;
inline constexpr uint16_t kGrave = 0x35;
inline constexpr uint16_t kComma = 0x36;
inline constexpr uint16_t kPeriod = 0x37;
inline constexpr uint16_t kSlash = 0x38;
inline constexpr uint16_t kF1 = 0x3A;  // ... kF1 + 9 is F10
inline constexpr uint16_t kF11 = 0x44;
inline constexpr uint16_t kF12 = 0x45;
inline constexpr uint16_t kInsert = 0x49;
inline constexpr uint16_t kHome = 0x4A;
inline constexpr uint16_t kPageUp = 0x4B;
inline constexpr uint16_t kDelete = 0x4C;
inline constexpr uint16_t kEnd = 0x4D;
inline constexpr uint16_t kPageDown = 0x4E;
inline constexpr uint16_t kRight = 0x4F;
inline constexpr uint16_t kLeft = 0x50;
inline constexpr uint16_t kDown = 0x51;
inline constexpr uint16_t kUp = 0x52;
inline constexpr uint16_t kKeypadEnter = 0x58;
inline constexpr uint16_t kKeypad1 = 0x59;  // ... kKeypad1 + 8 is keypad 9
inline constexpr uint16_t kKeypad0 = 0x62;
inline constexpr uint16_t kKeypadPeriod = 0x63;
inline constexpr uint16_t kNonUsBackslash = 0x64;  // ISO keyboards: right of left Shift
inline constexpr uint16_t kLeftCtrl = 0xE0;
inline constexpr uint16_t kLeftShift = 0xE1;
}  // namespace hid

// The KeyEvent of a key-down, or nothing (a key that types text, a lone
// modifier, a key the PC keyboard had no code for, F11).
std::optional<KeyEvent> keyEventFor(const KeyDown& key);

// Whether the text a key-down types is taken: not while Ctrl or Alt is held
// (those presses give their codes above), but with AltGr.
bool typesText(uint16_t modifiers);

}  // namespace lex
