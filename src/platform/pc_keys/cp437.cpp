/*
 * Converts between UTF-8 and code page 437 one character at a time, through a single table of 128
 * entries that serves both directions: indexed by byte minus 128 on the way out, searched from the
 * start on the way in. Both readers of UTF-8 share one strict decoder but differ over what has no
 * byte: typed text loses it, a file name gets '?' in its place. The two writers of UTF-8 differ
 * only at the control codes, which names keep and spoken text turns into blanks. No state is kept
 * between calls.
 */
#include "platform/pc_keys/cp437.h"

#include <array>

namespace lex {

namespace {

// Bytes 128..255 of code page 437 as Unicode code points.
// clang-format off
constexpr std::array<char32_t, 128> kUpperHalf = {
    // 128
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 144
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // 160
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // 176
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // 192
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // 208
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 224
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // 240
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

// Characters that look the same as one of the code page's and were typed for
// it: Greek beta and mu, the ohm sign.
struct Alias {
    char32_t codePoint;
    uint8_t byte;
};
// These work one way only: a typed beta (0x03B2) becomes byte 225, but 225 goes back out as
// 0x00DF, the table's own character.
constexpr Alias kAliases[] = {{0x03B2, 225}, {0x03BC, 230}, {0x2126, 234}};

}  // namespace

std::optional<uint8_t> cp437FromCodePoint(char32_t codePoint) {
    // Codes below 0x20 and 0x7F fall through to the searches and come out as nothing, since the
    // smallest code point in the table is 0x00A0.
    if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<uint8_t>(codePoint);
    for (size_t i = 0; i < kUpperHalf.size(); ++i) {
        // The position is the byte: 0x00E9 stands at index 2 and so gives 130.
        if (kUpperHalf[i] == codePoint) return static_cast<uint8_t>(128 + i);
    }
    for (const Alias& alias : kAliases) {
        if (alias.codePoint == codePoint) return alias.byte;
    }
    return std::nullopt;
}

namespace {

// Three bytes are the most it writes, which is enough because the table holds nothing above
// 0xFFFF. 0x2591 becomes E2 96 91.
void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The character of the UTF-8 sequence at text[i] and its length in bytes;
// a length of 0 when no well-formed character starts there.
struct Decoded {
    char32_t codePoint = 0;
    size_t length = 0;
};
// The caller must pass an i inside the text and deal with bytes below 0x80 itself: an ASCII byte
// gives length 0 here, just as a stray continuation byte does.
Decoded decodeUtf8At(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    char32_t codePoint = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return {};
    }
    // Has to come before the loop, which reads text[i + k] without a check of its own.
    if (i + length > text.size()) return {};
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return {};
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 AF would decode to
    // 0x2F, which is below 0x80, so this overlong form is refused.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kSmallest[length] || codePoint > 0x10FFFF) return {};
    // Surrogates are halves of UTF-16 pairs and not characters, so UTF-8 does not allow them.
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return {};
    return {codePoint, length};
}

}  // namespace

std::vector<uint8_t> cp437FromUtf8(std::string_view text) {
    std::vector<uint8_t> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const Decoded decoded = lead < 0x80 ? Decoded{lead, 1} : decodeUtf8At(text, i);
        if (decoded.length == 0) {
            // Only one byte is skipped, so that a good character right after a broken start
            // survives: C3 41 loses the C3 and keeps the 'A'.
            ++i;  // a stray byte, a cut or overlong sequence: dropped
            continue;
        }
        i += decoded.length;
        if (const auto byte = cp437FromCodePoint(decoded.codePoint)) out.push_back(*byte);
    }
    return out;
}

std::string cp437NameFromUtf8(std::string_view name) {
    std::string out;
    size_t i = 0;
    while (i < name.size()) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x80) {
            // Copied without cp437FromCodePoint, which would refuse control codes; a name has to
            // keep them to lead back to the same file.
            out += name[i++];
            continue;
        }
        const Decoded decoded = decodeUtf8At(name, i);
        if (decoded.length == 0) {
            // One '?' for each bad byte, whereas a well-formed character without a code page byte
            // gives a single '?' however long it is: E2 82 AC gives one, a cut E2 82 gives two.
            out += '?';
            ++i;
            continue;
        }
        const std::optional<uint8_t> mapped = cp437FromCodePoint(decoded.codePoint);
        out += mapped ? static_cast<char>(*mapped) : '?';
        i += decoded.length;
    }
    return out;
}

std::string utf8NameFromCp437(std::string_view name) {
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // Cannot fail, as each of the 256 byte values has a character: 0x82 picks index 2 and is
        // written as C3 A9.
        appendUtf8(out, byte < 0x80 ? char32_t{byte} : kUpperHalf[byte - 0x80]);
    }
    return out;
}

std::string utf8FromCp437(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char32_t codePoint = byte;
        if (byte < 0x20 || byte == 0x7F) {
            codePoint = ' ';
        } else if (byte >= 0x80) {
            codePoint = kUpperHalf[byte - 0x80];
        }
        appendUtf8(out, codePoint);
    }
    return out;
}

}  // namespace lex
