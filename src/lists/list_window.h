// The screens around the current list that Edit, Spell and Study share: the
// white window naming the list, the refusal when there is no list, and the
// number of entries a screen may trust.
#pragma once

#include <cstdint>

#include "lists/word_list.h"

namespace lex {

class Keyboard;
class Screen;

// The white window on rows 1 to 5 (or 6): the list's name in red at
// nameColumn of row 2 with " Word List" behind it, and introMessage in
// black from textColumn of row 3.
struct ListWindow {
    static constexpr uint8_t kShortHeight = 5;
    uint8_t left;
    uint8_t width;
    uint8_t nameColumn;
    uint8_t textColumn;
    uint16_t introMessage;
    uint8_t height = kShortHeight;
    // The intro covers older text (it is drawn on blocks of the window's white).
    bool introOnFill = false;
};
void drawListWindow(Screen& screen, const ListWindow& window);

// A light-red window on rows 9 to 12 with message, and a key wait.
// "No Word List" is the message of an empty list, here and in Edit.
inline constexpr uint16_t kNoWordListMessage = 24;
void showRefusalWindow(Screen& screen, Keyboard& keyboard, uint16_t message);
// The refusal of an empty list; true when it was shown.
bool refuseEmptyList(Screen& screen, Keyboard& keyboard, const WordList& list);

// The word count a screen may trust: a loaded record is never allowed to
// index past its twenty entries.
int usableWordCount(const WordList& list);

}  // namespace lex
