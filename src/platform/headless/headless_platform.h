// The test backend: keys from a script, a virtual clock that waits advance
// at once, a log of every tone and bell, a log of the words spoken, and pages
// that tests can read.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/pc_keys/cp437_names.h"
#include "platform/pc_keys/key_queue.h"
#include "platform/platform.h"
#include "platform/posix/posix_files.h"

namespace lex {

// Thrown when the program waits for a key and the script has none left.
struct ScriptExhausted {};

struct ToneRecord {
    uint16_t divisor = 0;
    uint64_t onTick = 0;
    uint64_t offTick = 0;  // equals onTick until the tone is switched off
    bool bell = false;     // the console bell rather than a tune's tone
};

// One word handed to the voice, and the tick it was handed over at.
struct SpokenWord {
    std::string text;
    uint64_t tick = 0;
};

class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform() = default;
    explicit HeadlessPlatform(std::string_view script) { addScript(script); }

    void addScript(std::string_view script);
    void addKeys(const std::vector<ScriptKey>& keys);
    // Keys not yet taken by the program.
    size_t keysLeft() const { return script_.size() + buffer_.size(); }

    const std::vector<ToneRecord>& soundLog() const { return soundLog_; }
    // Tune tones only, bells left out.
    std::vector<ToneRecord> tones() const;
    int bellCount() const;
    // Words are spoken (logged) only once speech is on, as with --speak.
    void enableSpeech() { speech_ = true; }
    const std::vector<SpokenWord>& spokenWords() const { return spoken_; }
    int pageSwitchCount() const { return pageSwitches_; }
    // What the program last told about unsaved work, and every change of it.
    bool unsavedWork() const { return unsavedWork_; }
    const std::vector<bool>& unsavedWorkLog() const { return unsavedWorkLog_; }

    Frame& frame() override { return frame_; }
    void showPage(int page) override;
    int shownPage() const override { return shownPage_; }
    bool keyWaiting() override;
    KeyEvent readKeyEvent() override;
    uint64_t ticks() override { return now_; }
    void waitUntilTick(uint64_t tick) override;
    void toneOn(uint16_t divisor) override;
    void toneOff() override;
    void bell() override;
    void speakWord(std::string_view word) override;
    // Real files, starting in the process's working directory; tests point
    // it at their own folder with files().changeDirectory.
    Files& files() override { return files_; }
    // The same files with the names as the file system holds them (UTF-8),
    // for a folder named on the command line.
    Files& diskFiles() { return disk_; }
    void setUnsavedWork(bool unsaved) override;

private:
    void releaseDueKeys();
    void release(const ScriptKey& key);

    Frame frame_{};
    int shownPage_ = 0;
    int pageSwitches_ = 0;
    std::deque<ScriptKey> script_;
    // Pressed and not yet read, as every backend keeps them: 64 at most,
    // Ctrl-X aside.
    KeyQueue buffer_;
    uint64_t lastTakenTick_ = 0;
    uint64_t now_ = 0;
    bool toneSounding_ = false;
    std::vector<ToneRecord> soundLog_;
    bool speech_ = false;
    std::vector<SpokenWord> spoken_;
    PosixFiles disk_;
    Cp437Names files_{disk_};
    bool unsavedWork_ = false;
    std::vector<bool> unsavedWorkLog_;
};

}  // namespace lex
