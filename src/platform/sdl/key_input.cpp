/*
 * Turns an SDL key press into the key table's input and works out whether right Alt is acting as
 * AltGr. Scan codes pass through unconverted, which holds only while the assertions below do. The
 * AltGr question is answered in two steps: the modifier bits and the key say whether it is
 * possible, then the text the press produced can confirm it. The answer comes back in as
 * keyDownFor's altGr argument.
 */
#include "platform/sdl/key_input.h"

namespace lex {

// SDL numbers its scan codes by the USB HID usage ids.
static_assert(SDL_SCANCODE_A == hid::kA && SDL_SCANCODE_Z == hid::kZ);
static_assert(SDL_SCANCODE_1 == hid::k1 && SDL_SCANCODE_0 == hid::k0);
static_assert(SDL_SCANCODE_RIGHTBRACKET == hid::kRightBracket);
static_assert(SDL_SCANCODE_NONUSBACKSLASH == hid::kNonUsBackslash);
static_assert(SDL_SCANCODE_KP_ENTER == hid::kKeypadEnter &&
              SDL_SCANCODE_KP_PERIOD == hid::kKeypadPeriod);
static_assert(SDL_SCANCODE_F12 == hid::kF12 && SDL_SCANCODE_UP == hid::kUp);

namespace {

// The character a keycode stands for, or 0 for keys without one.
char32_t characterOf(SDL_Keycode key) {
    // SDL sets the mask bit in keycodes made from a scan code, such as the arrows; without this
    // test they would pass for huge code points.
    if (key <= 0 || (key & SDLK_SCANCODE_MASK) != 0) return 0;
    return static_cast<char32_t>(key);
}

bool typesACharacter(const SDL_Keysym& key) {
    const int usage = key.scancode;
    // The usage range also holds Enter, Escape, Backspace and Tab, so these are taken out by name;
    // the keypad lies beyond it.
    const bool mainBlock =
        (usage >= hid::kA && usage <= hid::kSlash && usage != hid::kEnter &&
         usage != hid::kEscape && usage != hid::kBackspace && usage != hid::kTab) ||
        usage == hid::kNonUsBackslash;
    return mainBlock && characterOf(key.sym) != 0;
}

char32_t firstCodePoint(std::string_view utf8) {
    if (utf8.empty()) return 0;
    const auto lead = static_cast<unsigned char>(utf8[0]);
    int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
    char32_t c = length == 1   ? lead
                 : length == 2 ? (lead & 0x1F)
                 : length == 3 ? (lead & 0x0F)
                               : (lead & 0x07);
    // The size check ends a sequence cut short without reading past the text. The bytes C3 A9 give
    // 3 << 6 | 0x29 = 0xE9.
    for (int i = 1; i < length && i < static_cast<int>(utf8.size()); ++i) {
        c = (c << 6) | (static_cast<unsigned char>(utf8[static_cast<size_t>(i)]) & 0x3F);
    }
    return c;
}

// Only A to Z are folded, so that a Q typed with Shift or Caps Lock still matches the keycode q
// and is not put down to AltGr.
char32_t folded(char32_t c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

}  // namespace

KeyDown keyDownFor(const SDL_Keysym& key, bool altGr) {
    uint16_t modifiers = 0;
    if ((key.mod & KMOD_SHIFT) != 0) modifiers |= kModShift;
    if ((key.mod & KMOD_CTRL) != 0) modifiers |= kModCtrl;
    if ((key.mod & KMOD_NUM) != 0) modifiers |= kModNumLock;
    if (altGr) {
        modifiers |= kModAltGr;
        // Some systems report AltGr as Ctrl and right Alt together.
        if ((key.mod & KMOD_LCTRL) != 0 && (key.mod & KMOD_RCTRL) == 0) modifiers &= ~kModCtrl;
        // Right Alt is used up as AltGr here, so only the left one still counts as Alt.
        if ((key.mod & KMOD_LALT) != 0) modifiers |= kModAlt;
    } else if ((key.mod & KMOD_ALT) != 0) {
        modifiers |= kModAlt;
    }
    return {static_cast<uint16_t>(key.scancode), modifiers, characterOf(key.sym)};
}

bool altGrHeld(const SDL_Keysym& key) {
    return (key.mod & KMOD_MODE) != 0;
}

bool rightAltMayBeAltGr(const SDL_Keysym& key) {
    return (key.mod & KMOD_RALT) != 0 && (key.mod & KMOD_LALT) == 0 && typesACharacter(key);
}

bool typedWithAltGr(const SDL_Keysym& key, std::string_view utf8) {
    const char32_t typed = firstCodePoint(utf8);
    // A press without text gives 0 and so never counts as AltGr.
    return typed != 0 && folded(typed) != folded(characterOf(key.sym));
}

}  // namespace lex
