// The one safe-write routine of the program and its tools: the old file is
// never lost and a reader never sees half of the new one.
#pragma once

#include <time.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace lex::posix {

// Writes name in the directory open as dirFd: a temporary file ".NAME.xxxxxx"
// beside it, written, flushed to disk, closed and renamed over name (without
// replace, renamed or linked so that an existing name, even one that appears
// meanwhile, fails with EEXIST); then the directory is flushed too. On
// failure the temporary file is removed again.
//
// A new file gets the read and write bits of mode. A file that is replaced
// passes on its owner and group (as far as the writer may set them) and its
// read and write bits, never its set-id or execute bits; when it has other
// hard links, they keep the old content and the outcome counts them.
// The temporary file is locked while it exists, which tells a cleanup that
// its writer is alive.
WriteOutcome writeFileSafelyAt(int dirFd, const std::string& name, std::span<const uint8_t> bytes,
                               uint32_t mode, bool replace);

// Files::lockFile for the directory open as dirFd: an advisory lock (flock)
// on the file that bears name, taken again whenever the name has meanwhile
// been given to another file.
std::unique_ptr<FileLock> lockFileAt(int dirFd, const std::string& name, int& error);

// The target a name of writeFileSafelyAt's temporary files stands for
// (".SOLAR.DTA.x1Y2z3" gives "SOLAR.DTA"); empty for any other name.
std::string_view temporaryTarget(std::string_view name);

// Removes the temporary files a writer left in the directory when it was
// killed: those whose target isOurs accepts, last written before since (by
// more than the coarsest file times, FAT's two seconds), that no writer
// holds locked and no process (that may be looked at) holds open. Returns
// how many went.
int removeStaleTemporariesAt(int dirFd, const struct timespec& since,
                             const std::function<bool(std::string_view target)>& isOurs);

// The time now, in the clock file times are kept in.
struct timespec fileTimeNow();
// When this process started, in the same clock (to the second; where the
// system does not say, now).
struct timespec processStartTime();

}  // namespace lex::posix
