// Small value types for drawing: a pixel point, a pixel rectangle with both
// corners inclusive, and the text-cell grid's positions and rectangles. A
// point can't be passed where a colour is meant, nor a cell where a pixel is.
#pragma once

#include <array>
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
// The text grid that covers the screen.
inline constexpr int kTextRows = 25;
inline constexpr int kTextColumns = 80;

// The top-left pixel of a cell.
constexpr Point pixelOf(CellPosition cell) {
    return {cell.column * kCellWidth, cell.row * kCellHeight};
}

// Exactly the pixels of the cells of a rectangle.
constexpr Rect pixelsOf(CellRect cells) {
    const Point topLeft = pixelOf({cells.top, cells.left});
    return {topLeft,
            {topLeft.x + kCellWidth * cells.width - 1, topLeft.y + kCellHeight * cells.height - 1}};
}

// A window drawn on text cells, as the program's windows and the opening
// screen's panel are: it stands half a cell in from the top and bottom of its
// cells (eight pixel rows above stay free, seven below), and its black frame
// is two pixels wide, three pixels inside its edge: the top, bottom, left and
// right bars.
struct FramedWindow {
    Rect window;
    std::array<Rect, 4> frame;
};
constexpr FramedWindow framedWindowOf(CellRect cellRect) {
    constexpr int kInset = kCellHeight / 2 + 1;
    constexpr int kFrameGap = 3;
    constexpr int kFrameWidth = 2;
    constexpr int in = kFrameWidth - 1;
    const Rect cells = pixelsOf(cellRect);
    const Rect window{{cells.topLeft.x, cells.topLeft.y + kInset},
                      {cells.bottomRight.x, cells.bottomRight.y - kInset + 1}};
    const Point topLeft{window.topLeft.x + kFrameGap, window.topLeft.y + kFrameGap};
    const Point bottomRight{window.bottomRight.x - kFrameGap, window.bottomRight.y - kFrameGap};
    return {window,
            {{
                {topLeft, {bottomRight.x, topLeft.y + in}},
                {{topLeft.x, bottomRight.y - in}, bottomRight},
                {topLeft, {topLeft.x + in, bottomRight.y}},
                {{bottomRight.x - in, topLeft.y}, bottomRight},
            }}};
}

// Glyphs, tiles and masks hold eight pixels to a byte, bit 7 the leftmost:
// one byte column is one text cell wide.
inline constexpr int kPixelsPerByte = 8;
inline constexpr uint8_t kLeftmostPixel = 0x80;
inline constexpr uint8_t kAllPixels = 0xFF;
static_assert(kPixelsPerByte == kCellWidth);

// The tile tables give cells as one number, row * 256 + column, so that an
// offset is added to a position in one sum.
inline constexpr int kPackedRowStep = 256;
constexpr uint16_t packCell(int row, int column) {
    return static_cast<uint16_t>(row * kPackedRowStep + column);
}
constexpr int packedRow(uint16_t cell) {
    return cell / kPackedRowStep;
}
constexpr int packedColumn(uint16_t cell) {
    return cell % kPackedRowStep;
}

}  // namespace lex
