// The sixteen colour numbers of the standard palette, by name.
#pragma once

#include <cstdint>

namespace lex {

inline constexpr uint8_t kBlack = 0;
inline constexpr uint8_t kBlue = 1;
inline constexpr uint8_t kGreen = 2;
inline constexpr uint8_t kCyan = 3;
inline constexpr uint8_t kRed = 4;
inline constexpr uint8_t kMagenta = 5;
inline constexpr uint8_t kBrown = 6;
inline constexpr uint8_t kLightGrey = 7;
inline constexpr uint8_t kDarkGrey = 8;
inline constexpr uint8_t kLightBlue = 9;
inline constexpr uint8_t kLightGreen = 10;
inline constexpr uint8_t kLightCyan = 11;
inline constexpr uint8_t kLightRed = 12;
inline constexpr uint8_t kLightMagenta = 13;
inline constexpr uint8_t kYellow = 14;
inline constexpr uint8_t kWhite = 15;

}  // namespace lex
