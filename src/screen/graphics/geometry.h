// Small value types for drawing: a pixel point, a pixel rectangle with both
// corners inclusive, and the text-cell grid's positions and rectangles. A
// point can't be passed where a colour is meant, nor a cell where a pixel is.
#pragma once

#include <cstdint>

namespace lex {

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

struct Rect {
    Point topLeft;
    Point bottomRight;  // inclusive
    constexpr int width() const { return bottomRight.x - topLeft.x + 1; }
    constexpr int height() const { return bottomRight.y - topLeft.y + 1; }
    friend constexpr bool operator==(Rect, Rect) = default;
};

// A text cell: 80 columns of 8 pixels, 25 rows of 14.
struct CellPosition {
    uint8_t row = 0;
    uint8_t column = 0;
    friend constexpr bool operator==(CellPosition, CellPosition) = default;
};

struct CellRect {
    uint8_t top = 0;
    uint8_t left = 0;
    uint8_t height = 0;
    uint8_t width = 0;
};

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;

// The top-left pixel of a cell.
constexpr Point pixelOf(CellPosition cell) {
    return {cell.column * kCellWidth, cell.row * kCellHeight};
}

}  // namespace lex
