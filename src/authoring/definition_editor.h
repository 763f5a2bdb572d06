// The three-line definition editor that Build and Edit share. It works on a
// fixed 184-byte working copy, shown on the dark-grey area of rows 10-12,
// columns 19-78, with an underline cursor that the arrow keys move over all
// 180 character cells.
#pragma once

#include <array>
#include <cstdint>

#include "lists/definition_layout.h"
#include "lists/word_list.h"

namespace lex {

class Keyboard;
class Screen;
class WordGrid;

// The editor's cells: the characters of the three lines, without the breaks
// (the layout in lists/definition_layout.h).
inline constexpr int kDefinitionCharacters = kDefinitionLines * kDefinitionLineCharacters;
inline constexpr int kLastDefinitionLine = kDefinitionLines - 1;
// editPosition once the cursor stands past the end of line 3.
inline constexpr uint16_t kPastTheEnd = kDefinitionFieldBytes;

using DefinitionBuffer = std::array<uint8_t, kDefinitionFieldBytes>;

// An empty definition in the stored layout: blanks and the two breaks.
DefinitionBuffer blankDefinition();
// A stored definition without the two breaks in their places (one written
// by another program), brought into the layout so that the editor shows
// all it keeps.
DefinitionBuffer inLayout(const uint8_t* field);

class DefinitionEditor {
public:
    DefinitionEditor(Screen& screen, Keyboard& keyboard, WordList& wordList, WordGrid& wordGrid)
        : screen_(screen), keyboard_(keyboard), wordList_(wordList), wordGrid_(wordGrid) {}

    DefinitionBuffer definitionBuffer = blankDefinition();
    // Index of the character under the cursor, 0..183, or kPastTheEnd.
    uint16_t editPosition = 0;

    void clearDefinitionBuffer();
    // Copies the whole field of entry currentWord, whatever its length says,
    // byte for byte when both breaks are in their places; a field without
    // them is brought into the layout (inLayout).
    void loadDefinitionBuffer();
    // Draws each character of the buffer in its cell in light red, a return
    // or line feed inside a line as its glyph, so that the area shows the
    // bytes F1 stores. Nothing is drawn outside the definition area.
    void drawDefinitionBuffer();
    // Stores the buffer, breaks in place, into entry currentWord with
    // length 184.
    void storeDefinitionBuffer();
    // The key loop. Returns the ending key, also left in lastKey: 59 (F1,
    // stored), 60 (F2) or 27 (Esc), both of the latter storing nothing.
    uint8_t definitionEditor();

private:
    enum class Next { drawCursor, takeKey, showLimit, finish };

    Next actOn(uint8_t key, bool extended);
    Next typeCharacter(uint8_t code);
    Next endLine();
    void rubOut();
    void insertBlank();
    void deleteCharacter();
    void moveCursorTo(uint16_t position);
    void showCursor();
    void hideCursor();
    // Draws code on a dark-grey block in the cell of buffer index `index`,
    // leaving the shared cursor where it was.
    void drawCell(uint16_t index, uint8_t code);
    void placeCursor();

    Screen& screen_;
    Keyboard& keyboard_;
    WordList& wordList_;
    WordGrid& wordGrid_;
    // What each of the 180 cells shows, so that hiding the cursor can draw
    // the cell again whole: the underline shares its pixel row with the
    // descenders of some glyphs.
    std::array<uint8_t, kDefinitionCharacters> shownCodes_ = blankCells();
    static std::array<uint8_t, kDefinitionCharacters> blankCells();
};

}  // namespace lex
