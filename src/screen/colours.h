// The sixteen colours of the standard palette, by name. A colour is its own
// type, so a page number or a coordinate can't be passed for one.
#pragma once

#include <cstdint>

namespace lex {

struct Colour {
    uint8_t index = 0;
    friend constexpr bool operator==(Colour, Colour) = default;
};

inline constexpr Colour kBlack{0};
inline constexpr Colour kBlue{1};
inline constexpr Colour kGreen{2};
inline constexpr Colour kCyan{3};
inline constexpr Colour kRed{4};
inline constexpr Colour kMagenta{5};
inline constexpr Colour kBrown{6};
inline constexpr Colour kLightGrey{7};
inline constexpr Colour kDarkGrey{8};
inline constexpr Colour kLightBlue{9};
inline constexpr Colour kLightGreen{10};
inline constexpr Colour kLightCyan{11};
inline constexpr Colour kLightRed{12};
inline constexpr Colour kLightMagenta{13};
inline constexpr Colour kYellow{14};
inline constexpr Colour kWhite{15};

// The bits of a colour number that the palette looks at; a colour byte of a
// text may carry more.
inline constexpr uint8_t kColourIndexMask = 0x0F;

}  // namespace lex
