// The picture tiles: one-colour bitmaps laid on the text-cell grid, drawn
// over one another to build the title lettering, the children and the
// campus scenery.
#pragma once

#include <array>
#include <cstdint>

#include "screen/colours.h"
#include "screen/graphics/geometry.h"

namespace lex {

inline constexpr int kTileCount = 93;

struct TileEntry {
    uint16_t firstCell = 0;           // row offset * 256 + column offset
    uint16_t lastCell = 0;            // inclusive, same form
    const uint8_t* bitmap = nullptr;  // column by column, one byte per pixel row
    Colour colour;
};

extern const std::array<TileEntry, kTileCount> tileTable;

// Bytes of a tile's image: byte columns times pixel rows.
constexpr int tileImageBytes(const TileEntry& tile) {
    const int rows = packedRow(tile.lastCell) - packedRow(tile.firstCell) + 1;
    const int columns = packedColumn(tile.lastCell) - packedColumn(tile.firstCell) + 1;
    return rows * kCellHeight * columns;
}

}  // namespace lex
