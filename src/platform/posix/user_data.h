// The places and the clock of the user's session on a POSIX system: the
// folder programs keep the user's data in, and the local time.
#pragma once

#include <string>

#include "platform/wall_clock.h"

namespace lex::posix {

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share;
// empty when neither is known.
std::string userDataDirectory();

// Makes path (absolute) and the folders above it that are missing, each
// readable only by the user; 0 or the errno of the first that failed.
int makeDirectories(const std::string& path);

// Now, with the local offset from UTC (the TZ rules of the C library).
WallTime wallClockNow();

}  // namespace lex::posix
