#include "screen/graphics/graphics.h"

#include <cstdlib>
#include <cstring>

#include "screen/graphics/fonts.h"
#include "screen/graphics/tiles.h"

namespace lex {

namespace {

uint8_t rotateRight(uint8_t value, int places) {
    places &= 7;
    if (places == 0) return value;
    return static_cast<uint8_t>((value >> places) | (value << (8 - places)));
}

int glyphIndex(uint8_t code) { return code < kFontCodes ? code : kPlaceholderCode; }

}  // namespace

void Graphics::paintByte(Page& page, int byteColumn, int y, uint8_t mask, uint8_t colour) {
    if (mask == 0) return;
    uint8_t* pixels = page.data() + y * kScreenWidth + byteColumn * 8;
    const uint8_t value = colour & 0x0F;
    if (mask == 0xFF) {
        std::memset(pixels, value, 8);
        return;
    }
    for (int bit = 0; bit < 8; ++bit) {
        if (mask & (0x80 >> bit)) pixels[bit] = value;
    }
}

void Graphics::fillRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour,
                        uint8_t page, uint8_t fillPattern) {
    Page& target = pageOf(page);
    const int firstColumn = x1 / 8;
    const int lastColumn = x2 / 8;
    const uint8_t value = colour & 0x0F;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        uint8_t mask = 0xFF;
        if (column == firstColumn) mask &= static_cast<uint8_t>(0xFF >> (x1 % 8));
        if (column == lastColumn) mask &= static_cast<uint8_t>(0xFF << (7 - x2 % 8));
        for (int y = y1; y <= y2; ++y) {
            const int k = y - y1;
            const uint8_t rowMask = mask & rotateRight(fillPattern, (k + 1) % 8);
            paintByte(target, column, y, rowMask, value);
        }
    }
}

void Graphics::drawGlyph(uint16_t x, uint16_t y, uint8_t colour, uint8_t page, uint8_t code) {
    Page& target = pageOf(page);
    const uint8_t* glyph = normalFont.data() + glyphIndex(code) * kNormalGlyphBytes;
    for (int row = 0; row < kNormalGlyphBytes; ++row) {
        paintByte(target, x / 8, y + row, glyph[row], colour);
    }
}

void Graphics::drawLargeGlyph(uint16_t x, uint16_t y, uint8_t colour, uint8_t page,
                              uint8_t code) {
    Page& target = pageOf(page);
    const uint8_t* glyph = largeFont.data() + glyphIndex(code) * kLargeGlyphBytes;
    for (int half = 0; half < 2; ++half) {
        for (int row = 0; row < 28; ++row) {
            paintByte(target, x / 8 + half, y + row, glyph[half * 28 + row], colour);
        }
    }
}

void Graphics::drawTile(uint8_t tile, uint8_t row, uint8_t column, uint8_t page) {
    if (tile >= kTileCount) return;
    const TileEntry& entry = tileTable[tile];
    if (entry.bitmap == nullptr) return;
    Page& target = pageOf(page);
    const uint16_t position = static_cast<uint16_t>(row * 256 + column);
    const uint16_t first = static_cast<uint16_t>(position + entry.firstCell);
    const uint16_t last = static_cast<uint16_t>(position + entry.lastCell);
    const int firstRow = first >> 8, firstColumn = first & 0xFF;
    const int lastRow = last >> 8, lastColumn = last & 0xFF;
    const int pixelRows = (lastRow - firstRow + 1) * 14;
    const uint8_t* image = entry.bitmap;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        for (int r = 0; r < pixelRows; ++r) {
            paintByte(target, c, firstRow * 14 + r, *image++, static_cast<uint8_t>(entry.colour));
        }
    }
}

void Graphics::drawLine(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2, uint8_t colour,
                        uint8_t page) {
    Page& target = pageOf(page);
    const uint8_t value = colour & 0x0F;
    auto plot = [&](int x, int y) { target[y * kScreenWidth + x] = value; };
    const int dx = x2 - x1;
    const int dy = std::abs(static_cast<int>(y2) - static_cast<int>(y1));
    const int step = y2 >= y1 ? 1 : -1;
    int x = x1, y = y1;
    if (dx == 0) {
        for (int i = 0; i <= dy; ++i, y += step) plot(x, y);
    } else if (dy == 0) {
        for (int i = 0; i <= dx; ++i, ++x) plot(x, y);
    } else if (dx > dy) {
        int e = 2 * dy - dx;
        for (int i = 0; i <= dx; ++i) {
            plot(x, y);
            ++x;
            if (e < 0) {
                e += 2 * dy;
            } else {
                e += 2 * dy - 2 * dx;
                y += step;
            }
        }
    } else {
        int e = 2 * dx - dy;
        for (int i = 0; i <= dy; ++i) {
            plot(x, y);
            y += step;
            if (e < 0) {
                e += 2 * dx;
            } else {
                e += 2 * dx - 2 * dy;
                ++x;
            }
        }
    }
}

}  // namespace lex
