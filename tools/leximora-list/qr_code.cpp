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
            svg += "M" + std::to_string(x + kQuietModules) + "," +
                   std::to_string(y + kQuietModules) + "h" + std::to_string(run) + "v1h-" +
                   std::to_string(run) + "z";
            x += run;
        }
    }
    svg += "\"/>\n</svg>\n";
    return svg;
}

std::vector<uint8_t> qrPng(const QrCode& code) {
    const int pixels = (code.size + 2 * kQuietModules) * kPngModulePixels;
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("no memory for the PNG writer");
    }
    std::vector<uint8_t> row(static_cast<size_t>((pixels + 7) / 8));
    // libpng reports errors by longjmp; nothing here needs unwinding.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("the PNG could not be made");
    }
    png_set_write_fn(
        png, &out,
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
        std::fill(row.begin(), row.end(), 0xFF);
        const int my = y / kPngModulePixels - kQuietModules;
        for (int x = 0; x < pixels; ++x) {
            const int mx = x / kPngModulePixels - kQuietModules;
            const bool dark =
                mx >= 0 && my >= 0 && mx < code.size && my < code.size &&
                code.modules[static_cast<size_t>(my) * static_cast<size_t>(code.size) +
                             static_cast<size_t>(mx)];
            if (dark) row[static_cast<size_t>(x / 8)] &= static_cast<uint8_t>(~(0x80 >> (x % 8)));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace lex::listtool
