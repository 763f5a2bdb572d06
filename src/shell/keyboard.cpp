#include "shell/keyboard.h"

#include "shell/program.h"

namespace lex {

uint8_t Keyboard::readKey() {
    lastKey = 0;
    extendedKey = 0;
    // The platform hands over whole presses, so a typed 224 (alpha) stays a
    // character instead of being taken as the prefix of an extended key.
    p_.tellUnsavedWork();
    const KeyEvent key = p_.platform.readKeyEvent();
    lastKey = key.code;
    extendedKey = key.extended ? 1 : 0;
    return lastKey;
}

bool Keyboard::keyWaiting() {
    p_.tellUnsavedWork();
    return p_.platform.keyWaiting();
}

void Keyboard::applyGlobalKeys() {
    if (lastKey != kKeyCtrlX && lastKey != kKeyEsc) return;
    // While quitting, a quit key starts the quit over once the wait it came
    // from is done, rather than from inside that wait.
    if (p_.menu.quitting()) {
        p_.menu.quitAgain();
        return;
    }
    if (lastKey == kKeyCtrlX) p_.menu.quitProgram();
    if (escReturns == 0) p_.menu.quitProgram();
    escReturns = 0;
}

void Keyboard::pollKey() {
    lastKey = 0;
    if (!keyWaiting()) return;
    readKey();
    applyGlobalKeys();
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
