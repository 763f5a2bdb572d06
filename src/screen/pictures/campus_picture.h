// The campus picture behind the start-up question: a college under a sunny
// sky, children on the walkway and two of them holding up the title banner.
#pragma once

#include <array>
#include <cstdint>

#include "screen/graphics/geometry.h"

namespace lex {

class Graphics;
class Screen;

// Where title tiles 0..11 go on the banner, in tile order.
// clang-format off
inline constexpr std::array<CellPosition, 12> kBannerLetterPositions = {{
    {16, 21}, {16, 24}, {16, 27}, {16, 31}, {16, 37}, {16, 40},
    {16, 43}, {16, 46}, {16, 49}, {16, 52}, {16, 55}, {16, 58},
}};
// clang-format on

// The two children holding the banner: first tile of each figure and its
// top-left cell.
struct FigurePlacement {
    uint8_t firstTile = 0;
    uint8_t tileCount = 0;
    CellPosition cell;
};
inline constexpr std::array<FigurePlacement, 2> kBannerHolders = {{
    {14, 8, {16, 16}},
    {22, 8, {16, 62}},
}};

// Draws the whole picture on backPage; leaves drawPage = backPage and
// fillColour = brown, and textColour as it found it.
void drawCampusPicture(Screen& screen, Graphics& graphics);

}  // namespace lex
