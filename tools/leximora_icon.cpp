// leximora-icon: draws the desktop icon from the program's own picture tiles
// (the "ABC" lettering and the pencil of the title) and writes it as a PNG of
// the size asked for. Run at build time, so the icon always matches the
// tiles the program draws.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/platform.h"
#include "screen/graphics/graphics.h"

namespace {

constexpr int kIconPixels = 128;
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
Box inkBox(const lex::Page& page, const Box& area) {
    Box box{area.x2, area.y2, area.x1, area.y1};
    for (int y = area.y1; y <= area.y2; ++y) {
        for (int x = area.x1; x <= area.x2; ++x) {
            if (page[y * lex::kScreenWidth + x] == kPaper) continue;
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

// The icon at another size: whole-number enlargements repeat pixels, so
// they stay sharp; reductions average the area each new pixel covers, with
// the colours weighted by their opacity.
std::vector<png_byte> resized(const std::vector<png_byte>& rgba, int from, int to) {
    std::vector<png_byte> out(static_cast<size_t>(to) * to * 4);
    if (to >= from) {
        for (int y = 0; y < to; ++y) {
            for (int x = 0; x < to; ++x) {
                const png_byte* in =
                    &rgba[(static_cast<size_t>(y * from / to) * from + x * from / to) * 4];
                std::copy(in, in + 4, &out[(static_cast<size_t>(y) * to + x) * 4]);
            }
        }
        return out;
    }
    const double step = static_cast<double>(from) / to;
    // How much of source pixel s the new pixel d covers along one axis.
    const auto cover = [&](int d, int s) {
        const double lo = std::max(d * step, static_cast<double>(s));
        const double hi = std::min((d + 1) * step, static_cast<double>(s + 1));
        return std::max(0.0, hi - lo);
    };
    for (int y = 0; y < to; ++y) {
        for (int x = 0; x < to; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int sy = static_cast<int>(y * step);
                 sy < std::min(from, static_cast<int>((y + 1) * step) + 1); ++sy) {
                const double wy = cover(y, sy);
                for (int sx = static_cast<int>(x * step);
                     sx < std::min(from, static_cast<int>((x + 1) * step) + 1); ++sx) {
                    const double w = wy * cover(x, sx);
                    const png_byte* in = &rgba[(static_cast<size_t>(sy) * from + sx) * 4];
                    const double alpha = w * in[3] / 255.0;
                    for (int c = 0; c < 3; ++c) sum[c] += alpha * in[c];
                    sum[3] += alpha;
                }
            }
            png_byte* put = &out[(static_cast<size_t>(y) * to + x) * 4];
            const double area = step * step;
            for (int c = 0; c < 3; ++c) {
                put[c] = static_cast<png_byte>(sum[3] > 0 ? sum[c] / sum[3] + 0.5 : 0);
            }
            put[3] = static_cast<png_byte>(std::min(255.0, sum[3] / area * 255.0 + 0.5));
        }
    }
    return out;
}

bool writePng(const std::string& path, const std::vector<png_byte>& rgba, int size,
              std::string& error) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        error = "cannot create " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        error = "libpng could not start";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot write " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
        png_write_row(png, rgba.data() + static_cast<size_t>(y) * size * 4);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (argc != 3 || size < 8 || size > 1024 || argv[2][0] == '-') {
        std::fprintf(stderr, "usage: leximora-icon SIZE OUT.png\n");
        return 2;
    }
    auto frame = std::make_unique<lex::Frame>();
    lex::Graphics graphics(*frame);
    const lex::Page& page = frame->pages[0];

    // "ABC" and, under it, the pencil, each cut to its ink and stacked.
    const Box letters{0, 0, 8 * 8 - 1, 14 * 2 - 1};
    const Box pencil{0, 14 * 3, 8 * 8 - 1, 14 * 5 - 1};
    graphics.fillRect(0, 0, 8 * 8 - 1, 14 * 5 - 1, kPaper, 0);
    graphics.drawTile(kTileA, 0, 1, 0);
    graphics.drawTile(kTileB, 0, 3, 0);
    graphics.drawTile(kTileC, 0, 5, 0);
    graphics.drawTile(kTilePencil, 3, 2, 0);
    const Box parts[] = {inkBox(page, letters), inkBox(page, pencil)};
    int stackHeight = kGapRows * kScaleY;
    for (const Box& part : parts) {
        const int width = (part.x2 - part.x1 + 1) * kScaleX;
        if (part.x2 < part.x1 || width > kIconPixels - 2 * kBorderPixels) {
            std::fprintf(stderr, "leximora-icon: the tiles do not fit the icon\n");
            return 1;
        }
        stackHeight += (part.y2 - part.y1 + 1) * kScaleY;
    }
    if (stackHeight > kIconPixels - 2 * kBorderPixels) {
        std::fprintf(stderr, "leximora-icon: the tiles do not fit the icon\n");
        return 1;
    }

    std::vector<uint8_t> colours(static_cast<size_t>(kIconPixels) * kIconPixels, kPaper);
    int top = (kIconPixels - stackHeight) / 2;
    for (const Box& part : parts) {
        const int width = (part.x2 - part.x1 + 1) * kScaleX;
        const int height = (part.y2 - part.y1 + 1) * kScaleY;
        const int left = (kIconPixels - width) / 2;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const int sx = part.x1 + x / kScaleX, sy = part.y1 + y / kScaleY;
                colours[(top + y) * kIconPixels + left + x] = page[sy * lex::kScreenWidth + sx];
            }
        }
        top += height + kGapRows * kScaleY;
    }

    std::vector<png_byte> rgba(static_cast<size_t>(kIconPixels) * kIconPixels * 4);
    for (int y = 0; y < kIconPixels; ++y) {
        for (int x = 0; x < kIconPixels; ++x) {
            png_byte* out = &rgba[(static_cast<size_t>(y) * kIconPixels + x) * 4];
            if (outsideCorner(x, y, kIconPixels, kCornerRadius)) {
                out[0] = out[1] = out[2] = out[3] = 0;
                continue;
            }
            const bool border =
                x < kBorderPixels || y < kBorderPixels || x >= kIconPixels - kBorderPixels ||
                y >= kIconPixels - kBorderPixels ||
                outsideCorner(x - kBorderPixels, y - kBorderPixels, kIconPixels - 2 * kBorderPixels,
                              kCornerRadius - kBorderPixels);
            const uint8_t colour = border ? kBorder : colours[y * kIconPixels + x];
            const uint32_t rgb = lex::kEgaPalette[colour & 15];
            out[0] = static_cast<png_byte>(rgb >> 16);
            out[1] = static_cast<png_byte>(rgb >> 8);
            out[2] = static_cast<png_byte>(rgb);
            out[3] = 255;
        }
    }
    std::string error;
    if (!writePng(argv[2], resized(rgba, kIconPixels, size), size, error)) {
        std::fprintf(stderr, "leximora-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
