/*
 * Converts counter values to timer ticks and back in integer arithmetic; ticks() and reached()
 * both only raise last_, so a reading never falls below an earlier one.
 */
#include "platform/audio/wall_ticks.h"

#include <algorithm>

#include "platform/audio/speaker_synth.h"
#include "platform/platform.h"

namespace lex {

WallTicks::WallTicks(uint64_t counterFrequency)
    : frequency_(std::max<uint64_t>(counterFrequency, 1)) {}

uint64_t WallTicks::ticks(uint64_t counter) {
    last_ = std::max(last_, mulDivFloor(counter, kTimerClock, kTimerCountsPerTick * frequency_));
    return last_;
}

uint64_t WallTicks::counterAt(uint64_t tick) const {
    if (tick == 0) return 0;
    // floor((tick * per tick * f - 1) / clock) + 1 = ceil(tick * per tick * f / clock).
    const uint64_t below = mulDivFloor(tick, kTimerCountsPerTick * frequency_, kTimerClock);
    // At 1,000,000 counts per second, tick 1 falls at about 13,731.35 counts: 13,731 converts back
    // to tick 0, so 13,732 is returned.
    return mulDivFloor(below, kTimerClock, kTimerCountsPerTick * frequency_) >= tick ? below
                                                                                     : below + 1;
}

void WallTicks::reached(uint64_t tick) {
    last_ = std::max(last_, tick);
}

}  // namespace lex
