/*
 * Draws the window that heads a list screen and the refusal that replaces it when there is nothing
 * to work on. Callers supply positions and message numbers, while the colours are fixed here.
 * refuseEmptyList goes through showRefusalWindow, which waits for a key before control returns.
 */
#include "lists/list_window.h"

#include <algorithm>

#include "keys/keyboard.h"
#include "lists/lists.h"
#include "screen/colours.h"
#include "screen/screen.h"

namespace lex {

namespace {
// The window's top row, and the rows of the name and the intro in it.
constexpr uint8_t kWindowTop = 1;
constexpr uint8_t kNameRow = 2;
constexpr uint8_t kIntroRow = 3;

constexpr CellRect kRefusalWindow = {9, 13, 4, 55};
constexpr CellPosition kRefusalText = {10, 15};
}  // namespace

void drawListWindow(Screen& s, const ListWindow& window) {
    s.fillColour = kWhite;
    s.drawFramedWindow(kWindowTop, window.left, window.height, window.width);
    s.setCursor(kNameRow, window.nameColumn);
    s.textColour = kRed;
    s.printMessage(kListNameField);
    s.advanceCursor();
    s.textColour = kBlack;
    s.printMessage(Lists::kWordListMessage);
    s.setCursor(kIntroRow, window.textColumn);
    if (window.introOnFill) {
        s.fillColour = kWhite;
        s.printMessageOnFill(window.introMessage);
    } else {
        s.printMessage(window.introMessage);
    }
}

// The colours, cellRect and cursor stay as set here, so the caller sets its own before drawing
// again.
void showRefusalWindow(Screen& s, Keyboard& keyboard, uint16_t message) {
    s.fillColour = kLightRed;
    s.cellRect = kRefusalWindow;
    s.drawFramedWindow();
    s.setCursor(kRefusalText);
    s.textColour = kBlack;
    s.printMessage(message);
    keyboard.waitKey();
}

bool refuseEmptyList(Screen& s, Keyboard& keyboard, const WordList& list) {
    if (list.wordCount != 0) return false;
    showRefusalWindow(s, keyboard, kNoWordListMessage);
    return true;
}

// With room for twenty entries, a stored count of 25 gives 20 and 7 stays 7.
int usableWordCount(const WordList& list) {
    return std::min<int>(list.wordCount, kMaxWords);
}

}  // namespace lex
