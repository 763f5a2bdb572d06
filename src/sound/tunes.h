// The tunes of the program's sounds, each ended by kTuneEndByte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sound/music_player.h"

namespace lex {

namespace tuneDetail {

template <size_t N>
constexpr std::array<uint8_t, N - 1> bytes(const char (&text)[N]) {
    std::array<uint8_t, N - 1> result{};
    for (size_t i = 0; i + 1 < N; ++i) result[i] = static_cast<uint8_t>(text[i]);
    return result;
}

inline constexpr size_t kStartupTuneLength = 161;

// A chromatic run of one-tick notes from the bottom C of octave 0 to the B of
// octave 7, legato, so the speaker never pauses between them.
constexpr std::array<uint8_t, kStartupTuneLength + 1> buildStartupTune() {
    std::array<uint8_t, kStartupTuneLength + 1> tune{};
    size_t at = 0;
    auto put = [&](std::string_view text) {
        for (const char c : text) tune[at++] = static_cast<uint8_t>(c);
    };
    put("T255O0MLL64");
    for (int octave = 0; octave <= kHighestOctave; ++octave) {
        if (octave > 0) {
            tune[at++] = 'O';
            tune[at++] = static_cast<uint8_t>('0' + octave);
        }
        put("CC#DD#EFF#GG#AA#B");
    }
    tune[at++] = kTuneEndByte;
    // Not constant-evaluable (so the build fails) if the text ever grows or shrinks.
    if (at != tune.size()) throw "startup tune length";
    return tune;
}

}  // namespace tuneDetail

// One short low note: 5 ticks at about 396 Hz.
inline constexpr auto attentionTune = tuneDetail::bytes("T136O2MNL32G\r");
// A quick ripple of seven 2-tick notes.
inline constexpr auto correctTune = tuneDetail::bytes("T176O4MNL64ABCDEFG\r");
// Four legato 18-tick notes jumping an octave up and down.
inline constexpr auto incorrectTune = tuneDetail::bytes("T176O3MLL8AO4AO3AO4A\r");
// 96 one-tick notes rising over eight octaves; played at start-up.
inline constexpr auto startupTune = tuneDetail::buildStartupTune();

}  // namespace lex
