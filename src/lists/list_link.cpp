/*
 * Packs a list file and its name into the fragment of a page address. listLink cuts the address at
 * its first '#', then adds the deflated file through base64Url and the name through
 * percentEncoded. Neither encoder lets a '&', '=' or '#' through, so the marks between the two
 * fields stay unambiguous.
 */
#include "lists/list_link.h"

#include "lists/deflate.h"

namespace lex {

namespace {

// Everything but letters, digits and - _ . ~ as %XX, so that a list name
// holding # & % or a blank survives the fragment.
std::string percentEncoded(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be negative above 127, which would spoil the index into kHex below.
        const auto byte = static_cast<uint8_t>(c);
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
                           byte == '.' || byte == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

}  // namespace

std::string base64Url(std::span<const uint8_t> bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    // The exact length, rounded up: 4 bytes give 18 / 3 = 6 characters, four for the first three
    // bytes and two for the last.
    out.reserve((bytes.size() * 4 + 2) / 3);
    size_t i = 0;
    // Written as a sum because bytes.size() - 3 would wrap on input shorter than three bytes.
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = static_cast<uint32_t>(bytes[i]) << 16 |
                           static_cast<uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left over makes two characters and two bytes make three; the missing low bits
        // are zero.
        uint32_t v = static_cast<uint32_t>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<uint32_t>(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        if (rest == 2) out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::string listLink(std::string_view pageAddress, std::string_view listName,
                     std::span<const uint8_t> listFile) {
    const size_t hash = pageAddress.find('#');
    // Without a '#', hash is npos and substr keeps the whole address.
    std::string link(pageAddress.substr(0, hash));
    link += "#list=";
    link += base64Url(deflateRaw(listFile));
    link += "&name=";
    link += percentEncoded(listName);
    return link;
}

}  // namespace lex
