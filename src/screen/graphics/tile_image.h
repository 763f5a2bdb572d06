// Tile images are written as pictures, one character per pixel and one text
// line per pixel row, and turned into the column-by-column bytes that
// drawTile reads while compiling. A picture of the wrong size, or a part that
// strays out of the cells its tile covers, does not build.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "screen/graphics/geometry.h"

namespace lex::tiles {

// A picture given as a string literal. It is a class so that it can be a
// template argument, which lets the checks below be static_asserts.
// Pictures are written as raw strings that start and end with a line break;
// the rows are the lines in between.
template <std::size_t N>
struct PixelArt {
    char text[N]{};
    consteval PixelArt(const char (&literal)[N]) {
        for (std::size_t i = 0; i < N; ++i) text[i] = literal[i];
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// Number of rows: the line breaks minus the one that opens the picture.
constexpr int artRows(std::string_view art) {
    int breaks = 0;
    for (const char c : art) breaks += c == '\n' ? 1 : 0;
    return breaks - 1;
}

// Plain index loops rather than string_view::find: the sanitizer build
// instruments find in a way that is not allowed while compiling.
constexpr std::size_t lineEnd(std::string_view art, std::size_t from) {
    while (from < art.size() && art[from] != '\n') ++from;
    return from;
}

constexpr std::string_view artRow(std::string_view art, int row) {
    std::size_t start = 1;  // past the opening line break
    for (int r = 0; r < row; ++r) start = lineEnd(art, start) + 1;
    return art.substr(start, lineEnd(art, start) - start);
}

// True when the picture opens and closes with a line break and every row is
// width characters long.
constexpr bool artIsRectangle(std::string_view art, int width) {
    if (art.empty() || art.front() != '\n' || art.back() != '\n') return false;
    for (int r = 0; r < artRows(art); ++r) {
        if (artRow(art, r).size() != static_cast<std::size_t>(width)) return false;
    }
    return true;
}

// Background is '.'; inks are capital letters, one per part of a picture.
constexpr bool artUsesKnownInks(std::string_view art) {
    for (const char c : art) {
        if (c != '\n' && c != '.' && (c < 'A' || c > 'Z')) return false;
    }
    return true;
}

constexpr char artPixel(std::string_view art, int x, int y) {
    return artRow(art, y)[x];
}

constexpr bool inkOnlyInside(std::string_view art, char ink, int x1, int y1, int x2, int y2) {
    for (int y = 0; y < artRows(art); ++y) {
        const std::string_view row = artRow(art, y);
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
            if (row[x] == ink && !inside) return false;
        }
    }
    return true;
}

constexpr bool inkIsUsed(std::string_view art, char ink) {
    for (const char c : art) {
        if (c == ink) return true;
    }
    return false;
}

// One tile's image together with the cells it covers relative to the place
// it is drawn at, in the row * 256 + column form of the tile table.
template <int CellRows, int CellColumns>
struct TileImage {
    static constexpr int kPixelRows = CellRows * kCellHeight;
    uint16_t firstCell = 0;
    uint16_t lastCell = 0;
    std::array<uint8_t, kPixelRows * CellColumns> bytes{};
};

// The pixels of ink inside the cells (row, column) .. (row + CellRows - 1,
// column + CellColumns - 1) of a picture, as a tile image covering exactly
// those cells: for each byte column, all pixel rows top to bottom, bit 7 the
// leftmost pixel.
// A picture may hold one ink in several parts (both arms of a child are 'A');
// such parts are taken with Sided = true, and the picture's own check says
// where that ink may lie.
template <PixelArt Art, char Ink, int Row, int Column, int CellRows, int CellColumns,
          bool Sided = false>
consteval TileImage<CellRows, CellColumns> extractPart() {
    constexpr std::string_view art = Art.view();
    static_assert(artUsesKnownInks(art), "a picture holds only '.' and capital letters");
    static_assert(artIsRectangle(art, artRow(art, 0).size()),
                  "every row of a picture has the same width");
    static_assert(artRows(art) % kCellHeight == 0 && artRow(art, 0).size() % kCellWidth == 0,
                  "a picture covers whole cells");
    static_assert(
        Row >= 0 && Column >= 0 && (Row + CellRows) * kCellHeight <= artRows(art) &&
            (Column + CellColumns) * kCellWidth <= static_cast<int>(artRow(art, 0).size()),
        "a part lies inside its picture");
    static_assert(inkIsUsed(art, Ink), "every part has pixels");
    static_assert(Sided || inkOnlyInside(art, Ink, Column * kCellWidth, Row * kCellHeight,
                                         (Column + CellColumns) * kCellWidth - 1,
                                         (Row + CellRows) * kCellHeight - 1),
                  "a part stays inside the cells its tile covers");
    TileImage<CellRows, CellColumns> image;
    image.firstCell = packCell(Row, Column);
    image.lastCell = packCell(Row + CellRows - 1, Column + CellColumns - 1);
    std::size_t next = 0;
    for (int c = 0; c < CellColumns; ++c) {
        for (int y = 0; y < CellRows * kCellHeight; ++y) {
            uint8_t bits = 0;
            for (int b = 0; b < kCellWidth; ++b) {
                const int x = (Column + c) * kCellWidth + b;
                if (artPixel(art, x, Row * kCellHeight + y) == Ink) {
                    bits = static_cast<uint8_t>(bits | (kLeftmostPixel >> b));
                }
            }
            image.bytes[next++] = bits;
        }
    }
    return image;
}

// True when a child's arms ('A') lie only in its left and right cell columns
// of the top two cell rows, where the arm tiles are.
constexpr bool armsBesideBody(std::string_view art) {
    for (int y = 0; y < artRows(art); ++y) {
        const std::string_view row = artRow(art, y);
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const bool armCell = y < 2 * kCellHeight && (x < kCellWidth || x >= 2 * kCellWidth);
            if (row[x] == 'A' && !armCell) return false;
        }
    }
    return true;
}

// True when two poses of a child differ only in the arms and each pose's
// arms fall on background in the other: drawing one pose over the other with
// the old arms in the background colour then leaves a clean picture.
constexpr bool posesSwapCleanly(std::string_view first, std::string_view second) {
    if (first.size() != second.size()) return false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const char a = first[i], b = second[i];
        if (a == 'A' || b == 'A') {
            if (a != '.' && b != '.') return false;
        } else if (a != b) {
            return false;
        }
    }
    return true;
}

// A whole picture of one ink ('X') that must be exactly CellRows x
// CellColumns cells.
template <int CellRows, int CellColumns, PixelArt Art>
consteval TileImage<CellRows, CellColumns> picture() {
    static_assert(artRows(Art.view()) == CellRows * kCellHeight,
                  "the picture has 14 pixel rows per cell row of its tile");
    static_assert(artIsRectangle(Art.view(), CellColumns * kCellWidth),
                  "every row of the picture has 8 pixels per cell column of its tile");
    return extractPart<Art, 'X', 0, 0, CellRows, CellColumns>();
}

}  // namespace lex::tiles
