// The real machine through SDL2: a window showing the shown page, the
// keyboard as PC key presses, the performance counter as the tick clock and the
// speaker on the audio device, with the voice of --speak mixed over it.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/speaker_synth.h"
#include "platform/audio/stream_clock.h"
#include "platform/audio/wall_ticks.h"
#include "platform/image.h"
#include "platform/pc_keys/cp437_names.h"
#include "platform/pc_keys/key_queue.h"
#include "platform/platform.h"
#include "platform/posix/posix_files.h"
#include "platform/sdl/close_request.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_voice.h"
#include "platform/sdl/trace.h"

union SDL_Event;

namespace lex {

struct SdlOptions {
    // How pictures reach the window (see sdl_display.h).
    PicturePath picture = PicturePath::automatic;
    // The window's icon; none when empty.
    ArgbImage icon;
    // Starts full screen, as F11 would leave it.
    bool fullScreen = false;
    // The voice's language (--speak): words are said only when it is set.
    std::string speechLanguage;
    // The desktop's name of the program (its desktop entry's): the window's
    // class on X11 and its app id on Wayland, so that docks and task bars
    // put the window with the entry's icon. SDL's own (the executable's
    // name) when empty.
    std::string applicationId;
};

// Opens the window and the audio device. Returns nullptr, with a one-line
// reason in *error, when there is no display to open a window on. A missing
// audio device is not an error: the speaker is then silent. Where the
// voice asked for is not to be had, the program runs without it and says so
// once on stderr.
std::unique_ptr<Platform> makeSdlPlatform(std::string* error, const SdlOptions& options = {});

class SdlPlatform : public Platform {
public:
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    Frame& frame() override { return frame_; }
    void showPage(int page) override;
    int shownPage() const override { return shownPage_; }

    bool keyWaiting() override;
    KeyEvent readKeyEvent() override;

    uint64_t ticks() override;
    void waitUntilTick(uint64_t tick) override;
    void toneOn(uint16_t divisor) override;
    void toneOff() override;
    void bell() override;
    void speakWord(std::string_view word) override;

    // The files of the directory the program was started in.
    Files& files() override { return files_; }

    void setUnsavedWork(bool unsaved) override { unsavedWork_ = unsaved; }

protected:
    // Writes the trace's last line and closes the window and the devices.
    void prepareExit(int status) override;

private:
    friend std::unique_ptr<Platform> makeSdlPlatform(std::string* error, const SdlOptions& options);
    SdlPlatform() = default;

    bool openVideo(const SdlOptions& options, std::string* error);
    // Opens the audio device paused; startAudio lets it play.
    void openAudio();
    void openVoice(std::string_view language);
    void startAudio();
    void shutDown();

    // Display.
    void presentShown(bool force);

    // Events: each handled event may add key presses or ask for a redraw.
    void handle(const SDL_Event& event);
    void handleKeyDown(const SDL_Keysym& key, bool repeat);
    void handleTextInput(const char* text);
    void pumpEvents();
    // Waits up to timeoutMs for an event (none: until one comes), then takes
    // every event that is there.
    void waitForEvents(int timeoutMs);
    void pushKey(KeyEvent key);
    // A key-down with right Alt held waits for its text (see key_input.h).
    void settle(const SDL_Keysym& key);
    void settleRightAlt();
    void settleRightAltWhenDue();
    void closeRequested();
    // The desktop's question whether to quit with unsaved work.
    CloseAnswer askBeforeClosing();
    void noteKeyRequestAfterClose();

    // Clock and speaker.
    uint64_t counterNow() const;
    uint64_t wallMicros() const;
    // Waits, handling events, until the performance counter reaches counter;
    // false when a Ctrl-X typed meanwhile ended the wait first.
    bool waitUntilCounter(uint64_t counter);
    bool openAudioDevice(int rate, int samples, bool exact);
    // The device is closed after a second of silence, so that its thread
    // does not wake while the program waits for a key, and opened again for
    // the next sound.
    void stopAudioWhenIdle();
    void startAudioForSound();
    // How long a key wait may block before the device is due to be closed
    // (-1: no limit).
    int audioIdleTimeoutMs() const;
    static void audioCallback(void* self, uint8_t* stream, int length);

    // First member: its "start" line is written before anything else opens.
    PlatformTrace trace_;

    Frame frame_{};
    int shownPage_ = 0;

    SdlDisplay display_{trace_};
    bool sdlUp_ = false;

    KeyQueue keys_;
    // Whether Ctrl or Alt was held at the last key press: the text that press
    // types is then dropped.
    bool textBlocked_ = false;
    std::optional<SDL_Keysym> pendingRightAlt_;
    uint64_t pendingSince_ = 0;
    CloseRequests closeRequests_;
    bool unsavedWork_ = false;
    int keyRequestsAfterClose_ = 0;

    uint64_t counterStart_ = 0;
    uint64_t counterFrequency_ = 1;
    // The ticks on the performance counter while no stream times them.
    WallTicks wallTicks_{1};

    // Speaker: absent when there is no audio device. While there is one the
    // tune clock is the stream's.
    std::unique_ptr<SpeakerSynth> synth_;
    std::unique_ptr<StreamClock> clock_;
    // The voice of --speak: absent without it. It keeps the device open
    // while it has a word to say.
    std::unique_ptr<SdlVoice> voice_;
    uint32_t audioDevice_ = 0;  // 0 while closed
    int audioBlockSamples_ = 0;

    PosixFiles disk_;
    Cp437Names files_{disk_};
};

}  // namespace lex
