// The spoken word and the speaker in one stream of 16-bit samples. The voice
// is scaled to peak where the speaker's square wave leaves room, so the two
// added together never pass full scale: neither clips the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/speaker_synth.h"

namespace lex {

inline constexpr int16_t kVoicePeak = 32767 - kSpeakerPeak;

// A quiet clip is raised at most this many times.
inline constexpr int kMaxVoiceGain = 8;

// Scales a rendered word so that its loudest sample reaches kVoicePeak
// (raising it at most kMaxVoiceGain times). A silent clip stays silent.
void fitVoiceClip(std::span<int16_t> clip);

// Adds the first min(out.size(), voice.size()) samples of a fitted voice clip
// to the speaker samples in out; returns how many were added.
size_t mixVoice(std::span<int16_t> out, std::span<const int16_t> voice);

}  // namespace lex
