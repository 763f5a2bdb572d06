// LEXIMORA in a web page: the shown page drawn into a canvas, keys from the
// page's key events, and the speaker in Web Audio, whose stream times the
// tunes (performance.now() while there is no sound). The program's blocking waits yield to the
// browser (Asyncify) until a key comes or the time is up, so nothing runs while it waits.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/audio/speaker_synth.h"
#include "platform/audio/stream_clock.h"
#include "platform/audio/wall_ticks.h"
#include "platform/pc_keys/cp437_names.h"
#include "platform/platform.h"
#include "platform/web/web_files.h"

namespace lex {

class WebPlatform : public Platform {
public:
    WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Runs when the program is about to wait for a key with none queued:
    // what the page shows beside the picture is brought up to date.
    void setKeyWaitWork(std::function<void()> work) { keyWaitWork_ = std::move(work); }

    // Shows page 0 (the start notice the caller drew) and waits for the key
    // or click that lets the page start its sound; that press is not passed
    // on to the program. Page 0 is black again afterwards.
    void waitForStart();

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
    // Hands the word to the page, which says it when its switch is on.
    void speakWord(std::string_view word) override;

    // The page asks before it is closed while this is set.
    void setUnsavedWork(bool unsaved) override;

    // The lists folder the page keeps in the browser's storage, and the
    // read-only directories of its in-memory file system.
    Files& files() override { return files_; }
    // The same files with the names as the file system holds them (UTF-8),
    // for the page.
    Files& diskFiles() { return disk_; }

    // Called by the page's audio callback: renders frames samples and
    // returns them as floats; nullptr while there is no stream yet.
    const float* renderAudio(int frames);

private:
    void presentShown();
    uint64_t wallMicros() const;
    void startAudio();
    // The page's audio is suspended while the speaker is silent, so that
    // nothing runs while the program waits; resumed for the next sound.
    void stopAudioWhenIdle();
    void startAudioForSound();
    // How long a key wait may last before the audio can be suspended; -1
    // for no end.
    double audioIdleTimeoutMs() const;
    void waitOnce(double ms, bool wakeOnKey);

    WebFiles disk_;
    Cp437Names files_{disk_};
    std::function<void()> keyWaitWork_;
    Frame frame_{};
    int shownPage_ = 0;
    Page presentedPage_{};
    bool presentedValid_ = false;

    double startMs_ = 0;
    // The ticks on the wall clock's microseconds while no stream times them.
    WallTicks wallTicks_{kMicrosecondsPerSecond};

    std::unique_ptr<SpeakerSynth> synth_;
    // Times tunes by the samples Web Audio takes; absent without audio.
    std::unique_ptr<StreamClock> clock_;
    std::vector<int16_t> rendered_;
    std::vector<float> audioOut_;
    bool audioRunning_ = false;
};

}  // namespace lex
