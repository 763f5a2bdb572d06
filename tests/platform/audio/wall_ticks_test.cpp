// The wall-counter tick clock: exact at every counter frequency a backend
// has (microseconds, nanoseconds, the PC's own timer, an odd crystal), never
// going back, and a wait's end that reads the tick waited for.
#include "platform/audio/wall_ticks.h"

#include <gtest/gtest.h>

#include "platform/audio/speaker_synth.h"
#include "platform/platform.h"

namespace lex {
namespace {

TEST(WallTicks, CounterAtIsTheFirstCountThatReadsTheTick) {
    for (const uint64_t frequency :
         {uint64_t{1000000}, uint64_t{1000000000}, kTimerClock, uint64_t{3579545}, uint64_t{1}}) {
        SCOPED_TRACE(frequency);
        WallTicks probe(frequency);
        for (const uint64_t tick : {uint64_t{1}, uint64_t{2}, uint64_t{18}, uint64_t{1000},
                                    uint64_t{72817}, uint64_t{1} << 32}) {
            const uint64_t at = probe.counterAt(tick);
            // A fresh clock for each reading: ticks() never goes back. A
            // counter coarser than a tick jumps over some.
            const uint64_t reading = WallTicks(frequency).ticks(at);
            if (frequency > 73) {
                EXPECT_EQ(reading, tick) << "tick " << tick;
            } else {
                EXPECT_GE(reading, tick) << "tick " << tick;
            }
            EXPECT_LT(WallTicks(frequency).ticks(at - 1), tick) << "tick " << tick;
        }
    }
}

TEST(WallTicks, OneSecondHoldsTheTimersTicksAndTheClockNeverGoesBack) {
    WallTicks clock(1000000);
    // 1,193,182 / 16,384 = 72.8 ticks a second.
    EXPECT_EQ(clock.ticks(1000000), 72u);
    EXPECT_EQ(clock.ticks(10000000), 728u);
    EXPECT_EQ(clock.ticks(5), 728u);
    clock.reached(800);
    EXPECT_EQ(clock.ticks(10000000), 800u);
    EXPECT_EQ(clock.ticks(mulDivFloor(1000, 1000000 * kTimerCountsPerTick, kTimerClock) + 1),
              1000u);
}

}  // namespace
}  // namespace lex
