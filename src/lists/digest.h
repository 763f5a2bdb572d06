// SHA-256 of a byte block, as 64 lowercase hex digits: the class folder's
// index names each list's content by it, the page tells by it whether a
// pupil's copy is still the one the folder gave, and the golden session names
// its pages by it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lex {

std::string sha256Hex(std::span<const uint8_t> bytes);

}  // namespace lex
