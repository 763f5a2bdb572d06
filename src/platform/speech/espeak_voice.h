// A voice from the espeak-ng speech library: a word in, 16-bit mono samples
// out at the library's own rate. No SDL here; the window backend resamples
// and plays what it renders.
//
// The library keeps its state for the whole process, so there is at most one
// EspeakVoice at a time, and it is used from one thread at a time; a voice
// may be opened again after the last one is gone.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lex {

class EspeakVoice {
public:
    // The voice for language (a name such as "en" or "de"). nullptr, with a
    // one-line reason in *error, when the library's data or the language's
    // voice is missing.
    static std::unique_ptr<EspeakVoice> open(std::string_view language, std::string* error);
    // The library is never ended: ending it and starting it again in the
    // same process hangs, while starting it again without ending it is
    // sound, and the process's end frees it.
    ~EspeakVoice() = default;
    EspeakVoice(const EspeakVoice&) = delete;
    EspeakVoice& operator=(const EspeakVoice&) = delete;

    int sampleRate() const { return sampleRate_; }

    // Says text (UTF-8) into samples. When stop is given and becomes true
    // while rendering, rendering ends early and what was made so far is
    // returned.
    std::vector<int16_t> render(std::string_view text, const std::atomic<bool>* stop = nullptr);

private:
    explicit EspeakVoice(int sampleRate) : sampleRate_(sampleRate) {}
    const int sampleRate_;
};

}  // namespace lex
