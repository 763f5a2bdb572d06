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

// Samples at from_rate resampled to to_rate by SDL (16-bit mono).
std::vector<int16_t> resampleVoice(std::span<const int16_t> samples, int from_rate, int to_rate);

class SdlVoice {
public:
    // The voice for language, playing through the opened audio device (whose
    // callback calls mixInto) at stream_rate. nullptr, with the reason in
    // *error, when there is no such voice.
    static std::unique_ptr<SdlVoice> open(std::string_view language, uint32_t audio_device,
                                          int stream_rate, std::string* error);
    ~SdlVoice();
    SdlVoice(const SdlVoice&) = delete;
    SdlVoice& operator=(const SdlVoice&) = delete;

    // Program thread: says text (UTF-8); the word being said is cut off once
    // this one is ready.
    void say(std::string_view text);
    // Ends the worker; the audio device must still be open. Called before
    // the device is closed.
    void stop();

    // Audio callback (the device lock held): adds the word being said to the
    // speaker samples in out.
    void mixInto(int16_t* out, size_t n);

private:
    SdlVoice(std::unique_ptr<EspeakVoice> voice, uint32_t audio_device, int stream_rate);
    void work();

    std::unique_ptr<EspeakVoice> voice_;
    const uint32_t audioDevice_;
    const int streamRate_;

    // Between the program thread and the worker.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string pending_;
    bool hasPending_ = false;
    bool quit_ = false;
    // Set when a newer word (or the end) makes the one being rendered moot.
    std::atomic<bool> dropRendering_{false};
    std::thread worker_;

    // Between the worker and the callback, under the audio device's lock.
    std::vector<int16_t> clip_;
    size_t clipAt_ = 0;
};

}  // namespace lex
