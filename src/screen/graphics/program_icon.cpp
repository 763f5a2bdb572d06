#include "screen/graphics/program_icon.h"

#include <algorithm>
#include <memory>

#include "platform/palette.h"
#include "platform/platform.h"
#include "screen/graphics/graphics.h"

namespace lex {

namespace {

// The original pixels were taller than wide (640x350 shown at 4:3); two
// columns by three rows per pixel keeps the shape close enough and sharp.
constexpr int kScaleX = 2;
constexpr int kScaleY = 3;
constexpr uint8_t kPaper = 15;   // white, the menu's window colour
constexpr uint8_t kBorder = 11;  // light cyan, the title bar's colour
constexpr int kBorderPixels = 4;
constexpr int kCornerRadius = 16;
// Pixel rows of the original between the lettering and the pencil.
constexpr int kGapRows = 2;

// Tiles: the letters A, B, C and the pencil that points at the title.
constexpr uint8_t kTileA = 0, kTileB = 1, kTileC = 2, kTilePencil = 3;

struct Box {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1;
};

// The smallest box around the pixels that are not paper.
Box inkBox(const Page& page, const Box& area) {
    Box box{area.x2, area.y2, area.x1, area.y1};
    for (int y = area.y1; y <= area.y2; ++y) {
        for (int x = area.x1; x <= area.x2; ++x) {
            if (page[y * kScreenWidth + x] == kPaper) continue;
            box.x1 = std::min(box.x1, x);
            box.y1 = std::min(box.y1, y);
            box.x2 = std::max(box.x2, x);
            box.y2 = std::max(box.y2, y);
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

}  // namespace

// NOLINTNEXTLINE(readability-function-size): one list of steps, to be split
ArgbImage drawProgramIcon(std::string* error) {
    constexpr int kSize = kProgramIconPixels;
    auto frame = std::make_unique<Frame>();
    Graphics graphics(*frame);
    const Page& page = frame->pages[0];

    // "ABC" and, under it, the pencil, each cut to its ink and stacked.
    const Box letters{0, 0, 8 * 8 - 1, 14 * 2 - 1};
    const Box pencil{0, 14 * 3, 8 * 8 - 1, 14 * 5 - 1};
    graphics.on(0).fillRect(0, 0, 8 * 8 - 1, 14 * 5 - 1, kPaper);
    graphics.on(0).drawTile(kTileA, 0, 1);
    graphics.on(0).drawTile(kTileB, 0, 3);
    graphics.on(0).drawTile(kTileC, 0, 5);
    graphics.on(0).drawTile(kTilePencil, 3, 2);
    const Box parts[] = {inkBox(page, letters), inkBox(page, pencil)};
    int stack_height = kGapRows * kScaleY;
    for (const Box& part : parts) {
        const int width = (part.x2 - part.x1 + 1) * kScaleX;
        if (part.x2 < part.x1 || width > kSize - 2 * kBorderPixels) {
            if (error) *error = "the tiles do not fit the icon";
            return {};
        }
        stack_height += (part.y2 - part.y1 + 1) * kScaleY;
    }
    if (stack_height > kSize - 2 * kBorderPixels) {
        if (error) *error = "the tiles do not fit the icon";
        return {};
    }

    std::vector<uint8_t> colours(static_cast<size_t>(kSize) * kSize, kPaper);
    int top = (kSize - stack_height) / 2;
    for (const Box& part : parts) {
        const int width = (part.x2 - part.x1 + 1) * kScaleX;
        const int height = (part.y2 - part.y1 + 1) * kScaleY;
        const int left = (kSize - width) / 2;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int sx = part.x1 + x / kScaleX, sy = part.y1 + y / kScaleY;
                colours[(top + y) * kSize + left + x] = page[sy * kScreenWidth + sx];
            }
        }
        top += height + kGapRows * kScaleY;
    }

    ArgbImage icon;
    icon.width = kSize;
    icon.height = kSize;
    icon.pixels.resize(static_cast<size_t>(kSize) * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            uint32_t& out = icon.pixels[static_cast<size_t>(y) * kSize + x];
            if (outsideCorner(x, y, kSize, kCornerRadius)) {
                out = 0;
                continue;
            }
            const bool border =
                x < kBorderPixels || y < kBorderPixels || x >= kSize - kBorderPixels ||
                y >= kSize - kBorderPixels ||
                outsideCorner(x - kBorderPixels, y - kBorderPixels, kSize - 2 * kBorderPixels,
                              kCornerRadius - kBorderPixels);
            const uint8_t colour = border ? kBorder : colours[y * kSize + x];
            out = 0xFF000000u | kEgaPalette[colour & 15];
        }
    }
    return icon;
}

}  // namespace lex
