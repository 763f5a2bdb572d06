// The sounds a stream should hold, rendered from the tick model, and a
// sample-by-sample comparison of a recorded or simulated stream with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/speaker_synth.h"

namespace lex::test {

// One sound of a session: a tune text, or the bell.
struct ModelSound {
    std::string tune;  // empty: the bell
};

// A speaker switch at a stream sample.
struct PlacedSwitch {
    int64_t sample = 0;
    uint16_t divisor = 0;  // 0: off
};

struct PlacedSound {
    int64_t start = 0;  // first sample
    int64_t end = 0;    // the sample after its last
    std::vector<PlacedSwitch> switches;
};

// Where a stream has each sound. A sound that follows the one before without
// a silence continues its ticks; any other starts at the first sounding
// sample after it (a tone's first sample is never 0), its ticks counted from
// there. The bell lasts its length in samples.
std::vector<PlacedSound> placeSounds(const std::vector<int16_t>& stream,
                                     const std::vector<ModelSound>& sounds, int rate);

// The stream the placed sounds make, count samples long, from one
// synthesiser (so the phase runs on as in the program).
std::vector<int16_t> renderPlaced(const std::vector<PlacedSound>& placed, size_t count, int rate);

// What a stream holds against the model.
struct StreamCheck {
    bool whole = false;          // every sample as the model has it
    int64_t firstMismatch = -1;  // stream sample, or -1
    int notes = 0;               // the tones of all sounds
    int notesWhole = 0;          // ... whose every sample is the model's
    int64_t longestGap = 0;      // longest run of silent samples inside a sound
    std::string describe() const;
};

StreamCheck checkStream(const std::vector<int16_t>& stream, const std::vector<ModelSound>& sounds,
                        int rate);

// Samples the sound sounds for.
int64_t soundingSamples(const ModelSound& sound, int rate);

// The start-up run as a tune text (without its end byte).
std::string startupTuneText();

}  // namespace lex::test
