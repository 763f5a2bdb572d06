// Characters as the user typed them: UTF-8 checked and decoded so that a
// refusal can name the character, and turned into plain ones for --ascii.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lex::listtool {

// The offset of the first byte that does not belong to well-formed UTF-8,
// or npos when the whole text is UTF-8.
size_t firstNonUtf8(std::string_view text);

// The character that starts at text[at]: its bytes (one for a byte that is
// not well-formed UTF-8) and its code point.
struct Character {
    std::string_view bytes;
    uint32_t codePoint = 0;
};
Character characterAt(std::string_view text, size_t at);

// How a message names a character: é (U+00E9), a tab (U+0009).
std::string characterName(const Character& character);

// Input as a message may show it: control characters (C0, DEL and C1,
// escape sequences included), the characters that turn the direction of
// text, and bytes that are not UTF-8 are written as \xNN for each byte, and
// the text is cut after limit characters with "..." behind them.
std::string safeToPrint(std::string_view text, size_t limit = std::string_view::npos);

// Replaces every character outside ASCII that the C library's iconv can
// transliterate by its nearest plain characters (é by e, ß by ss, “ by ").
// Characters it cannot transliterate stay as they are. Returns how many
// characters were changed.
int transliterateToAscii(std::string& text);

}  // namespace lex::listtool
