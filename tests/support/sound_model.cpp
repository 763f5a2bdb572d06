/*
 * Predicts the samples a stream should hold for a list of sounds and measures how far the stream
 * agrees. checkStream drives the work: placeSounds finds where each sound lies, renderPlaced turns
 * those positions into samples, and the two streams are then compared. Tune timing comes from
 * running the real player on a headless platform. Placement reads the stream only to skip silence
 * before a sound, so a wrong tone inside one shows up as a mismatch. Sounds must be listed in the
 * order they were played.
 */
#include "support/sound_model.h"

#include <algorithm>
#include <sstream>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "sound/music_player.h"
#include "sound/tunes.h"

namespace lex::test {

namespace {

// Events come in pairs, a tone's on switch and then its off switch; soundingSamples steps through
// them two at a time and relies on this.
struct TuneModel {
    std::vector<SpeakerEvent> events;
    uint64_t endTick = 0;
};

// The tune's speaker switches in ticks from its start and the tick it ends
// at, from the real player on the headless backend.
TuneModel modelTune(const std::string& tune) {
    // A platform for this call alone, so the record holds no tones of an earlier tune.
    HeadlessPlatform headless;
    MusicPlayer player(headless);
    player.playTune(tune);
    TuneModel model;
    for (const ToneRecord& r : headless.tones()) {
        model.events.push_back({r.onTick, true, r.divisor});
        model.events.push_back({r.offTick, false, 0});
    }
    // Read from the clock, not from the last event, so time that passes after the last tone counts
    // towards where a following sound begins.
    model.endTick = headless.ticks();
    return model;
}

int64_t bellSamples(int rate) {
    return static_cast<int64_t>(mulDivRound(kBellMilliseconds, static_cast<uint64_t>(rate), 1000));
}

}  // namespace

int64_t soundingSamples(const ModelSound& sound, int rate) {
    if (sound.tune.empty()) return bellSamples(rate);
    const TuneModel model = modelTune(sound.tune);
    int64_t samples = 0;
    // Both ends are converted to samples and then subtracted; converting the length in ticks
    // instead could round differently from the switches that placeSounds sets.
    for (size_t i = 0; i + 1 < model.events.size(); i += 2) {
        samples +=
            sampleOfTick(model.events[i + 1].tick, rate) - sampleOfTick(model.events[i].tick, rate);
    }
    return samples;
}

std::string startupTuneText() {
    return std::string(reinterpret_cast<const char*>(startupTune.data()), startupTune.size() - 1);
}

std::vector<PlacedSound> placeSounds(const std::vector<int16_t>& stream,
                                     const std::vector<ModelSound>& sounds, int rate) {
    std::vector<PlacedSound> placed;
    int64_t from = 0;        // where the sound before ended
    int64_t baseSample = 0;  // the sample of tick 0 ...
    uint64_t endTick = 0;    // ... and the tick the sound before ended at
    for (const ModelSound& sound : sounds) {
        // If only silence is left, start stops at the stream's size; a sound with any length then
        // ends beyond the stream and checkStream cannot report it whole.
        int64_t start = from;
        while (start < static_cast<int64_t>(stream.size()) &&
               stream[static_cast<size_t>(start)] == 0) {
            ++start;
        }
        // One skipped zero sample is enough to break the chain. The first sound has nothing to
        // follow, even if it starts at sample 0.
        const bool follows = start == from && !placed.empty();
        PlacedSound p;
        if (sound.tune.empty()) {
            p.start = follows ? baseSample + sampleOfTick(endTick, rate) : start;
            p.end = p.start + bellSamples(rate);
            p.switches = {{p.start, kBellDivisor}, {p.end, 0}};
            // The bell is measured in samples, not ticks, so a sound that follows it counts from
            // tick 0 at the bell's end.
            baseSample = p.end;
            endTick = 0;
        } else {
            const TuneModel model = modelTune(sound.tune);
            const uint64_t firstTick = model.events.empty() ? 0 : model.events.front().tick;
            // Tunes that follow each other share one base, so rounding does not add up: after two
            // tunes of 10 ticks the third is converted from tick 20, not from two rounded lengths.
            const uint64_t offset = follows ? endTick : 0;
            // Puts the first switch exactly on start. If the first tone is at tick 3, that tick is
            // sample 1200 and start is 5000, tick 0 lies at 3800.
            if (!follows) baseSample = start - sampleOfTick(firstTick, rate);
            for (const SpeakerEvent& e : model.events) {
                const int64_t at = baseSample + sampleOfTick(offset + e.tick, rate);
                p.switches.push_back({at, e.on ? e.divisor : uint16_t{0}});
            }
            // A tune without tones takes up no samples, but its ticks still move endTick on.
            p.start = p.switches.empty() ? start : p.switches.front().sample;
            p.end = p.switches.empty() ? start : p.switches.back().sample;
            endTick = offset + model.endTick;
        }
        from = p.end;
        placed.push_back(std::move(p));
    }
    return placed;
}

std::vector<int16_t> renderPlaced(const std::vector<PlacedSound>& placed, size_t count, int rate) {
    SpeakerSynth synth(rate);
    std::vector<int16_t> out(count);
    size_t done = 0;
    for (const PlacedSound& sound : placed) {
        for (const PlacedSwitch& s : sound.switches) {
            // Clamped to the buffer: with count 100, done 40 and a switch at 130, samples 40 to 99
            // are rendered and the final render gets none.
            const size_t until =
                std::min(count, static_cast<size_t>(std::max<int64_t>(s.sample, 0)));
            if (until > done) {
                synth.render(out.data() + done, until - done);
                done = until;
            }
            if (s.divisor != 0) {
                synth.toneOnAtSample(s.sample, s.divisor);
            } else {
                synth.toneOffAtSample(s.sample);
            }
        }
    }
    synth.render(out.data() + done, count - done);
    return out;
}

StreamCheck checkStream(const std::vector<int16_t>& stream, const std::vector<ModelSound>& sounds,
                        int rate) {
    StreamCheck check;
    const std::vector<PlacedSound> placed = placeSounds(stream, sounds, rate);
    const std::vector<int16_t> model = renderPlaced(placed, stream.size(), rate);
    // The model was rendered at the stream's own length, which this form of mismatch needs.
    const auto [ours, theirs] = std::mismatch(stream.begin(), stream.end(), model.begin());
    check.firstMismatch = ours == stream.end() ? -1 : static_cast<int64_t>(ours - stream.begin());
    // Outside the stream this gives 1, so missing samples are not counted as silence.
    const auto at = [&](int64_t i) {
        return i >= 0 && i < static_cast<int64_t>(stream.size()) ? stream[static_cast<size_t>(i)]
                                                                 : 1;
    };
    for (const PlacedSound& sound : placed) {
        // A note runs from its switch on to the next switch.
        for (size_t i = 0; i + 1 < sound.switches.size(); ++i) {
            if (sound.switches[i].divisor == 0) continue;
            ++check.notes;
            const int64_t a = sound.switches[i].sample, b = sound.switches[i + 1].sample;
            // A note cut off by the stream's end is not whole; this test also keeps the loop below
            // within both vectors.
            bool same = b <= static_cast<int64_t>(stream.size());
            for (int64_t k = a; same && k < b; ++k)
                same = stream[static_cast<size_t>(k)] == model[static_cast<size_t>(k)];
            if (same) ++check.notesWhole;
        }
        // Silence inside the sound where the model has it sounding.
        int64_t run = 0;
        for (int64_t k = sound.start; k < sound.end; ++k) {
            // A gap needs a silent stream and a sounding model. Stream samples 0 0 0 5 0 0 against
            // a sounding model give a longest run of 3.
            const bool gap = at(k) == 0 && model[static_cast<size_t>(std::min<int64_t>(
                                               k, static_cast<int64_t>(model.size()) - 1))] != 0;
            run = gap ? run + 1 : 0;
            check.longestGap = std::max(check.longestGap, run);
        }
    }
    // The model is cut at the stream's length, so a stream that stops early can match throughout;
    // the last sound's end must be checked too.
    check.whole = check.firstMismatch < 0 && !placed.empty() &&
                  placed.back().end <= static_cast<int64_t>(stream.size());
    return check;
}

std::string StreamCheck::describe() const {
    std::ostringstream out;
    out << notesWhole << " of " << notes << " notes whole, longest silence inside a sound "
        << longestGap << " samples";
    if (firstMismatch >= 0) out << ", first sample unlike the model: " << firstMismatch;
    return out.str();
}

}  // namespace lex::test
