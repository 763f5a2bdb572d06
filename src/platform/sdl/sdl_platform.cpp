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

#include "platform/palette.h"
#include "platform/pc_keys/cp437.h"
#include "platform/pc_keys/key_table.h"
#include "platform/sdl/key_input.h"

namespace lex {

namespace {

constexpr KeyEvent kCtrlX{kCtrlXCode, false};
// After the window was closed the program gets Ctrl-X and runs its own exit;
// should it keep asking for keys beyond this, it is stuck, and ends at once.
constexpr int kKeyRequestsAfterClose = 10;
constexpr int kCloseExitStatus = 3;

// How long a key pressed with right Alt waits for the text it may type.
constexpr uint64_t kAltGrTextWaitMs = 40;

// How often a key wait looks whether the voice has finished its word.
constexpr int kVoiceIdleCheckMs = 100;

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
        const int nullFd = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && nullFd >= 0) dup2(nullFd, STDERR_FILENO);
        if (nullFd >= 0) close(nullFd);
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

std::unique_ptr<Platform> makeSdlPlatform(std::string* error, const SdlOptions& options) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    if (!platform->openVideo(options, error)) return nullptr;
    platform->openAudio();
    if (!options.speechLanguage.empty()) platform->openVoice(options.speechLanguage);
    // The callback reads the synthesiser and the voice: the device plays
    // only once both are in place.
    platform->startAudio();
    return platform;
}

SdlPlatform::~SdlPlatform() {
    shutDown();
}

bool SdlPlatform::openVideo(const SdlOptions& options, std::string* error) {
    auto fail = [&](const char* what) {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        shutDown();
        return false;
    };
    // A spelling tutor left alone may let the screen blank, and a full-screen
    // window should stay put when another window takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The window surface goes to the display as it is, not through an OpenGL
    // texture that SDL would otherwise make for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL 2 takes the window class and the Wayland app id from these
    // variables when it starts the video; one the user set is kept. Later
    // versions of SDL read the hint instead.
    if (!options.applicationId.empty()) {
        SDL_SetHint("SDL_APP_ID", options.applicationId.c_str());
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", options.applicationId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.applicationId.c_str(), 0);
    }
    int initResult = 0;
    {
        const QuietStandardError quiet;
        initResult = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (initResult != 0) return fail("cannot open the display");
    sdlUp_ = true;
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((!requested || !*requested) && drawsNowhere(SDL_GetCurrentVideoDriver())) {
        if (error) *error = "cannot open the display: no X11 or Wayland display found";
        shutDown();
        return false;
    }
    counterFrequency_ = std::max<uint64_t>(SDL_GetPerformanceFrequency(), 1);
    counterStart_ = SDL_GetPerformanceCounter();
    wallTicks_ = WallTicks(counterFrequency_);

    if (!display_.open(options.picture, options.icon, options.fullScreen, frame_.pages[0], error)) {
        shutDown();
        return false;
    }
    SDL_StartTextInput();
    return true;
}

void SdlPlatform::openAudio() {
    // No sound is no error: the speaker just stays silent.
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    if (!openAudioDevice(kDeviceSampleRate, kAudioBlockSamples, false)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
}

void SdlPlatform::startAudio() {
    if (audioDevice_ == 0) return;
    // The stream runs from now on, however long the voice took to open.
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
    display_.close();
    if (sdlUp_) SDL_Quit();
    sdlUp_ = false;
}

void SdlPlatform::prepareExit(int status) {
    trace_.event("exit", status);
    trace_.flush();
    shutDown();
}

// Display -------------------------------------------------------------------

void SdlPlatform::showPage(int page) {
    shownPage_ = page == 0 ? 0 : 1;
    presentShown(false);
}

void SdlPlatform::presentShown(bool force) {
    display_.present(frame_.pages[static_cast<size_t>(shownPage_)], shownPage_, force);
}

// Events and keys -------------------------------------------------------------

namespace {

// The window events after which the window needs its picture again.
bool needsRedraw(uint8_t windowEvent) {
    switch (windowEvent) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
            return true;
        default:
            return false;
    }
}

}  // namespace

void SdlPlatform::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested();
            break;
        case SDL_WINDOWEVENT:
            if (needsRedraw(event.window.event)) display_.redrawNeeded();
            break;
        case SDL_RENDER_TARGETS_RESET:
            display_.redrawNeeded();
            break;
        case SDL_RENDER_DEVICE_RESET:
            display_.deviceReset();
            break;
        case SDL_KEYDOWN:
            handleKeyDown(event.key.keysym, event.key.repeat != 0);
            break;
        case SDL_TEXTINPUT:
            handleTextInput(event.text.text);
            break;
        default:
            break;
    }
}

void SdlPlatform::handleKeyDown(const SDL_Keysym& key, bool repeat) {
    settleRightAlt();  // another press came first: it typed nothing
    textBlocked_ = (key.mod & (KMOD_CTRL | KMOD_ALT)) != 0;
    if (key.scancode == SDL_SCANCODE_F11) {
        if (!repeat) display_.toggleFullScreen();
        return;
    }
    if (!altGrHeld(key) && rightAltMayBeAltGr(key)) {
        // The text SDL sends next for this press tells whether right Alt is
        // AltGr on this layout; until then the press waits.
        pendingRightAlt_ = key;
        pendingSince_ = SDL_GetTicks64();
        return;
    }
    const KeyDown down = keyDownFor(key, altGrHeld(key));
    textBlocked_ = !typesText(down.modifiers);
    if (const auto code = keyEventFor(down)) pushKey(*code);
}

void SdlPlatform::handleTextInput(const char* text) {
    if (pendingRightAlt_) {
        const SDL_Keysym key = *pendingRightAlt_;
        pendingRightAlt_.reset();
        textBlocked_ = !typedWithAltGr(key, text);
        // Alt only came along: the press is Alt with the key.
        if (textBlocked_) settle(key);
    }
    if (textBlocked_) return;
    // Each character is a key press of its own.
    for (const uint8_t byte : cp437FromUtf8(text)) pushKey({byte, false});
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
    const bool dropped = !keys_.push(key);
    // The trace writes a key as the PC read it: an extended key as 0 and its
    // scan code.
    const uint8_t bytes[2] = {key.extended ? uint8_t{0} : key.code, key.code};
    trace_.key(bytes, key.extended ? 2 : 1, dropped);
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
        display_.redrawNeeded();
    }
    if (step == CloseStep::endAtOnce) exitProcess(kCloseExitStatus);
    if (step == CloseStep::endLikeCtrlX) keys_.push(kCtrlX);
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
                                 display_.window(),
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
    display_.fitToFrame();
    if (display_.redrawPending()) presentShown(false);
    stopAudioWhenIdle();
}

void SdlPlatform::waitForEvents(int timeoutMs) {
    SDL_Event event;
    const int got = timeoutMs < 0 ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, timeoutMs);
    if (got) {
        handle(event);
    } else if (timeoutMs < 0) {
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
            // Woken for the audio device's stop after a silence, for a
            // right-Alt press still waiting for its text, and to fit the
            // window once the window manager has framed it.
            int timeoutMs = audioIdleTimeoutMs();
            const int altGrMs = static_cast<int>(kAltGrTextWaitMs);
            if (pendingRightAlt_ && (timeoutMs < 0 || timeoutMs > altGrMs)) timeoutMs = altGrMs;
            const int frameMs = display_.frameWaitMs();
            if (frameMs >= 0 && (timeoutMs < 0 || timeoutMs > frameMs)) timeoutMs = frameMs;
            waitForEvents(timeoutMs);
        }
    }
    return keys_.pop();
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
    return wallTicks_.ticks(counterNow());
}

void SdlPlatform::waitUntilTick(uint64_t tick) {
    if (clock_) {
        // Timed by the stream: sleep, handling events, for as long as the
        // clock says the device needs to reach the lead point.
        presentShown(false);
        // A Ctrl-X typed before or during the wait ends it at once.
        pumpEvents();
        while (!keys_.ctrlXWaiting()) {
            const uint64_t micros = clock_->waitStep(tick, wallMicros());
            if (micros == 0) break;
            waitForEvents(static_cast<int>(std::min<uint64_t>((micros + 999) / 1000, INT_MAX)));
        }
        return;
    }
    if (ticks() >= tick) {
        pumpEvents();
        return;
    }
    if (waitUntilCounter(wallTicks_.counterAt(tick))) wallTicks_.reached(tick);
}

bool SdlPlatform::waitUntilCounter(uint64_t counter) {
    presentShown(false);
    pumpEvents();
    while (!keys_.ctrlXWaiting()) {
        const uint64_t now = counterNow();
        if (now >= counter) return true;
        // Round up: waking a little late costs nothing, waking early a loop.
        const uint64_t waitMs = mulDivFloor(counter - now, 1000, counterFrequency_) + 1;
        waitForEvents(static_cast<int>(std::min<uint64_t>(waitMs, INT_MAX)));
    }
    return false;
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
