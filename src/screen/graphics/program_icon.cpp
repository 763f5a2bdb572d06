#include "screen/graphics/program_icon.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "platform/palette.h"
#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/graphics/graphics.h"

namespace lex {

namespace {

// The original pixels were taller than wide (640x350 shown at 4:3); two
// columns by three rows per pixel keeps the shape close enough and sharp.
constexpr int kScaleX = 2;
constexpr int kScaleY = 3;
constexpr Colour kPaper = kWhite;       // the menu's window colour
constexpr Colour kBorder = kLightCyan;  // the title bar's colour
constexpr int kBorderPixels = 4;
constexpr int kCornerRadius = 16;
// Pixel rows of the original between the lettering and the pencil.
constexpr int kGapRows = 2;

// The cells the tiles are drawn in: the letters in rows 0-1, the pencil in 3-4.
constexpr Rect kLetterCells = pixelsOf(CellRect{0, 0, 2, 8});
constexpr Rect kPencilCells = pixelsOf(CellRect{3, 0, 2, 8});
// The letters A, B, C and the pencil that points at the title, by tile
// number and cell.
struct TilePlacement {
    uint8_t tile = 0;
    CellPosition cell;
};
constexpr std::array<TilePlacement, 4> kIconTiles = {{
    {0, {0, 1}},
    {1, {0, 3}},
    {2, {0, 5}},
    {3, {3, 2}},
}};
// The alpha byte of a pixel that is not transparent.
constexpr uint32_t kOpaque = 0xFF000000u;

// The smallest rectangle around the pixels that are not paper; empty
// (right of left) when there are none.
Rect inkBox(const Page& page, const Rect& area) {
    Rect box{area.bottomRight, area.topLeft};
    for (int y = area.topLeft.y; y <= area.bottomRight.y; ++y) {
        for (int x = area.topLeft.x; x <= area.bottomRight.x; ++x) {
            if (page[y * kScreenWidth + x] == kPaper.index) continue;
            box.topLeft = {std::min(box.topLeft.x, x), std::min(box.topLeft.y, y)};
            box.bottomRight = {std::max(box.bottomRight.x, x), std::max(box.bottomRight.y, y)};
        }
    }
    return box;
}

// True outside the rounded square, where the icon is transparent.
bool outsideCorner(int x, int y, int size, int radius) {
    const int cx = x < radius ? radius : (x >= size - radius ? size - radius - 1 : x);
    const int cy = y < radius ? radius : (y >= size - radius ? size - radius - 1 : y);
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy > radius * radius;
}

struct IconParts {
    Rect letters, pencil;
};

// "ABC" and the pencil drawn on page 0, each cut to its ink.
IconParts drawParts(Frame& frame) {
    Graphics graphics(frame);
    Painter painter = graphics.on(0);
    painter.fillRect({kLetterCells.topLeft, kPencilCells.bottomRight}, kPaper);
    for (const TilePlacement& placed : kIconTiles) painter.drawTile(placed.tile, placed.cell);
    const Page& page = frame.pages[0];
    return {inkBox(page, kLetterCells), inkBox(page, kPencilCells)};
}

// Height of the two parts stacked with the gap between them, or 0 if they
// do not fit inside the border.
int stackHeight(const IconParts& parts, int size) {
    int height = kGapRows * kScaleY;
    for (const Rect& part : {parts.letters, parts.pencil}) {
        if (part.width() <= 0 || part.width() * kScaleX > size - 2 * kBorderPixels) return 0;
        height += part.height() * kScaleY;
    }
    return height > size - 2 * kBorderPixels ? 0 : height;
}

// The parts enlarged and centred one above the other on paper.
std::vector<uint8_t> stackParts(const Page& page, const IconParts& parts, int size, int height) {
    std::vector<uint8_t> colours(static_cast<size_t>(size) * size, kPaper.index);
    int top = (size - height) / 2;
    for (const Rect& part : {parts.letters, parts.pencil}) {
        const int width = part.width() * kScaleX;
        const int rows = part.height() * kScaleY;
        const int left = (size - width) / 2;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width; ++x) {
                const int sx = part.topLeft.x + x / kScaleX, sy = part.topLeft.y + y / kScaleY;
                const int at = (top + y) * size + left + x;
                colours[static_cast<size_t>(at)] = page[sy * kScreenWidth + sx];
            }
        }
        top += rows + kGapRows * kScaleY;
    }
    return colours;
}

// The colours in a rounded square with a border, transparent outside it.
ArgbImage roundIcon(const std::vector<uint8_t>& colours, int size) {
    ArgbImage icon;
    icon.width = size;
    icon.height = size;
    icon.pixels.resize(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t& out = icon.pixels[static_cast<size_t>(y) * size + x];
            if (outsideCorner(x, y, size, kCornerRadius)) {
                out = 0;
                continue;
            }
            const bool border =
                x < kBorderPixels || y < kBorderPixels || x >= size - kBorderPixels ||
                y >= size - kBorderPixels ||
                outsideCorner(x - kBorderPixels, y - kBorderPixels, size - 2 * kBorderPixels,
                              kCornerRadius - kBorderPixels);
            const uint8_t colour =
                border ? kBorder.index : colours[static_cast<size_t>(y) * size + x];
            out = kOpaque | kEgaPalette[colour & kColourIndexMask];
        }
    }
    return icon;
}

}  // namespace

ArgbImage drawProgramIcon(std::string* error) {
    constexpr int kSize = kProgramIconPixels;
    auto frame = std::make_unique<Frame>();
    const IconParts parts = drawParts(*frame);
    const int height = stackHeight(parts, kSize);
    if (height == 0) {
        if (error) *error = "the tiles do not fit the icon";
        return {};
    }
    return roundIcon(stackParts(frame->pages[0], parts, kSize, height), kSize);
}

}  // namespace lex
