#include "platform/audio/voice_mix.h"

#include <algorithm>
#include <cstdlib>

namespace lex {

void fitVoiceClip(std::span<int16_t> clip) {
    int peak = 0;
    for (const int16_t sample : clip) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    if (peak == 0) return;
    // Fixed point gain of 16 fraction bits, rounded down so the peak never
    // passes kVoicePeak.
    const int64_t gain =
        std::min<int64_t>((int64_t{kVoicePeak} << 16) / peak, int64_t{kMaxVoiceGain} << 16);
    for (int16_t& sample : clip) {
        const int64_t scaled = sample * gain;
        // Toward zero for either sign, so -peak maps to -kVoicePeak at most.
        sample = static_cast<int16_t>(scaled >= 0 ? scaled >> 16 : -((-scaled) >> 16));
    }
}

size_t mixVoice(std::span<int16_t> out, std::span<const int16_t> voice) {
    const size_t n = std::min(out.size(), voice.size());
    for (size_t i = 0; i < n; ++i) {
        // In range by the headroom above; the clamp only guards an unfitted clip.
        const int sum = out[i] + voice[i];
        out[i] = static_cast<int16_t>(std::clamp(sum, -32768, 32767));
    }
    return n;
}

}  // namespace lex
