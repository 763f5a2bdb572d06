#include "shell/keyboard.h"

#include "shell/program.h"

namespace lex {

uint8_t Keyboard::readKey() {
    lastKey = 0;
    extendedKey = 0;
    lastKey = p_.platform.readKeyByte();
    if (lastKey == 0 || lastKey == 224) {
        extendedKey = 1;
        lastKey = p_.platform.readKeyByte();
    }
    return lastKey;
}

bool Keyboard::keyWaiting() {
    return p_.platform.keyWaiting();
}

void Keyboard::applyGlobalKeys() {
    if (lastKey == kKeyCtrlX) p_.menu.quitProgram();
    if (lastKey == kKeyEsc) {
        if (escReturns == 0) p_.menu.quitProgram();
        escReturns = 0;
    }
}

void Keyboard::pollKey() {
    lastKey = 0;
    if (!p_.platform.keyWaiting()) return;
    readKey();
    applyGlobalKeys();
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
