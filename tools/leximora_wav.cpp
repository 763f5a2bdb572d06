// leximora-wav: plays one of LEXIMORA's sounds (or any tune text) through the
// real tune player on the headless backend, then renders the speaker switches
// it made through the speaker synthesiser the windowed program uses, and
// writes the result as a WAV file to listen to or measure.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/speaker_synth.h"
#include "platform/headless/headless_platform.h"
#include "shell/program.h"
#include "sound/tunes.h"

namespace {

// Samples per render call; the synthesiser carries its phase across calls,
// so the size only bounds the work per call.
constexpr size_t kBlockSamples = 512;

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: leximora-wav [--rate HZ] [--lead-ms MS] [--tail-ms MS] [--events FILE]\n"
                 "                    --out FILE.wav SOUND\n"
                 "SOUND is startup, attention, correct, incorrect, bell, or a tune text such as\n"
                 "'T120O3MNL8CDEFG'. --events writes each tone's first and end sample and its\n"
                 "timer divisor, one line each.\n");
}

// One switch of the speaker, placed in samples.
struct Switch {
    int64_t sample = 0;
    bool on = false;
    uint16_t divisor = 0;
};

struct Sounded {
    bool bell = false;
    int64_t start = 0;
    int64_t end = 0;
    uint16_t divisor = 0;
};

// Places every tone of the log in the stream the way the windowed program
// does: tune tones at the samples of their ticks, the bell for its length in
// milliseconds from its first sample.
std::vector<Sounded> place(const std::vector<lex::ToneRecord>& log,
                           const lex::SpeakerSynth& synth) {
    std::vector<Sounded> placed;
    for (const lex::ToneRecord& r : log) {
        Sounded s;
        s.bell = r.bell;
        s.divisor = r.divisor;
        s.start = synth.sampleForTick(r.onTick);
        s.end = r.bell ? s.start + static_cast<int64_t>(lex::mulDivRound(
                                       lex::kBellMilliseconds,
                                       static_cast<uint64_t>(synth.sampleRate()), 1000))
                       : synth.sampleForTick(r.offTick);
        placed.push_back(s);
    }
    return placed;
}

std::vector<int16_t> render(lex::SpeakerSynth& synth, const std::vector<Sounded>& placed,
                            size_t sampleCount) {
    std::vector<int16_t> samples(sampleCount);
    size_t rendered = 0;
    auto renderUntil = [&](int64_t until) {
        const auto target = static_cast<size_t>(std::max<int64_t>(until, 0));
        while (rendered < std::min(target, sampleCount)) {
            const size_t n = std::min({kBlockSamples, target - rendered, sampleCount - rendered});
            synth.render(samples.data() + rendered, n);
            rendered += n;
        }
    };
    std::vector<Switch> switches;
    for (const Sounded& s : placed) {
        switches.push_back({s.start, true, s.divisor});
        switches.push_back({s.end, false, 0});
    }
    for (const Switch& sw : switches) {
        // A full ring empties once the stream has played up to this switch.
        if (synth.ringFull()) renderUntil(sw.sample);
        if (sw.on) {
            synth.toneOnAtSample(sw.sample, sw.divisor);
        } else {
            synth.toneOffAtSample(sw.sample);
        }
    }
    renderUntil(static_cast<int64_t>(sampleCount));
    return samples;
}

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Mono 16-bit PCM in a plain RIFF WAVE file.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int rate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1);  // PCM
    put16(bytes, 1);  // mono
    put32(bytes, static_cast<uint32_t>(rate));
    put32(bytes, static_cast<uint32_t>(rate) * 2);
    put16(bytes, 2);
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataBytes);
    for (const int16_t s : samples) put16(bytes, static_cast<uint16_t>(s));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

struct WavOptions {
    int rate = lex::kDeviceSampleRate;
    int leadMs = 50;
    int tailMs = 250;
    std::string out;
    std::string eventsPath;
    std::string sound;
};

// Reads the command line into options; an exit status when the run ends here
// (help, or a usage error already reported).
std::optional<int> parseArguments(int argc, char** argv, WavOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage(stderr);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--rate") {
            options.rate = std::atoi(value().c_str());
        } else if (arg == "--lead-ms") {
            options.leadMs = std::atoi(value().c_str());
        } else if (arg == "--tail-ms") {
            options.tailMs = std::atoi(value().c_str());
        } else if (arg == "--out") {
            options.out = value();
        } else if (arg == "--events") {
            options.eventsPath = value();
        } else if (arg == "--help") {
            usage(stdout);
            return 0;
        } else if (options.sound.empty() && (arg.empty() || arg[0] != '-')) {
            options.sound = arg;
        } else {
            usage(stderr);
            return 2;
        }
    }
    const WavOptions& o = options;
    if (o.out.empty() || o.sound.empty() || o.rate < 8000 || o.rate > 2000000 || o.leadMs < 0 ||
        o.tailMs < 0) {
        usage(stderr);
        return 2;
    }
    return std::nullopt;
}

// Plays sound (a name, else a tune text) through the program's sounds.
void play(lex::Sound& sounds, const std::string& sound) {
    if (sound == "startup") {
        sounds.playTune(lex::startupTune.data());
    } else if (sound == "attention") {
        sounds.pageAttention();
    } else if (sound == "correct") {
        sounds.playCorrect();
    } else if (sound == "incorrect") {
        sounds.playIncorrect();
    } else if (sound == "bell") {
        sounds.errorBeep();
    } else {
        sounds.playTune(std::string_view(sound));
    }
}

uint64_t samplesFor(int ms, int rate) {
    return lex::mulDivRound(static_cast<uint64_t>(ms), static_cast<uint64_t>(rate), 1000);
}

struct Rendered {
    std::vector<Sounded> placed;
    std::vector<int16_t> samples;
};

// The platform's tones through the synthesiser, after a lead of silence and
// with a tail after the last tone or the end of the run, whichever is later.
Rendered renderRun(lex::HeadlessPlatform& platform, const WavOptions& options) {
    lex::SpeakerSynth synth(options.rate);
    const auto lead = static_cast<int64_t>(samplesFor(options.leadMs, options.rate));
    synth.setOrigin(0, lead);
    Rendered run;
    run.placed = place(platform.soundLog(), synth);
    int64_t end = std::max(lead, synth.sampleForTick(platform.ticks()));
    for (const Sounded& s : run.placed) end = std::max(end, s.end);
    const auto count =
        static_cast<size_t>(end + static_cast<int64_t>(samplesFor(options.tailMs, options.rate)));
    run.samples = render(synth, run.placed, count);
    return run;
}

// Each tone's first and end sample and its divisor, one line each.
bool writeEvents(const std::string& path, int rate, const std::vector<Sounded>& placed) {
    std::ofstream events(path, std::ios::trunc);
    events << "# rate " << rate << "\n# kind first_sample end_sample divisor\n";
    for (const Sounded& s : placed) {
        events << (s.bell ? "bell " : "tone ") << s.start << ' ' << s.end << ' ' << s.divisor
               << '\n';
    }
    return static_cast<bool>(events);
}

}  // namespace

int main(int argc, char** argv) {
    WavOptions options;
    if (const std::optional<int> status = parseArguments(argc, argv, options)) return *status;
    lex::HeadlessPlatform platform;
    auto program = std::make_unique<lex::Program>(platform);
    play(program->sound, options.sound);
    const Rendered run = renderRun(platform, options);

    if (!writeWav(options.out, run.samples, options.rate)) {
        std::fprintf(stderr, "leximora-wav: cannot write %s\n", options.out.c_str());
        return 1;
    }
    if (!options.eventsPath.empty() && !writeEvents(options.eventsPath, options.rate, run.placed)) {
        std::fprintf(stderr, "leximora-wav: cannot write %s\n", options.eventsPath.c_str());
        return 1;
    }
    std::fprintf(stderr, "leximora-wav: %zu sounds, %zu samples at %d Hz (%.3f s)\n",
                 run.placed.size(), run.samples.size(), options.rate,
                 static_cast<double>(run.samples.size()) / options.rate);
    return 0;
}
