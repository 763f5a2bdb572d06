// The five painting primitives. Each paints one colour on one page through
// an 8-pixel byte-column mask; pixels under a clear bit keep their colour.
// Nothing is clipped: callers keep coordinates on the screen.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/graphics/geometry.h"

namespace lex {

static_assert(kTextColumns * kCellWidth == kScreenWidth && kTextRows * kCellHeight == kScreenHeight,
              "the text grid covers the page exactly");

// The primitives bound to one page, so that a page can never be passed
// where a colour is meant: graphics.on(page).fillRect(...).
class Painter {
public:
    explicit Painter(Page& page) : page_(page) {}

    // The area through fillPattern (kSolid = every pixel); the pattern is
    // aligned to the screen's byte columns.
    void fillRect(Rect area, Colour colour, uint8_t fillPattern = kSolid);
    // 8x14 glyph of code with its top-left pixel at (at.x div 8 * 8, at.y).
    void drawGlyph(Point at, Colour colour, uint8_t code);
    // 16x28 glyph of code, two byte columns from at.x div 8.
    void drawLargeGlyph(Point at, Colour colour, uint8_t code);
    // Tile in its own colour at the cell plus its offsets.
    void drawTile(uint8_t tile, CellPosition cell);
    // Straight line, both ends included; requires to.x >= from.x.
    void drawLine(Point from, Point to, Colour colour);

    static constexpr uint8_t kSolid = kAllPixels;

private:
    // Paints the pixels of byte column at pixel row y selected by mask.
    void paintByte(int byteColumn, int y, uint8_t mask, Colour colour);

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
