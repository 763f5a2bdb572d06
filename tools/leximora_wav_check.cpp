// leximora-wav-check: measures a rendered start-up run (a WAV file and the
// event list written by leximora-wav --events) against what the run must be:
// 96 tones rising from C of octave 0 to B of octave 7, each one tick of
// 1,193,182 / 16,384 Hz long to within one sample, back to back without a
// gap, each at 1,193,182 / divisor Hz to within 0.1 %.
//
// It reads only the two files, so it measures what a listener would get.
//
// Frequencies: the run is legato and the synthesiser keeps its phase across
// notes, so the wave's sign changes count half cycles from the first sample
// of the run on. The phase at each tone boundary is fitted to all sign
// changes by least squares (the phase is linear within a tone); a tone's
// frequency is the phase it gains over its length. This works even where a
// one-tick tone of octave 0 holds less than one full cycle.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

constexpr double kFrequencyTolerance = 0.001;  // 0.1 %
constexpr int kToneCount = 96;

// Octave-0 divisors by semitone from C; each octave up halves them (rounding down).
constexpr uint16_t kOctaveZero[12] = {18148, 17096, 16159, 15320, 14385, 13559,
                                      12822, 12037, 11452, 10724, 10169, 9590};

struct Wav {
    int rate = 0;
    std::vector<int16_t> samples;
};

uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool readWav(const std::string& path, Wav& wav, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = path + ": not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const uint32_t size = le32(chunk + 4);
        if (at + 8 + size > bytes.size()) break;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (le16(chunk + 8) != 1 || le16(chunk + 10) != 1 || le16(chunk + 22) != 16) {
                error = path + ": not mono 16-bit PCM";
                return false;
            }
            wav.rate = static_cast<int>(le32(chunk + 12));
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            wav.samples.resize(size / 2);
            for (size_t i = 0; i < wav.samples.size(); ++i) {
                wav.samples[i] = static_cast<int16_t>(le16(chunk + 8 + 2 * i));
            }
        }
        at += 8 + size + (size & 1);
    }
    if (!haveFormat || wav.rate <= 0) {
        error = path + ": no format chunk";
        return false;
    }
    return true;
}

struct Tone {
    int64_t start = 0;
    int64_t end = 0;
    int divisor = 0;
};

bool readEvents(const std::string& path, std::vector<Tone>& tones, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string kind;
        Tone t;
        fields >> kind >> t.start >> t.end >> t.divisor;
        if (!fields || kind != "tone") {
            error = path + ": unexpected line '" + line + "'";
            return false;
        }
        tones.push_back(t);
    }
    return true;
}

// Solves the symmetric tridiagonal system (diag, off) x = rhs in place.
std::vector<double> solveTridiagonal(std::vector<double> diag, const std::vector<double>& off,
                                     std::vector<double> rhs) {
    const size_t n = diag.size();
    for (size_t i = 1; i < n; ++i) {
        const double m = off[i - 1] / diag[i - 1];
        diag[i] -= m * off[i - 1];
        rhs[i] -= m * rhs[i - 1];
    }
    std::vector<double> x(n);
    x[n - 1] = rhs[n - 1] / diag[n - 1];
    for (size_t i = n - 1; i-- > 0;) x[i] = (rhs[i] - off[i] * x[i + 1]) / diag[i];
    return x;
}

// Counts and prints the checks that fail, each on a line of its own.
class Failures {
public:
    template <typename... Args>
    void operator()(const char* format, Args... args) {
        ++count_;
        std::printf("FAIL ");
        std::printf(format, args...);
        std::printf("\n");
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

struct CheckOptions {
    std::string wavPath;
    std::string eventsPath;
    bool verbose = false;
};

bool parseArguments(int argc, char** argv, CheckOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--events" && i + 1 < argc) {
            options.eventsPath = argv[++i];
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (options.wavPath.empty() && !arg.empty() && arg[0] != '-') {
            options.wavPath = arg;
        } else {
            options.wavPath.clear();
            break;
        }
    }
    return !options.wavPath.empty() && !options.eventsPath.empty();
}

// The tones' divisors, lengths and placement; the shortest and the longest.
struct ToneLengths {
    int64_t shortest = INT64_MAX;
    int64_t longest = 0;
};

ToneLengths checkTones(const std::vector<Tone>& tones, double tickSamples, Failures& fail) {
    ToneLengths lengths;
    for (int k = 0; k < kToneCount; ++k) {
        const Tone& t = tones[k];
        const int expected = kOctaveZero[k % 12] >> (k / 12);
        if (t.divisor != expected) fail("tone %d: divisor %d, expected %d", k, t.divisor, expected);
        const int64_t length = t.end - t.start;
        lengths.shortest = std::min(lengths.shortest, length);
        lengths.longest = std::max(lengths.longest, length);
        if (std::fabs(static_cast<double>(length) - tickSamples) > 1.0) {
            fail("tone %d: %lld samples, one tick is %.3f", k, static_cast<long long>(length),
                 tickSamples);
        }
        if (k > 0 && t.start != tones[k - 1].end) fail("tone %d does not follow tone %d", k, k - 1);
    }
    return lengths;
}

// Where the file sounds: from its first to after its last sample that is
// not silence, with the silent samples in between and the loudest.
struct SoundSpan {
    int64_t start = 0;
    int64_t end = 0;
    int64_t silentInside = 0;
    int peak = 0;
};

// The sound in the file starts and stops where the tones say, with no
// silent sample in between; nullopt when the file is silent.
std::optional<SoundSpan> checkSound(const std::vector<int16_t>& x, const std::vector<Tone>& tones,
                                    Failures& fail) {
    const auto first = std::find_if(x.begin(), x.end(), [](int16_t s) { return s != 0; });
    const auto last = std::find_if(x.rbegin(), x.rend(), [](int16_t s) { return s != 0; });
    if (first == x.end()) {
        fail("the file is silent");
        return std::nullopt;
    }
    SoundSpan sound;
    sound.start = first - x.begin();
    sound.end = x.rend() - last;
    const int64_t runStart = tones.front().start;
    const int64_t runEnd = tones.back().end;
    if (std::llabs(sound.start - runStart) > 1 || std::llabs(sound.end - runEnd) > 1) {
        fail("sound from sample %lld to %lld, tones from %lld to %lld",
             static_cast<long long>(sound.start), static_cast<long long>(sound.end),
             static_cast<long long>(runStart), static_cast<long long>(runEnd));
    }
    for (int64_t n = sound.start; n < sound.end; ++n) {
        if (x[n] == 0) ++sound.silentInside;
        sound.peak = std::max(sound.peak, std::abs(static_cast<int>(x[n])));
    }
    if (sound.silentInside > 0)
        fail("%lld silent samples inside the run", static_cast<long long>(sound.silentInside));
    return sound;
}

// A sign change: the count-th marks half cycle count, crossed between the
// sample before and this one (taken as half a sample earlier), in tone tone.
struct Edge {
    double at = 0;
    int count = 0;
    int tone = 0;
};

std::vector<Edge> signChanges(const std::vector<int16_t>& x, const std::vector<Tone>& tones,
                              const SoundSpan& sound) {
    std::vector<Edge> edges;
    int tone = 0;
    for (int64_t n = sound.start + 1; n < sound.end; ++n) {
        if ((x[n] > 0) == (x[n - 1] > 0)) continue;
        while (tone + 1 < kToneCount && n >= tones[tone + 1].start) ++tone;
        edges.push_back({static_cast<double>(n) - 0.5, static_cast<int>(edges.size()) + 1, tone});
    }
    return edges;
}

// Least squares for the phase (in half cycles) at boundaries 1..96; the
// phase at the first sample of the run is 0. Returns the phase at
// boundaries 0..96.
std::vector<double> fitPhases(const std::vector<Edge>& edges, const std::vector<Tone>& tones) {
    std::vector<double> diag(kToneCount, 0.0);
    std::vector<double> off(kToneCount - 1, 0.0);
    std::vector<double> rhs(kToneCount, 0.0);
    for (const Edge& e : edges) {
        const Tone& t = tones[e.tone];
        const double u =
            (e.at - static_cast<double>(t.start)) / static_cast<double>(t.end - t.start);
        const double a = 1.0 - u;  // weight of the boundary before (unknown k - 1, or fixed 0)
        const double b = u;        // weight of the boundary after (unknown k)
        const int after = e.tone;
        diag[after] += b * b;
        rhs[after] += b * e.count;
        if (e.tone > 0) {
            diag[after - 1] += a * a;
            off[after - 1] += a * b;
            rhs[after - 1] += a * e.count;
        }
    }
    std::vector<double> phase = solveTridiagonal(diag, off, rhs);
    phase.insert(phase.begin(), 0.0);
    return phase;
}

// The frequency deviation furthest from none, and its tone.
struct WorstTone {
    double error = 0;
    int tone = 0;
};

WorstTone checkFrequencies(const std::vector<Tone>& tones, const std::vector<double>& phase,
                           int rate, bool verbose, Failures& fail) {
    WorstTone worst;
    for (int k = 0; k < kToneCount; ++k) {
        const Tone& t = tones[k];
        const double measured =
            (phase[k + 1] - phase[k]) / 2.0 * rate / static_cast<double>(t.end - t.start);
        const double expected = static_cast<double>(lex::kTimerClock) / t.divisor;
        const double deviation = measured / expected - 1.0;
        if (std::fabs(deviation) > std::fabs(worst.error)) {
            worst.error = deviation;
            worst.tone = k;
        }
        if (std::fabs(deviation) > kFrequencyTolerance) {
            fail("tone %d: %.3f Hz, expected %.3f Hz (%+.4f %%)", k, measured, expected,
                 100 * deviation);
        }
        if (verbose) {
            std::printf(
                "tone %2d  divisor %5d  samples %lld  %10.3f Hz  expected %10.3f Hz  %+.4f %%\n", k,
                t.divisor, static_cast<long long>(t.end - t.start), measured, expected,
                100 * deviation);
        }
    }
    return worst;
}

// How far the sign change furthest from where the fitted wave puts it lies.
double worstResidual(const std::vector<Edge>& edges, const std::vector<Tone>& tones,
                     const std::vector<double>& phase) {
    double worst = 0;
    for (const Edge& e : edges) {
        const Tone& t = tones[e.tone];
        const double u = (e.count - phase[e.tone]) / (phase[e.tone + 1] - phase[e.tone]);
        const double at = static_cast<double>(t.start) + u * static_cast<double>(t.end - t.start);
        worst = std::max(worst, std::fabs(at - e.at));
    }
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    CheckOptions options;
    if (!parseArguments(argc, argv, options)) {
        std::fprintf(stderr, "usage: leximora-wav-check [--verbose] --events EVENTS FILE.wav\n");
        return 2;
    }
    Wav wav;
    std::vector<Tone> tones;
    std::string error;
    if (!readWav(options.wavPath, wav, error) || !readEvents(options.eventsPath, tones, error)) {
        std::fprintf(stderr, "leximora-wav-check: %s\n", error.c_str());
        return 2;
    }

    Failures fail;
    const double tickSamples = wav.rate / lex::kTicksPerSecond;
    if (tones.size() != kToneCount) {
        fail("%zu tones, expected %d", tones.size(), kToneCount);
        return 1;
    }
    const ToneLengths lengths = checkTones(tones, tickSamples, fail);
    const std::optional<SoundSpan> sound = checkSound(wav.samples, tones, fail);
    if (!sound) return 1;
    const double runTicks = static_cast<double>(sound->end - sound->start) / tickSamples;
    const std::vector<Edge> edges = signChanges(wav.samples, tones, *sound);
    const std::vector<double> phase = fitPhases(edges, tones);
    const WorstTone worst = checkFrequencies(tones, phase, wav.rate, options.verbose, fail);
    const double residual = worstResidual(edges, tones, phase);
    if (residual > 1.0) fail("a sign change lies %.3f samples from the fitted wave", residual);

    std::printf("rate %d Hz, one tick = %.3f samples\n", wav.rate, tickSamples);
    std::printf("tones: %zu, lengths %lld..%lld samples, back to back\n", tones.size(),
                static_cast<long long>(lengths.shortest), static_cast<long long>(lengths.longest));
    std::printf("sound: samples %lld..%lld = %.4f ticks, peak %d of 32767, %lld silent inside\n",
                static_cast<long long>(sound->start), static_cast<long long>(sound->end), runTicks,
                sound->peak, static_cast<long long>(sound->silentInside));
    std::printf("frequencies: %zu sign changes, worst %+.4f %% (tone %d, divisor %d)\n",
                edges.size(), 100 * worst.error, worst.tone, tones[worst.tone].divisor);
    std::printf("fit: sign changes within %.3f samples of the fitted wave\n", residual);
    if (fail.count() == 0) {
        std::printf("PASS\n");
    } else {
        std::printf("FAILED: %d checks\n", fail.count());
    }
    return fail.count() == 0 ? 0 : 1;
}
