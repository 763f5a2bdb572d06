#include "authoring/definition_editor.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "authoring/authoring.h"
#include "authoring/word_grid.h"
#include "keys/keyboard.h"
#include "lists/definition_layout.h"
#include "screen/message_texts.h"
#include "screen/screen.h"

namespace lex {

namespace {

constexpr uint8_t kTopRow = 10;
constexpr uint8_t kStartColumn = 19;
constexpr Colour kAreaColour = kDarkGrey;
constexpr Colour kTextColour = kLightRed;
constexpr Colour kCursorColour = kYellow;
constexpr uint16_t kLastIndex = kDefinitionFieldBytes - 1;
constexpr uint16_t kLimitMessage = 80;
// The editor's help on rows 3 and 4, over the window's own text.
constexpr CellPosition kHelpAt{3, kTopWindowTextColumn};
constexpr uint16_t kHelpMessage = 110;

int lineOf(uint16_t position) {
    return position / kDefinitionLineStride;
}
// 0..59 on a character, 60 in the cell behind a line's last character.
int offsetInLine(uint16_t position) {
    return position % kDefinitionLineStride;
}

// The characters of the three lines counted 0..179, without the breaks.
uint16_t slotOf(uint16_t position) {
    return static_cast<uint16_t>(position - kLineBreakBytes * lineOf(position));
}
uint16_t indexOfSlot(int slot) {
    return static_cast<uint16_t>(slot + kLineBreakBytes * (slot / kDefinitionLineCharacters));
}

CellPosition cellOf(uint16_t position) {
    return {static_cast<uint8_t>(kTopRow + lineOf(position)),
            static_cast<uint8_t>(kStartColumn + offsetInLine(position))};
}

// A line break as stored: a return, then a line feed.
void putBreak(DefinitionBuffer& buffer, int at) {
    buffer[at] = kReturnByte;
    buffer[at + 1] = kLineFeedByte;
}

void putBreaks(DefinitionBuffer& buffer) {
    for (const int at : {kFirstLineBreak, kSecondLineBreak}) putBreak(buffer, at);
}

}  // namespace

DefinitionBuffer inLayout(const uint8_t* field) {
    // Wrapped as the list tool wraps imported text. What does not fit even
    // then fills the lines as typing would, up to the 180th character; the
    // rest could not be shown, so it is not kept either.
    const std::vector<std::string> lines = definitionLines(field);
    const DefinitionLayout wrapped = layoutDefinition(lines);
    if (wrapped.linesNeeded <= kDefinitionLines) return wrapped.bytes;
    std::string text;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (!text.empty()) text += ' ';
        text += line;
    }
    DefinitionBuffer buffer = blankDefinition();
    for (int slot = 0; slot < kDefinitionCharacters && slot < static_cast<int>(text.size());
         ++slot) {
        buffer[indexOfSlot(slot)] = static_cast<uint8_t>(text[static_cast<size_t>(slot)]);
    }
    return buffer;
}

DefinitionBuffer blankDefinition() {
    DefinitionBuffer buffer;
    buffer.fill(' ');
    putBreaks(buffer);
    return buffer;
}

std::array<uint8_t, kDefinitionCharacters> DefinitionEditor::blankCells() {
    std::array<uint8_t, kDefinitionCharacters> cells;
    cells.fill(' ');
    return cells;
}

void DefinitionEditor::clearDefinitionBuffer() {
    definitionBuffer = blankDefinition();
    shownCodes_ = blankCells();
    editPosition = 0;
}

void DefinitionEditor::loadDefinitionBuffer() {
    WordGrid& g = wordGrid_;
    const std::span<const uint8_t> field = g.definitionField();
    // With both breaks in their places every other byte has a cell of its
    // own, a return or line feed typed into a line among them: shown there
    // as its glyph, it is kept as it stands.
    if (hasDefinitionBreaks(field.data())) {
        std::copy(field.begin(), field.end(), definitionBuffer.begin());
    } else {
        definitionBuffer = inLayout(field.data());
    }
    shownCodes_ = blankCells();
    editPosition = 0;
}

void DefinitionEditor::drawDefinitionBuffer() {
    Screen& s = screen_;
    s.textColour = kTextColour;
    // The buffer keeps its breaks in place (loadDefinitionBuffer), so each
    // character is drawn in its own cell, where the cursor finds it; a
    // return or line feed inside a line shows as the glyph it was typed as.
    for (int slot = 0; slot < kDefinitionCharacters; ++slot) {
        const uint16_t index = indexOfSlot(slot);
        s.cursor = cellOf(index);
        shownCodes_[slot] = definitionBuffer[index];
        s.drawChar(definitionBuffer[index]);
    }
}

void DefinitionEditor::storeDefinitionBuffer() {
    // A definition loaded from elsewhere may not carry its breaks; what is
    // stored always has the layout every reader expects.
    putBreaks(definitionBuffer);
    WordGrid& g = wordGrid_;
    std::copy(definitionBuffer.begin(), definitionBuffer.end(), g.definitionField().begin());
    const int entry = std::min<int>(g.currentWord, kMaxWords - 1);
    wordList_.definitionLengths[entry] = kDefinitionFieldBytes;
}

void DefinitionEditor::placeCursor() {
    screen_.cursor = cellOf(editPosition);
}

void DefinitionEditor::showCursor() {
    Screen& s = screen_;
    // Past the end of line 3 the cursor's cell is the screen frame, which
    // is left alone.
    if (editPosition == kPastTheEnd) return;
    const SavedDrawingState saved(s, SavedDrawingState::kTextColour);
    s.textColour = kCursorColour;
    s.drawChar(kInputCursorGlyph);
    --s.cursor.column;
}

void DefinitionEditor::hideCursor() {
    if (editPosition == kPastTheEnd) return;
    drawCell(editPosition, shownCodes_[slotOf(editPosition)]);
}

void DefinitionEditor::moveCursorTo(uint16_t position) {
    hideCursor();
    editPosition = position;
    placeCursor();
    showCursor();
}

void DefinitionEditor::drawCell(uint16_t index, uint8_t code) {
    Screen& s = screen_;
    const SavedDrawingState saved(s, SavedDrawingState::kTextColour | SavedDrawingState::kCursor);
    s.cursor = cellOf(index);
    s.textColour = kAreaColour;
    s.drawChar(kBlockGlyph);
    --s.cursor.column;
    s.textColour = kTextColour;
    s.drawChar(code);
    shownCodes_[slotOf(index)] = code;
}

DefinitionEditor::Next DefinitionEditor::typeCharacter(uint8_t code) {
    if (editPosition == kPastTheEnd) return Next::showLimit;
    definitionBuffer[editPosition] = code;
    drawCell(editPosition, code);
    ++editPosition;
    if (offsetInLine(editPosition) == kDefinitionLineCharacters) {
        if (lineOf(editPosition) == kLastDefinitionLine) {
            placeCursor();
            return Next::showLimit;  // the 180th character
        }
        // The line is full: wrap, even in the middle of a word.
        putBreak(definitionBuffer, editPosition);
        editPosition = static_cast<uint16_t>(editPosition + kLineBreakBytes);
    }
    placeCursor();
    return Next::drawCursor;
}

DefinitionEditor::Next DefinitionEditor::endLine() {
    if (editPosition == kPastTheEnd) return Next::showLimit;
    const int line = lineOf(editPosition);
    const auto lineEnd =
        static_cast<uint16_t>(line * kDefinitionLineStride + kDefinitionLineCharacters);
    for (uint16_t i = editPosition; i < lineEnd; ++i) {
        definitionBuffer[i] = ' ';
        drawCell(i, ' ');
    }
    if (line == kLastDefinitionLine) {
        editPosition = kPastTheEnd;
        placeCursor();
        return Next::showLimit;
    }
    putBreak(definitionBuffer, lineEnd);
    editPosition = static_cast<uint16_t>(lineEnd + kLineBreakBytes);
    placeCursor();
    return Next::drawCursor;
}

void DefinitionEditor::rubOut() {
    hideCursor();
    const bool lineStart = offsetInLine(editPosition) == 0;
    // Over the break from a line's start, onto the last character above.
    editPosition = static_cast<uint16_t>(editPosition - (lineStart ? kLineBreakBytes + 1 : 1));
    placeCursor();
    definitionBuffer[editPosition] = ' ';
    drawCell(editPosition, ' ');
    showCursor();
}

void DefinitionEditor::insertBlank() {
    if (editPosition == kPastTheEnd) return;
    // Characters shift towards the end over the breaks, which stay put; the
    // character in the last cell of line 3 is lost.
    const int first = slotOf(editPosition);
    for (int slot = kDefinitionCharacters - 2; slot >= first; --slot) {
        const uint16_t to = indexOfSlot(slot + 1);
        definitionBuffer[to] = definitionBuffer[indexOfSlot(slot)];
        drawCell(to, definitionBuffer[to]);
    }
    definitionBuffer[editPosition] = ' ';
    drawCell(editPosition, ' ');
}

void DefinitionEditor::deleteCharacter() {
    if (editPosition < kLastIndex) {
        for (int slot = slotOf(editPosition); slot < kDefinitionCharacters - 1; ++slot) {
            const uint16_t to = indexOfSlot(slot);
            definitionBuffer[to] = definitionBuffer[indexOfSlot(slot + 1)];
            drawCell(to, definitionBuffer[to]);
        }
    }
    definitionBuffer[kLastIndex] = ' ';
    drawCell(kLastIndex, ' ');
}

DefinitionEditor::Next DefinitionEditor::actOn(uint8_t key, bool extended) {
    const int line = lineOf(editPosition);
    const int offset = offsetInLine(editPosition);
    if (extended) {
        switch (key) {
            case kKeyRight:
                if (offset < kDefinitionLineCharacters - 1) {
                    moveCursorTo(static_cast<uint16_t>(editPosition + 1));
                } else if (offset == kDefinitionLineCharacters - 1 && line < kLastDefinitionLine) {
                    moveCursorTo(static_cast<uint16_t>(editPosition + kLineBreakBytes + 1));
                }
                return Next::takeKey;
            case kKeyLeft:
                if (offset > 0) {
                    moveCursorTo(static_cast<uint16_t>(editPosition - 1));
                } else if (line > 0) {
                    moveCursorTo(static_cast<uint16_t>(editPosition - kLineBreakBytes - 1));
                }
                return Next::takeKey;
            case kKeyDown:
                if (line < kLastDefinitionLine)
                    moveCursorTo(static_cast<uint16_t>(editPosition + kDefinitionLineStride));
                return Next::takeKey;
            case kKeyUp:
                // From past the end, straight up would be line 2's break;
                // the last character of line 2 is the cell above instead.
                if (editPosition == kPastTheEnd) {
                    moveCursorTo(kSecondLineBreak - 1);
                } else if (line > 0) {
                    moveCursorTo(static_cast<uint16_t>(editPosition - kDefinitionLineStride));
                }
                return Next::takeKey;
            case kKeyInsert:
                insertBlank();
                return Next::drawCursor;
            case kKeyDelete:
                deleteCharacter();
                return Next::drawCursor;
            case kKeyF1:
                storeDefinitionBuffer();
                return Next::finish;
            case kKeyF2:
                return Next::finish;
            default:
                return Next::takeKey;
        }
    }
    switch (key) {
        case kKeyBackspace:
            if (editPosition != 0) rubOut();
            return Next::takeKey;
        case kKeyEnter:
            return endLine();
        case kKeyEsc:
            return Next::finish;
        default:
            return typeCharacter(key);
    }
}

uint8_t DefinitionEditor::definitionEditor() {
    Screen& s = screen_;
    Keyboard& k = keyboard_;
    s.setCursor(kHelpAt);
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.printMessageOnFill(kHelpMessage);
    s.setCursor(kTopRow, kStartColumn);
    editPosition = 0;
    bool drawCursorFirst = true;
    for (;;) {
        if (drawCursorFirst) showCursor();
        uint8_t key = k.waitKey();
        Next next = actOn(key, k.extendedKey != 0);
        // The key that dismisses the message is acted on as if just typed.
        while (next == Next::showLimit) {
            key = s.showMessageLine(kLimitMessage);
            next = actOn(key, k.extendedKey != 0);
        }
        if (next == Next::finish) {
            k.lastKey = key;
            return key;
        }
        drawCursorFirst = next == Next::drawCursor;
    }
}

}  // namespace lex
