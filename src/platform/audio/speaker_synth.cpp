#include "platform/audio/speaker_synth.h"

#include <algorithm>

namespace lex {

namespace {

// Phase step per sample for a divisor: one wave period is 2^32 phase units.
uint32_t phaseStepFor(uint32_t divisor, int samplesPerSecond) {
    const uint64_t step = mulDivRound(uint64_t{1} << 32, kTimerClock,
                                      uint64_t{divisor} * static_cast<uint64_t>(samplesPerSecond));
    // Above half the sample rate a sampled square is nothing but aliasing;
    // the real speaker would be inaudible there, so stay silent.
    return step >= (uint64_t{1} << 31) ? 0 : static_cast<uint32_t>(step);
}

}  // namespace

// The compilers' 128-bit integer, so that a * b cannot overflow.
__extension__ using Wide = unsigned __int128;

uint64_t mulDivFloor(uint64_t a, uint64_t b, uint64_t c) {
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<uint64_t>(product / c);
}

uint64_t mulDivRound(uint64_t a, uint64_t b, uint64_t c) {
    const Wide product = static_cast<Wide>(a) * b;
    return static_cast<uint64_t>((product + c / 2) / c);
}

int64_t sampleOfTick(uint64_t tick, int samplesPerSecond) {
    return static_cast<int64_t>(mulDivRound(
        tick, static_cast<uint64_t>(samplesPerSecond) * kTimerCountsPerTick, kTimerClock));
}

SpeakerSynth::SpeakerSynth(int samplesPerSecond)
    : sampleRate_(samplesPerSecond > 0 ? samplesPerSecond : 1) {}

void SpeakerSynth::setOrigin(uint64_t tick, int64_t sample) {
    originTick_ = tick;
    originSample_ = sample;
}

int64_t SpeakerSynth::sampleForTick(uint64_t tick) const {
    if (tick >= originTick_) return originSample_ + sampleOfTick(tick - originTick_, sampleRate_);
    return originSample_ - sampleOfTick(originTick_ - tick, sampleRate_);
}

bool SpeakerSynth::toneOn(uint64_t tick, uint16_t divisor) {
    return toneOnAtSample(sampleForTick(tick), divisor);
}

bool SpeakerSynth::toneOff(uint64_t tick) {
    return toneOffAtSample(sampleForTick(tick));
}

bool SpeakerSynth::toneOnAtSample(int64_t sample, uint16_t divisor) {
    return push(sample, divisor == 0 ? 65536u : divisor);
}

bool SpeakerSynth::toneOffAtSample(int64_t sample) {
    return push(sample, 0);
}

bool SpeakerSynth::ringFull() const {
    return tail_.load(std::memory_order_relaxed) - head_.load(std::memory_order_acquire) >=
           kRingSize;
}

bool SpeakerSynth::push(int64_t sample, uint32_t divisor) {
    sample = std::max(sample, lastPushedSample_);
    const size_t tail = tail_.load(std::memory_order_relaxed);
    const size_t head = head_.load(std::memory_order_acquire);
    if (tail - head >= kRingSize) {
        overflowed_.store(true, std::memory_order_release);
        return false;
    }
    ring_[tail % kRingSize] = Event{sample, divisor};
    tail_.store(tail + 1, std::memory_order_release);
    lastPushedSample_ = sample;
    return true;
}

void SpeakerSynth::apply(const Event& event) {
    if (event.divisor == 0) {
        sounding_ = false;
        return;
    }
    sounding_ = true;
    phaseStep_ = phaseStepFor(event.divisor, sampleRate_);
}

void SpeakerSynth::fill(int16_t* out, size_t n) {
    if (!sounding_ || phaseStep_ == 0) {
        std::fill(out, out + n, int16_t{0});
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        out[i] = phase_ < 0x80000000u ? kSpeakerPeak : static_cast<int16_t>(-kSpeakerPeak);
        phase_ += phaseStep_;
    }
}

void SpeakerSynth::render(int16_t* out, size_t n) {
    size_t head = head_.load(std::memory_order_relaxed);
    if (overflowed_.exchange(false, std::memory_order_acq_rel)) {
        // The program outran the stream: what is queued is stale, drop it.
        head = tail_.load(std::memory_order_acquire);
        head_.store(head, std::memory_order_release);
        sounding_ = false;
    }
    size_t done = 0;
    while (true) {
        // Take every event due at the current sample, then render up to the next.
        const size_t tail = tail_.load(std::memory_order_acquire);
        const int64_t now = position_ + static_cast<int64_t>(done);
        while (head != tail && ring_[head % kRingSize].sample <= now) {
            apply(ring_[head % kRingSize]);
            ++head;
        }
        head_.store(head, std::memory_order_release);
        if (done == n) break;
        size_t end = n;
        if (head != tail) {
            end = std::min(n, static_cast<size_t>(ring_[head % kRingSize].sample - position_));
        }
        fill(out + done, end - done);
        done = end;
    }
    position_ += static_cast<int64_t>(n);
    rendered_.store(position_, std::memory_order_release);
}

std::vector<int16_t> renderSpeaker(std::span<const SpeakerEvent> events, size_t sampleCount,
                                   int samplesPerSecond) {
    SpeakerSynth synth(samplesPerSecond);
    std::vector<int16_t> samples(sampleCount);
    size_t rendered = 0;
    // Renders up to (not including) sample `until`, which frees the ring of
    // every event before it.
    auto renderUntil = [&](int64_t until) {
        const size_t target =
            std::min(sampleCount, static_cast<size_t>(std::max<int64_t>(until, 0)));
        const size_t count = target > rendered ? target - rendered : 0;
        synth.render(samples.data() + rendered, count);
        rendered += count;
    };
    for (const SpeakerEvent& event : events) {
        const int64_t sample = synth.sampleForTick(event.tick);
        if (sample >= static_cast<int64_t>(sampleCount)) break;
        // Full: play up to this event, which takes every queued one (they
        // are all at or before it).
        if (synth.ringFull()) renderUntil(sample);
        if (event.on) {
            synth.toneOnAtSample(sample, event.divisor);
        } else {
            synth.toneOffAtSample(sample);
        }
    }
    renderUntil(static_cast<int64_t>(sampleCount));
    return samples;
}

}  // namespace lex
