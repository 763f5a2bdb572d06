#include "lists/list_window.h"

#include <algorithm>

#include "keys/keyboard.h"
#include "screen/colours.h"
#include "screen/screen.h"

namespace lex {

namespace {
constexpr uint16_t kListNameMessage = 13;
constexpr uint16_t kWordListMessage = 22;  // " Word List"
constexpr uint16_t kNoListMessage = 24;
}  // namespace

void drawListWindow(Screen& s, const ListWindow& window) {
    s.fillColour = kWhite;
    s.drawFramedWindow(1, window.left, window.height, window.width);
    s.setCursor(2, window.nameColumn);
    s.textColour = kRed;
    s.printMessage(kListNameMessage);
    s.advanceCursor();
    s.textColour = kBlack;
    s.printMessage(kWordListMessage);
    s.setCursor(3, window.textColumn);
    if (window.introOnFill) {
        s.fillColour = kWhite;
        s.printMessageOnFill(window.introMessage);
    } else {
        s.printMessage(window.introMessage);
    }
}

void showRefusalWindow(Screen& s, Keyboard& keyboard, uint16_t message) {
    s.fillColour = kLightRed;
    s.drawFramedWindow(9, 13, 4, 55);
    s.setCursor(10, 15);
    s.textColour = kBlack;
    s.printMessage(message);
    keyboard.waitKey();
}

bool refuseEmptyList(Screen& s, Keyboard& keyboard, const WordList& list) {
    if (list.wordCount != 0) return false;
    showRefusalWindow(s, keyboard, kNoListMessage);
    return true;
}

int usableWordCount(const WordList& list) {
    return std::min<int>(list.wordCount, kMaxWords);
}

}  // namespace lex
