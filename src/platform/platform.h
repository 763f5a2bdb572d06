// The platform layer: the only boundary between LEXIMORA and the machine it
// runs on. Everything above it sees two pages of colour numbers, a queue of
// key presses, a tick clock with a speaker, a voice that may say words, the
// files with their current directory, and a way to end the process.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/files.h"

namespace lex {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 350;
inline constexpr int kPageCount = 2;

// One page: a colour number 0..15 per pixel, row by row from the top left.
using Page = std::array<uint8_t, kScreenWidth * kScreenHeight>;

struct Frame {
    std::array<Page, kPageCount> pages{};
};

// The timer's input clock in Hz, and the timer counts in one tick of the
// fast timer that tunes are measured in: 1,193,182 / 16,384 ticks a second.
inline constexpr uint64_t kTimerClock = 1193182;
inline constexpr uint64_t kTimerCountsPerTick = 16384;
inline constexpr double kTicksPerSecond =
    static_cast<double>(kTimerClock) / static_cast<double>(kTimerCountsPerTick);

// The bell's tone: the timer divisor and length the PC firmware used for the
// bell character (divisor 0x533, 31/64 s).
inline constexpr uint16_t kBellDivisor = 1331;
inline constexpr int kBellMilliseconds = 484;

// Thrown by exitProcess() so that the program object unwinds cleanly; main()
// and the tests catch it and read the status.
struct ProgramExit {
    int status = 0;
};

// One key press, handed over whole so that no typed character can be taken
// for part of another key. Either a character in code page 437 (extended
// false: 13 Enter, 8 Backspace, 27 Esc, 24 Ctrl-X, 224 is the letter alpha)
// or the PC keyboard's scan code of a key without a character (extended
// true: 72 Up, 80 Down, 75 Left, 77 Right, 59 F1, 60 F2, 82 Insert,
// 83 Delete, Alt with a key). The program reads code as lastKey and
// extended as extendedKey; a character 0 counts as no key. Text typed at
// once (an input method's word) gives one event per character.
struct KeyEvent {
    uint8_t code = 0;
    bool extended = false;

    bool operator==(const KeyEvent&) const = default;
};

// Ctrl-X, which ends the program from anywhere; a backend whose window is
// closed hands it over as though it were typed.
inline constexpr uint8_t kCtrlXCode = 24;

class Platform {
public:
    virtual ~Platform() = default;

    // Display ---------------------------------------------------------------
    // The two pages the program paints; never read back by the program.
    virtual Frame& frame() = 0;
    // Shows page (0 or 1) from now on and presents it at once.
    virtual void showPage(int page) = 0;
    // The page currently shown.
    virtual int shownPage() const = 0;

    // Keyboard --------------------------------------------------------------
    // True when a key press is waiting; never takes it and never blocks long.
    virtual bool keyWaiting() = 0;
    // Takes the next key press, waiting for one; presses come in the order
    // they were made, except that a waiting Ctrl-X comes first. Presses
    // beyond the 64 waiting are dropped, a Ctrl-X never.
    virtual KeyEvent readKeyEvent() = 0;

    // Clock and speaker -----------------------------------------------------
    // Ticks counted since the platform started; never goes backwards.
    virtual uint64_t ticks() = 0;
    // Returns once the tick counter has reached tick (at once if it has),
    // or as soon as a Ctrl-X is waiting.
    virtual void waitUntilTick(uint64_t tick) = 0;
    // Starts the speaker tone of 1,193,182 / divisor Hz at the current tick;
    // a tone already sounding changes to it without a break.
    virtual void toneOn(uint16_t divisor) = 0;
    // Silences the speaker at the current tick.
    virtual void toneOff() = 0;
    // Sounds the console bell and returns when it has finished (or, as a
    // timed wait does, once a Ctrl-X is waiting).
    virtual void bell() = 0;

    // Speech ----------------------------------------------------------------
    // Says word (bytes in the program's code page, as stored; a blank inside
    // is a pause) while the program goes on, cutting off a word still being
    // said. Returns at once. Where words are not spoken it does nothing.
    virtual void speakWord(std::string_view word) { static_cast<void>(word); }

    // Work ------------------------------------------------------------------
    // Told whenever it changes whether the current word list holds words
    // that are in no file (false at start). A close request from the desktop
    // then asks before it ends the program; a backend that cannot ask may
    // ignore it.
    virtual void setUnsavedWork(bool unsaved) { (void)unsaved; }

    // Files -----------------------------------------------------------------
    // All file and directory access, with the program's current directory.
    virtual Files& files() = 0;

    // Process ---------------------------------------------------------------
    // Ends the program with status: the backend lets go of the machine, then
    // ProgramExit unwinds the program. Not virtual, so that every caller's
    // compiler knows it never returns.
    [[noreturn]] void exitProcess(int status) {
        prepareExit(status);
        throw ProgramExit{status};
    }

protected:
    // What the backend does before the program unwinds at exitProcess.
    virtual void prepareExit(int status) { static_cast<void>(status); }
};

}  // namespace lex
