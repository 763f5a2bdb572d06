#include "screen/screen.h"

#include "platform/platform.h"
#include "screen/colours.h"
#include "screen/graphics/graphics.h"
#include "screen/message_texts.h"

namespace lex {

namespace {
// Where the texts of the fixed lines start.
constexpr CellPosition kTitleText{0, 31};
constexpr CellPosition kMessageLineText{23, 3};
constexpr CellPosition kOptionsLineText{24, 1};
}  // namespace

// Stored bottom y, right x, top y, left x.
const std::array<ScreenBox, kScreenBoxCount> screenBoxes = {{
    {349, 639, 0, 0},      // 0 whole screen
    {349, 639, 0, 0},      // 1 same as 0
    {13, 639, 0, 0},       // 2 title bar
    {335, 623, 322, 16},   // 3 message line, row 23
    {0, 0, 0, 0},          // 4 one pixel
    {349, 639, 336, 0},    // 5 bottom line, row 24
    {181, 631, 98, 8},     // 6 rows 7-12 between the edges
    {335, 631, 14, 8},     // 7 process work area
    {335, 7, 14, 0},       // 8 left edge
    {335, 639, 14, 632},   // 9 right edge
    {335, 247, 14, 240},   // 10 menu divider
    {95, 240, 84, 0},      // 11 menu strip at row 6
    {333, 630, 16, 249},   // 12 help panel
    {15, 240, 14, 8},      // 13 status frame top
    {85, 240, 84, 8},      // 14 status frame bottom
    {85, 8, 14, 7},        // 15 status frame left
    {85, 241, 14, 240},    // 16 status frame right
    {96, 240, 95, 8},      // 17 item frame top
    {335, 240, 334, 8},    // 18 item frame bottom
    {335, 8, 95, 7},       // 19 item frame left
    {335, 241, 95, 240},   // 20 item frame right
    {15, 631, 14, 247},    // 21 help frame top
    {334, 631, 333, 247},  // 22 help frame bottom
    {334, 248, 14, 247},   // 23 help frame left
    {334, 632, 14, 631},   // 24 help frame right
    {251, 487, 224, 160},  // 25 campus banner
    {226, 159, 224, 144},  // 26 banner left bar
    {226, 503, 224, 488},  // 27 banner right bar
    {279, 639, 196, 0},    // 28 rows 14-19
    {167, 567, 126, 72},   // 29 rows 9-11, columns 9-70
    {335, 631, 126, 8},    // 30 rows 9-23 between the edges
    {335, 639, 280, 0},    // 31 rows 20-23
    {69, 503, 28, 136},    // 32 rows 2-4, columns 17-62
    {335, 631, 84, 8},     // 33 rows 6-23 between the edges
    {195, 320, 126, 319},  // 34 door line
    {181, 631, 140, 152},  // 35 definition entry field
    {111, 303, 98, 104},   // 36 word entry field
}};

void Screen::setCursor(uint8_t row, uint8_t column) {
    cursor = {row, column};
    cursorStart = cursor;
}

void Screen::drawChar(uint8_t code) {
    graphics_.on(drawPage).drawGlyph(pixelOf(cursor), textColour, code);
    text.put(drawPage, cursor, code, textColour);
    ++cursor.column;
}

void Screen::drawLargeChar(uint8_t code) {
    graphics_.on(drawPage).drawLargeGlyph(pixelOf(cursor), textColour, code);
    text.putLarge(drawPage, cursor, code, textColour);
    cursor.column = static_cast<uint8_t>(cursor.column + 2);
}

void Screen::drawMessage(bool onFill) {
    // Colour bytes inside a message change the text colour for its rest only.
    const SavedDrawingState saved(*this, SavedDrawingState::kTextColour);
    const bool name = holdsName(messageNumber);
    for (const uint8_t b : messages.text(messageNumber)) {
        if (b == kReturnByte) {
            cursor.column = cursorStart.column;
        } else if (b == kLineFeedByte) {
            ++cursor.row;
        } else if (b <= kWhite.index || (b >= kFirstHighColourByte && !name)) {
            textColour = Colour{b};
        } else {
            if (onFill) {
                const Colour glyphColour = textColour;
                textColour = fillColour;
                drawChar(kBlockGlyph);
                --cursor.column;
                textColour = glyphColour;
            }
            drawChar(b);
        }
    }
}

void Screen::printMessage() {
    drawMessage(false);
}
void Screen::printMessageOnFill() {
    drawMessage(true);
}

void Screen::eraseLastChar(int& inputCount, int& writePosition) {
    if (cursor.column == cursorStart.column) return;
    --inputCount;
    --writePosition;
    --cursor.column;
    drawChar(kBlockGlyph);
    --cursor.column;
}

void Screen::advanceCursor() {
    cursorStart.column = static_cast<uint8_t>(cursorStart.column + messages.length(messageNumber));
}

void Screen::printOnOff(CellPosition at, bool off) {
    setCursor(at);
    printMessage(off ? kSwitchOffText : kSwitchOnText);
    // "On" from at, "Off" after "On/".
    constexpr int kOnLength = 2;
    constexpr int kOffOffset = 3;
    constexpr int kOffLength = 3;
    if (off) {
        text.mark(drawPage, {at.row, static_cast<uint8_t>(at.column + kOffOffset)}, kOffLength);
    } else {
        text.mark(drawPage, at, kOnLength);
    }
}

void Screen::writeTwoDigits(uint8_t* field, int number) {
    const int tens = (number / 10) % 10;
    field[0] = number < 10 ? ' ' : static_cast<uint8_t>('0' + tens);
    field[1] = static_cast<uint8_t>('0' + number % 10);
}

void Screen::formatTwoDigits(int number) {
    writeTwoDigits(messages.field(kTwoDigitsField), number);
    messages.setLength(kTwoDigitsField, 2);
}

void Screen::printTwoDigits(uint8_t row, uint8_t column, int number, Colour colour) {
    formatTwoDigits(number);
    setCursor(row, column);
    fillColour = kBrown;
    textColour = colour;
    printMessageOnFill(kTwoDigitsField);
}

uint8_t Screen::showMessageLine() {
    cues_.errorBeep();
    // The line goes again with its key; the fill colour stays black.
    const SavedDrawingState saved(*this,
                                  SavedDrawingState::kTextColour | SavedDrawingState::kCursor);
    fillColour = kLightRed;
    fillBox(kMessageLineBox);
    setCursor(kMessageLineText);
    textColour = kBlack;
    printMessage();
    const uint8_t key = keys_.waitKey();
    fillColour = kBlack;
    fillBox(kMessageLineBox);
    return key;
}

void Screen::showOptionsLine() {
    fillBox(kBottomLineBox);
    setCursor(kOptionsLineText);
    printMessage();
}

void Screen::showOptionsLineFront() {
    drawPage = frontPage;
    showOptionsLine();
}

void Screen::clearScreen() {
    fillBox(kWholeScreenBox);
    fillColour = kLightCyan;
    fillBox(kBottomLineBox);
}

void Screen::showTitleBar() {
    fillColour = kLightCyan;
    fillBox(kTitleBarBox);
    setCursor(kTitleText);
    textColour = kBlack;
    printMessage();
}

void Screen::drawProcessFrame() {
    drawPage = backPage;
    fillColour = kBlack;
    fillBox(kWorkAreaBox);
    fillColour = kLightCyan;
    fillBox(kLeftEdgeBox);
    fillBox(kRightEdgeBox);
    showTitleBar();
    fillBox(kBottomLineBox);
}

void Screen::fillBox(BoxId box) {
    graphics_.on(drawPage).fillRect(screenBoxes[box.index].rect(), fillColour);
    text.clear(drawPage, screenBoxes[box.index].rect(), fillColour);
}

void Screen::fillCellRect() {
    graphics_.on(drawPage).fillRect(pixelsOf(cellRect), fillColour);
    text.clear(drawPage, pixelsOf(cellRect), fillColour);
}

void Screen::drawFramedWindow() {
    const FramedWindow framed = framedWindowOf(cellRect);
    Painter painter = graphics_.on(drawPage);
    painter.fillRect(framed.window, fillColour);
    for (const Rect& bar : framed.frame) painter.fillRect(bar, kBlack);
    text.clear(drawPage, framed.window, fillColour);
}

void Screen::flipPage() {
    display_.showPage(backPage);
    std::swap(frontPage, backPage);
    drawPage = frontPage;
    cues_.pageAttention();
}

}  // namespace lex
