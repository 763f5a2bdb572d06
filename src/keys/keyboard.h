// The key layer: every key of the program is read here, and the two global
// keys are applied here: Ctrl-X always ends the program, Esc ends it unless a
// process has armed escReturns.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "screen/screen.h"

namespace lex {

// The program's one way out, which Ctrl-X and an unarmed Esc take.
class QuitAction {
public:
    virtual ~QuitAction() = default;
    [[noreturn]] virtual void quitProgram() = 0;
    // True once quitProgram runs. A quit key read meanwhile calls quitAgain,
    // and the return to the start-up directory is tried once more.
    virtual bool quitting() const = 0;
    virtual void quitAgain() = 0;
};

// Whether the current list holds words that are in no file. The program
// keeps it; the key layer and the sounds tell it before every wait, where a
// close request from the desktop can come.
class UnsavedWork {
public:
    virtual ~UnsavedWork() = default;
    // The current list now matches a list file (just saved or loaded), or
    // is empty with no file behind it.
    virtual void listMatchesFile() = 0;
    // Tells the platform, when it changed, whether there is unsaved work.
    virtual void tellUnsavedWork() = 0;
};

inline constexpr uint8_t kKeyEnter = 13;
inline constexpr uint8_t kKeyBackspace = 8;
inline constexpr uint8_t kKeyEsc = 27;
inline constexpr uint8_t kKeyCtrlX = kCtrlXCode;
inline constexpr uint8_t kKeyUp = 72;
inline constexpr uint8_t kKeyDown = 80;
inline constexpr uint8_t kKeyLeft = 75;
inline constexpr uint8_t kKeyRight = 77;
inline constexpr uint8_t kKeyF1 = 59;
inline constexpr uint8_t kKeyF2 = 60;
inline constexpr uint8_t kKeyInsert = 82;
inline constexpr uint8_t kKeyDelete = 83;

// One key as a key wait delivers it.
struct KeyPress {
    uint8_t code = 0;          // the character code, or the scan code of an extended key
    bool extended = false;     // code is a scan code
    bool escReturned = false;  // the Esc that an armed process asked for
};

// Folds a letter answer to its capital the way every prompt does: clears
// bits 5 and 7 of the code.
inline constexpr uint8_t kCapitalsMask = 95;
constexpr uint8_t foldKey(uint8_t key) {
    return key & kCapitalsMask;
}

class Keyboard : public KeyWait {
public:
    Keyboard(Platform& keys, QuitAction& quit, UnsavedWork& work)
        : keys_(keys), quit_(quit), work_(work) {}

    uint8_t lastKey = 0;
    uint8_t extendedKey = 0;
    uint8_t escReturns = 0;

    uint8_t readKey();
    uint8_t waitKey() override;
    // The same wait, with the whole key in the result.
    KeyPress waitKeyPress();
    // True while a process has Esc armed and it has not been taken yet.
    bool escArmed() const { return escReturns != 0; }
    // True when a key is waiting; takes nothing.
    bool keyWaiting();

private:
    void applyGlobalKeys();
    Platform& keys_;
    QuitAction& quit_;
    UnsavedWork& work_;
};

}  // namespace lex
