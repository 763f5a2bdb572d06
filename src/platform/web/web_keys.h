// Key presses in the page as the PC keyboard delivered them. The page names
// the physical key by its USB HID usage id (KeyboardEvent.code maps to those)
// and passes the character the press types, if any.
#pragma once

#include <array>
#include <cstdint>

namespace lex {

struct WebKeyBytes {
    std::array<uint8_t, 2> bytes{};
    uint8_t count = 0;
};

enum WebModifier : uint32_t {
    kWebShift = 1,
    kWebCtrl = 2,
    kWebAlt = 4,
    kWebNumLock = 8,
    kWebAltGraph = 16,
};

// The bytes of one key press: usage is the HID usage id of the key (0 when
// unknown), typed the Unicode character the press types (0 for none),
// modifiers the WebModifier bits held.
WebKeyBytes webKeyBytes(uint32_t usage, char32_t typed, uint32_t modifiers);

}  // namespace lex
