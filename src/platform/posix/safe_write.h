// The one safe-write routine of the program and its tools: the old file is
// never lost and a reader never sees half of the new one.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/files.h"

namespace lex::posix {

// Writes name in the directory open as dirFd: a temporary file ".NAME.xxxxxx"
// beside it with the permission bits mode, written, flushed to disk, closed
// and renamed over name (without replace, linked so that an existing name,
// even one that appears meanwhile, fails with EEXIST); then the directory is
// flushed too. On failure the temporary file is removed again.
WriteOutcome writeFileSafelyAt(int dirFd, const std::string& name, std::span<const uint8_t> bytes,
                               uint32_t mode, bool replace);

}  // namespace lex::posix
