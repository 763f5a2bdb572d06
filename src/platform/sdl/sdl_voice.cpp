#include "platform/sdl/sdl_voice.h"

#include <SDL.h>

#include <algorithm>

#if defined(__linux__)
#include <pthread.h>
#endif

#include "platform/audio/voice_mix.h"
#include "platform/speech/espeak_voice.h"

namespace lex {

namespace {

// After a word, the stream stays needed for 1 / kTailDivisor of a second.
constexpr int kTailDivisor = 4;

}  // namespace

std::vector<int16_t> resampleVoice(std::span<const int16_t> samples, int fromRate, int toRate) {
    std::vector<int16_t> out;
    if (samples.empty() || fromRate <= 0 || toRate <= 0) return out;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(AUDIO_S16SYS, 1, fromRate, AUDIO_S16SYS, 1, toRate);
    if (!stream) return out;
    // The resampler holds back the last few milliseconds even when flushed,
    // so a little silence goes in after the word and the result is cut back
    // to the word's own length.
    const std::vector<int16_t> tail(static_cast<size_t>(fromRate / 20), 0);
    const bool put =
        SDL_AudioStreamPut(stream, samples.data(), static_cast<int>(samples.size_bytes())) == 0 &&
        SDL_AudioStreamPut(stream, tail.data(), static_cast<int>(tail.size() * sizeof(int16_t))) ==
            0 &&
        SDL_AudioStreamFlush(stream) == 0;
    if (put) {
        out.resize(static_cast<size_t>(std::max(SDL_AudioStreamAvailable(stream), 0)) /
                   sizeof(int16_t));
        const int got =
            SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(int16_t)));
        const auto length = static_cast<size_t>(
            (static_cast<uint64_t>(samples.size()) * static_cast<uint64_t>(toRate) +
             static_cast<uint64_t>(fromRate) / 2) /
            static_cast<uint64_t>(fromRate));
        out.resize(std::min(static_cast<size_t>(std::max(got, 0)) / sizeof(int16_t), length));
    }
    SDL_FreeAudioStream(stream);
    return out;
}

std::unique_ptr<SdlVoice> SdlVoice::open(std::string_view language, int streamRate,
                                         std::string* error) {
    std::unique_ptr<EspeakVoice> voice = EspeakVoice::open(language, error);
    if (!voice) return nullptr;
    return std::unique_ptr<SdlVoice>(new SdlVoice(std::move(voice), streamRate));
}

SdlVoice::SdlVoice(std::unique_ptr<EspeakVoice> voice, int streamRate)
    : voice_(std::move(voice)), streamRate_(streamRate) {
    worker_ = std::thread([this] { work(); });
}

SdlVoice::~SdlVoice() {
    stop();
}

void SdlVoice::say(std::string_view text) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        pending_.assign(text);
        hasPending_ = true;
        dropRendering_.store(true, std::memory_order_relaxed);
        working_.store(true, std::memory_order_release);
    }
    wake_.notify_one();
}

bool SdlVoice::busy() const {
    return working_.load(std::memory_order_acquire) || playing_.load(std::memory_order_acquire);
}

void SdlVoice::stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        dropRendering_.store(true, std::memory_order_relaxed);
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void SdlVoice::work() {
#if defined(__linux__)
    // Named, so that its share of the CPU can be told apart (bench/measure.sh).
    pthread_setname_np(pthread_self(), "leximora-voice");
#endif
    for (;;) {
        std::string text;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return hasPending_ || quit_; });
            if (quit_) return;
            text.swap(pending_);
            hasPending_ = false;
            dropRendering_.store(false, std::memory_order_relaxed);
        }
        std::vector<int16_t> clip =
            resampleVoice(voice_->render(text, &dropRendering_), voice_->sampleRate(), streamRate_);
        fitVoiceClip(clip);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // A newer word is waiting: this one is moot.
            if (hasPending_ || quit_) continue;
            {
                const std::lock_guard<std::mutex> clipLock(clipMutex_);
                clip_.swap(clip);
                clipAt_ = 0;
                playing_.store(!clip_.empty(), std::memory_order_release);
            }
            // Only now, so that busy() stays true from say() to the end.
            working_.store(false, std::memory_order_release);
        }
        // The word cut off is freed here, outside both locks.
    }
}

void SdlVoice::mixInto(int16_t* out, size_t n) {
    std::unique_lock<std::mutex> lock(clipMutex_, std::try_to_lock);
    if (!lock.owns_lock() || !playing_.load(std::memory_order_relaxed)) return;
    if (clipAt_ < clip_.size()) {
        clipAt_ += mixVoice({out, n}, std::span<const int16_t>(clip_).subspan(clipAt_));
        return;
    }
    // The last samples of the word are still on their way through the device:
    // it is needed a little longer than the clip.
    clipAt_ += n;
    if (clipAt_ >= clip_.size() + static_cast<size_t>(streamRate_ / kTailDivisor)) {
        playing_.store(false, std::memory_order_release);
    }
}

}  // namespace lex
