// Reading and writing the tool's files: whole small files in, and new files
// written so that a reader never sees half of one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lex::listtool {

// Reads a regular file (or standard input for "-") of at most limit bytes.
// On failure returns false with the reason in error; a longer file is
// reported with its size.
bool readWholeFile(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& bytes,
                   std::string& error);

// Writes bytes to target through a temporary file in the same directory,
// flushed to disk and then renamed into place. Without replace, an existing
// target is never touched, even one that appears while writing. A replaced
// file passes on its owner and group where that may be set and its read and
// write bits; when other hard links keep its old content, that is said on
// standard error. Temporary files that killed saves of lists left in the
// directory before this run are removed first.
bool writeFileSafely(const std::filesystem::path& target, const std::vector<uint8_t>& bytes,
                     bool replace, std::string& error);

}  // namespace lex::listtool
