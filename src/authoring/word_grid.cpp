#include "authoring/word_grid.h"

#include <algorithm>
#include <array>

#include "shell/program.h"

namespace lex {

namespace {
constexpr int kMaxWordLength = 25;
constexpr uint8_t kInputCursorGlyph = 95;
constexpr uint8_t kFieldColour = 8;
constexpr uint8_t kTypedColour = 12;

bool isWordCharacter(uint8_t code) {
    return code >= 32 && code <= 122;
}
}  // namespace

std::span<uint8_t, kWordFieldBytes> WordGrid::wordField() {
    return p_.wordList.words[std::min<int>(currentWord, kMaxWords - 1)];
}

std::span<uint8_t, kDefinitionFieldBytes> WordGrid::definitionField() {
    return p_.wordList.definitions[std::min<int>(currentWord, kMaxWords - 1)];
}

void WordGrid::drawBlocks(uint8_t row, uint8_t column, int count, uint8_t colour) {
    Screen& s = p_.screen;
    const uint8_t savedColour = s.textColour;
    s.setCursor(row, column);
    s.textColour = colour;
    for (int i = 0; i < count; ++i) s.drawChar(kBlockGlyph);
    s.textColour = savedColour;
}

void WordGrid::drawNumberCell() {
    Screen& s = p_.screen;
    const int number = currentWord + 1;
    uint8_t* field = s.messages.field(5);
    field[0] = number < 10 ? ' ' : static_cast<uint8_t>('0' + number / 10 % 10);
    field[1] = static_cast<uint8_t>('0' + number % 10);
    s.setCursor(entryRow(currentWord), numberColumn(currentWord));
    s.printMessage(5);
}

void WordGrid::eraseNumberCell() {
    drawBlocks(entryRow(currentWord), numberColumn(currentWord), 4, 0);
}

void WordGrid::eraseWordCell() {
    drawBlocks(entryRow(currentWord), wordColumn(currentWord), kMaxWordLength, 0);
}

void WordGrid::drawWordCell() {
    Screen& s = p_.screen;
    eraseWordCell();
    s.setCursor(entryRow(currentWord), wordColumn(currentWord));
    const std::span<const uint8_t> word = wordField();
    const int length = std::min<int>(p_.wordList.wordLengths[currentWord], kMaxWordLength);
    const uint8_t colour = s.textColour;
    for (int i = 0; i < length; ++i) {
        s.textColour = 0;
        s.drawChar(kBlockGlyph);
        --s.cursor.column;
        s.textColour = colour;
        s.drawChar(word[i]);
    }
}

void WordGrid::drawWordGrid() {
    p_.screen.textColour = 12;
    // A loaded count is never trusted to index past the record.
    const int count = std::min<int>(p_.wordList.wordCount, kMaxWords);
    for (int n = 0; n < count; ++n) {
        currentWord = static_cast<uint16_t>(n);
        drawNumberCell();
        drawWordCell();
    }
    currentWord = static_cast<uint16_t>(count);
}

uint8_t WordGrid::enterWord() {
    Screen& s = p_.screen;
    Keyboard& k = p_.keyboard;
    s.fillColour = 15;
    s.textColour = 0;
    s.showOptionsLineFront(11);
    s.fillColour = kFieldColour;
    s.fillBox(36);
    s.setCursor(7, 2);
    s.textColour = 10;
    s.printMessage(8);
    s.advanceCursor();

    std::array<uint8_t, kMaxWordLength> typed{};
    int inputCount = 0;
    int writePosition = 0;
    // Paints the cell under the input cursor; the cursor itself stays put.
    auto paintCursorCell = [&](uint8_t glyph, uint8_t colour) {
        s.textColour = colour;
        s.drawChar(glyph);
        --s.cursor.column;
    };

    for (;;) {
        if (inputCount < kMaxWordLength) paintCursorCell(kInputCursorGlyph, kTypedColour);
        uint8_t key = k.waitKey();
        // A message's dismissing key is handled as if just typed.
        for (;;) {
            uint16_t message = 0;
            if (k.extendedKey) {
                if (key == kKeyF2) {
                    k.extendedKey = 0;
                    return kKeyF2;
                }
                message = 115;
            } else if (key == kKeyEnter) {
                if (inputCount == 0) {
                    message = 116;
                } else {
                    if (inputCount < kMaxWordLength) paintCursorCell(kBlockGlyph, kFieldColour);
                    std::copy_n(typed.begin(), inputCount, wordField().begin());
                    p_.wordList.wordLengths[currentWord] = static_cast<uint8_t>(inputCount);
                    k.lastKey = kKeyEnter;
                    return kKeyEnter;
                }
            } else if (key == kKeyBackspace) {
                if (inputCount < kMaxWordLength) paintCursorCell(kBlockGlyph, kFieldColour);
                s.textColour = kFieldColour;
                s.eraseLastChar(inputCount, writePosition);
            } else if (key == kKeyEsc) {
                return kKeyEsc;
            } else if (!isWordCharacter(key)) {
                message = 115;
            } else if (inputCount == kMaxWordLength) {
                message = 79;
            } else {
                typed[writePosition++] = key;
                ++inputCount;
                paintCursorCell(kBlockGlyph, kFieldColour);
                s.textColour = kTypedColour;
                s.drawChar(key);
            }
            if (message == 0) break;
            key = s.showMessageLine(message);
        }
    }
}

}  // namespace lex
