#include "keys/keyboard.h"

#include "platform/platform.h"

namespace lex {

uint8_t Keyboard::readKey() {
    lastKey = 0;
    extendedKey = 0;
    // The platform hands over whole presses, so a typed 224 (alpha) stays a
    // character instead of being taken as the prefix of an extended key.
    work_.tellUnsavedWork();
    const KeyEvent key = keys_.readKeyEvent();
    lastKey = key.code;
    extendedKey = key.extended ? 1 : 0;
    return lastKey;
}

bool Keyboard::keyWaiting() {
    work_.tellUnsavedWork();
    return keys_.keyWaiting();
}

void Keyboard::applyGlobalKeys() {
    if (lastKey != kKeyCtrlX && lastKey != kKeyEsc) return;
    // While quitting, a quit key starts the quit over once the wait it came
    // from is done, rather than from inside that wait.
    if (quit_.quitting()) {
        quit_.quitAgain();
        return;
    }
    if (lastKey == kKeyCtrlX) quit_.quitProgram();
    if (escReturns == 0) quit_.quitProgram();
    escReturns = 0;
}

KeyPress Keyboard::waitKeyPress() {
    const bool armed = escReturns != 0;
    const uint8_t code = waitKey();
    return {code, extendedKey != 0, armed && escReturns == 0 && code == kKeyEsc};
}

uint8_t Keyboard::waitKey() {
    // Same as polling until a key comes, but blocking in the platform so an
    // idle program costs nothing.
    do {
        readKey();
        applyGlobalKeys();
    } while (lastKey == 0);
    return lastKey;
}

}  // namespace lex
