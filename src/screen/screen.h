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

// A screen box: its number in screenBoxes. A type of its own, so that a box
// never stands for a message number, nor a plain number for a box.
struct BoxId {
    uint16_t index;
    constexpr explicit BoxId(uint16_t number) : index(number) {}
    friend constexpr bool operator==(BoxId, BoxId) = default;
};

// A message: its number in the message table. Made from a plain number (the
// screens name their messages by number), never from a box.
struct MessageId {
    uint16_t number;
    constexpr MessageId(uint16_t n) : number(n) {}  // NOLINT: numbers are messages' names
};

struct ScreenBox {
    uint16_t y2, x2, y1, x1;  // stored bottom, right, top, left; corners inclusive
    constexpr Rect rect() const { return {{x1, y1}, {x2, y2}}; }
};

inline constexpr int kScreenBoxCount = 37;
// The boxes the screen routines fill by name; the table below names them all.
inline constexpr BoxId kWholeScreenBox{0};
inline constexpr BoxId kTitleBarBox{2};
inline constexpr BoxId kMessageLineBox{3};
inline constexpr BoxId kBottomLineBox{5};
inline constexpr BoxId kWorkAreaBox{7};
inline constexpr BoxId kLeftEdgeBox{8};
inline constexpr BoxId kRightEdgeBox{9};
// Rows 7-12 between the edges, where Build and Edit take a word and its
// definition.
inline constexpr BoxId kEntryAreaBox{6};
// Spell's question: rows 14-19 hold the answer, the word and the note; rows
// 9-11 inside the definition window its text; rows 20-23 the figures, or the
// words missed.
inline constexpr BoxId kAnswerAreaBox{28};
inline constexpr BoxId kDefinitionTextBox{29};
inline constexpr BoxId kFigureAreaBox{31};
// Rows 9-23 between the edges: all below a window of rows 1-6 and the row
// under it.
inline constexpr BoxId kLowerWorkAreaBox{30};
// Rows 2-4, columns 17-62: the inside of Load's window at the top.
inline constexpr BoxId kLoadWindowTextBox{32};
// Rows 6-23 between the edges: all below Load's window.
inline constexpr BoxId kBelowLoadWindowBox{33};
// The typing fields: a definition's rows 10-12 from column 19, and a word's.
inline constexpr BoxId kDefinitionFieldBox{35};
inline constexpr BoxId kWordEntryBox{36};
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
    void printMessage(MessageId n) {
        messageNumber = n.number;
        printMessage();
    }
    void printMessageOnFill(MessageId n) {
        messageNumber = n.number;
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
    // Marks the cells printed on the cursor's row since it was set: the
    // highlighted item, which the picture shows by its colour alone, for a
    // reader of the screen. Draws nothing.
    void markPrinted() { text.mark(drawPage, cursorStart, cursor.column - cursorStart.column); }
    // The words "On/Off" from at: the one in force in black, the other in
    // grey, and the one in force marked.
    void printOnOff(CellPosition at, bool off);
    // Two digits, a blank for the tens below 10, into message 65 (and its
    // length set to 2), or into the first two bytes of field.
    void formatTwoDigits(int number);
    static void writeTwoDigits(uint8_t* field, int number);
    // Message 65 with number, on brown in colour at (row, column).
    void printTwoDigits(uint8_t row, uint8_t column, int number, Colour colour);
    uint8_t showMessageLine();
    uint8_t showMessageLine(MessageId n) {
        messageNumber = n.number;
        return showMessageLine();
    }
    void showOptionsLine();
    void showOptionsLine(MessageId n) {
        messageNumber = n.number;
        showOptionsLine();
    }
    void showOptionsLineFront();
    void showOptionsLineFront(MessageId n) {
        messageNumber = n.number;
        showOptionsLineFront();
    }
    void clearScreen();
    void showTitleBar();
    void showTitleBar(MessageId n) {
        messageNumber = n.number;
        showTitleBar();
    }
    void drawProcessFrame();
    void drawProcessFrame(MessageId n) {
        messageNumber = n.number;
        drawProcessFrame();
    }

    // Boxes and rectangles.
    void fillBox(BoxId box);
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

// Gives back, when it goes, the parts of the drawing state that a routine
// changes only for itself, as a painter's save and restore does: the text
// colour, the fill colour, the cursor with its start.
class SavedDrawingState {
public:
    enum Parts : uint8_t {
        kTextColour = 1,
        kFillColour = 2,
        kCursor = 4,
        kAll = kTextColour | kFillColour | kCursor,
    };
    explicit SavedDrawingState(Screen& screen, uint8_t parts = kAll)
        : screen_(screen),
          parts_(parts),
          textColour_(screen.textColour),
          fillColour_(screen.fillColour),
          cursor_(screen.cursor),
          cursorStart_(screen.cursorStart) {}
    ~SavedDrawingState() {
        if ((parts_ & kTextColour) != 0) screen_.textColour = textColour_;
        if ((parts_ & kFillColour) != 0) screen_.fillColour = fillColour_;
        if ((parts_ & kCursor) != 0) {
            screen_.cursor = cursor_;
            screen_.cursorStart = cursorStart_;
        }
    }
    SavedDrawingState(const SavedDrawingState&) = delete;
    SavedDrawingState& operator=(const SavedDrawingState&) = delete;

private:
    Screen& screen_;
    uint8_t parts_;
    Colour textColour_;
    Colour fillColour_;
    CellPosition cursor_;
    CellPosition cursorStart_;
};

}  // namespace lex
