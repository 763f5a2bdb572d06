#include "qr_code.h"

#include <png.h>
#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace lex::listtool {

namespace {

constexpr int kQuietModules = 4;
constexpr int kPngModulePixels = 8;

struct QrFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::optional<QrCode> qrCodeFor(std::string_view text) {
    if (text.size() > kQrMaxBytes) return std::nullopt;
    const std::string copy(text);
    // Level M keeps a code readable with a fifteenth of it lost (a glare, a
    // smudge on the board); L only where M cannot hold the link.
    for (const auto& [level, letter] :
         {std::pair{QR_ECLEVEL_M, 'M'}, std::pair{QR_ECLEVEL_L, 'L'}}) {
        const std::unique_ptr<QRcode, QrFree> made(QRcode_encodeString8bit(copy.c_str(), 0, level));
        if (!made) continue;
        QrCode code;
        code.version = made->version;
        code.level = letter;
        code.size = made->width;
        const size_t count = static_cast<size_t>(made->width) * static_cast<size_t>(made->width);
        code.modules.resize(count);
        for (size_t i = 0; i < count; ++i) code.modules[i] = made->data[i] & 1;
        return code;
    }
    return std::nullopt;
}

std::string qrSvg(const QrCode& code) {
    const int full = code.size + 2 * kQuietModules;
    const std::string side = std::to_string(full);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " +
        side + " " + side + "\" width=\"" + std::to_string(full * kPngModulePixels) +
        "\" height=\"" + std::to_string(full * kPngModulePixels) +
        "\" shape-rendering=\"crispEdges\">\n"
        "<rect width=\"" +
        side + "\" height=\"" + side + "\" fill=\"#fff\"/>\n<path fill=\"#000\" d=\"";
    // One rectangle for each run of dark modules in a row.
    for (int y = 0; y < code.size; ++y) {
        for (int x = 0; x < code.size;) {
            if (!code.modules[static_cast<size_t>(y) * static_cast<size_t>(code.size) +
                              static_cast<size_t>(x)]) {
                ++x;
                continue;
            }
            int run = 1;
            while (x + run < code.size &&
                   code.modules[static_cast<size_t>(y) * static_cast<size_t>(code.size) +
                                static_cast<size_t>(x + run)]) {
                ++run;
            }
            // Appended piece by piece: GCC 12 at -O3 warns (-Wrestrict, falsely)
            // of "literal" + std::string.
            svg += 'M';
            svg += std::to_string(x + kQuietModules);
            svg += ',';
            svg += std::to_string(y + kQuietModules);
            svg += 'h';
            svg += std::to_string(run);
            svg += "v1h-";
            svg += std::to_string(run);
            svg += 'z';
            x += run;
        }
    }
    svg += "\"/>\n</svg>\n";
    return svg;
}

namespace {

// Writes the 1-bit rows of a square image of `pixels` pixels to *out.
// libpng reports errors by longjmp, so nothing here has a destructor or
// changes after the setjmp but the loop, which the error path never reads.
bool writeGreyPng(std::vector<uint8_t>* out, const uint8_t* rows, int pixels, size_t rowBytes) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(
        png, out,
        [](png_structp writer, png_bytep data, png_size_t length) {
            auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(writer));
            bytes->insert(bytes->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels), static_cast<png_uint_32>(pixels), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pixels; ++y) {
        // libpng takes the row as not const; it does not write to it.
        png_write_row(png, const_cast<png_bytep>(rows + static_cast<size_t>(y) * rowBytes));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> qrPng(const QrCode& code) {
    const int pixels = (code.size + 2 * kQuietModules) * kPngModulePixels;
    const auto rowBytes = static_cast<size_t>((pixels + 7) / 8);
    std::vector<uint8_t> image(rowBytes * static_cast<size_t>(pixels), 0xFF);
    for (int y = 0; y < pixels; ++y) {
        uint8_t* row = image.data() + static_cast<size_t>(y) * rowBytes;
        const int my = y / kPngModulePixels - kQuietModules;
        for (int x = 0; x < pixels; ++x) {
            const int mx = x / kPngModulePixels - kQuietModules;
            const bool dark =
                mx >= 0 && my >= 0 && mx < code.size && my < code.size &&
                code.modules[static_cast<size_t>(my) * static_cast<size_t>(code.size) +
                             static_cast<size_t>(mx)];
            if (dark) row[static_cast<size_t>(x / 8)] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
        }
    }
    std::vector<uint8_t> out;
    if (!writeGreyPng(&out, image.data(), pixels, rowBytes)) {
        throw std::runtime_error("the PNG could not be made");
    }
    return out;
}

}  // namespace lex::listtool
