#include "keys/keyboard.h"

#include "platform/platform.h"

namespace lex {

uint8_t Keyboard::readKey() {
    lastKey = 0;
    extendedKey = 0;
    lastKey = keys_.readKeyByte();
    if (lastKey == 0 || lastKey == 224) {
        extendedKey = 1;
        lastKey = keys_.readKeyByte();
    }
    return lastKey;
}

bool Keyboard::keyWaiting() {
    return keys_.keyWaiting();
}

void Keyboard::applyGlobalKeys() {
    if (lastKey == kKeyCtrlX) quit_.quitProgram();
    if (lastKey == kKeyEsc) {
        if (escReturns == 0) quit_.quitProgram();
        escReturns = 0;
    }
}

void Keyboard::pollKey() {
    lastKey = 0;
    if (!keys_.keyWaiting()) return;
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
