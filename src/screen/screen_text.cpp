/*
 * Keeps a character copy of what is drawn, in two byte arrays per page: pages_ holds a cell's
 * code, looks_ its fill colour in the low four bits and its mark in the bit above. Fills and large
 * glyphs write both arrays, and markedRuns and row turn pages_ back into text. Text has to be
 * printed before it is marked, since setMarks passes over blank cells and a later print drops the
 * mark.
 */
#include "screen/screen_text.h"

#include <algorithm>

namespace lex {

void ScreenText::clear(int page, const Rect& pixels, Colour paper) {
    // The cells whose middle (x = 8c + 4, y = 14r + 7) the rectangle covers.
    const auto firstCell = [](int from, int size) {
        // Rounds up to the first middle at or after from: with 8-pixel cells, from = 4 gives 7 / 8
        // = 0 and from = 5 gives 8 / 8 = 1.
        return std::max(0, (from - size / 2 + size - 1) / size);
    };
    const auto lastCell = [](int to, int size) { return (to - size / 2) / size; };
    // Integer division rounds towards zero, so lastCell(3, 8) would be 0 rather than -1 and blank
    // a cell whose middle is not covered.
    if (pixels.bottomRight.x < kCellWidth / 2 || pixels.bottomRight.y < kCellHeight / 2) return;
    const int left = firstCell(pixels.topLeft.x, kCellWidth);
    const int right = std::min(kTextColumns - 1, lastCell(pixels.bottomRight.x, kCellWidth));
    const int top = firstCell(pixels.topLeft.y, kCellHeight);
    const int bottom = std::min(kTextRows - 1, lastCell(pixels.bottomRight.y, kCellHeight));
    if (left > right || top > bottom) return;
    PageCells& cells = pages_[index(page)];
    PageCells& looks = looks_[index(page)];
    for (int r = top; r <= bottom; ++r) {
        std::fill_n(cells.begin() + r * kTextColumns + left, right - left + 1, kBlank);
        std::fill_n(looks.begin() + r * kTextColumns + left, right - left + 1,
                    paper.index & kPaperBits);
    }
    ++changes_;
}

void ScreenText::putLarge(int page, CellPosition cell, uint8_t code, Colour colour) {
    // put ignores a blank too, but the erases below would still wipe the three neighbours.
    if (code == kBlank) return;
    put(page, cell, code, colour);
    const auto row = static_cast<uint8_t>(cell.row + 1);
    const auto column = static_cast<uint8_t>(cell.column + 1);
    erase(page, {cell.row, column});
    erase(page, {row, cell.column});
    erase(page, {row, column});
    ++changes_;
}

void ScreenText::clearAll() {
    for (PageCells& cells : pages_) cells.fill(kBlank);
    for (PageCells& looks : looks_) looks.fill(0);
    ++changes_;
}

void ScreenText::setMarks(int page, CellPosition from, int length, bool on) {
    if (from.row >= kTextRows) return;
    const PageCells& cells = pages_[index(page)];
    PageCells& looks = looks_[index(page)];
    // A negative length covers no cells, and a long one is cut at the edge: column 75 with length
    // 10 ends at 80.
    const int end = std::min<int>(kTextColumns, from.column + std::max(length, 0));
    for (int column = from.column; column < end; ++column) {
        const size_t cell = from.row * kTextColumns + column;
        if (on && cells[cell] != kBlank) {
            looks[cell] |= kMarkBit;
        } else if (!on) {
            looks[cell] &= kPaperBits;
        }
    }
    ++changes_;
}

std::vector<ScreenText::Run> ScreenText::markedRuns(int page) const {
    std::vector<Run> runs;
    const PageCells& cells = pages_[index(page)];
    const PageCells& looks = looks_[index(page)];
    for (int r = 0; r < kTextRows; ++r) {
        int column = 0;
        while (column < kTextColumns) {
            const auto isMarked = [&](int c) {
                return (looks[r * kTextColumns + c] & kMarkBit) != 0;
            };
            if (!isMarked(column)) {
                ++column;
                continue;
            }
            // Two blanks together, or an unmarked character, end the run that starts here.
            const int first = column;
            // A single blank between marked cells belongs to the run, as in
            // "Setup Sound".
            while (column < kTextColumns &&
                   (isMarked(column) || (column + 1 < kTextColumns && isMarked(column + 1) &&
                                         cells[r * kTextColumns + column] == kBlank))) {
                ++column;
            }
            const auto* start = cells.data() + r * kTextColumns;
            runs.push_back({{static_cast<uint8_t>(r), static_cast<uint8_t>(first)},
                            std::string(start + first, start + column)});
        }
    }
    return runs;
}

std::string ScreenText::row(int page, int row) const {
    const PageCells& cells = pages_[index(page)];
    const auto* start = cells.data() + row * kTextColumns;
    return {start, start + kTextColumns};
}

}  // namespace lex
