#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "screen/colours.h"
#include "screen/graphics/graphics.h"

// The page side of each call is in page/page.js (the global leximoraPage).

// clang-format off: the bodies are JavaScript.
EM_JS(void, web_attach, (void* platform), { leximoraPage.attach(platform); });
EM_JS(void, web_draw, (const uint8_t* pixels), { leximoraPage.draw(pixels); });
EM_JS(int, web_key_count, (), { return leximoraPage.keys.length; });
EM_JS(int, web_take_key, (), { return leximoraPage.keys.shift(); });
// Resolves when ms have passed (ms < 0: never), when wake_on_key and a key
// has come, or when the page has work for the program; the files are
// written back to the browser's storage first.
EM_ASYNC_JS(void, web_wait, (double ms, int wake_on_key),
            { await leximoraPage.wait(ms, wake_on_key); });
EM_ASYNC_JS(void, web_wait_for_start, (), { await leximoraPage.waitForStart(); });
EM_JS(int, web_audio_rate, (), { return leximoraPage.audioRate(); });
EM_JS(int, web_audio_block, (), { return leximoraPage.audioBlock(); });
EM_JS(void, web_audio_wanted, (), { leximoraPage.audioWanted(); });
EM_JS(void, web_tone_log, (int on, double sample, int divisor, int bell),
      { leximoraPage.toneLog(on, sample, divisor, bell); });
// clang-format on

namespace lex {

namespace {

constexpr std::string_view kStartText = "Press a key or click to start";

}  // namespace

WebPlatform::WebPlatform() {
    startMs_ = emscripten_get_now();
    web_attach(this);
}

void WebPlatform::waitForStart() {
    // The notice in the program's own letters and colours: a white framed
    // box on the blue of its screens.
    Graphics graphics(frame_);
    Page& page = frame_.pages[0];
    page.fill(kBlue);
    const int width = static_cast<int>(kStartText.size()) * 8 + 48;
    const int x1 = ((kScreenWidth - width) / 2) & ~7;
    const int y1 = 150;
    graphics.fillRect(static_cast<uint16_t>(x1), y1, static_cast<uint16_t>(x1 + width - 1), y1 + 49,
                      kLightCyan, 0);
    graphics.fillRect(static_cast<uint16_t>(x1 + 8), y1 + 4, static_cast<uint16_t>(x1 + width - 9),
                      y1 + 45, kWhite, 0);
    for (size_t i = 0; i < kStartText.size(); ++i) {
        graphics.drawGlyph(static_cast<uint16_t>(x1 + 24 + 8 * i), y1 + 18, kBlack, 0,
                           static_cast<uint8_t>(kStartText[i]));
    }
    shownPage_ = 0;
    presentShown();
    web_wait_for_start();
    page.fill(kBlack);
    presentShown();
    startAudio();
    // The program's clock starts with the program, as it does on a PC.
    startMs_ = emscripten_get_now();
    lastTicks_ = 0;
    if (synth_) synth_->setOrigin(0, synth_->renderedSamples() + audioLatencySamples_);
}

void WebPlatform::startAudio() {
    const int rate = web_audio_rate();
    if (rate <= 0) return;  // no Web Audio: the speaker stays silent
    synth_ = std::make_unique<SpeakerSynth>(rate);
    audioBlockSamples_ = std::max(web_audio_block(), 1);
    // As in the window: tick t plays a fixed delay after it happened, two
    // blocks the browser may hold and 10 ms for a late callback.
    audioLatencySamples_ = 2 * audioBlockSamples_ + rate / 100;
    rendered_.resize(static_cast<size_t>(audioBlockSamples_));
    audioOut_.resize(static_cast<size_t>(audioBlockSamples_));
}

void WebPlatform::exitProcess(int status) {
    throw ProgramExit{status};
}

// Display ---------------------------------------------------------------------

void WebPlatform::showPage(int page) {
    shownPage_ = page == 0 ? 0 : 1;
    presentShown();
}

void WebPlatform::present() {
    presentShown();
}

void WebPlatform::presentShown() {
    const Page& page = frame_.pages[static_cast<size_t>(shownPage_)];
    // The canvas keeps its picture: an unchanged page costs one compare.
    if (presentedValid_ && std::memcmp(page.data(), presentedPage_.data(), page.size()) == 0)
        return;
    presentedPage_ = page;
    presentedValid_ = true;
    web_draw(page.data());
}

// Keys ------------------------------------------------------------------------

bool WebPlatform::keyWaiting() {
    return web_key_count() > 0;
}

uint8_t WebPlatform::readKeyByte() {
    if (web_key_count() == 0) {
        presentShown();
        while (web_key_count() == 0) waitOnce(-1, true);
    }
    return static_cast<uint8_t>(web_take_key());
}

// Clock and speaker ----------------------------------------------------------

double WebPlatform::nowMs() const {
    return emscripten_get_now() - startMs_;
}

uint64_t WebPlatform::ticks() {
    const double now = nowMs();
    const auto reading =
        now <= 0 ? 0 : static_cast<uint64_t>(std::floor(now * kTicksPerSecond / 1000.0));
    lastTicks_ = std::max(lastTicks_, reading);
    return lastTicks_;
}

void WebPlatform::waitMs(double ms) {
    presentShown();
    const double until = nowMs() + ms;
    for (double left = ms; left > 0; left = until - nowMs()) waitOnce(left, false);
}

void WebPlatform::waitUntilTick(uint64_t tick) {
    if (ticks() >= tick) return;
    presentShown();
    // The first moment at which ticks() reads tick, a hair later for rounding.
    const double at = static_cast<double>(tick) * 1000.0 / kTicksPerSecond + 0.01;
    for (double left = at - nowMs(); left > 0; left = at - nowMs()) waitOnce(left, false);
    lastTicks_ = std::max(lastTicks_, tick);
}

void WebPlatform::waitOnce(double ms, bool wakeOnKey) {
    web_wait(ms, wakeOnKey ? 1 : 0);
    if (pageWork_) pageWork_();
}

void WebPlatform::keepStreamInStep(uint64_t tick) {
    // While silent the page may have suspended its audio, and the stream
    // stood still; put tick back a fixed delay ahead of what plays next.
    const int64_t lead = synth_->sampleForTick(tick) - synth_->renderedSamples();
    if (lead >= 0 && lead <= audioLatencySamples_ + 2 * audioBlockSamples_) return;
    synth_->setOrigin(tick, synth_->renderedSamples() + audioLatencySamples_);
}

void WebPlatform::scheduled(int64_t offSample) {
    silentFrom_ = std::max(silentFrom_, offSample);
}

void WebPlatform::toneOn(uint16_t divisor) {
    if (synth_) {
        const uint64_t now = ticks();
        if (!toneSounding_) {
            web_audio_wanted();
            keepStreamInStep(now);
        }
        const int64_t sample = synth_->sampleForTick(now);
        synth_->toneOn(now, divisor);
        scheduled(INT64_MAX);
        web_tone_log(1, static_cast<double>(sample), divisor, 0);
    }
    toneSounding_ = true;
}

void WebPlatform::toneOff() {
    if (synth_ && toneSounding_) {
        const uint64_t now = ticks();
        const int64_t sample = synth_->sampleForTick(now);
        synth_->toneOff(now);
        silentFrom_ = sample;
        web_tone_log(0, static_cast<double>(sample), 0, 0);
    }
    toneSounding_ = false;
}

void WebPlatform::bell() {
    // The PC firmware's beep for the bell character: divisor 0x533 for 31/64 s.
    if (synth_) {
        const uint64_t now = ticks();
        if (!toneSounding_) {
            web_audio_wanted();
            keepStreamInStep(now);
        }
        const int64_t on = synth_->sampleForTick(now);
        const auto length = static_cast<int64_t>(
            mulDivRound(kBellMilliseconds, static_cast<uint64_t>(synth_->sampleRate()), 1000));
        synth_->toneOnAtSample(on, kBellDivisor);
        synth_->toneOffAtSample(on + length);
        silentFrom_ = on + length;
        web_tone_log(1, static_cast<double>(on), kBellDivisor, 1);
        web_tone_log(0, static_cast<double>(on + length), 0, 1);
    }
    toneSounding_ = false;
    waitMs(kBellMilliseconds);
}

const float* WebPlatform::renderAudio(int frames) {
    // Before the speaker's stream exists the page plays silence.
    if (!synth_) return nullptr;
    const auto n = static_cast<size_t>(std::max(frames, 0));
    if (rendered_.size() < n) rendered_.resize(n);
    if (audioOut_.size() < n) audioOut_.resize(n);
    synth_->render(rendered_.data(), n);
    for (size_t i = 0; i < n; ++i) audioOut_[i] = static_cast<float>(rendered_[i]) / 32768.0f;
    return audioOut_.data();
}

bool WebPlatform::audioIdle() const {
    return !synth_ || (!toneSounding_ && synth_->renderedSamples() >= silentFrom_);
}

}  // namespace lex
