// Key presses as the PC keyboard delivered them: the bytes a program read for
// each key, an extended key being the prefix byte 0 and its scan code.
//
// Keys that type a character (letters, digits, punctuation, the keypad with
// NumLock on) give nothing here: their bytes come from the text input, which
// knows the keyboard layout (see cp437.h).
#pragma once

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <array>
#include <cstdint>

namespace lex {

inline constexpr uint8_t kExtendedPrefix = 0;

struct KeyBytes {
    std::array<uint8_t, 2> bytes{};
    uint8_t count = 0;

    bool operator==(const KeyBytes&) const = default;
};

// The bytes of one key press. key is the layout's keycode (letters are taken
// from it, so Ctrl and Alt follow the letter printed on the key); scancode the
// physical key (keypad, digit row); modifiers the SDL_Keymod bits held.
// F11 gives nothing: it belongs to the window (full screen).
KeyBytes keyBytesFor(SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers);

}  // namespace lex
