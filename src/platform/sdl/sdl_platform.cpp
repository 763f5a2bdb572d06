#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string_view>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/keys/cp437.h"
#include "platform/keys/key_table.h"
#include "platform/palette.h"
#include "platform/sdl/display_layout.h"
#include "platform/sdl/key_input.h"

namespace lex {

namespace {

constexpr KeyEvent kCtrlX{24, false};
// After the window was closed the program gets Ctrl-X and runs its own exit;
// should it keep asking for keys beyond this, it is stuck, and ends at once.
constexpr int kKeyRequestsAfterClose = 10;
constexpr int kCloseExitStatus = 3;

// Typed keys not yet read, like the PC's type-ahead buffer; keys beyond it
// are dropped.
constexpr size_t kKeyQueueLength = 64;

// How long a key pressed with right Alt waits for the text it may type.
constexpr uint64_t kAltGrTextWaitMs = 40;

// How long to wait at start for the window manager to tell its frame size.
constexpr int kBorderWaitMs = 150;

// How often a key wait looks whether the voice has finished its word.
constexpr int kVoiceIdleCheckMs = 100;

constexpr int kAudioRate = 48000;
// SDL asks the sound server to hold one block: 43 ms rides out a busy moment
// of the machine without a break in the sound.
constexpr int kAudioBlockSamples = 2048;

// While SDL probes for a display and a sound device, the system libraries it
// tries print their own complaints (no sound card, no compositor); the
// program reports what matters itself, so those lines are held back.
class QuietStandardError {
public:
    QuietStandardError() {
#if defined(__unix__) || defined(__APPLE__)
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null_fd = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
        if (null_fd >= 0) close(null_fd);
#endif
    }
    ~QuietStandardError() {
#if defined(__unix__) || defined(__APPLE__)
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// SDL falls back to drivers that draw nowhere when it finds no display; that
// counts as no display unless such a driver was asked for by name.
bool drawsNowhere(const char* driver) {
    if (!driver) return true;
    const std::string_view name(driver);
    return name == "offscreen" || name == "dummy" || name == "evdev";
}

}  // namespace

std::unique_ptr<Platform> makeSdlPlatform(std::string* error, bool fullScreen,
                                          std::string_view speech_language) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    if (!platform->openVideo(error)) return nullptr;
    if (fullScreen) platform->toggleFullScreen();
    platform->openAudio();
    if (!speech_language.empty()) platform->openVoice(speech_language);
    return platform;
}

SdlPlatform::~SdlPlatform() {
    shutDown();
}

bool SdlPlatform::openVideo(std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        shutDown();
        return false;
    };
    // A spelling tutor left alone may let the screen blank, and a full-screen
    // window should stay put when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    int init_result = 0;
    {
        const QuietStandardError quiet;
        init_result = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (init_result != 0) return fail("cannot open the display");
    sdlUp_ = true;
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((!requested || !*requested) && drawsNowhere(SDL_GetCurrentVideoDriver())) {
        if (error) *error = "cannot open the display: no X11 or Wayland display found";
        shutDown();
        return false;
    }
    counterFrequency_ = std::max<uint64_t>(SDL_GetPerformanceFrequency(), 1);
    counterStart_ = SDL_GetPerformanceCounter();

    // The largest 4:3 window that fits the desktop.
    SDL_Rect usable{0, 0, 640, 480};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        usable = SDL_Rect{0, 0, 640, 480};
    }
    DisplayLayout fit = layoutFor(usable.w, usable.h);
    window_ = SDL_CreateWindow("LEXIMORA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(fit.width, 1), std::max(fit.height, 1),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail("cannot open a window");
    SDL_SetWindowMinimumSize(window_, 320, 240);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return fail("cannot draw in the window");
    // The usable area includes the frame the window manager puts around the
    // window; take it off once it is known, which takes the window manager a
    // moment after the window appears (none at all without one). This comes
    // after the renderer, which may have made the window anew.
    int top = 0, left = 0, bottom = 0, right = 0;
    bool borders_known = false;
    for (int waited_ms = 0; waited_ms <= kBorderWaitMs; waited_ms += 5) {
        if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0)
            break;  // not supported
        if (top + left + bottom + right > 0) {
            borders_known = true;
            break;
        }
        SDL_PumpEvents();
        SDL_Delay(5);
    }
    if (borders_known) {
        fit = layoutFor(usable.w - left - right, usable.h - top - bottom);
        if (fit.width > 0) {
            SDL_SetWindowSize(window_, fit.width, fit.height);
            SDL_SetWindowPosition(window_,
                                  usable.x + left + (usable.w - left - right - fit.width) / 2,
                                  usable.y + top + (usable.h - top - bottom - fit.height) / 2);
        }
    }

    if (!makeTextures()) return fail("cannot make the picture texture");
    SDL_StartTextInput();
    presentShown(true);
    return true;
}

void SdlPlatform::openAudio() {
    // No sound is no error: the speaker just stays silent.
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (!openAudioDevice(kAudioRate, kAudioBlockSamples, false)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    clock_ = std::make_unique<StreamClock>(*synth_, audioBlockSamples_, wallMicros());
    SDL_PauseAudioDevice(audioDevice_, 0);
}

bool SdlPlatform::openAudioDevice(int rate, int samples, bool exact) {
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = static_cast<uint16_t>(samples);
    want.callback = &SdlPlatform::audioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Opened again, the stream must keep the rate the synthesiser runs at:
    // SDL converts if the device's differs. The device opens paused: the
    // callback does not run before the caller is ready.
    const int changes =
        exact ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
    audioDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
    if (audioDevice_ == 0 || have.freq <= 0) {
        if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);
        audioDevice_ = 0;
        return false;
    }
    if (!synth_) synth_ = std::make_unique<SpeakerSynth>(have.freq);
    audioBlockSamples_ = std::max<int>(have.samples, 1);
    return true;
}

void SdlPlatform::openVoice(std::string_view language) {
    // Without a voice the program runs as it does without --speak; the user
    // is told once.
    std::string why = "there is no sound output";
    if (synth_) {
        const QuietStandardError quiet;
        voice_ = SdlVoice::open(language, synth_->sampleRate(), &why);
    }
    if (!voice_) std::fprintf(stderr, "leximora: words are not spoken: %s\n", why.c_str());
}

void SdlPlatform::audioCallback(void* self, uint8_t* stream, int length) {
    auto* platform = static_cast<SdlPlatform*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const auto samples = static_cast<size_t>(length) / sizeof(int16_t);
    // The sources of the stream, one after the other: the speaker writes the
    // whole block; any further source adds itself to what is there.
    platform->synth_->render(out, samples);
    if (platform->voice_) platform->voice_->mixInto(out, samples);
}

void SdlPlatform::stopAudioWhenIdle() {
    // Once the speaker has been silent for a second of the stream and the
    // voice has no word to say, nothing needs the device.
    if (audioDevice_ == 0 || !clock_ || clock_->microsUntilIdle(synth_->sampleRate()) != 0) return;
    if (voice_ && voice_->busy()) return;
    SDL_CloseAudioDevice(audioDevice_);  // waits for the callback
    audioDevice_ = 0;
    clock_->deviceStopped(wallMicros());
    trace_.event("audio-stop");
}

void SdlPlatform::startAudioForSound() {
    if (!clock_ || audioDevice_ != 0) return;
    {
        const QuietStandardError quiet;
        if (!openAudioDevice(synth_->sampleRate(), audioBlockSamples_, true)) return;  // wall clock
    }
    clock_->deviceStarted(wallMicros());
    SDL_PauseAudioDevice(audioDevice_, 0);
    trace_.event("audio-start");
}

int SdlPlatform::audioIdleTimeoutMs() const {
    if (audioDevice_ == 0 || !clock_) return -1;
    // A word being said ends without an event: look again now and then.
    if (voice_ && voice_->busy()) return kVoiceIdleCheckMs;
    const uint64_t micros = clock_->microsUntilIdle(synth_->sampleRate());
    if (micros == StreamClock::kNever) return -1;
    return static_cast<int>(std::min<uint64_t>(micros / 1000 + 1, INT_MAX));
}

void SdlPlatform::shutDown() {
    if (voice_) voice_->stop();
    if (audioDevice_ != 0) SDL_CloseAudioDevice(audioDevice_);  // waits for the callback
    audioDevice_ = 0;
    voice_.reset();
    clock_.reset();
    synth_.reset();
    if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
    if (pageTexture_) SDL_DestroyTexture(pageTexture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    scaledTexture_ = nullptr;
    pageTexture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (sdlUp_) SDL_Quit();
    sdlUp_ = false;
}

void SdlPlatform::exitProcess(int status) {
    trace_.event("exit", status);
    trace_.flush();
    shutDown();
    throw ProgramExit{status};
}

// Display -------------------------------------------------------------------

bool SdlPlatform::makeTextures() {
    if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
    if (pageTexture_) SDL_DestroyTexture(pageTexture_);
    scaledTexture_ = nullptr;
    scaledWidth_ = 0;
    scaledHeight_ = 0;
    pageTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight);
    if (!pageTexture_) return false;
    SDL_SetTextureScaleMode(pageTexture_, SDL_ScaleModeNearest);
    presentedValid_ = false;
    return true;
}

void SdlPlatform::showPage(int page) {
    shownPage_ = page == 0 ? 0 : 1;
    presentShown(false);
}

void SdlPlatform::present() {
    presentShown(false);
}

void SdlPlatform::presentShown(bool force) {
    if (!renderer_ || !pageTexture_) return;
    const Page& page = frame_.pages[static_cast<size_t>(shownPage_)];
    // Only the rows that differ from the picture in the texture are converted
    // and uploaded: a key mostly changes a few rows of text, not the page.
    int first = 0;
    int last = kScreenHeight - 1;
    if (presentedValid_) {
        const auto same = [&](int y) {
            const size_t at = static_cast<size_t>(y) * kScreenWidth;
            return std::memcmp(page.data() + at, presentedPage_.data() + at, kScreenWidth) == 0;
        };
        while (first < kScreenHeight && same(first)) ++first;
        while (last >= first && same(last)) --last;
    }
    const bool changed = first <= last;
    if (!force && !redrawNeeded_ && !changed) return;
    redrawNeeded_ = false;
    trace_.event("frame", shownPage_);

    if (changed) {
        const SDL_Rect rows{0, first, kScreenWidth, last - first + 1};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(pageTexture_, &rows, &pixels, &pitch) != 0) return;
        for (int y = first; y <= last; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + (y - first) * pitch);
            const uint8_t* source = page.data() + static_cast<size_t>(y) * kScreenWidth;
            for (int x = 0; x < kScreenWidth; ++x)
                row[x] = 0xFF000000u | kEgaPalette[source[x] & 15];
        }
        SDL_UnlockTexture(pageTexture_);
        const size_t at = static_cast<size_t>(first) * kScreenWidth;
        std::memcpy(presentedPage_.data() + at, page.data() + at,
                    static_cast<size_t>(last - first + 1) * kScreenWidth);
        presentedValid_ = true;
    }

    int output_width = 0, output_height = 0;
    SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
    const DisplayLayout layout = layoutFor(output_width, output_height);

    // Sharp first: the page enlarged by whole numbers with nearest pixels.
    SDL_Texture* picture = pageTexture_;
    if (layout.width > 0 && SDL_RenderTargetSupported(renderer_)) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        int scale_x = layout.scaleX, scale_y = layout.scaleY;
        if (info.max_texture_width > 0)
            scale_x = std::clamp(scale_x, 1, info.max_texture_width / kScreenWidth);
        if (info.max_texture_height > 0)
            scale_y = std::clamp(scale_y, 1, info.max_texture_height / kScreenHeight);
        const int width = kScreenWidth * scale_x, height = kScreenHeight * scale_y;
        if (!scaledTexture_ || width != scaledWidth_ || height != scaledHeight_) {
            if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
            scaledTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_TARGET, width, height);
            scaledWidth_ = scaledTexture_ ? width : 0;
            scaledHeight_ = scaledTexture_ ? height : 0;
            if (scaledTexture_) SDL_SetTextureScaleMode(scaledTexture_, SDL_ScaleModeLinear);
        }
        if (scaledTexture_ && SDL_SetRenderTarget(renderer_, scaledTexture_) == 0) {
            SDL_RenderCopy(renderer_, pageTexture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            picture = scaledTexture_;
        }
    }
    // Then smooth for the last fraction to the 4:3 rectangle.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (layout.width > 0) {
        const SDL_Rect target{layout.x, layout.y, layout.width, layout.height};
        SDL_RenderCopy(renderer_, picture, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
    trace_.event("present", shownPage_);
}

void SdlPlatform::toggleFullScreen() {
    fullScreen_ = !fullScreen_;
    SDL_SetWindowFullscreen(window_, fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_ShowCursor(fullScreen_ ? SDL_DISABLE : SDL_ENABLE);
    redrawNeeded_ = true;
}

// Events and keys -------------------------------------------------------------

void SdlPlatform::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    redrawNeeded_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
            redrawNeeded_ = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            makeTextures();
            redrawNeeded_ = true;
            break;
        case SDL_KEYDOWN: {
            settleRightAlt();  // another press came first: it typed nothing
            const SDL_Keysym& key = event.key.keysym;
            textBlocked_ = (key.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
            if (key.scancode == SDL_SCANCODE_F11) {
                if (!event.key.repeat) toggleFullScreen();
                break;
            }
            if (!altGrHeld(key) && rightAltMayBeAltGr(key)) {
                // The text SDL sends next for this press tells whether right
                // Alt is AltGr on this layout; until then the press waits.
                pendingRightAlt_ = key;
                pendingSince_ = SDL_GetTicks64();
                break;
            }
            const KeyDown down = keyDownFor(key, altGrHeld(key));
            textBlocked_ = !typesText(down.modifiers);
            if (const auto code = keyEventFor(down)) pushKey(*code);
            break;
        }
        case SDL_TEXTINPUT:
            if (pendingRightAlt_) {
                const SDL_Keysym key = *pendingRightAlt_;
                pendingRightAlt_.reset();
                textBlocked_ = !typedWithAltGr(key, event.text.text);
                // Alt only came along: the press is Alt with the key.
                if (textBlocked_) settle(key);
            }
            if (textBlocked_) break;
            // Each character is a key press of its own.
            for (const uint8_t byte : cp437FromUtf8(event.text.text)) pushKey({byte, false});
            break;
        default:
            break;
    }
}

void SdlPlatform::settle(const SDL_Keysym& key) {
    if (const auto code = keyEventFor(keyDownFor(key, false))) pushKey(*code);
}

void SdlPlatform::settleRightAltWhenDue() {
    // An input method may send the text a moment after the key.
    if (pendingRightAlt_ && SDL_GetTicks64() - pendingSince_ >= kAltGrTextWaitMs) settleRightAlt();
}

void SdlPlatform::settleRightAlt() {
    // A right-Alt press that typed nothing is Alt with the key.
    if (!pendingRightAlt_) return;
    const SDL_Keysym key = *pendingRightAlt_;
    pendingRightAlt_.reset();
    settle(key);
}

void SdlPlatform::pushKey(KeyEvent key) {
    const bool dropped = keys_.size() >= kKeyQueueLength;
    // The trace writes a key as the PC read it: an extended key as 0 and its
    // scan code.
    const uint8_t bytes[2] = {key.extended ? uint8_t{0} : key.code, key.code};
    trace_.key(bytes, key.extended ? 2 : 1, dropped);
    if (dropped) return;
    keys_.push_back(key);
}

void SdlPlatform::closeRequested() {
    // A request ends the program as Ctrl-X does, so a tune stops and the
    // program's own exit runs; one while it is ending ends it at once. With
    // unsaved work the desktop's question comes first.
    CloseStep step = closeRequests_.requested(unsavedWork_);
    if (step == CloseStep::ask) {
        const CloseAnswer answer = askBeforeClosing();
        // Requests made while the question was open wait in the queue.
        SDL_PumpEvents();
        SDL_Event quits[8];
        const bool closedMeanwhile = SDL_PeepEvents(quits, 8, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0;
        step = closeRequests_.answered(answer, closedMeanwhile);
        redrawNeeded_ = true;
    }
    if (step == CloseStep::endAtOnce) exitProcess(kCloseExitStatus);
    if (step == CloseStep::endLikeCtrlX) keys_.push_back(kCtrlX);
}

CloseAnswer SdlPlatform::askBeforeClosing() {
    constexpr int kQuitButton = 1;
    constexpr int kGoBackButton = 0;
    // Go back is what Enter and Esc choose: a slip keeps the work.
    const SDL_MessageBoxButtonData buttons[] = {
        {0, kQuitButton, "Quit"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
         kGoBackButton, "Go back"},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 window_,
                                 "LEXIMORA",
                                 "The word list has not been saved. Quit anyway?",
                                 static_cast<int>(std::size(buttons)),
                                 buttons,
                                 nullptr};
    trace_.event("close-question");
    int chosen = kGoBackButton;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) return CloseAnswer::couldNotAsk;
    return chosen == kQuitButton ? CloseAnswer::quit : CloseAnswer::goBack;
}

void SdlPlatform::noteKeyRequestAfterClose() {
    if (!closeRequests_.closing()) return;
    if (++keyRequestsAfterClose_ > kKeyRequestsAfterClose) exitProcess(kCloseExitStatus);
}

void SdlPlatform::pumpEvents() {
    if (!sdlUp_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
    settleRightAltWhenDue();
    if (redrawNeeded_) presentShown(false);
    stopAudioWhenIdle();
}

void SdlPlatform::waitForEvents(int timeout_ms) {
    SDL_Event event;
    const int got =
        timeout_ms < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms);
    if (got) {
        handle(event);
    } else if (timeout_ms < 0) {
        SDL_Delay(10);  // the event queue failed; do not spin on it
    }
    pumpEvents();
}

bool SdlPlatform::keyWaiting() {
    noteKeyRequestAfterClose();
    pumpEvents();
    // Once closing, Ctrl-X is always there to be read.
    return !keys_.empty() || closeRequests_.closing();
}

KeyEvent SdlPlatform::readKeyEvent() {
    noteKeyRequestAfterClose();
    pumpEvents();
    if (keys_.empty()) {
        if (closeRequests_.closing()) return kCtrlX;
        presentShown(false);
        while (keys_.empty()) {
            // Woken for the audio device's stop after a silence, and for a
            // right-Alt press still waiting for its text.
            int timeout_ms = audioIdleTimeoutMs();
            const int alt_gr_ms = static_cast<int>(kAltGrTextWaitMs);
            if (pendingRightAlt_ && (timeout_ms < 0 || timeout_ms > alt_gr_ms))
                timeout_ms = alt_gr_ms;
            waitForEvents(timeout_ms);
        }
    }
    const KeyEvent key = keys_.front();
    keys_.pop_front();
    return key;
}

// Clock and speaker ----------------------------------------------------------

uint64_t SdlPlatform::counterNow() const {
    return SDL_GetPerformanceCounter() - counterStart_;
}

uint64_t SdlPlatform::wallMicros() const {
    return mulDivFloor(counterNow(), 1000000, counterFrequency_);
}

uint64_t SdlPlatform::ticks() {
    if (clock_) return clock_->ticks(wallMicros());
    const uint64_t now =
        mulDivFloor(counterNow(), kTimerHz, kTimerCountsPerTick * counterFrequency_);
    lastTicks_ = std::max(lastTicks_, now);
    return lastTicks_;
}

void SdlPlatform::waitUntilTick(uint64_t tick) {
    if (clock_) {
        // Timed by the stream: sleep, handling events, for as long as the
        // clock says the device needs to reach the lead point.
        presentShown(false);
        bool waited = false;
        while (const uint64_t micros = clock_->waitStep(tick, wallMicros())) {
            waitForEvents(static_cast<int>(std::min<uint64_t>((micros + 999) / 1000, INT_MAX)));
            waited = true;
        }
        if (!waited) pumpEvents();
        return;
    }
    if (ticks() >= tick) {
        pumpEvents();
        return;
    }
    // The first counter value at which ticks() reads tick.
    waitUntilCounter(mulDivFloor(tick, kTimerCountsPerTick * counterFrequency_, kTimerHz) + 1);
    lastTicks_ = std::max(lastTicks_, tick);
}

void SdlPlatform::waitUntilCounter(uint64_t counter) {
    presentShown(false);
    while (true) {
        const uint64_t now = counterNow();
        if (now >= counter) break;
        // Round up: waking a little late costs nothing, waking early a loop.
        const uint64_t wait_ms = mulDivFloor(counter - now, 1000, counterFrequency_) + 1;
        waitForEvents(static_cast<int>(std::min<uint64_t>(wait_ms, INT_MAX)));
    }
}

void SdlPlatform::toneOn(uint16_t divisor) {
    trace_.event("tone-on", divisor);
    if (!clock_) return;
    startAudioForSound();
    clock_->toneOn(wallMicros(), divisor);
}

void SdlPlatform::toneOff() {
    trace_.event("tone-off");
    if (clock_) clock_->toneOff(wallMicros());
}

void SdlPlatform::bell() {
    // The beep the PC firmware of the later 1980s gave for the bell
    // character: divisor 0x533 (~896 Hz) for 31/64 s.
    trace_.event("bell");
    if (clock_) {
        startAudioForSound();
        const auto length = static_cast<int64_t>(
            mulDivRound(kBellMilliseconds, static_cast<uint64_t>(synth_->sampleRate()), 1000));
        waitUntilTick(clock_->toneFor(wallMicros(), kBellDivisor, length));
        return;
    }
    waitUntilCounter(counterNow() + mulDivRound(kBellMilliseconds, counterFrequency_, 1000));
}

void SdlPlatform::speakWord(std::string_view word) {
    if (!voice_) return;
    trace_.event("speak", static_cast<long>(word.size()));
    startAudioForSound();
    voice_->say(utf8FromCp437(word));
}

}  // namespace lex
