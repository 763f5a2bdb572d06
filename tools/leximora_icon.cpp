// leximora-icon: writes the program's icon (drawn from its own picture tiles,
// as the window shows it) as a PNG for the desktop. Run at build time, so the
// icon always matches the tiles the program draws.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "screen/graphics/program_icon.h"

namespace {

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
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: leximora-icon OUT.png\n");
        return 2;
    }
    std::string error;
    const lex::ArgbImage icon = lex::drawProgramIcon(&error);
    if (icon.pixels.empty()) {
        std::fprintf(stderr, "leximora-icon: %s\n", error.c_str());
        return 1;
    }
    std::vector<png_byte> rgba(icon.pixels.size() * 4);
    for (size_t i = 0; i < icon.pixels.size(); ++i) {
        const uint32_t argb = icon.pixels[i];
        rgba[i * 4 + 0] = static_cast<png_byte>(argb >> 16);
        rgba[i * 4 + 1] = static_cast<png_byte>(argb >> 8);
        rgba[i * 4 + 2] = static_cast<png_byte>(argb);
        rgba[i * 4 + 3] = static_cast<png_byte>(argb >> 24);
    }
    if (!writePng(argv[1], rgba, icon.width, error)) {
        std::fprintf(stderr, "leximora-icon: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
