/*
 * Judges the speaker's output by its samples alone: tick-stamped on and off events go in, either
 * all at once through renderSpeaker or pushed into a SpeakerSynth by hand, and the tests look at
 * where the result is zero, where it changes sign and how far it swings. This relies on silence
 * being exactly 0 and on a sounding tone having no zero sample. With a SpeakerSynth the order of
 * calls matters: render continues the stream where the last call stopped, so a buffer index is the
 * stream position minus the samples rendered before.
 */
#include "platform/audio/speaker_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

namespace lex {
namespace {

constexpr int kRate = 48000;

// Kept as a fraction, unlike the whole samples of sampleOfTick, so a span of many ticks can be
// multiplied out without adding up rounding errors.
double samplesPerTick(int rate) {
    return rate / kTicksPerSecond;
}

// Indices where the wave changes sign (ignoring silence).
std::vector<size_t> signChanges(const std::vector<int16_t>& samples) {
    // An index is the first sample of a new half wave. Only direct neighbours are compared, so 5,
    // -5 gives index 1 but 5, 0, -5 gives nothing.
    std::vector<size_t> changes;
    for (size_t i = 1; i < samples.size(); ++i) {
        if ((samples[i - 1] > 0 && samples[i] < 0) || (samples[i - 1] < 0 && samples[i] > 0)) {
            changes.push_back(i);
        }
    }
    return changes;
}

TEST(SampleOfTick, StaysExactFarFromTheStart) {
    // 1,193,182 ticks are exactly rate * 16,384 samples; any drift in the
    // conversion shows up as a difference from that after hours or years.
    const uint64_t whole = 1193182;
    const int64_t samples_per_whole = int64_t{kRate} * 16384;
    // Adding a whole number of samples leaves the fraction to be rounded unchanged, so the
    // difference must be exact from any start. At 1 << 40 the product of tick, rate and 16,384 no
    // longer fits in 64 bits.
    for (const uint64_t start :
         {uint64_t{0}, uint64_t{12345}, uint64_t{262800000} /* ~42 days */, uint64_t{1} << 40}) {
        EXPECT_EQ(sampleOfTick(start + whole, kRate) - sampleOfTick(start, kRate),
                  samples_per_whole)
            << start;
    }
    EXPECT_EQ(sampleOfTick(0, kRate), 0);
    // Rounded to the nearest sample: tick 1 is 659.18 samples, tick 3 1977.5+.
    EXPECT_EQ(sampleOfTick(1, kRate), 659);
    EXPECT_EQ(sampleOfTick(3, kRate), std::llround(3 * samplesPerTick(kRate)));
}

TEST(SpeakerSynth, ToneLastsFromItsOnSampleToItsOffSample) {
    struct Case {
        int rate;
        uint64_t on_tick;
        uint64_t ticks;
        uint16_t divisor;
    };
    for (const Case c :
         {Case{48000, 100, 1, 1331}, Case{44100, 7, 1, 2145}, Case{22050, 1000, 1, 9590},
          Case{48000, 5, 3, 65535}, Case{48000, 0, 35, 1331}}) {
        const std::vector<SpeakerEvent> events = {{c.on_tick, true, c.divisor},
                                                  {c.on_tick + c.ticks, false, 0}};
        // Rendering four ticks beyond the off event lets a tone that runs on too long show; a
        // buffer ending at the off sample would cut it and hide the error.
        const auto end_sample = static_cast<size_t>(sampleOfTick(c.on_tick + c.ticks + 4, c.rate));
        const std::vector<int16_t> out = renderSpeaker(events, end_sample, c.rate);
        const auto first = std::find_if(out.begin(), out.end(), [](int16_t s) { return s != 0; });
        const auto last = std::find_if(out.rbegin(), out.rend(), [](int16_t s) { return s != 0; });
        // An all-silent buffer has to stop here: begin_index would be the buffer size and
        // end_index 0, and their unsigned difference would wrap around.
        ASSERT_NE(first, out.end());
        const auto begin_index = static_cast<size_t>(first - out.begin());
        // The reverse search counts the trailing zeros, so this is one past the last sounding
        // sample: 10 samples ending in 3 zeros give 7.
        const auto end_index = out.size() - static_cast<size_t>(last - out.rbegin());
        EXPECT_EQ(begin_index, static_cast<size_t>(sampleOfTick(c.on_tick, c.rate))) << c.rate;
        // Both ends are rounded to the nearest sample, each off by at most half, so the length may
        // differ by one from the unrounded span.
        EXPECT_NEAR(static_cast<double>(end_index - begin_index),
                    static_cast<double>(c.ticks) * samplesPerTick(c.rate), 1.0)
            << c.rate << " " << c.on_tick;
        // Sounding means never a zero sample in between.
        EXPECT_TRUE(std::none_of(first, out.begin() + static_cast<long>(end_index),
                                 [](int16_t s) { return s == 0; }));
    }
}

TEST(SpeakerSynth, FrequencyFollowsTheDivisor) {
    struct Case {
        uint16_t divisor;
        double hz;
    };
    // A divisor of 0 is expected to count as 65536, about 18.2 Hz. The shifted one is 281, about
    // 4246 Hz.
    for (const Case c : {Case{1331, 1193182.0 / 1331}, Case{18148, 1193182.0 / 18148},
                         Case{9014 >> 5, 1193182.0 / (9014 >> 5)}, Case{0, 1193182.0 / 65536}}) {
        const uint64_t seconds = c.hz < 100 ? 3 : 1;
        const std::vector<SpeakerEvent> events = {{0, true, c.divisor}};
        const std::vector<int16_t> out =
            renderSpeaker(events, static_cast<size_t>(kRate * seconds), kRate);
        const std::vector<size_t> changes = signChanges(out);
        ASSERT_GE(changes.size(), 4u) << c.divisor;
        const double span_s = static_cast<double>(changes.back() - changes.front()) / kRate;
        // Two sign changes make one period, and n changes enclose n - 1 half waves: 11 changes
        // over 0.05 s are 5 periods, or 100 Hz. Measuring between changes leaves out the last half
        // wave, which the buffer's end may cut.
        const double measured = static_cast<double>(changes.size() - 1) / 2.0 / span_s;
        EXPECT_NEAR(measured, c.hz, c.hz * 0.001) << c.divisor;
    }
}

TEST(SpeakerSynth, ToneAboveHalfTheSampleRateIsSilent) {
    const std::vector<SpeakerEvent> events = {{0, true, 40}};  // ~29.8 kHz
    const std::vector<int16_t> out = renderSpeaker(events, 4800, kRate);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
}

TEST(SpeakerSynth, NoteChangesKeepThePhase) {
    // Legato notes switching between two divisors at odd moments. With the
    // phase carried on, every half wave lasts between the shorter and the
    // longer note's half period; a phase restarted at a note change stretches
    // the half wave that spans the change beyond both.
    const uint16_t a = 1331, b = 2145;
    std::vector<SpeakerEvent> events;
    for (uint64_t tick = 1; tick < 60; tick += 3) {
        events.push_back({tick, true, (tick / 3) % 2 == 0 ? a : b});
    }
    const std::vector<int16_t> out =
        renderSpeaker(events, static_cast<size_t>(sampleOfTick(60, kRate)), kRate);
    const std::vector<size_t> changes = signChanges(out);
    // The half periods are about 26.8 and 43.1 samples. Sign changes fall on whole samples, hence
    // the slack of one below, which admits runs of 26 to 44.
    const double half_a = kRate * a / 1193182.0 / 2;
    const double half_b = kRate * b / 1193182.0 / 2;
    ASSERT_GT(changes.size(), 100u);
    for (size_t i = 1; i < changes.size(); ++i) {
        const auto run = static_cast<double>(changes[i] - changes[i - 1]);
        EXPECT_GE(run, std::min(half_a, half_b) - 1) << "half wave ending at " << changes[i];
        EXPECT_LE(run, std::max(half_a, half_b) + 1) << "half wave ending at " << changes[i];
    }
}

TEST(SpeakerSynth, StaysWellBelowFullScale) {
    std::vector<SpeakerEvent> events;
    for (uint64_t tick = 0; tick < 40; tick += 2) {
        events.push_back({tick, true, static_cast<uint16_t>(300 + tick * 400)});
        events.push_back({tick + 1, false, 0});
    }
    const std::vector<int16_t> out =
        renderSpeaker(events, static_cast<size_t>(sampleOfTick(41, kRate)), kRate);
    // Each note lasts one tick, about 659 samples, and the longest period, at divisor 15,500, is
    // about 624, so even the lowest note has room for both extremes.
    const auto [lo, hi] = std::minmax_element(out.begin(), out.end());
    EXPECT_EQ(*hi, kSpeakerPeak);
    EXPECT_EQ(*lo, -kSpeakerPeak);
    EXPECT_LE(kSpeakerPeak, 32767 / 4);
}

// The audio callback renders in blocks while the program pushes events
// between them; the result must not depend on where the blocks fall.
TEST(SpeakerSynth, BlockwiseRenderingMatchesOneRun) {
    std::vector<SpeakerEvent> events;
    for (uint64_t tick = 2; tick < 50; tick += 5) {
        events.push_back({tick, true, static_cast<uint16_t>(1000 + tick * 37)});
        events.push_back({tick + 2, true, 1331});
        events.push_back({tick + 4, false, 0});
    }
    const size_t total = static_cast<size_t>(sampleOfTick(52, kRate));
    const std::vector<int16_t> reference = renderSpeaker(events, total, kRate);

    // Blocks of 37 split a note over many render calls, while 659 is almost exactly one tick, so
    // block edges fall on or close to events: tick 2 is sample 1318, the start of the third block.
    for (const size_t block : {size_t{512}, size_t{37}, size_t{659}}) {
        SpeakerSynth synth(kRate);
        std::vector<int16_t> out(total);
        size_t next_event = 0;
        for (size_t pos = 0; pos < total; pos += block) {
            // Push what falls in the next two blocks, as a program running
            // ahead of the stream by a little would.
            while (next_event < events.size() && synth.sampleForTick(events[next_event].tick) <
                                                     static_cast<int64_t>(pos + 2 * block)) {
                const SpeakerEvent& e = events[next_event++];
                if (e.on) {
                    ASSERT_TRUE(synth.toneOn(e.tick, e.divisor));
                } else {
                    ASSERT_TRUE(synth.toneOff(e.tick));
                }
            }
            synth.render(out.data() + pos, std::min(block, total - pos));
        }
        EXPECT_EQ(synth.renderedSamples(), static_cast<int64_t>(total));
        EXPECT_EQ(out, reference) << "block " << block;
    }
}

TEST(SpeakerSynth, LateEventTakesEffectAtOnce) {
    SpeakerSynth synth(kRate);
    std::vector<int16_t> out(1000);
    synth.render(out.data(), out.size());
    synth.toneOn(0, 1331);  // sample 0, long gone
    synth.render(out.data(), out.size());
    EXPECT_NE(out[0], 0);
    // The third buffer covers stream samples 2000 to 2999, so sample 2500 is index 500.
    synth.toneOffAtSample(2500);
    synth.render(out.data(), out.size());
    EXPECT_NE(out[499], 0);
    EXPECT_EQ(out[500], 0);
}

TEST(SpeakerSynth, OriginShiftsTheStream) {
    SpeakerSynth synth(kRate);
    synth.setOrigin(1000, 1500);  // tick 1000 plays after 1500 samples
    EXPECT_EQ(synth.sampleForTick(1000), 1500);
    EXPECT_EQ(synth.sampleForTick(1001), 1500 + 659);
    // A tick before the origin counts back from 1500, so the distance has to come out negative
    // although ticks are unsigned.
    EXPECT_EQ(synth.sampleForTick(999), 1500 - 659);
    synth.toneOn(1000, 1331);
    std::vector<int16_t> out(2000);
    synth.render(out.data(), out.size());
    EXPECT_EQ(out[1499], 0);
    EXPECT_NE(out[1500], 0);
}

TEST(SpeakerSynth, OfflineRenderTakesMoreEventsThanTheRingHolds) {
    // 10,000 one-tick notes, each followed by one tick of silence.
    std::vector<SpeakerEvent> events;
    for (uint64_t k = 0; k < 5000; ++k) {
        events.push_back({2 * k, true, 1331});
        events.push_back({2 * k + 1, false, 0});
    }
    const std::vector<int16_t> out =
        renderSpeaker(events, static_cast<size_t>(sampleOfTick(10000, kRate)), kRate);
    for (uint64_t k = 0; k < 5000; k += 7) {
        // 300 samples in is near the middle of a tick, well away from the edges where rounding
        // could decide between sound and silence.
        const auto on_mid = static_cast<size_t>(sampleOfTick(2 * k, kRate) + 300);
        const auto off_mid = static_cast<size_t>(sampleOfTick(2 * k + 1, kRate) + 300);
        ASSERT_NE(out[on_mid], 0) << k;
        ASSERT_EQ(out[off_mid], 0) << k;
    }
}

TEST(SpeakerSynth, FullRingSilencesInsteadOfStickingOn) {
    SpeakerSynth synth(kRate);
    synth.toneOn(0, 1331);
    bool dropped = false;
    // The bound turns a ring that never fills into a failed assertion instead of an endless loop.
    for (int i = 0; i < 10000 && !dropped; ++i) dropped = !synth.toneOn(1, 1331);
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(synth.toneOff(2));  // the off is lost as well
    std::vector<int16_t> out(5000);
    synth.render(out.data(), out.size());
    // Even the tone accepted for tick 0 must not sound: with its off event lost, nothing queued
    // would end it.
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t s) { return s == 0; }));
    // And it takes events again afterwards.
    EXPECT_TRUE(synth.toneOnAtSample(6000, 1331));
    synth.render(out.data(), out.size());
    // 5000 samples are already rendered, so sample 6000 is index 1000 of this buffer.
    EXPECT_EQ(out[999], 0);
    EXPECT_NE(out[1000], 0);
}

}  // namespace
}  // namespace lex
