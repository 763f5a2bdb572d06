// The PC speaker as a stream of samples: a square wave of 1,193,182 / divisor
// Hz switched on and off at tick-stamped moments, rendered on demand (pull
// model) by whoever owns the audio stream.
//
// Threading: one producer (the program's thread pushes tone events) and one
// consumer (the audio callback renders). They meet in a lock-free
// single-producer single-consumer ring of events, so the callback never waits
// for the program and the program never waits for the callback. Producer-only
// calls and consumer-only calls are marked below; renderedSamples() may be
// read from either side.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/platform.h"

namespace lex {

// The sample rate the windowed program asks its audio device for, and the
// one leximora-wav renders at unless told otherwise.
inline constexpr int kDeviceSampleRate = 48000;

// Peak of the square wave: well below full scale, the speaker was never loud.
inline constexpr int16_t kSpeakerPeak = 6000;

// floor(a * b / c) and round(a * b / c) without overflow of the product
// (c > 0; the result must fit in 64 bits).
uint64_t mulDivFloor(uint64_t a, uint64_t b, uint64_t c);
uint64_t mulDivRound(uint64_t a, uint64_t b, uint64_t c);

// The sample index at which tick `tick` falls in a stream of samplesPerSecond
// samples per second that starts at tick 0: round(tick * rate / ticks per
// second), exact in integers at any distance from the start.
int64_t sampleOfTick(uint64_t tick, int samplesPerSecond);

// One switch of the speaker. As on the timer itself, a divisor of 0 means
// 65536.
struct SpeakerEvent {
    uint64_t tick = 0;
    bool on = false;
    uint16_t divisor = 0;
};

class SpeakerSynth {
public:
    explicit SpeakerSynth(int samplesPerSecond);

    SpeakerSynth(const SpeakerSynth&) = delete;
    SpeakerSynth& operator=(const SpeakerSynth&) = delete;

    int sampleRate() const { return sampleRate_; }

    // Producer side ----------------------------------------------------------
    // Ties the tick clock to the sample stream: tick `tick` plays at sample
    // `sample`. Starts at tick 0 = sample 0. Moving it later only affects
    // events pushed afterwards.
    void setOrigin(uint64_t tick, int64_t sample);
    int64_t sampleForTick(uint64_t tick) const;

    // Each returns false when the ring is full and the event was dropped; the
    // next render then silences the speaker rather than leave a tone stuck on.
    // Events are kept in order: one stamped before an earlier one is moved to
    // the earlier one's sample.
    bool toneOn(uint64_t tick, uint16_t divisor);
    bool toneOff(uint64_t tick);
    bool toneOnAtSample(int64_t sample, uint16_t divisor);
    bool toneOffAtSample(int64_t sample);
    bool ringFull() const;

    // Consumer side ----------------------------------------------------------
    // Writes the next n samples. Events that fall inside the block take effect
    // at their exact sample; events already in the past take effect at once.
    void render(int16_t* out, size_t n);

    // Samples rendered so far: the stream position of the next render.
    int64_t renderedSamples() const { return rendered_.load(std::memory_order_acquire); }

private:
    struct Event {
        int64_t sample = 0;
        uint32_t divisor = 0;  // 0: off; otherwise 1..65536
    };
    static constexpr size_t kRingSize = 4096;  // a power of two

    bool push(int64_t sample, uint32_t divisor);
    void apply(const Event& event);
    void fill(int16_t* out, size_t n);

    const int sampleRate_;

    // Producer state.
    uint64_t originTick_ = 0;
    int64_t originSample_ = 0;
    int64_t lastPushedSample_ = 0;

    // The ring: head_ is written by the consumer, tail_ by the producer.
    std::array<Event, kRingSize> ring_{};
    std::atomic<size_t> head_{0};
    std::atomic<size_t> tail_{0};
    std::atomic<bool> overflowed_{false};
    std::atomic<int64_t> rendered_{0};

    // Consumer state: the phase runs on across note changes and holds still
    // while the speaker is off, so a new note never restarts the wave.
    int64_t position_ = 0;
    uint32_t phase_ = 0;
    uint32_t phaseStep_ = 0;
    bool sounding_ = false;
};

// Offline rendering for tools: the first sampleCount samples of the speaker
// driven by events (in tick order), with tick 0 at sample 0.
std::vector<int16_t> renderSpeaker(std::span<const SpeakerEvent> events, size_t sampleCount,
                                   int samplesPerSecond);

}  // namespace lex
