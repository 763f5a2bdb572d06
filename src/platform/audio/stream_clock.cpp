#include "platform/audio/stream_clock.h"

#include <algorithm>

namespace lex {

namespace {

constexpr uint64_t kMicrosPerSecond = 1000000;
// A running device that has taken nothing for this long is not coming back
// soon; the wall clock times the waits until it moves again. Long enough for
// a sound server that takes its time to open the stream.
constexpr uint64_t kStallMicros = 2500000;
// Bounds of the sleeps a wait asks for: short enough to notice a device that
// runs ahead of its reckoning, or one that has stopped.
constexpr uint64_t kShortestSleepMicros = 1000;
constexpr uint64_t kLongestSleepMicros = 20000;

// The first n with sampleOfTick(n) >= samples.
uint64_t ticksCovering(int64_t samples, int rate) {
    if (samples <= 0) return 0;
    uint64_t n = mulDivFloor(static_cast<uint64_t>(samples), kTimerClock,
                             static_cast<uint64_t>(rate) * kTimerCountsPerTick);
    while (sampleOfTick(n, rate) < samples) ++n;
    while (n > 0 && sampleOfTick(n - 1, rate) >= samples) --n;
    return n;
}

}  // namespace

StreamClock::StreamClock(SpeakerSynth& synth, int64_t block, uint64_t wallMicros)
    : synth_(synth),
      rate_(synth.sampleRate()),
      block_(std::max<int64_t>(block, 1)),
      // Two blocks that the device may already hold, and 10 ms to spare for
      // the program waking late.
      lead_(2 * block_ + rate_ / 100),
      maxLead_(std::max(rate_ / 2, 4 * block_)),
      lastMoveMicros_(wallMicros),
      lastObserveMicros_(wallMicros),
      anchorMicros_(wallMicros) {
    lastRendered_ = synth_.renderedSamples();
    synth_.setOrigin(0, lastRendered_ + lead_);
}

uint64_t StreamClock::wallTick(uint64_t wallMicros) const {
    const uint64_t since = wallMicros > anchorMicros_ ? wallMicros - anchorMicros_ : 0;
    return anchorTick_ + mulDivFloor(since, kTimerClock, kTimerCountsPerTick * kMicrosPerSecond);
}

void StreamClock::toWallClock(uint64_t wallMicros) {
    anchorTick_ = cursor_;
    anchorMicros_ = wallMicros;
}

int64_t StreamClock::observe(uint64_t wallMicros) {
    const int64_t rendered = synth_.renderedSamples();
    if (running_ && rendered > lastRendered_) {
        // More taken since the last look than a steady device would have
        // taken in the time: it takes that much at once, so queue that much
        // further ahead.
        const uint64_t since =
            wallMicros > lastObserveMicros_ ? wallMicros - lastObserveMicros_ : 0;
        const int64_t steady = static_cast<int64_t>(
            mulDivFloor(since, static_cast<uint64_t>(rate_), kMicrosPerSecond));
        const int64_t atOnce = rendered - lastRendered_ - steady;
        if (atOnce > block_) {
            block_ = std::min(atOnce, rate_ / 4);
            lead_ = std::clamp(2 * block_ + rate_ / 100, lead_, maxLead_);
        }
    }
    lastObserveMicros_ = wallMicros;
    if (rendered != lastRendered_) {
        lastRendered_ = rendered;
        lastMoveMicros_ = wallMicros;
        // Back on the stream: what was queued meanwhile plays from where the
        // stream stands, and the waits follow it again.
        stalled_ = false;
    } else if (running_ && !stalled_ && wallMicros - lastMoveMicros_ > kStallMicros) {
        stalled_ = true;
        toWallClock(wallMicros);
    }
    return rendered;
}

uint64_t StreamClock::ticks(uint64_t wallMicros) {
    observe(wallMicros);
    if (onWallClock()) cursor_ = std::max(cursor_, wallTick(wallMicros));
    return cursor_;
}

void StreamClock::catchUp(int64_t rendered) {
    const int64_t at = synth_.sampleForTick(cursor_);
    if (at >= rendered && at <= rendered + 2 * lead_) return;
    synth_.setOrigin(cursor_, std::max(rendered + lead_, queuedEnd_));
}

void StreamClock::push(int64_t sample, uint16_t divisor, bool on) {
    if (on) {
        synth_.toneOnAtSample(sample, divisor);
    } else {
        synth_.toneOffAtSample(sample);
    }
    queuedEnd_ = std::max(queuedEnd_, sample);
}

void StreamClock::toneOn(uint64_t wallMicros, uint16_t divisor) {
    ticks(wallMicros);
    if (!sounding_) catchUp(lastRendered_);
    push(synth_.sampleForTick(cursor_), divisor, true);
    sounding_ = true;
}

void StreamClock::toneOff(uint64_t wallMicros) {
    ticks(wallMicros);
    if (!sounding_) return;
    push(synth_.sampleForTick(cursor_), 0, false);
    sounding_ = false;
}

uint64_t StreamClock::toneFor(uint64_t wallMicros, uint16_t divisor, int64_t samples) {
    ticks(wallMicros);
    if (!sounding_) catchUp(lastRendered_);
    const int64_t start = synth_.sampleForTick(cursor_);
    const int64_t end = start + std::max<int64_t>(samples, 0);
    push(start, divisor, true);
    push(end, 0, false);
    sounding_ = false;
    // Ticks go on from the tone's end; the wait for it ends once the device
    // has taken all of it, a lead past the end.
    const uint64_t endTick = cursor_ + ticksCovering(end - start, static_cast<int>(rate_));
    synth_.setOrigin(endTick, end);
    return endTick + ticksCovering(lead_, static_cast<int>(rate_));
}

int64_t StreamClock::microsForSamples(int64_t samples) const {
    if (samples <= 0) return 0;
    return static_cast<int64_t>(
        (static_cast<uint64_t>(samples) * kMicrosPerSecond + static_cast<uint64_t>(rate_) - 1) /
        static_cast<uint64_t>(rate_));
}

uint64_t StreamClock::waitStep(uint64_t tick, uint64_t wallMicros) {
    const int64_t rendered = observe(wallMicros);
    if (onWallClock()) {
        waiting_ = false;
        cursor_ = std::max(cursor_, wallTick(wallMicros));
        if (cursor_ >= tick) return 0;
        // The first microsecond at which the wall clock reads tick.
        const uint64_t due =
            anchorMicros_ +
            mulDivFloor(tick - anchorTick_, kTimerCountsPerTick * kMicrosPerSecond, kTimerClock) +
            1;
        const uint64_t left = due > wallMicros ? due - wallMicros : 0;
        return std::clamp(left, kShortestSleepMicros, kLongestSleepMicros);
    }
    if (tick <= cursor_) {
        waiting_ = false;
        return 0;
    }
    if (!waiting_) {
        // A wait that starts in silence (a rest first in a tune) counts from
        // the lead point, like a tone would.
        waiting_ = true;
        if (!sounding_) catchUp(rendered);
    }
    const int64_t target = synth_.sampleForTick(tick);
    if (rendered + lead_ < target) {
        const auto left = static_cast<uint64_t>(microsForSamples(target - lead_ - rendered));
        return std::clamp(left, kShortestSleepMicros, kLongestSleepMicros);
    }
    // Due. Had the device come within a block of the target, it takes more
    // at once than reckoned with (or the program woke late): queue further
    // ahead from now on.
    const int64_t margin = target - rendered;
    if (margin < block_) lead_ = std::min(maxLead_, lead_ + (block_ - margin));
    cursor_ = tick;
    waiting_ = false;
    return 0;
}

uint64_t StreamClock::microsUntilIdle(int64_t silentSamples) const {
    if (sounding_) return kNever;
    if (onWallClock()) return 0;
    const int64_t rendered = synth_.renderedSamples();
    return static_cast<uint64_t>(microsForSamples(queuedEnd_ + silentSamples - rendered));
}

void StreamClock::deviceStopped(uint64_t wallMicros) {
    ticks(wallMicros);
    running_ = false;
    waiting_ = false;
    toWallClock(wallMicros);
}

void StreamClock::deviceStarted(uint64_t wallMicros) {
    ticks(wallMicros);
    running_ = true;
    lastRendered_ = synth_.renderedSamples();
    lastMoveMicros_ = wallMicros;
    lastObserveMicros_ = wallMicros;
}

}  // namespace lex
