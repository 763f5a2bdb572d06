#include "screen/screen_text.h"

#include <algorithm>

namespace lex {

void ScreenText::clear(int page, const Rect& pixels) {
    // The cells whose middle (x = 8c + 4, y = 14r + 7) the rectangle covers.
    const auto firstCell = [](int from, int size) {
        return std::max(0, (from - size / 2 + size - 1) / size);
    };
    const auto lastCell = [](int to, int size) { return (to - size / 2) / size; };
    if (pixels.bottomRight.x < kCellWidth / 2 || pixels.bottomRight.y < kCellHeight / 2) return;
    const int left = firstCell(pixels.topLeft.x, kCellWidth);
    const int right = std::min(kTextColumns - 1, lastCell(pixels.bottomRight.x, kCellWidth));
    const int top = firstCell(pixels.topLeft.y, kCellHeight);
    const int bottom = std::min(kTextRows - 1, lastCell(pixels.bottomRight.y, kCellHeight));
    if (left > right || top > bottom) return;
    PageCells& cells = pages_[index(page)];
    for (int r = top; r <= bottom; ++r) {
        std::fill_n(cells.begin() + r * kTextColumns + left, right - left + 1, kBlank);
    }
    ++changes_;
}

void ScreenText::putLarge(int page, CellPosition cell, uint8_t code) {
    if (code == kBlank) return;
    put(page, cell, code);
    const auto row = static_cast<uint8_t>(cell.row + 1);
    const auto column = static_cast<uint8_t>(cell.column + 1);
    erase(page, {cell.row, column});
    erase(page, {row, cell.column});
    erase(page, {row, column});
    ++changes_;
}

void ScreenText::clearAll() {
    for (PageCells& cells : pages_) cells.fill(kBlank);
    ++changes_;
}

std::string ScreenText::row(int page, int row) const {
    const PageCells& cells = pages_[index(page)];
    const auto* start = cells.data() + row * kTextColumns;
    return {start, start + kTextColumns};
}

}  // namespace lex
