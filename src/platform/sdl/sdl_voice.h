// Words said into the audio stream: a worker thread renders each word with
// the speech library and resamples it to the stream's rate with SDL's
// SDL_AudioStream; the audio callback mixes it over the speaker. The program's
// thread only hands words over, so it never waits for speech.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lex {

class EspeakVoice;

// Samples at fromRate resampled to toRate by SDL (16-bit mono).
std::vector<int16_t> resampleVoice(std::span<const int16_t> samples, int fromRate, int toRate);

class SdlVoice {
public:
    // The voice for language, for an audio stream of streamRate samples a
    // second whose callback calls mixInto. nullptr, with the reason in
    // *error, when there is no such voice.
    static std::unique_ptr<SdlVoice> open(std::string_view language, int streamRate,
                                          std::string* error);
    ~SdlVoice();
    SdlVoice(const SdlVoice&) = delete;
    SdlVoice& operator=(const SdlVoice&) = delete;

    // Program thread: says text (UTF-8); the word being said is cut off once
    // this one is ready.
    void say(std::string_view text);
    // Ends the worker (also done on destruction).
    void stop();
    // True from say() until the word has been played to its end and a
    // quarter of a second beyond, for the device to play out what it holds
    // (or until it is dropped for a newer one): the audio stream is needed
    // meanwhile.
    bool busy() const;

    // Audio callback: adds the word being said to the speaker samples in out.
    // Never waits: should the worker be handing over a new word at that
    // moment, this block goes without the voice.
    void mixInto(int16_t* out, size_t n);

private:
    SdlVoice(std::unique_ptr<EspeakVoice> voice, int streamRate);
    void work();

    std::unique_ptr<EspeakVoice> voice_;
    const int streamRate_;

    // Between the program thread and the worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    bool hasPending_ = false;
    bool quit_ = false;
    // Set when a newer word (or the end) makes the one being rendered moot.
    std::atomic<bool> dropRendering_{false};
    // A word asked for or being rendered; a clip not yet played out.
    std::atomic<bool> working_{false};
    std::atomic<bool> playing_{false};
    std::thread worker_;

    // Between the worker and the callback.
    std::mutex clipMutex_;
    std::vector<int16_t> clip_;
    size_t clipAt_ = 0;
};

}  // namespace lex
