/*
 * Writes a page of palette indices as RGB rows, repeating source pixels to reach the wanted size.
 * libpng reports an error by jumping back to the setjmp below, where its structures are freed,
 * while the file is closed by its owner on every return.
 */
#include "platform/headless/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/palette.h"

namespace lex {

bool writePagePng(const Page& page, const std::string& path, const PngOptions& options,
                  std::string* error) {
    const int scale = options.scale < 1 ? 1 : options.scale;
    const int width = kScreenWidth * scale;
    const int height = (options.aspect43 ? 480 : kScreenHeight) * scale;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) {
        if (error) *error = "cannot create " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        if (error) *error = "libpng could not start";
        return false;
    }
    // Built before setjmp, so that an error jump does not skip the vector's destructor.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (error) *error = "cannot write " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // The scale is undone first, then the stretch: at scale 2, output rows 0 and 1 both read
        // source row 0. Division rounds down, so even row 479 of 480 stays below kScreenHeight.
        const int sourceY = (y / scale) * kScreenHeight / (options.aspect43 ? 480 : kScreenHeight);
        for (int x = 0; x < width; ++x) {
            // Only the low four bits choose the colour, which keeps the index within 0..15.
            const uint32_t rgb = kEgaPalette[page[sourceY * kScreenWidth + x / scale] & 0x0F];
            row[x * 3 + 0] = static_cast<png_byte>(rgb >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(rgb >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(rgb);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace lex
