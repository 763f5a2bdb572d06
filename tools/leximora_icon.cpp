// leximora-icon: writes the program's icon (drawn from its own picture tiles,
// as the window shows it) as a PNG of the size asked for, for the desktop.
// Run at build time, so the icon always matches the tiles the program draws.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "screen/graphics/program_icon.h"

namespace {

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

// The icon's ARGB pixels as the bytes of an RGBA PNG row after row.
std::vector<png_byte> rgbaBytes(const lex::ArgbImage& icon) {
    std::vector<png_byte> rgba(icon.pixels.size() * 4);
    for (size_t i = 0; i < icon.pixels.size(); ++i) {
        const uint32_t argb = icon.pixels[i];
        rgba[i * 4 + 0] = static_cast<png_byte>(argb >> 16);
        rgba[i * 4 + 1] = static_cast<png_byte>(argb >> 8);
        rgba[i * 4 + 2] = static_cast<png_byte>(argb);
        rgba[i * 4 + 3] = static_cast<png_byte>(argb >> 24);
    }
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (argc != 3 || size < 8 || size > 1024 || argv[2][0] == '-') {
        std::fprintf(stderr, "usage: leximora-icon SIZE OUT.png\n");
        return 2;
    }
    std::string error;
    const lex::ArgbImage icon = lex::drawProgramIcon(&error);
    if (icon.pixels.empty()) {
        std::fprintf(stderr, "leximora-icon: %s\n", error.c_str());
        return 1;
    }
    if (!writePng(argv[2], resized(rgbaBytes(icon), icon.width, size), size, error)) {
        std::fprintf(stderr, "leximora-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
