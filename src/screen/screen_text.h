// The text of the screen's 80x25 cells on each page, kept beside the
// picture as the screen prints it, so that a reader of the screen (the
// page's screen reader region, a test) has the characters themselves. A
// printed glyph puts its code in its cell; a solid cell, or a fill over a
// cell's middle, leaves the cell blank. It never changes the picture.
//
// Each cell also keeps the colour of the fill under it, so that a reader
// can tell the boxes of a row apart, and whether the screen marks it as
// the highlighted item or the choice in force: a mark that the picture
// shows by colour alone. Printing over a cell, or filling it, takes its
// mark away.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/colours.h"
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
    // codes that draw nothing readable leave it blank; the solid block in
    // colour is the cell's fill from then on. Cells off the grid are
    // ignored.
    void put(int page, CellPosition cell, uint8_t code, Colour colour) {
        if (code == kBlank || cell.row >= kTextRows || cell.column >= kTextColumns) return;
        const size_t at = cell.row * kTextColumns + cell.column;
        pages_[index(page)][at] = readable(code) ? code : kBlank;
        uint8_t& look = looks_[index(page)][at];
        if (code == kSolidCode) {
            look = colour.index & kPaperBits;
        } else if ((look & kMarkBit) != 0) {
            look &= kPaperBits;
        }
        ++changes_;
    }
    // A 16x28 glyph from cell over two rows and two columns: read from its
    // first cell, the other three blank.
    void putLarge(int page, CellPosition cell, uint8_t code, Colour colour);
    // Blanks every cell whose middle pixel lies inside pixels, on paper.
    void clear(int page, const Rect& pixels, Colour paper);
    void clearAll();
    // Marks the readable cells of length cells from from, on its row, or
    // takes the marks of those cells away.
    void mark(int page, CellPosition from, int length) { setMarks(page, from, length, true); }
    void unmark(int page, CellPosition from, int length) { setMarks(page, from, length, false); }

    const PageCells& cells(int page) const { return pages_[index(page)]; }
    // Row row of page as text, trailing blanks kept.
    std::string row(int page, int row) const;
    // The colour of the fill under cell, and whether it is marked.
    Colour paper(int page, CellPosition cell) const {
        return Colour{static_cast<uint8_t>(looks_[index(page)][at(cell)] & kPaperBits)};
    }
    bool marked(int page, CellPosition cell) const {
        return (looks_[index(page)][at(cell)] & kMarkBit) != 0;
    }
    // The marked runs of page, top to bottom: each a row's cells marked in a
    // row, its blanks at either end left off.
    struct Run {
        CellPosition start;
        std::string text;
        friend bool operator==(const Run&, const Run&) = default;
    };
    std::vector<Run> markedRuns(int page) const;
    // Counts every change, so that a reader can tell cheaply that nothing
    // has been printed since it last looked.
    uint32_t changes() const { return changes_; }

private:
    static constexpr bool readable(uint8_t code) {
        return (code >= kFirstArrow && code <= kLastArrow) || (code > ' ' && code != kSolidCode);
    }
    static size_t index(int page) { return page == 0 ? 0 : 1; }
    static size_t at(CellPosition cell) {
        return (static_cast<size_t>(cell.row) * kTextColumns) + cell.column;
    }
    // A cell's look: the colour of its fill in the low bits, its mark above.
    static constexpr uint8_t kPaperBits = 0x0F;
    static constexpr uint8_t kMarkBit = 0x10;
    // The solid block the screen draws to blank a cell, and the arrows
    // the key hints print.
    static constexpr uint8_t kSolidCode = 126;
    static constexpr uint8_t kFirstArrow = 24;
    static constexpr uint8_t kLastArrow = 27;

    void setMarks(int page, CellPosition from, int length, bool on);
    void erase(int page, CellPosition cell) {
        if (cell.row >= kTextRows || cell.column >= kTextColumns) return;
        pages_[index(page)][at(cell)] = kBlank;
        looks_[index(page)][at(cell)] &= kPaperBits;
    }

    std::array<PageCells, kPages> pages_{};
    std::array<PageCells, kPages> looks_{};
    uint32_t changes_ = 0;
};

}  // namespace lex
