#include "platform/sdl/keymap.h"

namespace lex {

namespace {

// One code of the table: a plain character byte, an extended key's scan code
// (sent after the prefix 0), or nothing.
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
constexpr Code same{};  // as the unmodified key

// The keys that do not type a character, with what the PC BIOS gave for them
// plain, with Shift, with Ctrl and with Alt. A combination the BIOS had no
// code of gives the plain key's bytes.
struct KeyRow {
    SDL_Scancode scancode;
    bool keypad;  // a keypad cursor key: only while NumLock is off
    Code plain, shift, ctrl, alt;
};

constexpr KeyRow kKeyTable[] = {
    {SDL_SCANCODE_RETURN, false, ch(13), same, ch(10), same},
    {SDL_SCANCODE_KP_ENTER, false, ch(13), same, ch(10), same},
    {SDL_SCANCODE_BACKSPACE, false, ch(8), same, ch(127), same},
    {SDL_SCANCODE_TAB, false, ch(9), ex(15), same, same},
    {SDL_SCANCODE_ESCAPE, false, ch(27), same, same, same},

    {SDL_SCANCODE_HOME, false, ex(71), same, ex(119), same},
    {SDL_SCANCODE_UP, false, ex(72), same, same, same},
    {SDL_SCANCODE_PAGEUP, false, ex(73), same, ex(132), same},
    {SDL_SCANCODE_LEFT, false, ex(75), same, ex(115), same},
    {SDL_SCANCODE_RIGHT, false, ex(77), same, ex(116), same},
    {SDL_SCANCODE_END, false, ex(79), same, ex(117), same},
    {SDL_SCANCODE_DOWN, false, ex(80), same, same, same},
    {SDL_SCANCODE_PAGEDOWN, false, ex(81), same, ex(118), same},
    {SDL_SCANCODE_INSERT, false, ex(82), same, same, same},
    {SDL_SCANCODE_DELETE, false, ex(83), same, same, same},

    {SDL_SCANCODE_KP_7, true, ex(71), same, ex(119), same},
    {SDL_SCANCODE_KP_8, true, ex(72), same, same, same},
    {SDL_SCANCODE_KP_9, true, ex(73), same, ex(132), same},
    {SDL_SCANCODE_KP_4, true, ex(75), same, ex(115), same},
    {SDL_SCANCODE_KP_6, true, ex(77), same, ex(116), same},
    {SDL_SCANCODE_KP_1, true, ex(79), same, ex(117), same},
    {SDL_SCANCODE_KP_2, true, ex(80), same, same, same},
    {SDL_SCANCODE_KP_3, true, ex(81), same, ex(118), same},
    {SDL_SCANCODE_KP_0, true, ex(82), same, same, same},
    {SDL_SCANCODE_KP_PERIOD, true, ex(83), same, same, same},

    {SDL_SCANCODE_F1, false, ex(59), ex(84), ex(94), ex(104)},
    {SDL_SCANCODE_F2, false, ex(60), ex(85), ex(95), ex(105)},
    {SDL_SCANCODE_F3, false, ex(61), ex(86), ex(96), ex(106)},
    {SDL_SCANCODE_F4, false, ex(62), ex(87), ex(97), ex(107)},
    {SDL_SCANCODE_F5, false, ex(63), ex(88), ex(98), ex(108)},
    {SDL_SCANCODE_F6, false, ex(64), ex(89), ex(99), ex(109)},
    {SDL_SCANCODE_F7, false, ex(65), ex(90), ex(100), ex(110)},
    {SDL_SCANCODE_F8, false, ex(66), ex(91), ex(101), ex(111)},
    {SDL_SCANCODE_F9, false, ex(67), ex(92), ex(102), ex(112)},
    {SDL_SCANCODE_F10, false, ex(68), ex(93), ex(103), ex(113)},
    {SDL_SCANCODE_F12, false, ex(134), ex(136), ex(138), ex(140)},
};

// Alt with a letter: the scan code of the letter's key, a to z.
constexpr uint8_t kAltLetterScan[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a..m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n..z
};

KeyBytes bytesOf(Code code) {
    KeyBytes out;
    if (!code.present) return out;
    if (code.extended) {
        out.bytes = {kExtendedPrefix, code.value};
        out.count = 2;
    } else {
        out.bytes = {code.value, 0};
        out.count = 1;
    }
    return out;
}

}  // namespace

KeyBytes keyBytesFor(SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers) {
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    const bool numLock = (modifiers & KMOD_NUM) != 0;

    for (const KeyRow& row : kKeyTable) {
        if (row.scancode != scancode) continue;
        // With NumLock on the keypad types digits, which arrive as text.
        if (row.keypad && numLock) return {};
        // As in the BIOS, Alt wins over Ctrl, and Ctrl over Shift.
        const Code chosen = alt ? row.alt : ctrl ? row.ctrl : shift ? row.shift : row.plain;
        return bytesOf(chosen.present ? chosen : row.plain);
    }

    // The letter on the key; on a layout without Latin letters, the letter of
    // the key's place on a US keyboard.
    int letter = -1;
    if (key >= SDLK_a && key <= SDLK_z) {
        letter = key - SDLK_a;
    } else if (key > 0x7F && scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        letter = scancode - SDL_SCANCODE_A;
    }

    if (alt) {
        if (letter >= 0) return bytesOf(ex(kAltLetterScan[letter]));
        // The digit row by position (it carries other symbols on some layouts).
        if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
            return bytesOf(ex(static_cast<uint8_t>(120 + (scancode - SDL_SCANCODE_1))));
        }
        if (scancode == SDL_SCANCODE_MINUS) return bytesOf(ex(130));
        if (scancode == SDL_SCANCODE_EQUALS) return bytesOf(ex(131));
        return {};
    }
    if (ctrl) {
        if (letter >= 0) return bytesOf(ch(static_cast<uint8_t>(1 + letter)));
        if (key == SDLK_LEFTBRACKET) return bytesOf(ch(27));
        if (key == SDLK_BACKSLASH) return bytesOf(ch(28));
        if (key == SDLK_RIGHTBRACKET) return bytesOf(ch(29));
    }
    return {};
}

}  // namespace lex
