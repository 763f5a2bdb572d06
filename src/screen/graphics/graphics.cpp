#include "screen/graphics/graphics.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screen/graphics/fonts.h"
#include "screen/graphics/tiles.h"

namespace lex {

namespace {

uint8_t rotateRight(uint8_t value, int places) {
    places &= kPixelsPerByte - 1;
    if (places == 0) return value;
    // The value is widened to int, so bits pushed past bit 7 survive until the cast drops them:
    // 0x03 by 1 place is 0x01 | 0x180, stored as 0x81.
    return static_cast<uint8_t>((value >> places) | (value << (kPixelsPerByte - places)));
}

// The byte column of pixel x, and x's place in it (0 = bit 7).
int byteColumnOf(int x) {
    // Division rounds towards zero, so x must not be negative: -1 would land in column 0.
    return x / kPixelsPerByte;
}
int placeInByte(int x) {
    return x % kPixelsPerByte;
}

// Every byte of a 64-bit word set to the same value.
constexpr uint64_t kEveryByte = 0x0101010101010101;

// Every code has its own glyph, so a code is its glyph's index.
static_assert(kGlyphCount == 1 << 8, "a glyph for every byte code");

// Nothing is clipped, so a debug build stops at the first pixel written off
// the page. The sanitizer build leaves it to AddressSanitizer, whose report
// names the caller's whole stack.
#if !defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
void checkOnPage(int x, int y) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) {
        std::fprintf(stderr, "drawing outside the page at (%d, %d)\n", x, y);
        std::abort();
    }
}
#else
void checkOnPage(int /*x*/, int /*y*/) {}
#endif

}  // namespace

// Mask bit 7 has to reach the lowest address, which is the low byte of the word only on a
// little-endian machine.
static_assert(std::endian::native == std::endian::little, "pixel masks assume little endian");

// For each mask byte, the eight pixel bytes it selects (bit 7 = the first
// pixel in memory), so a masked write is one 64-bit blend.
constexpr int kMaskCount = 1 << kPixelsPerByte;
// Mask 0x80 gives 0x00000000000000FF, the first pixel in memory, and mask 0x01 gives
// 0xFF00000000000000, the eighth.
constexpr std::array<uint64_t, kMaskCount> kByteMasks = [] {
    std::array<uint64_t, kMaskCount> masks{};
    for (int mask = 0; mask < kMaskCount; ++mask) {
        uint64_t bytes = 0;
        for (int bit = 0; bit < kPixelsPerByte; ++bit) {
            if (mask & (kLeftmostPixel >> bit)) {
                bytes |= uint64_t{kAllPixels} << (kPixelsPerByte * bit);
            }
        }
        masks[mask] = bytes;
    }
    return masks;
}();

void Painter::paintByte(int byteColumn, int y, uint8_t mask, Colour colour) {
    // An empty mask returns before the page check, so blank glyph or tile rows touch nothing.
    if (mask == 0) return;
    const int x = byteColumn * kPixelsPerByte;
    // Columns start on multiples of eight and the page is whole columns wide, so testing the last
    // pixel covers all eight.
    checkOnPage(x + kPixelsPerByte - 1, y);
    uint8_t* pixels = page_.data() + y * kScreenWidth + x;
    const uint64_t select = kByteMasks[mask];
    // The multiplication copies the index into all eight bytes: 0x0C becomes 0x0C0C0C0C0C0C0C0C.
    const uint64_t paint = (colour.index & kColourIndexMask) * kEveryByte;
    uint64_t current;
    static_assert(sizeof current == kPixelsPerByte);
    // Copying through memcpy avoids the alignment and aliasing rules a uint64_t pointer would
    // break.
    std::memcpy(&current, pixels, sizeof current);
    current = (current & ~select) | (paint & select);
    std::memcpy(pixels, &current, sizeof current);
}

void Painter::fillRect(Rect area, Colour colour, uint8_t fillPattern) {
    // With one byte per pixel, the byte-column masks of the first and last
    // columns amount to the pixel range x1..x2, so a solid row is one memset.
    Page& target = page_;
    const Colour value{static_cast<uint8_t>(colour.index & kColourIndexMask)};
    const int x1 = area.topLeft.x, y1 = area.topLeft.y;
    const int x2 = area.bottomRight.x, y2 = area.bottomRight.y;
    const int width = area.width();
    for (int y = y1; y <= y2; ++y) {
        uint8_t* row = target.data() + y * kScreenWidth;
        // The pattern moves one pixel right per row, starting with the first: 0x11 paints 0x88,
        // 0x44, 0x22, 0x11, a diagonal. A solid pattern stays solid under rotation.
        const uint8_t pattern = rotateRight(fillPattern, y - y1 + 1);
        if (pattern == kSolid) {
            checkOnPage(x1, y);
            checkOnPage(x2, y);
            std::memset(row + x1, value.index, static_cast<size_t>(width));
            continue;
        }
        const int first = byteColumnOf(x1), last = byteColumnOf(x2);
        for (int column = first; column <= last; ++column) {
            uint8_t mask = pattern;
            // Both trims apply when the area lies in one column: x 10..13 gives 0x3F & 0xFC =
            // 0x3C, exactly those four pixels.
            if (column == first) mask &= static_cast<uint8_t>(kAllPixels >> placeInByte(x1));
            if (column == last) {
                mask &= static_cast<uint8_t>(kAllPixels << (kPixelsPerByte - 1 - placeInByte(x2)));
            }
            paintByte(column, y, mask, value);
        }
    }
}

void Painter::drawGlyph(Point at, Colour colour, uint8_t code) {
    const uint8_t* glyph = normalFont.data() + code * kNormalGlyphBytes;
    for (int row = 0; row < kNormalGlyphBytes; ++row) {
        paintByte(at.x / kCellWidth, at.y + row, glyph[row], colour);
    }
}

void Painter::drawLargeGlyph(Point at, Colour colour, uint8_t code) {
    constexpr int kHalfBytes = kLargeGlyphBytes / 2;  // one byte column, top to bottom
    const uint8_t* glyph = largeFont.data() + code * kLargeGlyphBytes;
    for (int half = 0; half < 2; ++half) {
        for (int row = 0; row < kHalfBytes; ++row) {
            paintByte(at.x / kCellWidth + half, at.y + row, glyph[half * kHalfBytes + row], colour);
        }
    }
}

void Painter::drawTile(uint8_t tile, CellPosition cell) {
    if (tile >= kTileCount) return;
    const TileEntry& entry = tileTable[tile];
    if (entry.bitmap == nullptr) return;
    // Adding packed cells adds rows and columns at once, as long as the column sum stays below
    // 256: 0x0302 + 0x0103 = 0x0405, row 4, column 5.
    const uint16_t position = packCell(cell.row, cell.column);
    const uint16_t first = static_cast<uint16_t>(position + entry.firstCell);
    const uint16_t last = static_cast<uint16_t>(position + entry.lastCell);
    const int firstRow = packedRow(first), firstColumn = packedColumn(first);
    const int lastRow = packedRow(last), lastColumn = packedColumn(last);
    const int pixelRows = (lastRow - firstRow + 1) * kCellHeight;
    const uint8_t* image = entry.bitmap;
    // The image pointer runs on from column to column, so this nesting must match the byte order
    // extractPart writes.
    for (int c = firstColumn; c <= lastColumn; ++c) {
        for (int r = 0; r < pixelRows; ++r) {
            paintByte(c, firstRow * kCellHeight + r, *image++, entry.colour);
        }
    }
}

void Painter::drawLine(Point from, Point to, Colour colour) {
    Page& target = page_;
    const auto value = static_cast<uint8_t>(colour.index & kColourIndexMask);
    const int x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
    auto plot = [&](int x, int y) {
        checkOnPage(x, y);
        target[y * kScreenWidth + x] = value;
    };
    const int dx = x2 - x1;
    const int dy = std::abs(y2 - y1);
    const int step = y2 >= y1 ? 1 : -1;
    int x = x1, y = y1;
    if (dx == 0) {
        for (int i = 0; i <= dy; ++i, y += step) plot(x, y);
    } else if (dy == 0) {
        for (int i = 0; i <= dx; ++i, ++x) plot(x, y);
    } else if (dx > dy) {
        // The error term is doubled to stay in integers. From (0,0) to (4,2) it starts at 0 and
        // the pixels are (0,0), (1,1), (2,1), (3,2), (4,2).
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
        // Steep lines walk along y instead, leaving no gaps between rows. With dx equal to dy, e
        // never drops below zero, so x moves on every row.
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
