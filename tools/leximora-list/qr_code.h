// The QR code of a list link, drawn with libqrencode, and its pictures: SVG
// for printing at any size, PNG for a slide or a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lex::listtool {

// The most a QR code holds as bytes: version 40 at level L.
inline constexpr size_t kQrMaxBytes = 2953;

struct QrCode {
    int version = 0;  // 1..40
    char level = 'M';
    int size = 0;                  // modules across (17 + 4 * version)
    std::vector<uint8_t> modules;  // size * size, row by row; 1 is dark
};

// The text as one 8-bit segment: the smallest version at level M, or at
// level L when M does not fit; nullopt when no QR code holds it.
std::optional<QrCode> qrCodeFor(std::string_view text);

// The code with its quiet zone of four modules: an SVG whose unit is one
// module, and a PNG of eight pixels a module.
std::string qrSvg(const QrCode& code);
std::vector<uint8_t> qrPng(const QrCode& code);

}  // namespace lex::listtool
