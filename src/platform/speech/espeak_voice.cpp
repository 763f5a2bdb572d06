/*
 * Renders text to samples by driving espeak-ng synchronously. open() prepares the process-wide
 * library step by step, giving up with a reason at the first step that fails; render() then passes
 * a Rendering as user data, which takeSamples gets back with each block and fills. Built without
 * LEXIMORA_SPEECH, open() yields no voice and render() no samples.
 */
#include "platform/speech/espeak_voice.h"

#if LEXIMORA_SPEECH
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#endif

namespace lex {

#if LEXIMORA_SPEECH

namespace {

// Somewhat slower than the library's conversational pace: a word to be
// spelled is said clearly.
constexpr int kWordsPerMinute = 150;

// Lives on render()'s stack: synchronous output makes the callbacks run before
// espeak_ng_Synthesize returns, so the pointers stay valid.
struct Rendering {
    std::vector<int16_t>* samples = nullptr;
    const std::atomic<bool>* stop = nullptr;
};

// The library hands over each block of samples here; non-zero stops it.
int takeSamples(short* wave, int count, espeak_EVENT* events) {
    const auto* rendering = events ? static_cast<const Rendering*>(events->user_data) : nullptr;
    if (!rendering) return 0;
    // Relaxed order is enough, since the flag guards no other data; blocks already appended stay
    // in the result.
    if (rendering->stop && rendering->stop->load(std::memory_order_relaxed)) return 1;
    if (wave && count > 0)
        rendering->samples->insert(rendering->samples->end(), wave, wave + count);
    return 0;
}

std::string statusText(espeak_ng_STATUS status) {
    char text[256] = {};
    espeak_ng_GetStatusCodeMessage(status, text, sizeof text);
    return text;
}

}  // namespace

std::unique_ptr<EspeakVoice> EspeakVoice::open(std::string_view language, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<EspeakVoice> {
        if (error) *error = why;
        return nullptr;
    };
    espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    // Only the status code is used for the message, so the context is released whether or not
    // start-up worked.
    espeak_ng_ClearErrorContext(&context);
    if (status != ENS_OK)
        return fail("the speech data cannot be read (" + statusText(status) + ")");
    status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
    const int rate = espeak_ng_GetSampleRate();
    if (status != ENS_OK || rate <= 0) {
        return fail("the speech library cannot render (" + statusText(status) + ")");
    }
    const std::string name(language);
    status = espeak_ng_SetVoiceByName(name.c_str());
    if (status != ENS_OK) {
        return fail("no voice for the language '" + name + "'");
    }
    espeak_SetSynthCallback(&takeSamples);
    espeak_ng_SetParameter(espeakRATE, kWordsPerMinute, 0);
    return std::unique_ptr<EspeakVoice>(new EspeakVoice(rate));
}

std::vector<int16_t> EspeakVoice::render(std::string_view text, const std::atomic<bool>* stop) {
    std::vector<int16_t> samples;
    if (text.empty()) return samples;
    Rendering rendering{&samples, stop};
    // The library reads up to a terminating zero.
    const std::string terminated(text);
    // The size counts the terminating zero: a 3-byte word passes 4. The call returns once the text
    // is rendered or takeSamples stops it.
    espeak_ng_Synthesize(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER, 0,
                         espeakCHARS_UTF8, nullptr, &rendering);
    return samples;
}

#else

std::unique_ptr<EspeakVoice> EspeakVoice::open(std::string_view, std::string* error) {
    if (error) *error = "this build has no voice";
    return nullptr;
}

std::vector<int16_t> EspeakVoice::render(std::string_view, const std::atomic<bool>*) {
    return {};
}

#endif

}  // namespace lex
