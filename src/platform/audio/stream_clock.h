// The tick clock of a backend whose speaker is an audio stream pulled by a
// device at its own pace (SDL's audio callback, a Web Audio processor).
//
// A tune is timed by the stream, not by the wall clock: a tick is a fixed
// number of stream samples, a note starts exactly where the one before it
// ended (or after its gap), and a wait for tick t ends once the device has
// taken the stream up to the lead point before t, so that whatever comes at t
// is queued in time. A device that starts late delays the whole tune; one that
// runs fast or slow plays it faster or slower in wall time. Neither drops,
// shortens or splits a note.
//
// The mapping from ticks to samples (the synthesiser's origin) is moved only
// when a tone starts, or a wait begins, with the speaker off and the stream
// already past the tick where the tune stands: across the silence between
// tunes. It then moves to the lead point, and never before an event already
// queued. Inside a tune that only happens if the device took more than the
// lead at once (an underrun); the lead then grows for what follows.
//
// Without a stream that moves (the device stopped, or one that has taken
// nothing for a while) the wall clock times the waits instead.
//
// Contract for a backend. All calls are made from the program's thread; the
// device's thread only calls SpeakerSynth::render on the same synthesiser.
// wallMicros is the backend's steady clock in microseconds, never going
// backwards. The platform operations map one to one:
//   ticks()               -> ticks(now)
//   toneOn(d), toneOff()  -> toneOn(now, d), toneOff(now)
//   waitUntilTick(t)      -> until waitStep(t, now) returns 0: handle events
//                            and sleep for the microseconds it returned
//   bell()                -> waitUntilTick(toneFor(now, divisor, samples))
// A backend that stops its device while the speaker is silent (no wake-ups
// while idle) asks microsUntilIdle() when it may, calls deviceStopped() after
// stopping it and deviceStarted() after starting it again, before the tone
// that needed it.
#pragma once

#include <cstdint>
#include <limits>

#include "platform/audio/speaker_synth.h"

namespace lex {

class StreamClock {
public:
    static constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

    // block: the most samples the device takes at once, as far as the backend
    // knows (SDL's callback size, a Web Audio render quantum). The device is
    // taken as running from wallMicros on.
    StreamClock(SpeakerSynth& synth, int64_t block, uint64_t wallMicros);

    StreamClock(const StreamClock&) = delete;
    StreamClock& operator=(const StreamClock&) = delete;

    // The platform's tick clock: while the stream runs, the tick the tune has
    // reached (it moves only by waits); otherwise it follows the wall clock.
    uint64_t ticks(uint64_t wallMicros);

    // The speaker switched at the current tick. A toneOn while a tone sounds
    // changes the note without a break.
    void toneOn(uint64_t wallMicros, uint16_t divisor);
    void toneOff(uint64_t wallMicros);
    // A tone of a length in samples (the bell) from the current tick, the
    // speaker silent after it. Returns the tick to wait for until the device
    // has taken all of it.
    uint64_t toneFor(uint64_t wallMicros, uint16_t divisor, int64_t samples);

    // One step of the wait for tick: 0 when it is over (ticks() then reads at
    // least tick), otherwise the microseconds worth sleeping before asking
    // again (between 1 and 20 ms).
    uint64_t waitStep(uint64_t tick, uint64_t wallMicros);

    // Microseconds until the speaker will have been silent for silentSamples
    // of the stream after everything queued has played (0: it has been);
    // kNever while a tone sounds.
    uint64_t microsUntilIdle(int64_t silentSamples) const;
    void deviceStopped(uint64_t wallMicros);
    void deviceStarted(uint64_t wallMicros);

    // How far ahead of the device's position events are queued.
    int64_t leadSamples() const { return lead_; }

private:
    bool onWallClock() const { return !running_ || stalled_; }
    uint64_t wallTick(uint64_t wallMicros) const;
    void toWallClock(uint64_t wallMicros);
    // Reads the device's position; notices a stream that has stopped moving.
    int64_t observe(uint64_t wallMicros);
    // Across silence: moves the origin to the lead point when the stream has
    // left the tune's tick behind (or the tune ran ahead of it on the wall
    // clock).
    void catchUp(int64_t rendered);
    void push(int64_t sample, uint16_t divisor, bool on);
    int64_t microsForSamples(int64_t samples) const;

    SpeakerSynth& synth_;
    const int64_t rate_;
    int64_t block_;  // grows when the device is seen taking more at once
    int64_t lead_;
    int64_t maxLead_;

    uint64_t cursor_ = 0;    // the tick the tune stands at
    bool sounding_ = false;  // the program has the speaker on
    bool waiting_ = false;   // inside a wait that has not ended yet
    int64_t queuedEnd_ = 0;  // sample of the latest event queued

    bool running_ = true;
    bool stalled_ = false;
    int64_t lastRendered_ = 0;
    uint64_t lastMoveMicros_ = 0;
    uint64_t lastObserveMicros_ = 0;
    // The wall clock's ticks continue from here.
    uint64_t anchorTick_ = 0;
    uint64_t anchorMicros_ = 0;
};

}  // namespace lex
