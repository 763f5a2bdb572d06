// The five painting primitives. Each paints one colour on one page through
// an 8-pixel byte-column mask; pixels under a clear bit keep their colour.
// Nothing is clipped: callers keep coordinates on the screen.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace lex {

// The primitives bound to one page, so that a page can never be passed
// where a colour is meant: graphics.on(page).fillRect(...).
class Painter {
public:
    explicit Painter(Page& page) : page_(page) {}

    // Rectangle (x1,y1)-(x2,y2), corners inclusive, through fillPattern
    // (255 = solid); the pattern is aligned to the screen's byte columns.
    void fillRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour,
                  uint8_t fillPattern = 255);
    // 8x14 glyph of code with its top-left pixel at (x div 8 * 8, y).
    void drawGlyph(uint16_t x, uint16_t y, uint8_t colour, uint8_t code);
    // 16x28 glyph of code, two byte columns from x div 8.
    void drawLargeGlyph(uint16_t x, uint16_t y, uint8_t colour, uint8_t code);
    // Tile in its own colour at the cell (row, column) plus its offsets.
    void drawTile(uint8_t tile, uint8_t row, uint8_t column);
    // Straight line, both ends included; requires x2 >= x1.
    void drawLine(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour);

private:
    // Paints the pixels of byte column at pixel row y selected by mask.
    void paintByte(int byteColumn, int y, uint8_t mask, uint8_t colour);

    Page& page_;
};

class Graphics {
public:
    explicit Graphics(Frame& frame) : frame_(frame) {}

    // The painter of page 0 or 1 (any other number means page 1).
    Painter on(uint8_t page) { return Painter(frame_.pages[page == 0 ? 0 : 1]); }

private:
    Frame& frame_;
};

}  // namespace lex
