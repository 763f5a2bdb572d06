// Text output, screen boxes, cell rectangles and the two pages. Every
// operation takes its inputs from the drawing state below, which callers set
// just before the call.
#pragma once

#include <array>
#include <cstdint>

#include "screen/colours.h"
#include "screen/graphics/geometry.h"
#include "screen/message_table.h"
#include "screen/screen_text.h"

namespace lex {

class Graphics;
class Platform;

// What the screen needs from outside it: the sounds that go with a page
// flip and a warning line, and a key wait.
class ScreenCues {
public:
    virtual ~ScreenCues() = default;
    virtual void errorBeep() = 0;
    virtual void pageAttention() = 0;
};
class KeyWait {
public:
    virtual ~KeyWait() = default;
    virtual uint8_t waitKey() = 0;
};

struct ScreenBox {
    uint16_t y2, x2, y1, x1;  // stored bottom, right, top, left; corners inclusive
    constexpr Rect rect() const { return {{x1, y1}, {x2, y2}}; }
};

inline constexpr int kScreenBoxCount = 37;
// The boxes the screen routines fill by name; the table below names them all.
inline constexpr uint16_t kWholeScreenBox = 0;
inline constexpr uint16_t kTitleBarBox = 2;
inline constexpr uint16_t kMessageLineBox = 3;
inline constexpr uint16_t kBottomLineBox = 5;
inline constexpr uint16_t kWorkAreaBox = 7;
inline constexpr uint16_t kLeftEdgeBox = 8;
inline constexpr uint16_t kRightEdgeBox = 9;
// Rows 7-12 between the edges, where Build and Edit take a word and its
// definition.
inline constexpr uint16_t kEntryAreaBox = 6;
// Spell's question: rows 14-19 hold the answer, the word and the note; rows
// 9-11 inside the definition window its text; rows 20-23 the figures, or the
// words missed.
inline constexpr uint16_t kAnswerAreaBox = 28;
inline constexpr uint16_t kDefinitionTextBox = 29;
inline constexpr uint16_t kFigureAreaBox = 31;
// Rows 9-23 between the edges: all below a window of rows 1-6 and the row
// under it.
inline constexpr uint16_t kLowerWorkAreaBox = 30;
// Rows 2-4, columns 17-62: the inside of Load's window at the top.
inline constexpr uint16_t kLoadWindowTextBox = 32;
// Rows 6-23 between the edges: all below Load's window.
inline constexpr uint16_t kBelowLoadWindowBox = 33;
// The typing fields: a definition's rows 10-12 from column 19, and a word's.
inline constexpr uint16_t kDefinitionFieldBox = 35;
inline constexpr uint16_t kWordEntryBox = 36;
extern const std::array<ScreenBox, kScreenBoxCount> screenBoxes;

inline constexpr uint8_t kBlockGlyph = 126;

class Screen {
public:
    Screen(Graphics& graphics, Platform& display, ScreenCues& cues, KeyWait& keys)
        : graphics_(graphics), display_(display), cues_(cues), keys_(keys) {}

    // Drawing state.
    uint8_t frontPage = 0;
    uint8_t backPage = 1;
    uint8_t drawPage = 0;
    uint16_t messageNumber = 0;
    CellPosition cursor;
    CellPosition cursorStart;
    Colour textColour;
    Colour fillColour;
    CellRect cellRect;
    MessageTable messages;
    // The characters of both pages' cells, as printed.
    ScreenText text;

    // Cursor and messages.
    void setCursor(uint8_t row, uint8_t column);
    void setCursor(CellPosition cell) { setCursor(cell.row, cell.column); }
    void printMessage();
    void printMessageOnFill();
    // Convenience: messageNumber = n, then print.
    void printMessage(uint16_t n) {
        messageNumber = n;
        printMessage();
    }
    void printMessageOnFill(uint16_t n) {
        messageNumber = n;
        printMessageOnFill();
    }
    void drawChar(uint8_t code);
    // The 16x28 glyph of code at cursor, over two rows and two columns, in
    // textColour; the cursor moves two columns right.
    void drawLargeChar(uint8_t code);
    // Screen BackSpace of a single-line input; inputCount and writePosition
    // are the caller's counters, stepped back together.
    void eraseLastChar(int& inputCount, int& writePosition);
    void advanceCursor();
    // Two digits, a blank for the tens below 10, into message 65 (and its
    // length set to 2), or into the first two bytes of field.
    void formatTwoDigits(int number);
    static void writeTwoDigits(uint8_t* field, int number);
    // Message 65 with number, on brown in colour at (row, column).
    void printTwoDigits(uint8_t row, uint8_t column, int number, Colour colour);
    uint8_t showMessageLine();
    uint8_t showMessageLine(uint16_t n) {
        messageNumber = n;
        return showMessageLine();
    }
    void showOptionsLine();
    void showOptionsLine(uint16_t n) {
        messageNumber = n;
        showOptionsLine();
    }
    void showOptionsLineFront();
    void showOptionsLineFront(uint16_t n) {
        messageNumber = n;
        showOptionsLineFront();
    }
    void clearScreen();
    void showTitleBar();
    void showTitleBar(uint16_t n) {
        messageNumber = n;
        showTitleBar();
    }
    void drawProcessFrame();
    void drawProcessFrame(uint16_t n) {
        messageNumber = n;
        drawProcessFrame();
    }

    // Boxes and rectangles.
    void fillBox(uint16_t box);
    void fillCellRect();
    void fillCellRect(uint8_t top, uint8_t left, uint8_t height, uint8_t width) {
        cellRect = {top, left, height, width};
        fillCellRect();
    }
    void fillCellRect(CellRect cells) {
        cellRect = cells;
        fillCellRect();
    }
    void drawFramedWindow();
    void drawFramedWindow(uint8_t top, uint8_t left, uint8_t height, uint8_t width) {
        cellRect = {top, left, height, width};
        drawFramedWindow();
    }
    void drawFramedWindow(CellRect cells) {
        cellRect = cells;
        drawFramedWindow();
    }

    // Pages.
    void flipPage();

private:
    void drawMessage(bool onFill);
    Graphics& graphics_;
    Platform& display_;
    ScreenCues& cues_;
    KeyWait& keys_;
};

}  // namespace lex
