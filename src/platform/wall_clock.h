// The time of day, for what the program dates (the results of a test).
#pragma once

#include <cstdint>

namespace lex {

// A moment: seconds since 1970 (UTC) and the local offset from UTC then.
struct WallTime {
    int64_t unixSeconds = 0;
    int32_t utcOffsetSeconds = 0;
};

}  // namespace lex
