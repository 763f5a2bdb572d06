// Typed text as the PC's character set (code page 437): the program's fonts
// and word lists speak it, so accented letters arrive as codes 128..255.
// Every backend converts the text its keyboard types with these routines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lex {

// The code page 437 byte of a Unicode character that can be typed: the
// printable ASCII characters and the upper half. Control characters and
// characters the code page lacks give nothing.
std::optional<uint8_t> cp437FromCodePoint(char32_t codePoint);

// UTF-8 text (as typed) to code page 437 bytes; characters without a byte and
// malformed sequences are dropped.
std::vector<uint8_t> cp437FromUtf8(std::string_view text);

// Code page 437 bytes (as stored in a word list) to UTF-8 text, for the
// voice. Control codes become blanks.
std::string utf8FromCp437(std::string_view bytes);

// A file name as the file system holds it (UTF-8) to the program's
// characters: ASCII bytes stay as they are, every other character becomes
// its code page 437 byte, or '?' when the code page has none; a byte that is
// no part of a UTF-8 character becomes '?' too.
std::string cp437NameFromUtf8(std::string_view name);

// The program's characters to a UTF-8 file name: ASCII bytes as they are,
// every byte from 128 on as the character it stands for.
std::string utf8NameFromCp437(std::string_view name);

}  // namespace lex
