// The title screen drawn once at start-up: a light-green screen with a
// yellow title band, a magenta diamond carrying the credits, and a white
// panel with a notice. It keeps its own texts, rectangles, cursor and
// colours and paints only through the graphics primitives, so nothing else
// of the program is needed to draw it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "screen/colours.h"
#include "screen/graphics/geometry.h"
#include "screen/graphics/graphics.h"
#include "screen/screen_text.h"

namespace lex {

// A text of the opening screen: where its bytes start in the text block and
// how many there are.
struct OpeningText {
    uint16_t offset = 0;
    uint16_t length = 0;
};

inline constexpr int kOpeningTextCount = 7;
extern const std::array<OpeningText, kOpeningTextCount> openingTextTable;
// The bytes of text n (13 back to the start column, 10 down a row, 0..15 a
// colour for the rest of the text, anything else a glyph).
std::string_view openingText(int n);

// A pixel rectangle, corners inclusive, stored bottom, right, top, left.
struct OpeningRect {
    uint16_t y2 = 0, x2 = 0, y1 = 0, x1 = 0;
    constexpr Rect rect() const { return {{x1, y1}, {x2, y2}}; }
};
inline constexpr std::array<OpeningRect, 2> openingRectTable = {{
    {349, 639, 0, 0},    // the whole screen
    {349, 639, 336, 0},  // the bottom strip
}};

// One right triangle of the diamond, filled a pixel line at a time.
struct SweepEntry {
    uint16_t leftX = 0, topY = 0, rightX = 0, bottomY = 0;
    Colour colour;
    uint8_t pattern = 0;
};
inline constexpr std::array<SweepEntry, 4> sweepTable = {{
    {56, 56, 105, 105, kLightMagenta, 255},
    {104, 56, 153, 105, kLightMagenta, 255},
    {56, 105, 105, 154, kLightMagenta, 255},
    {105, 105, 153, 153, kLightMagenta, 255},
}};

struct OutlineLine {
    Point from, to;  // left end first
};
inline constexpr std::array<OutlineLine, 4> outlineTable = {{
    {{56, 105}, {105, 56}},
    {{105, 56}, {154, 105}},
    {{56, 105}, {105, 154}},
    {{105, 154}, {154, 105}},
}};

class OpeningScreen {
public:
    // With text, the characters it prints are kept there too, as the
    // screen keeps its own.
    explicit OpeningScreen(Graphics& graphics, ScreenText* text = nullptr)
        : graphics_(graphics), text_(text) {}

    // Draws the whole screen on page (0 or 1).
    void drawOpeningScreen(uint8_t page);
    // Text n at the cursor in the 8x14 font, one column per glyph.
    void printOpeningText(int n);
    // Text n at the cursor in the 16x28 font, two columns per glyph; a line
    // feed still moves one row.
    void printOpeningTextLarge(int n);
    // The four quarters of the diamond on the page last drawn on; each walks
    // its list of entries, taking colour, pattern and bounds from each.
    void sweepUpperLeft(std::span<const SweepEntry> entries);
    void sweepUpperRight(std::span<const SweepEntry> entries);
    void sweepLowerLeft(std::span<const SweepEntry> entries);
    void sweepLowerRight(std::span<const SweepEntry> entries);

private:
    void setOpeningCursor(CellPosition cell);
    void printText(int n, bool large);
    void keepText(uint8_t code, bool large);
    void fillOpeningRect(const OpeningRect& rect);
    void fillArea(Rect area);
    void fillCells(CellRect cells);
    void drawFramedPanel(CellRect cells);
    void drawTitleBand();
    void drawDiamond();
    void drawCredits();
    void drawNoticePanel();
    void loadSweep(const SweepEntry& entry);
    void sweepLine(int x1, int x2, int y);

    Graphics& graphics_;
    ScreenText* text_;
    uint8_t page_ = 0;
    CellPosition cursorStart_;
    CellPosition cursor_;
    Colour textColour_ = kBlack;
    Colour fillColour_ = kBlack;
    uint8_t fillPattern_ = Painter::kSolid;
    uint8_t linePattern_ = Painter::kSolid;
};

}  // namespace lex
