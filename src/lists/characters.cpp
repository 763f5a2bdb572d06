/*
 * Splits UTF-8 text into characters and turns them into forms fit for messages, terminals and
 * plain ASCII lists. Everything rests on sequenceLength(), which checks and decodes one sequence
 * and reports 0 for a malformed one. The walks that must get through malformed text take such a
 * byte as a character of its own, so they move on by at least one byte each time. Only the check
 * for valid UTF-8 stops there and returns the position.
 */
#include "lists/characters.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <cstdio>

namespace lex::listtool {

namespace {

// The length of the UTF-8 sequence starting at text[at], 0 when it is not
// well formed (overlong forms, surrogates and values past U+10FFFF too).
size_t sequenceLength(std::string_view text, size_t at, uint32_t* codePoint) {
    // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative and
    // fail the range tests below.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(at);
    size_t length = 0;
    uint32_t value = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        if (codePoint) *codePoint = lead;
        return 1;
    }
    // C0 and C1 could only start overlong forms of ASCII, and bytes from F5 up would pass
    // U+10FFFF, so neither is accepted as a lead. A stray continuation byte (80 to BF) is turned
    // away too.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Must come before the loop, which reads the continuation bytes without a bounds check of its
    // own.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        // For é, bytes C3 A9, the lead gives 3 and this step gives 3 * 64 + 0x29 = 0xE9.
        value = value << 6 | (byte(at + i) & 0x3F);
    }
    // The lead byte alone does not rule out all bad values: E0 80 80 decodes to 0, below the
    // minimum 0x800, and F4 90 80 80 to 0x110000.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    if (codePoint) *codePoint = value;
    return length;
}

// A conversion descriptor with the transliteration of a UTF-8 locale, set
// for this thread only: in the "C" locale iconv turns é into ?.
class AsciiConverter {
public:
    AsciiConverter() {
        locale_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (locale_) previous_ = uselocale(locale_);
        cd_ = iconv_open("ASCII//TRANSLIT", "UTF-8");
    }
    // The thread gets its earlier locale back before this one is freed, since a locale still in
    // use must not be freed.
    ~AsciiConverter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
        if (locale_) {
            uselocale(previous_);
            freelocale(locale_);
        }
    }
    AsciiConverter(const AsciiConverter&) = delete;
    AsciiConverter& operator=(const AsciiConverter&) = delete;

    // The plain form of one character, or "" when there is none.
    std::string convert(std::string_view character) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return "";
        // Puts the descriptor back in its initial state, so a failed earlier character cannot
        // affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char out[32];
        char* in = const_cast<char*>(character.data());
        size_t inLeft = character.size();
        char* put = out;
        size_t outLeft = sizeof out;
        // Output that does not fit the 32 bytes also ends here as an error, giving "" and not a
        // cut-off result.
        if (iconv(cd_, &in, &inLeft, &put, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
            return "";
        }
        std::string result(out, put);
        // iconv writes ? for what it cannot transliterate.
        if (result.empty() || result.find('?') != std::string::npos) return "";
        return result;
    }

private:
    locale_t locale_ = nullptr;
    locale_t previous_ = nullptr;
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

}  // namespace

// Returns npos for empty text as well as for text that is valid throughout.
size_t firstNonUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceLength(text, i, nullptr);
        if (length == 0) return i;
        i += length;
    }
    return std::string_view::npos;
}

// The position must lie inside the text. A malformed byte comes back alone with its own value,
// 0x80 to 0xFF, as the code point.
Character characterAt(std::string_view text, size_t at) {
    uint32_t codePoint = 0;
    const size_t length = sequenceLength(text, at, &codePoint);
    if (length == 0) return {text.substr(at, 1), static_cast<uint8_t>(text[at])};
    return {text.substr(at, length), codePoint};
}

std::string characterName(const Character& character) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character.codePoint));
    // Tested before the control characters, whose range includes the tab.
    if (character.codePoint == 9) return std::string("a tab (") + code + ")";
    // A control character would not show; its code is enough.
    if (character.codePoint < 32 || character.codePoint == 127) {
        return std::string("a control character (") + code + ")";
    }
    return std::string(character.bytes) + " (" + code + ")";
}

namespace {

// A character that could change what a terminal shows beyond itself.
bool isControlOrDirection(uint32_t c) {
    // In order: the C0 controls, DEL with the C1 controls, the left-to-right and right-to-left
    // marks, the line and paragraph separators with the direction embeddings and overrides, and
    // the direction isolates.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200E && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

// The limit counts characters, not bytes, and an escaped character counts as one however long its
// escapes are.
std::string safeToPrint(std::string_view text, size_t limit) {
    std::string out;
    size_t shown = 0;
    for (size_t i = 0; i < text.size();) {
        // Reached only while text is left, so with a limit of 3 "abcd" gives "abc..." but "abc"
        // stays as it is.
        if (shown == limit) {
            out += "...";
            break;
        }
        uint32_t codePoint = 0;
        const size_t length = sequenceLength(text, i, &codePoint);
        if (length == 0 || isControlOrDirection(codePoint)) {
            // Escapes every byte of the character, so U+202E becomes \xE2\x80\xAE; a malformed
            // byte has length 0 and is escaped alone.
            for (size_t b = i; b < i + std::max<size_t>(length, 1); ++b) {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<uint8_t>(text[b]));
                out += escaped;
            }
        } else {
            out += text.substr(i, length);
        }
        i += std::max<size_t>(length, 1);
        ++shown;
    }
    return out;
}

// Returns the number of characters replaced. Those without a plain form, malformed bytes included,
// are kept and not counted, so the text may still hold bytes outside ASCII afterwards.
int transliterateToAscii(std::string& text) {
    AsciiConverter converter;
    std::string out;
    int changed = 0;
    for (size_t i = 0; i < text.size();) {
        const Character c = characterAt(text, i);
        i += c.bytes.size();
        if (c.codePoint < 0x80) {
            out += c.bytes;
            continue;
        }
        // ASCII never gets this far, so a real question mark in the text is not mistaken for the
        // one iconv writes on failure.
        const std::string plain = converter.convert(c.bytes);
        if (plain.empty()) {
            out += c.bytes;
        } else {
            out += plain;
            ++changed;
        }
    }
    text = std::move(out);
    return changed;
}

}  // namespace lex::listtool
