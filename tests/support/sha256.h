// SHA-256 of a byte block, as 64 lowercase hex digits: names the golden
// pages so that a changed pixel can never go unnoticed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace lex::test {

std::string sha256Hex(const uint8_t* data, size_t size);

}  // namespace lex::test
