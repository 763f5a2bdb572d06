// The two-column grid of numbered words shown by Build, Edit and Load, the
// entry that those screens (and Study and Spell) work on, and the one-line
// word input.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "lists/lists.h"
#include "lists/word_list.h"
#include "screen/colours.h"

namespace lex {

class Keyboard;
class Screen;

class WordGrid : public WordGridDrawing {
public:
    WordGrid(Screen& screen, Keyboard& keyboard, WordList& wordList)
        : screen_(screen), keyboard_(keyboard), wordList_(wordList) {}

    uint16_t currentWord = 0;

    // The word and definition fields of entry currentWord (the last entry
    // for a currentWord past it).
    std::span<uint8_t, kWordFieldBytes> wordField();
    std::span<uint8_t, kDefinitionFieldBytes> definitionField();

    void drawNumberCell();
    void eraseNumberCell();
    void eraseWordCell();
    void drawWordCell();
    void drawWordGrid() override;
    // Reads one word on row 7; returns the ending key: 13 (stored), 60 (F2)
    // or 27 (Esc), also left in lastKey.
    uint8_t enterWord();

    // Grid position of entry n.
    static uint8_t entryRow(int n) { return static_cast<uint8_t>(13 + n % 10); }
    static uint8_t numberColumn(int n) { return n < 10 ? 8 : 48; }
    static uint8_t wordColumn(int n) { return n < 10 ? 12 : 52; }

private:
    // The word typed so far.
    struct WordInput {
        std::array<uint8_t, kWordFieldBytes> typed{};
        int count = 0;
        int position = 0;
    };
    // What a key did: ended the input with ending, or asks for warning.
    struct WordKey {
        uint8_t ending = 0;
        uint16_t warning = 0;
    };
    WordKey takeWordKey(WordInput& input, uint8_t key);
    // Paints the cell under the input cursor; the cursor itself stays put.
    void paintCursorCell(uint8_t glyph, Colour colour);
    void drawBlocks(uint8_t row, uint8_t column, int count, Colour colour);
    Screen& screen_;
    Keyboard& keyboard_;
    WordList& wordList_;
};

}  // namespace lex
