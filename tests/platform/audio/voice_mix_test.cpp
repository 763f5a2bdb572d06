// The spoken word over the speaker: scaled into the room the square wave
// leaves, so that their sum never clips.
#include "platform/audio/voice_mix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/audio/speaker_synth.h"

namespace lex {
namespace {

int peakOf(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (const int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(VoiceMix, ClipsAreFittedToTheRoomLeftBySpeaker) {
    struct Case {
        const char* what;
        std::vector<int16_t> clip;
        int expectedPeak;
    };
    const std::vector<Case> cases = {
        {"full scale, both signs", {32767, -32768, 0, 12000}, kVoicePeak},
        {"negative extreme only", {-32768, 100}, kVoicePeak},
        {"quiet, raised to the limit", {1000, -500}, 1000 * kMaxVoiceGain},
        {"moderate, raised to the peak", {10000, -9000}, kVoicePeak},
        {"silence stays silent", {0, 0, 0}, 0},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int16_t> clip = c.clip;
        fitVoiceClip(clip);
        EXPECT_LE(peakOf(clip), kVoicePeak);
        EXPECT_NEAR(peakOf(clip), c.expectedPeak, 1);
        // The shape is kept: signs and order of size.
        for (size_t i = 0; i < clip.size(); ++i) {
            EXPECT_EQ(clip[i] > 0, c.clip[i] > 0) << i;
            EXPECT_EQ(clip[i] < 0, c.clip[i] < 0) << i;
        }
    }
}

TEST(VoiceMix, AFittedVoiceOverAToneStaysInRangeUnclipped) {
    // The loudest voice against the speaker's square wave at a high and a low
    // note: every sum is the exact sum, none is cut at full scale.
    std::vector<int16_t> voice(4800);
    for (size_t i = 0; i < voice.size(); ++i)
        voice[i] = (i / 3) % 2 ? int16_t{32767} : int16_t{-32768};
    fitVoiceClip(voice);
    for (const uint16_t divisor : {uint16_t{1331}, uint16_t{20000}}) {
        SCOPED_TRACE(divisor);
        const SpeakerEvent events[] = {{0, true, divisor}};
        const std::vector<int16_t> tone = renderSpeaker(events, voice.size() + 100, 48000);
        ASSERT_EQ(peakOf(tone), kSpeakerPeak);
        std::vector<int16_t> mixed = tone;
        EXPECT_EQ(mixVoice(mixed, voice), voice.size());
        for (size_t i = 0; i < mixed.size(); ++i) {
            const int exact = tone[i] + (i < voice.size() ? voice[i] : 0);
            ASSERT_GE(exact, -32768) << i;
            ASSERT_LE(exact, 32767) << i;
            ASSERT_EQ(mixed[i], exact) << i;
        }
        EXPECT_EQ(peakOf(mixed), kSpeakerPeak + kVoicePeak);
    }
}

TEST(VoiceMix, OnlyAsMuchAsBothHave) {
    std::vector<int16_t> out(4, 100);
    const std::vector<int16_t> voice = {1, 2};
    EXPECT_EQ(mixVoice(out, voice), 2u);
    EXPECT_EQ(out, (std::vector<int16_t>{101, 102, 100, 100}));
    std::vector<int16_t> shortOut(1, 0);
    EXPECT_EQ(mixVoice(shortOut, voice), 1u);
    EXPECT_EQ(shortOut[0], 1);
}

}  // namespace
}  // namespace lex
