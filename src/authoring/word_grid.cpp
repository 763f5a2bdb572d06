/*
 * Draws the numbered word grid and runs the one-line word input. Drawing and storing both work on
 * the entry that currentWord selects, so a caller sets it first; the full redraw moves it through
 * the list itself. Typed characters collect in a local buffer and reach the word list only on
 * Enter, so F2 or Esc leaves the entry as it was.
 */
#include "authoring/word_grid.h"

#include <algorithm>
#include <array>

#include "keys/keyboard.h"
#include "screen/colours.h"
#include "screen/screen.h"

namespace lex {

namespace {
constexpr int kMaxWordLength = kWordFieldBytes;
constexpr uint16_t kWordOptions = 11;
constexpr uint16_t kTypeWordLabel = 8;
constexpr CellPosition kTypeWordLabelAt{7, 2};
// "nn. ", written into before each use.
constexpr uint16_t kNumberCellMessage = 5;
// The warnings of the word input.
constexpr uint16_t kNotAWordCharacter = 115;
constexpr uint16_t kEmptyWord = 116;
constexpr uint16_t kWordTooLong = 79;
constexpr Colour kFieldColour = kDarkGrey;
constexpr Colour kTypedColour = kLightRed;
}  // namespace

// The index is clamped because drawWordGrid leaves currentWord at kMaxWords when the list is full,
// one past the last entry.
std::span<uint8_t, kWordFieldBytes> WordGrid::wordField() {
    return wordList_.words[std::min<int>(currentWord, kMaxWords - 1)];
}

std::span<uint8_t, kDefinitionFieldBytes> WordGrid::definitionField() {
    return wordList_.definitions[std::min<int>(currentWord, kMaxWords - 1)];
}

// The caller's text colour survives this call but the cursor does not, so anything drawn
// afterwards must set its position again.
void WordGrid::drawBlocks(uint8_t row, uint8_t column, int count, Colour colour) {
    Screen& s = screen_;
    const SavedDrawingState saved(s, SavedDrawingState::kTextColour);
    s.setCursor(row, column);
    s.textColour = colour;
    for (int i = 0; i < count; ++i) s.drawChar(kBlockGlyph);
}

// Entry 11, for example, is numbered 12 and lands on row 14, column 48.
void WordGrid::drawNumberCell() {
    Screen& s = screen_;
    const int number = currentWord + 1;
    Screen::writeTwoDigits(s.messages.field(kNumberCellMessage), number);
    s.setCursor(entryRow(currentWord), numberColumn(currentWord));
    s.printMessage(kNumberCellMessage);
}

void WordGrid::eraseNumberCell() {
    drawBlocks(entryRow(currentWord), numberColumn(currentWord), kNumberCellWidth, kBlack);
}

void WordGrid::eraseWordCell() {
    drawBlocks(entryRow(currentWord), wordColumn(currentWord), kMaxWordLength, kBlack);
}

// Erases the full width first, so a shorter word leaves no tail of a longer one. Each letter then
// gets a black block, a step back and the glyph on top, in the text colour the caller had set.
void WordGrid::drawWordCell() {
    Screen& s = screen_;
    eraseWordCell();
    s.setCursor(entryRow(currentWord), wordColumn(currentWord));
    const std::span<const uint8_t> word = wordField();
    const int length = std::min<int>(wordList_.wordLengths[currentWord], kMaxWordLength);
    const Colour colour = s.textColour;
    for (int i = 0; i < length; ++i) {
        s.textColour = kBlack;
        s.drawChar(kBlockGlyph);
        --s.cursor.column;
        s.textColour = colour;
        s.drawChar(word[i]);
    }
}

void WordGrid::drawWordGrid() {
    screen_.textColour = kLightRed;
    // A loaded count is never trusted to index past the record.
    const int count = std::min<int>(wordList_.wordCount, kMaxWords);
    for (int n = 0; n < count; ++n) {
        currentWord = static_cast<uint16_t>(n);
        drawNumberCell();
        drawWordCell();
    }
    // Leaves the first free entry selected: with 3 words stored, currentWord becomes 3, which is
    // number 4 on screen.
    currentWord = static_cast<uint16_t>(count);
}

uint8_t WordGrid::enterWord() {
    Screen& s = screen_;
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(kWordOptions);
    s.fillColour = kFieldColour;
    s.fillBox(kWordEntryBox);
    s.setCursor(kTypeWordLabelAt);
    s.textColour = kLightGreen;
    s.printMessage(kTypeWordLabel);
    s.advanceCursor();

    WordInput input;
    for (;;) {
        // A full word has no next cell, so no cursor is painted; takeWordKey makes the same test
        // before wiping it.
        if (input.count < kMaxWordLength) paintCursorCell(kInputCursorGlyph, kTypedColour);
        uint8_t key = keyboard_.waitKey();
        // A warning's dismissing key is handled as if just typed.
        for (;;) {
            const WordKey outcome = takeWordKey(input, key);
            if (outcome.ending != 0) return outcome.ending;
            if (outcome.warning == 0) break;
            key = s.showMessageLine(outcome.warning);
        }
    }
}

void WordGrid::paintCursorCell(uint8_t glyph, Colour colour) {
    Screen& s = screen_;
    s.textColour = colour;
    s.drawChar(glyph);
    --s.cursor.column;
}

WordGrid::WordKey WordGrid::takeWordKey(WordInput& input, uint8_t key) {
    Screen& s = screen_;
    Keyboard& k = keyboard_;
    // Must come before the character tests: F2's scan code 60 is also the character code of '<'.
    if (k.extendedKey) {
        if (key != kKeyF2) return {0, kNotAWordCharacter};
        k.extendedKey = 0;
        return {kKeyF2, 0};
    }
    if (key == kKeyEnter) {
        if (input.count == 0) return {0, kEmptyWord};
        if (input.count < kMaxWordLength) paintCursorCell(kBlockGlyph, kFieldColour);
        // Only the typed bytes are overwritten; older ones may remain behind them, so the stored
        // length decides where the word ends.
        std::copy_n(input.typed.begin(), input.count, wordField().begin());
        wordList_.wordLengths[currentWord] = static_cast<uint8_t>(input.count);
        k.lastKey = kKeyEnter;
        return {kKeyEnter, 0};
    }
    if (key == kKeyBackspace) {
        if (input.count < kMaxWordLength) paintCursorCell(kBlockGlyph, kFieldColour);
        // Needed for a full word, where the skipped cursor wipe has not set this colour.
        s.textColour = kFieldColour;
        s.eraseLastChar(input.count, input.position);
        return {};
    }
    if (key == kKeyEsc) return {kKeyEsc, 0};
    if (!isWordCharacter(key)) return {0, kNotAWordCharacter};
    if (input.count == kMaxWordLength) return {0, kWordTooLong};
    input.typed[input.position++] = key;
    ++input.count;
    // Covers the cursor glyph first, since the letter drawn next goes into the same cell.
    paintCursorCell(kBlockGlyph, kFieldColour);
    s.textColour = kTypedColour;
    s.drawChar(key);
    return {};
}

}  // namespace lex
