// The text of the screen's 80x25 cells on each page, kept beside the
// picture as the screen prints it, so that a reader of the screen (the
// page's screen reader region, a test) has the characters themselves. A
// printed glyph puts its code in its cell; a solid cell, or a fill over a
// cell's middle, leaves the cell blank. It never changes the picture.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screen/graphics/geometry.h"

namespace lex {

class ScreenText {
public:
    static constexpr int kPages = 2;
    static constexpr uint8_t kBlank = ' ';
    // One page's cells, row by row: codes in the program's code page.
    using PageCells = std::array<uint8_t, kTextRows * kTextColumns>;

    ScreenText() { clearAll(); }

    // A glyph printed at cell. Glyphs are drawn with their set pixels only,
    // so a blank leaves the cell as it was; the solid block blanks it, and
    // codes that draw nothing readable leave it blank. Cells off the grid
    // are ignored.
    void put(int page, CellPosition cell, uint8_t code) {
        if (code == kBlank || cell.row >= kTextRows || cell.column >= kTextColumns) return;
        pages_[index(page)][cell.row * kTextColumns + cell.column] = readable(code) ? code : kBlank;
        ++changes_;
    }
    // A 16x28 glyph from cell over two rows and two columns: read from its
    // first cell, the other three blank.
    void putLarge(int page, CellPosition cell, uint8_t code);
    // Blanks every cell whose middle pixel lies inside pixels.
    void clear(int page, const Rect& pixels);
    void clearAll();

    const PageCells& cells(int page) const { return pages_[index(page)]; }
    // Row row of page as text, trailing blanks kept.
    std::string row(int page, int row) const;
    // Counts every change, so that a reader can tell cheaply that nothing
    // has been printed since it last looked.
    uint32_t changes() const { return changes_; }

private:
    static constexpr bool readable(uint8_t code) {
        return (code >= kFirstArrow && code <= kLastArrow) || (code > ' ' && code != kSolidCode);
    }
    static size_t index(int page) { return page == 0 ? 0 : 1; }
    // The solid block the screen draws to blank a cell, and the arrows
    // the key hints print.
    static constexpr uint8_t kSolidCode = 126;
    static constexpr uint8_t kFirstArrow = 24;
    static constexpr uint8_t kLastArrow = 27;

    void erase(int page, CellPosition cell) {
        if (cell.row >= kTextRows || cell.column >= kTextColumns) return;
        pages_[index(page)][cell.row * kTextColumns + cell.column] = kBlank;
    }

    std::array<PageCells, kPages> pages_{};
    uint32_t changes_ = 0;
};

}  // namespace lex
