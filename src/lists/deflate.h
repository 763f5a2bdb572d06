// Raw deflate (RFC 1951) of a small block of bytes, for the list links: the
// same bytes always give the same output, on every machine and in the
// browser, so that a link made by the list tool and one made by the page are
// the same text. Any inflater reads it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lex {

// The whole input as a deflate stream (its last block marked final). Meant
// for list files; larger inputs work, only more slowly.
std::vector<uint8_t> deflateRaw(std::span<const uint8_t> input);

}  // namespace lex
