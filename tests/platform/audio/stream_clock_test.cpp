// The tune clock on a simulated sound device: the real tune player and the
// real synthesiser, with a device that pulls the stream at its own pace
// (late, in bursts, fast or slow) on a simulated wall clock. Whatever the
// device does, the stream it took must be every tune exactly as the tick
// model renders it, each starting wherever the clock put it.
#include "platform/audio/stream_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "sound/music_player.h"
#include "support/sound_model.h"

namespace lex {
namespace {

constexpr int kRate = 48000;

struct DeviceKind {
    const char* what;
    uint64_t startMicros;  // takes nothing before this
    int64_t take;          // samples taken at once
    double speed;          // samples taken per second, as a share of the rate
    int64_t toldBlock;     // what the backend tells the clock it takes at once
};

// The device: takes `take` samples at a time, at times set by its own clock.
class SimulatedDevice {
public:
    SimulatedDevice(SpeakerSynth& synth, const DeviceKind& kind) : synth_(synth), kind_(kind) {}

    // Takes every block due up to wall time `micros`.
    void runUntil(uint64_t micros) {
        while (running_ && nextTakeMicros() <= micros) {
            const size_t at = taken_.size();
            taken_.resize(at + static_cast<size_t>(kind_.take));
            synth_.render(taken_.data() + at, static_cast<size_t>(kind_.take));
            ++takes_;
        }
    }
    void stop() { running_ = false; }
    void start(uint64_t micros) {
        running_ = true;
        // A restarted device begins a new schedule, at once.
        restarted_ = true;
        restartMicros_ = micros;
        takesAtRestart_ = takes_;
    }
    const std::vector<int16_t>& taken() const { return taken_; }

private:
    uint64_t nextTakeMicros() const {
        const double seconds_per_take = static_cast<double>(kind_.take) / (kRate * kind_.speed);
        const uint64_t origin = restarted_ ? restartMicros_ : kind_.startMicros;
        return origin +
               static_cast<uint64_t>(std::llround(static_cast<double>(takes_ - takesAtRestart_) *
                                                  seconds_per_take * 1e6));
    }

    SpeakerSynth& synth_;
    DeviceKind kind_;
    std::vector<int16_t> taken_;
    int64_t takes_ = 0;
    bool running_ = true;
    bool restarted_ = false;
    uint64_t restartMicros_ = 0;
    int64_t takesAtRestart_ = 0;
};

// The program's side, as a backend does it: the platform's clock and
// speaker through the stream clock, waits sleeping for what it asks, and the
// program waking a little late from every sleep.
class StreamPlatform : public Platform {
public:
    explicit StreamPlatform(const DeviceKind& kind)
        : synth_(kRate), device_(synth_, kind), clock_(synth_, kind.toldBlock, 0) {}

    Frame& frame() override { return frame_; }
    void showPage(int) override {}
    int shownPage() const override { return 0; }
    bool keyWaiting() override { return false; }
    KeyEvent readKeyEvent() override { throw ScriptExhausted{}; }
    uint64_t ticks() override { return clock_.ticks(now_); }
    void waitUntilTick(uint64_t tick) override {
        while (const uint64_t sleep = clock_.waitStep(tick, now_)) pass(sleep + kWakeLateMicros);
    }
    void toneOn(uint16_t divisor) override { clock_.toneOn(now_, divisor); }
    void toneOff() override { clock_.toneOff(now_); }
    void bell() override { waitUntilTick(clock_.toneFor(now_, kBellDivisor, bellSamples())); }
    Files& files() override { return files_; }

    // The program busy elsewhere, or waiting for a key, for a while.
    void pass(uint64_t micros) {
        now_ += micros;
        device_.runUntil(now_);
    }
    // Stopped while idle, as the window backend does after a silence.
    void stopDevice() {
        device_.stop();
        clock_.deviceStopped(now_);
    }
    void startDevice() {
        device_.start(now_);
        clock_.deviceStarted(now_);
    }

    static int64_t bellSamples() {
        return static_cast<int64_t>(mulDivRound(kBellMilliseconds, kRate, 1000));
    }
    uint64_t now() const { return now_; }
    StreamClock& clock() { return clock_; }
    const std::vector<int16_t>& taken() const { return device_.taken(); }

private:
    static constexpr uint64_t kWakeLateMicros = 300;
    Frame frame_{};
    uint64_t now_ = 0;
    SpeakerSynth synth_;
    SimulatedDevice device_;
    StreamClock clock_;
    PosixFiles files_;
};

// One sound of a session, and how long the program is elsewhere after it.
struct Sound {
    std::string tune;  // empty: the bell
    uint64_t pauseAfterMicros = 0;
};

std::vector<test::ModelSound> modelOf(const std::vector<Sound>& sounds) {
    std::vector<test::ModelSound> model;
    for (const Sound& sound : sounds) model.push_back({sound.tune});
    return model;
}

std::string startupText() {
    return test::startupTuneText();
}

// Plays the sounds in order, with the program elsewhere for each pause, then
// lets the device take another second.
void playSession(StreamPlatform& platform, MusicPlayer& player, const std::vector<Sound>& sounds) {
    for (const Sound& sound : sounds) {
        if (sound.tune.empty()) {
            platform.bell();
        } else {
            player.playTune(sound.tune);
        }
        platform.pass(sound.pauseAfterMicros);
    }
    platform.pass(1000000);
}

// Compares the device's stream with the model, sample by sample.
void expectWhole(const StreamPlatform& platform, const std::vector<Sound>& sounds,
                 const char* what) {
    const test::StreamCheck check = test::checkStream(platform.taken(), modelOf(sounds), kRate);
    EXPECT_TRUE(check.whole) << what << ": " << check.describe();
}

const std::vector<DeviceKind> kDevices = {
    {"a device that starts 1.5 s late", 1500000, 512, 1.0, 512},
    {"a device that takes 100 ms at once", 0, 4800, 1.0, 4800},
    {"a device 7 % fast", 0, 512, 1.07, 512},
    {"a device 7 % slow", 0, 512, 0.93, 512},
    {"a device that takes small blocks", 0, 128, 1.0, 128},
};

// The program's sounds back to back and apart: the start-up run followed at
// once by the page-attention note, a key wait, the correct and incorrect
// sounds, the bell, and tunes with gaps and a rest at their start.
const std::vector<Sound> kSession = {
    {startupText(), 2000},
    {"T136O2MNL32G", 3000000},
    {"T176O4MNL64ABCDEFG", 0},
    {"T176O3MLL8AO4AO3AO4A", 700000},
    {"", 1500000},
    {"T200O3MSL16CDEFGR8MNL32AB.C", 250000},
    {"T220R16O4MLL32CEG", 100000},
};

TEST(StreamClock, EveryNoteKeepsItsLengthAndOrderOnEveryDevice) {
    for (const DeviceKind& kind : kDevices) {
        StreamPlatform platform(kind);
        MusicPlayer player(platform);
        playSession(platform, player, kSession);
        expectWhole(platform, kSession, kind.what);
    }
}

TEST(StreamClock, ALateDeviceDelaysTheTuneAndAFastOneShortensItInWallTime) {
    const std::vector<Sound> run = {{startupText(), 0}};
    const double tune_seconds = 96 / kTicksPerSecond;
    struct Case {
        const char* what;
        DeviceKind kind;
        double lo, hi;  // the tune's wall time, as a share of its stream time
    };
    for (const Case& c : {Case{"late", kDevices[0], 1.0 + 1.5 / tune_seconds - 0.05,
                               1.0 + 1.5 / tune_seconds + 0.1},
                          Case{"fast", kDevices[2], 1 / 1.07 - 0.03, 1 / 1.07 + 0.03},
                          Case{"slow", kDevices[3], 1 / 0.93 - 0.03, 1 / 0.93 + 0.03}}) {
        StreamPlatform platform(c.kind);
        MusicPlayer player(platform);
        const uint64_t begin = platform.now();
        player.playTune(startupText());
        const double wall = static_cast<double>(platform.now() - begin) / 1e6;
        EXPECT_GE(wall / tune_seconds, c.lo) << c.what;
        EXPECT_LE(wall / tune_seconds, c.hi) << c.what;
        // And the tick count follows the tune, not the wall clock.
        EXPECT_EQ(player.tickCount(), 96) << c.what;
        platform.pass(1000000);
        expectWhole(platform, run, c.what);
    }
}

// A device that takes far more at once than the backend said: the lead grows
// at the first near miss, so the sounds after it are whole.
TEST(StreamClock, TheLeadGrowsForADeviceThatTakesMoreThanItSaid) {
    const DeviceKind kind{"bursts of 100 ms, said 512", 0, 4800, 1.0, 512};
    StreamPlatform platform(kind);
    MusicPlayer player(platform);
    player.playTune("T200O3MSL16CDEFGR8MNL32AB.C");
    platform.pass(500000);
    EXPECT_GE(platform.clock().leadSamples(), kind.take);
    // From here on, whole: measured on a fresh recording of what follows.
    const size_t before = platform.taken().size();
    const std::vector<Sound> after = {{"T200O3MSL16CDEFGR8MNL32AB.C", 900000},
                                      {"T176O3MLL8AO4AO3AO4A", 0}};
    playSession(platform, player, after);
    const std::vector<int16_t> tail(platform.taken().begin() + static_cast<long>(before),
                                    platform.taken().end());
    // The phase the synthesiser carries from the damaged first tune is
    // unknown to a fresh model, so compare where it sounds and where not,
    // sample by sample: every staccato note and gap in its place.
    const std::vector<test::PlacedSound> placed = test::placeSounds(tail, modelOf(after), kRate);
    const std::vector<int16_t> model = test::renderPlaced(placed, tail.size(), kRate);
    for (size_t i = 0; i < tail.size(); ++i) {
        ASSERT_EQ(tail[i] != 0, model[i] != 0) << "sample " << i;
    }
}

TEST(StreamClock, ADeviceStoppedWhileSilentStartsAgainForTheNextTone) {
    const DeviceKind kind = kDevices[2];
    StreamPlatform platform(kind);
    MusicPlayer player(platform);
    player.playTune("T136O2MNL32G");
    // Not idle while the note still has to play out.
    EXPECT_GT(platform.clock().microsUntilIdle(kRate), 0u);
    platform.pass(1200000);
    EXPECT_EQ(platform.clock().microsUntilIdle(kRate), 0u);
    platform.stopDevice();
    const size_t taken_before = platform.taken().size();
    // Stopped, the wall clock keeps the ticks going and nothing is taken.
    const uint64_t ticks_before = platform.ticks();
    platform.pass(5000000);
    EXPECT_NEAR(static_cast<double>(platform.ticks() - ticks_before), 5 * kTicksPerSecond, 1.0);
    EXPECT_EQ(platform.taken().size(), taken_before);

    platform.startDevice();
    player.playTune("T176O4MNL64ABCDEFG");
    platform.pass(1000000);
    const std::vector<Sound> sounds = {{"T136O2MNL32G", 0}, {"T176O4MNL64ABCDEFG", 0}};
    expectWhole(platform, sounds, "stopped and started");
}

TEST(StreamClock, ADeviceThatNeverTakesFallsBackOnTheWallClock) {
    const DeviceKind kind{"dead", UINT64_MAX / 2, 512, 1.0, 512};
    StreamPlatform platform(kind);
    MusicPlayer player(platform);
    const uint64_t begin = platform.now();
    player.playTune(startupText());
    const double first = static_cast<double>(platform.now() - begin) / 1e6;
    // One wait for the stream, bounded; then the tune on the wall clock.
    EXPECT_LT(first, 96 / kTicksPerSecond + 3.0);
    const uint64_t again = platform.now();
    player.playTune(startupText());
    EXPECT_NEAR(static_cast<double>(platform.now() - again) / 1e6, 96 / kTicksPerSecond, 0.05);
}

}  // namespace
}  // namespace lex
