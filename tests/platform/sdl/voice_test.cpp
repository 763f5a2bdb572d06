// The real voice: espeak-ng renders a word, SDL resamples it to the audio
// stream's rate, and it is mixed over the speaker.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/speaker_synth.h"
#include "platform/audio/voice_mix.h"
#include "platform/pc_keys/cp437.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/sdl_voice.h"
#include "platform/speech/espeak_voice.h"
#include "shell/program.h"

namespace lex {
namespace {

constexpr int kStreamRate = 48000;

double rms(const std::vector<int16_t>& samples) {
    double sum = 0;
    for (const int16_t s : samples) sum += static_cast<double>(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// One voice per process (the library's state is the process's), so one test
// holds every check of it.
TEST(Voice, AWordIsRenderedResampledAndMixed) {
    std::string error;
    const std::unique_ptr<EspeakVoice> voice = EspeakVoice::open("en", &error);
    ASSERT_NE(voice, nullptr) << error;
    EXPECT_GT(voice->sampleRate(), 8000);

    const std::vector<int16_t> own = voice->render("necessary");
    const std::vector<int16_t> word = resampleVoice(own, voice->sampleRate(), kStreamRate);
    // At the stream's rate: as long in time as the library made it.
    const double seconds = static_cast<double>(word.size()) / kStreamRate;
    EXPECT_NEAR(seconds, static_cast<double>(own.size()) / voice->sampleRate(), 0.001);
    // One word: not silent, shorter than two seconds, longer than a click.
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 2.0);
    EXPECT_GT(rms(word), 300.0);

    // A blank inside a word is a pause: two words take longer than one.
    const std::vector<int16_t> two = voice->render(utf8FromCp437("ice cream"));
    const std::vector<int16_t> one = voice->render("ice");
    EXPECT_GT(two.size(), one.size());
    // A stop already asked for renders nothing more.
    const std::atomic<bool> stop{true};
    EXPECT_LT(voice->render("necessary", &stop).size(), own.size() / 2);

    // Fitted and mixed over the loudest tone, every sample is in range and
    // exactly the sum.
    std::vector<int16_t> fitted = word;
    fitVoiceClip(fitted);
    const SpeakerEvent events[] = {{0, true, 2000}};
    const std::vector<int16_t> tone = renderSpeaker(events, fitted.size(), kStreamRate);
    std::vector<int16_t> mixed = tone;
    mixVoice(mixed, fitted);
    int peak = 0;
    for (size_t i = 0; i < mixed.size(); ++i) {
        const int exact = tone[i] + fitted[i];
        ASSERT_EQ(mixed[i], exact) << i;
        peak = std::max(peak, std::abs(exact));
    }
    EXPECT_LE(peak, 32767);
    EXPECT_GT(peak, kSpeakerPeak);
}

TEST(Voice, ResamplingKeepsTheEndOfAWord) {
    // A word that ends loud: its last 10 ms must still be there after SDL's
    // resampler, which holds back a little of what it is given.
    std::vector<int16_t> clip(22050 / 4, 0);
    for (size_t i = clip.size() - 220; i < clip.size(); ++i)
        clip[i] = (i / 10) % 2 ? 20000 : -20000;
    for (const int rate : {44100, 48000, 96000}) {
        SCOPED_TRACE(rate);
        const std::vector<int16_t> out = resampleVoice(clip, 22050, rate);
        ASSERT_NEAR(static_cast<double>(out.size()),
                    static_cast<double>(clip.size()) * rate / 22050, 1.0);
        const std::vector<int16_t> end(out.end() - rate / 200, out.end());
        EXPECT_GT(rms(end), 5000.0);
    }
}

TEST(Voice, AnUnknownLanguageIsNoVoice) {
    std::string error;
    EXPECT_EQ(EspeakVoice::open("xx-nonexistent", &error), nullptr);
    EXPECT_NE(error.find("xx-nonexistent"), std::string::npos) << error;
}

TEST(Voice, StoredBytesBecomeUtf8ForTheVoice) {
    EXPECT_EQ(utf8FromCp437("ice cream"), "ice cream");
    EXPECT_EQ(utf8FromCp437("caf\x82"), "caf\xC3\xA9");  // é
    EXPECT_EQ(utf8FromCp437("Stra\xE1"
                            "e"),
              "Stra\xC3\x9F"
              "e");                                    // ß
    EXPECT_EQ(utf8FromCp437("a\tb\x7F"), "a b ");      // control codes are blanks
    EXPECT_EQ(utf8FromCp437("\xF0"), "\xE2\x89\xA1");  // three bytes: ≡
    // Every byte gives valid UTF-8 that reads back as the same byte.
    for (int b = 0x20; b < 0x100; ++b) {
        if (b == 0x7F) continue;
        const std::string one(1, static_cast<char>(b));
        const std::vector<uint8_t> back = cp437FromUtf8(utf8FromCp437(one));
        ASSERT_EQ(back.size(), 1u) << b;
        EXPECT_EQ(back[0], b);
    }
}

// Pulls n samples of silence-plus-voice from the voice as the audio callback
// does; returns how many were not silent.
size_t pull(SdlVoice& voice, size_t n) {
    std::vector<int16_t> block(n, 0);
    voice.mixInto(block.data(), block.size());
    return static_cast<size_t>(
        std::count_if(block.begin(), block.end(), [](int16_t s) { return s != 0; }));
}

// Waits (for the worker thread) until the voice has a word to play.
bool waitForWord(SdlVoice& voice, size_t* heard) {
    for (int i = 0; i < 1000; ++i) {
        *heard = pull(voice, 480);
        if (*heard > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(Voice, TheWorkerHandsEachWordToTheStreamAndANewOneCutsTheOldOff) {
    std::string error;
    const std::unique_ptr<SdlVoice> voice = SdlVoice::open("en", kStreamRate, &error);
    ASSERT_NE(voice, nullptr) << error;
    EXPECT_FALSE(voice->busy());
    EXPECT_EQ(pull(*voice, 480), 0u);

    voice->say("necessary");
    EXPECT_TRUE(voice->busy());
    size_t heard = 0;
    ASSERT_TRUE(waitForWord(*voice, &heard));
    // A tenth of a second into the word, the next one arrives and takes its place.
    pull(*voice, kStreamRate / 10);
    voice->say("cat");
    ASSERT_TRUE(voice->busy());
    // Played out: the stream gets the rest of one word only, then silence;
    // the voice is busy a quarter of a second beyond its last sample, while
    // the device plays out what it holds.
    size_t total = 0, lastHeard = 0;
    while (voice->busy() && total < 10u * kStreamRate) {
        if (pull(*voice, 480) > 0) lastHeard = total + 480;
        total += 480;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    EXPECT_FALSE(voice->busy());
    EXPECT_LT(total, 2u * kStreamRate);
    EXPECT_GE(total - lastHeard, static_cast<size_t>(kStreamRate / 4) - 480);
    EXPECT_EQ(pull(*voice, kStreamRate), 0u);
}

// The window backend with --speak: where there is no voice it says so once
// and goes on; with one, words go to it without holding the program up.
TEST(Voice, TheWindowBackendSaysOnceWhenThereIsNoVoice) {
    struct Case {
        const char* language;
        const char* audio;  // SDL's audio driver
        std::string said;   // on stderr
    };
    const std::vector<Case> cases = {
        {"xx-none", "dummy",
         "leximora: words are not spoken: no voice for the language 'xx-none'\n"},
        {"en", "none-such", "leximora: words are not spoken: there is no sound output\n"},
        {"en", "dummy", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " on " + c.audio);
        setenv("SDL_AUDIODRIVER", c.audio, 1);
        testing::internal::CaptureStderr();
        std::string error;
        SdlOptions options;
        options.speechLanguage = c.language;
        std::unique_ptr<Platform> platform = makeSdlPlatform(&error, options);
        ASSERT_NE(platform, nullptr) << error;
        platform->speakWord("cat");
        platform->speakWord("ice cream");
        platform->toneOn(2000);
        platform->waitUntilTick(platform->ticks() + 3);
        platform->toneOff();
        platform.reset();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The whole way: Study shows a word on the window backend, and the word
// comes out of the audio stream (SDL's disk driver writes it to a file) as
// samples the square wave never makes.
TEST(Voice, AWordShownInStudyComesOutOfTheStream) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "leximora-voice-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path file = dir / "stream.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    const fs::path before = fs::current_path();
    fs::current_path(dir);

    std::string error;
    SdlOptions options;
    options.speechLanguage = "en";
    std::unique_ptr<Platform> platform = makeSdlPlatform(&error, options);
    ASSERT_NE(platform, nullptr) << error;
    auto program = std::make_unique<Program>(*platform);
    program->wordList.wordCount = 1;
    const std::string word = "necessary";
    std::copy(word.begin(), word.end(), program->wordList.words[0].begin());
    program->wordList.wordLengths[0] = static_cast<uint8_t>(word.size());

    // Voice samples so far: the speaker only ever writes 0 and its two peaks.
    const auto voiceHeard = [&] {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        size_t count = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            int16_t sample = 0;
            std::memcpy(&sample, bytes.data() + i, sizeof sample);
            if (sample != 0 && sample != kSpeakerPeak && sample != -kSpeakerPeak) ++count;
        }
        return count;
    };
    const auto key = [](SDL_Keycode code, SDL_Scancode scan, const char* text) {
        SDL_Event event{};
        if (text) {
            event.type = SDL_TEXTINPUT;
            std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        } else {
            event.type = SDL_KEYDOWN;
            event.key.state = SDL_PRESSED;
            event.key.keysym.sym = code;
            event.key.keysym.scancode = scan;
        }
        SDL_PushEvent(&event);
    };
    size_t heard = 0;
    std::atomic<bool> done{false};
    std::thread keys([&] {
        key(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, " ");
        key(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, "n");
        for (int i = 0; i < 4; ++i) key(SDLK_DOWN, SDL_SCANCODE_DOWN, nullptr);
        key(SDLK_RETURN, SDL_SCANCODE_RETURN, nullptr);
        // Past the second of silence after which the device closes: the word
        // opens it again and keeps it open while it is said.
        std::this_thread::sleep_for(std::chrono::milliseconds(1600));
        key(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, "d");
        // Rendering and the stream take a moment; bounded all the same.
        for (int i = 0; i < 200 && heard < static_cast<size_t>(kStreamRate / 4); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            heard = voiceHeard();
        }
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        SDL_PushEvent(&quit);
    });
    int status = -1;
    try {
        program->run();
    } catch (const ProgramExit& exit) {
        status = exit.status;
    }
    done = true;
    keys.join();
    program.reset();
    platform.reset();
    fs::current_path(before);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::error_code ignored;
    fs::remove_all(dir, ignored);

    EXPECT_EQ(status, 3);
    // A quarter of a second of the word at least, under two seconds.
    EXPECT_GE(heard, static_cast<size_t>(kStreamRate / 4));
    EXPECT_LT(heard, static_cast<size_t>(2 * kStreamRate));
}

}  // namespace
}  // namespace lex
