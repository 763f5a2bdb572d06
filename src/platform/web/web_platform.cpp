#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/pc_keys/cp437.h"

// The page side of each call is in page/page.js (the global leximoraPage).

// The bodies are JavaScript.
// clang-format off
EM_JS(void, webAttach, (void* platform), { leximoraPage.attach(platform); });
// The lists folder's path, which the caller frees.
EM_JS(char*, webListsDir, (), { return leximoraPage.newString(leximoraPage.listsDir); });
// The area of the page changed since the last picture: rows top to
// bottom - 1, columns left to right - 1 (one call for each run of changed
// rows).
EM_JS(void, webDraw, (const uint8_t* pixels, int top, int bottom, int left, int right),
      { leximoraPage.draw(pixels, top, bottom, left, right); });
EM_JS(int, webKeyCount, (), { return leximoraPage.keyCount(); });
EM_JS(int, webTakeKey, (), { return leximoraPage.takeKey(); });
// A Ctrl-X waits to be read: the page keeps it aside from the queue.
EM_JS(int, webCtrlXWaiting, (), { return leximoraPage.ctrlX ? 1 : 0; });
EM_JS(void, webUnsavedWork, (int unsaved), { leximoraPage.unsavedWork = Boolean(unsaved); });
// Resolves when ms have passed (ms < 0: never), or when wakeOnKey and a key
// has come.
EM_ASYNC_JS(void, webWait, (double ms, int wakeOnKey),
            { await leximoraPage.wait(ms, wakeOnKey); });
EM_ASYNC_JS(void, webWaitForStart, (), { await leximoraPage.waitForStart(); });
EM_JS(int, webAudioRate, (), { return leximoraPage.audioRate(); });
EM_JS(int, webAudioBlock, (), { return leximoraPage.audioBlock(); });
EM_JS(void, webAudioSuspend, (), { leximoraPage.audioSuspend(); });
EM_JS(void, webAudioResume, (), { leximoraPage.audioResume(); });
EM_JS(void, webToneLog, (int on, double sample, int divisor, int bell),
      { leximoraPage.toneLog(on, sample, divisor, bell); });
// The page's voice says text (UTF-8) and returns at once.
EM_JS(void, webSpeak, (const char* text), { leximoraPage.speak(UTF8ToString(text)); });
// clang-format on

namespace lex {

namespace {

std::string listsDirectory() {
    char* path = webListsDir();
    std::string text = path ? path : "/";
    std::free(path);
    return text;
}

}  // namespace

WebPlatform::WebPlatform() : disk_(listsDirectory()) {
    startMs_ = emscripten_get_now();
    webAttach(this);
}

void WebPlatform::waitForStart() {
    shownPage_ = 0;
    presentShown();
    webWaitForStart();
    frame_.pages[0].fill(0);
    presentShown();
    // The program's clock starts with the program, as it does on a PC.
    startMs_ = emscripten_get_now();
    wallTicks_ = WallTicks(kMicrosecondsPerSecond);
    startAudio();
}

void WebPlatform::startAudio() {
    const int rate = webAudioRate();
    if (rate <= 0) return;  // no Web Audio: the speaker stays silent
    synth_ = std::make_unique<SpeakerSynth>(rate);
    const int block = std::max(webAudioBlock(), 1);
    rendered_.resize(static_cast<size_t>(block));
    audioOut_.resize(static_cast<size_t>(block));
    clock_ = std::make_unique<StreamClock>(*synth_, block, wallMicros());
    audioRunning_ = true;
}

void WebPlatform::stopAudioWhenIdle() {
    // The speaker is the stream's only source: silent for a second of the
    // stream, nothing needs the audio.
    if (!audioRunning_ || clock_->microsUntilIdle(synth_->sampleRate()) != 0) return;
    webAudioSuspend();
    audioRunning_ = false;
    clock_->deviceStopped(wallMicros());
}

void WebPlatform::startAudioForSound() {
    if (!clock_ || audioRunning_) return;
    webAudioResume();
    audioRunning_ = true;
    clock_->deviceStarted(wallMicros());
}

double WebPlatform::audioIdleTimeoutMs() const {
    if (!audioRunning_) return -1;
    const uint64_t micros = clock_->microsUntilIdle(synth_->sampleRate());
    if (micros == StreamClock::kNever) return -1;
    return static_cast<double>(micros) / 1000.0 + 1;
}

// Display ---------------------------------------------------------------------

void WebPlatform::showPage(int page) {
    shownPage_ = page == 0 ? 0 : 1;
    presentShown();
}

void WebPlatform::presentShown() {
    const Page& page = frame_.pages[static_cast<size_t>(shownPage_)];
    // The canvas keeps its picture: an unchanged page costs one compare, and
    // only the areas that changed are converted again and painted again by
    // the page: each run of changed rows, from the first to the last column
    // that changed in it, or in each group of columns when they lie far
    // apart (a menu move changes a few lines of text in two panels).
    if (!presentedValid_) {
        presentedPage_ = page;
        presentedValid_ = true;
        webDraw(page.data(), 0, kScreenHeight, 0, kScreenWidth);
        return;
    }
    const auto rowAt = [](auto& of, int row) {
        return of.data() + static_cast<size_t>(row) * kScreenWidth;
    };
    // Columns apart by at least this many unchanged ones are painted as
    // areas of their own (the menu's items and its help beside them): the
    // page's smoothing of the columns between costs more than the margins
    // the areas add.
    constexpr int kApart = 24;
    int row = 0;
    while (row < kScreenHeight) {
        if (std::memcmp(rowAt(page, row), rowAt(presentedPage_, row), kScreenWidth) == 0) {
            ++row;
            continue;
        }
        // A run of changed rows, and which columns changed in it.
        const int top = row;
        std::array<bool, kScreenWidth> changed{};
        for (; row < kScreenHeight; ++row) {
            const uint8_t* now = rowAt(page, row);
            const uint8_t* before = rowAt(presentedPage_, row);
            bool any = false;
            for (int column = 0; column < kScreenWidth; ++column) {
                if (now[column] == before[column]) continue;
                changed[static_cast<size_t>(column)] = true;
                any = true;
            }
            if (!any) break;
        }
        const int bottom = row;
        // Each group of changed columns, from the rows it changed in.
        int column = 0;
        while (column < kScreenWidth) {
            if (!changed[static_cast<size_t>(column)]) {
                ++column;
                continue;
            }
            const int left = column;
            int right = column + 1;
            for (int gap = 0; column < kScreenWidth && gap < kApart; ++column) {
                if (changed[static_cast<size_t>(column)]) {
                    right = column + 1;
                    gap = 0;
                } else {
                    ++gap;
                }
            }
            const auto width = static_cast<size_t>(right - left);
            const auto differs = [&](int r) {
                return std::memcmp(rowAt(page, r) + left, rowAt(presentedPage_, r) + left, width) !=
                       0;
            };
            int first = top;
            while (!differs(first)) ++first;
            int last = bottom;
            while (!differs(last - 1)) --last;
            webDraw(page.data(), first, last, left, right);
        }
        for (int r = top; r < bottom; ++r) {
            std::memcpy(rowAt(presentedPage_, r), rowAt(page, r), kScreenWidth);
        }
    }
}

// Keys ------------------------------------------------------------------------

bool WebPlatform::keyWaiting() {
    return webKeyCount() > 0;
}

KeyEvent WebPlatform::readKeyEvent() {
    if (webKeyCount() == 0) {
        presentShown();
        if (keyWaitWork_) keyWaitWork_();
        while (webKeyCount() == 0) {
            stopAudioWhenIdle();
            waitOnce(audioIdleTimeoutMs(), true);
        }
    }
    // The page queues code | extended << 8.
    const int key = webTakeKey();
    return KeyEvent{static_cast<uint8_t>(key & 0xFF), (key & 0x100) != 0};
}

void WebPlatform::setUnsavedWork(bool unsaved) {
    webUnsavedWork(unsaved ? 1 : 0);
}

// Clock and speaker ----------------------------------------------------------

uint64_t WebPlatform::wallMicros() const {
    const double elapsed = emscripten_get_now() - startMs_;
    return elapsed <= 0 ? 0 : static_cast<uint64_t>(elapsed * 1000.0);
}

uint64_t WebPlatform::ticks() {
    if (clock_) return clock_->ticks(wallMicros());
    return wallTicks_.ticks(wallMicros());
}

void WebPlatform::waitOnce(double ms, bool wakeOnKey) {
    webWait(ms, wakeOnKey ? 1 : 0);
}

void WebPlatform::waitUntilTick(uint64_t tick) {
    presentShown();
    if (clock_) {
        // Timed by the stream: sleep for as long as the clock says the audio
        // needs to reach the point ahead of tick.
        // A Ctrl-X typed before or during the wait ends it at once.
        while (webCtrlXWaiting() == 0) {
            const uint64_t micros = clock_->waitStep(tick, wallMicros());
            if (micros == 0) break;
            waitOnce(static_cast<double>(micros) / 1000.0, false);
        }
        return;
    }
    const uint64_t at = wallTicks_.counterAt(tick);
    for (uint64_t now = wallMicros(); now < at; now = wallMicros()) {
        if (webCtrlXWaiting() != 0) return;
        waitOnce(static_cast<double>(at - now) / 1000.0, false);
    }
    wallTicks_.reached(tick);
}

void WebPlatform::toneOn(uint16_t divisor) {
    if (!clock_) return;
    startAudioForSound();
    const uint64_t tick = clock_->ticks(wallMicros());
    clock_->toneOn(wallMicros(), divisor);
    // Where the switch was queued: the origin may have moved for it.
    webToneLog(1, static_cast<double>(synth_->sampleForTick(tick)), divisor, 0);
}

void WebPlatform::toneOff() {
    if (!clock_) return;
    const uint64_t tick = clock_->ticks(wallMicros());
    clock_->toneOff(wallMicros());
    webToneLog(0, static_cast<double>(synth_->sampleForTick(tick)), 0, 0);
}

void WebPlatform::bell() {
    // The PC firmware's beep for the bell character: divisor 0x533 for 31/64 s.
    if (clock_) {
        startAudioForSound();
        const auto length = static_cast<int64_t>(
            mulDivRound(kBellMilliseconds, static_cast<uint64_t>(synth_->sampleRate()), 1000));
        const uint64_t tick = clock_->ticks(wallMicros());
        const uint64_t end = clock_->toneFor(wallMicros(), kBellDivisor, length);
        const int64_t sample = synth_->sampleForTick(tick);
        webToneLog(1, static_cast<double>(sample), kBellDivisor, 1);
        webToneLog(0, static_cast<double>(sample + length), 0, 1);
        waitUntilTick(end);
        return;
    }
    const uint64_t end =
        ticks() + static_cast<uint64_t>(std::ceil(kBellMilliseconds * kTicksPerSecond / 1000.0));
    waitUntilTick(end);
}

void WebPlatform::speakWord(std::string_view word) {
    webSpeak(utf8FromCp437(word).c_str());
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

}  // namespace lex
