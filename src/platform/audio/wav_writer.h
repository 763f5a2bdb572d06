// Writes mono 16-bit PCM samples as a plain RIFF WAVE file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lex {

// Returns false (with a message in *error when given) if the file cannot be
// written.
bool writeWav(const std::string& path, std::span<const int16_t> samples, int samplesPerSecond,
              std::string* error = nullptr);

}  // namespace lex
