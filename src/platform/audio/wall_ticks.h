// The tick clock on a wall counter, for a backend whose speaker is not (or
// not yet) a stream: ticks of 16,384 counts of the PC's 1,193,182 Hz timer,
// worked out exactly from a counter of any frequency, never going back.
#pragma once

#include <cstdint>

namespace lex {

// The frequency of a counter of microseconds.
inline constexpr uint64_t kMicrosecondsPerSecond = 1000000;

class WallTicks {
public:
    // counterFrequency: counts per second of the counter ticks() is given.
    explicit WallTicks(uint64_t counterFrequency);

    // The ticks at counter (counts since the program's start).
    uint64_t ticks(uint64_t counter);
    // The first counter value at which ticks() reads tick.
    uint64_t counterAt(uint64_t tick) const;
    // A wait for tick ended at or after counterAt(tick): ticks() reads at
    // least tick from now on, whatever the counter's rounding.
    void reached(uint64_t tick);

private:
    uint64_t frequency_;
    uint64_t last_ = 0;
};

}  // namespace lex
