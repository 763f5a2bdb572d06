/*
 * Paints the opening screen on one graphics page: two background rectangles, a title band, a
 * diamond with credits and a framed notice. drawOpeningScreen picks the page and runs the steps in
 * a fixed order, later ones painting over earlier ones. The steps share the current colours,
 * patterns and cursor, so a step may rely on what the one before it left set. The texts are joined
 * into one block at compile time and found by offset and length. Fills and printed text are also
 * passed to a text record when there is one.
 */
#include "opening/opening_screen.h"

#include "screen/graphics/graphics.h"
#include "screen/message_texts.h"

namespace lex {

namespace {

using namespace std::string_view_literals;

// All seven texts back to back; the table below cuts them apart.
constexpr std::string_view kTitle = "LEXIMORA"sv;
// The program's version, as --version prints it.
constexpr std::string_view kVersion = "V" LEXIMORA_VERSION ""sv;
// Nine lines and three blank rows, drawn from row 12: the first line keeps
// its left part blank, where start-up may report an empty directory, and
// the last line falls below the panel.
constexpr std::string_view kNotice =
    "                                     A spelling tutor for all ages\r\n"
    "LEXIMORA helps you learn to spell. You type a WORD LIST of one to\r\n"
    "twenty words, each with a short definition, and keep it on disk.\r\n"
    "Then you study the list, or let LEXIMORA test you on every word.\r\n"
    "\n"
    "To begin, answer the question on the next screen. At the MAIN MENU\r\n"
    "pick an item with the arrow keys and press ENTER: BUILD for a new\r\n"
    "list, LOAD for one saved before, then STUDY or SPELL to practise.\r\n"
    "\n"
    "ESC goes back from most screens; CTRL-X ends LEXIMORA at any time.\r\n"
    "\n"
    "Press any key but ESC or CTRL-X to go on."sv;
constexpr std::string_view kSubtitle = "(EDUCATIONAL SOFTWARE)"sv;
constexpr std::string_view kCreditsUpper = "for"sv;
constexpr std::string_view kCreditsMiddle = "spellers"sv;
constexpr std::string_view kCreditsTop = "Made with care"sv;

// The position here is a text's number, so this order has to agree with the constants below.
constexpr std::array<std::string_view, kOpeningTextCount> kTextsInOrder = {
    kTitle, kVersion, kNotice, kSubtitle, kCreditsUpper, kCreditsMiddle, kCreditsTop};
// Their numbers in the text table.
constexpr int kTitleText = 0, kVersionText = 1, kNoticeText = 2, kSubtitleText = 3;
constexpr int kCreditsUpperText = 4, kCreditsMiddleText = 5, kCreditsTopText = 6;

// Where they go, and the band and panel behind them.
constexpr CellRect kTitleBand{5, 5, 5, 70};
// The large title moves two columns per letter, so its eight letters take columns 29 to 44.
constexpr CellPosition kTitleCell{5, 29};
constexpr CellPosition kVersionCell{6, 64};
constexpr CellPosition kSubtitleCell{8, 35};
constexpr CellPosition kCreditsUpperCell{5, 12};
constexpr CellPosition kCreditsMiddleCell{7, 9};
constexpr CellPosition kCreditsTopCell{4, 5};
constexpr CellRect kNoticePanel{11, 4, 12, 72};
constexpr CellPosition kNoticeCell{12, 6};

// The notice: nine lines and three blank rows, each line within the
// panel's frame (columns 6 to 74); the credits fit on the diamond.
constexpr int kNoticeLines = 9;
constexpr int kNoticeBlankRows = 3;
// Columns 6 to 74 inclusive: 74 - 6 + 1 = 69.
constexpr std::size_t kNoticeWidth = 69;
constexpr std::size_t kCreditsWidth = 14;

// Gives the exact bound of the byte array, with no terminators between the texts; only the table
// tells where one ends.
constexpr std::size_t blockSize() {
    std::size_t size = 0;
    for (const std::string_view text : kTextsInOrder) size += text.size();
    return size;
}

// Copies the texts one after another and notes where each begins: the title has 8 bytes at offset
// 0, so the version starts at 8. Offsets and lengths are stored in 16 bits, which limits the whole
// block to what they can address.
struct TextBlock {
    char bytes[blockSize()]{};
    std::array<OpeningText, kOpeningTextCount> table{};
    constexpr TextBlock() {
        std::size_t at = 0;
        for (int n = 0; n < kOpeningTextCount; ++n) {
            table[n] = {static_cast<uint16_t>(at), static_cast<uint16_t>(kTextsInOrder[n].size())};
            for (const char c : kTextsInOrder[n]) bytes[at++] = c;
        }
    }
};
constexpr TextBlock kTextBlock{};

// Run by the compiler, so a notice edited out of shape stops the build. Every byte but return and
// line feed counts towards the width, even a colour code, which printText would not draw.
constexpr bool noticeFits() {
    // Starts at one because the last line has no line feed after it.
    int lines = 1, blankRows = 0;
    std::size_t lineLength = 0;
    const auto byteAt = [](std::size_t at) { return static_cast<uint8_t>(kNotice[at]); };
    for (std::size_t i = 0; i < kNotice.size(); ++i) {
        const uint8_t c = byteAt(i);
        if (c == kReturnByte) {
            if (byteAt(i + 1) != kLineFeedByte) return false;
        } else if (c == kLineFeedByte) {
            // A line feed straight after another makes a blank row; one after a return ends a line
            // of text.
            if (byteAt(i - 1) == kLineFeedByte) {
                ++blankRows;
            } else {
                ++lines;
            }
            lineLength = 0;
        } else if (++lineLength > kNoticeWidth) {
            return false;
        }
    }
    return lines == kNoticeLines && blankRows == kNoticeBlankRows;
}
static_assert(noticeFits());
// "Made with care" has exactly 14 characters, so the longest credit already fills the width.
static_assert(kCreditsTop.size() <= kCreditsWidth && kCreditsUpper.size() <= kCreditsWidth &&
              kCreditsMiddle.size() <= kCreditsWidth);

// The small-print caption of the credits, two tiles on the diamond.
constexpr uint8_t kSmallPrintWordTile = 91, kSmallPrintNumberTile = 92;
constexpr CellPosition kSmallPrintWordCell{8, 10};
constexpr CellPosition kSmallPrintNumberCell{9, 11};

// The bit shifted out at the right returns at the left: with eight pixels to a byte, 1 becomes
// 128.
uint8_t rotateRight(uint8_t value) {
    return static_cast<uint8_t>((value >> 1) | (value << (kPixelsPerByte - 1)));
}

// The share of a sweep's width at d lines from its narrow end. The product
// is kept to 16 bits, as the fill has always computed it.
uint16_t sweepStep(int d, const SweepEntry& entry) {
    const uint16_t dx = static_cast<uint16_t>(entry.rightX - entry.leftX);
    const uint16_t dy = static_cast<uint16_t>(entry.bottomY - entry.topY);
    // Multiplying before dividing keeps the slope: for a width of 10 and a height of 4, d = 1
    // gives 10 / 4 = 2 and d = 4 the full 10.
    return static_cast<uint16_t>(static_cast<uint16_t>(d * dx) / dy);
}

// x of a sweep's slanted edge d lines from its narrow end.
int slantX(const SweepEntry& entry, int d) {
    return entry.leftX + sweepStep(d, entry);
}

// sweepStep divides by the height, so it must not be zero, and a right edge left of the left one
// would wrap to a huge unsigned width.
constexpr bool sweepsHaveHeight() {
    for (const SweepEntry& entry : sweepTable) {
        if (entry.bottomY <= entry.topY || entry.rightX < entry.leftX) return false;
    }
    return true;
}
static_assert(sweepsHaveHeight());

}  // namespace

const std::array<OpeningText, kOpeningTextCount> openingTextTable = kTextBlock.table;

// The view points into the constant block and stays valid for the whole run. n is not checked and
// must be from 0 to kOpeningTextCount - 1.
std::string_view openingText(int n) {
    const OpeningText& text = openingTextTable[n];
    return {kTextBlock.bytes + text.offset, text.length};
}

// Also remembers the cell as the start, to whose column a return byte goes back.
void OpeningScreen::setOpeningCursor(CellPosition cell) {
    cursor_ = cell;
    cursorStart_ = cursor_;
}

// Return and line feed are tested before the colour codes, so they are never taken for colours. A
// colour code in the text holds until the text ends; then the caller's colour is restored.
void OpeningScreen::printText(int n, bool large) {
    const Colour savedColour = textColour_;
    for (const char c : openingText(n)) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b == kReturnByte) {
            cursor_.column = cursorStart_.column;
        } else if (b == kLineFeedByte) {
            // Only the row changes, so a lone line feed leaves a blank row in the notice: the
            // return before it has already reset the column.
            ++cursor_.row;
        } else if (b <= kWhite.index) {
            textColour_ = Colour{b};
        } else {
            if (large) {
                graphics_.on(page_).drawLargeGlyph(pixelOf(cursor_), textColour_, b);
                // Has to run before the cursor moves on, as it records the character at cursor_.
                keepText(b, true);
                cursor_.column = static_cast<uint8_t>(cursor_.column + 2);
            } else {
                graphics_.on(page_).drawGlyph(pixelOf(cursor_), textColour_, b);
                keepText(b, false);
                ++cursor_.column;
            }
        }
    }
    textColour_ = savedColour;
}

void OpeningScreen::keepText(uint8_t code, bool large) {
    if (!text_) return;
    if (large) {
        text_->putLarge(page_, cursor_, code, textColour_);
    } else {
        text_->put(page_, cursor_, code, textColour_);
    }
}

void OpeningScreen::printOpeningText(int n) {
    printText(n, false);
}
void OpeningScreen::printOpeningTextLarge(int n) {
    printText(n, true);
}

void OpeningScreen::fillOpeningRect(const OpeningRect& rect) {
    fillArea(rect.rect());
}

void OpeningScreen::fillArea(Rect area) {
    graphics_.on(page_).fillRect(area, fillColour_, fillPattern_);
    // Clears the recorded text under the fill too, so text must be printed after the area behind
    // it is filled.
    if (text_) text_->clear(page_, area, fillColour_);
}

void OpeningScreen::fillCells(CellRect cells) {
    fillArea(pixelsOf(cells));
}

// The panel in the fill colour, its frame in black.
void OpeningScreen::drawFramedPanel(CellRect cells) {
    const FramedWindow framed = framedWindowOf(cells);
    fillArea(framed.window);
    // fillArea takes its colour from fillColour_, so black is set for the bars and the panel's
    // colour put back afterwards.
    const Colour panelColour = fillColour_;
    fillColour_ = kBlack;
    for (const Rect& bar : framed.frame) fillArea(bar);
    fillColour_ = panelColour;
}

void OpeningScreen::loadSweep(const SweepEntry& entry) {
    fillColour_ = entry.colour;
    linePattern_ = entry.pattern;
}

// Each line turns the pattern one more place, so a texture would slant.
void OpeningScreen::sweepLine(int x1, int x2, int y) {
    // Turned before drawing, so even the first line of a sweep shows the pattern moved one place.
    linePattern_ = rotateRight(linePattern_);
    graphics_.on(page_).fillRect({{x1, y}, {x2, y}}, fillColour_, linePattern_);
}

void OpeningScreen::sweepUpperLeft(std::span<const SweepEntry> entries) {
    for (const SweepEntry& e : entries) {
        loadSweep(e);
        for (int y = e.bottomY; y >= e.topY; --y) sweepLine(slantX(e, e.bottomY - y), e.rightX, y);
    }
}

// The left edge stays upright while the right one moves out from leftX at the top to rightX at the
// bottom.
void OpeningScreen::sweepUpperRight(std::span<const SweepEntry> entries) {
    for (const SweepEntry& e : entries) {
        loadSweep(e);
        for (int y = e.topY; y <= e.bottomY; ++y) sweepLine(e.leftX, slantX(e, y - e.topY), y);
    }
}

// Full width at the top, narrowing to rightX at the bottom.
void OpeningScreen::sweepLowerLeft(std::span<const SweepEntry> entries) {
    for (const SweepEntry& e : entries) {
        loadSweep(e);
        for (int y = e.topY; y <= e.bottomY; ++y) sweepLine(slantX(e, y - e.topY), e.rightX, y);
    }
}

// Here d counts from the bottom, so the right edge draws in from rightX to leftX on the way down.
void OpeningScreen::sweepLowerRight(std::span<const SweepEntry> entries) {
    for (const SweepEntry& e : entries) {
        loadSweep(e);
        for (int y = e.topY; y <= e.bottomY; ++y) sweepLine(e.leftX, slantX(e, e.bottomY - y), y);
    }
}

// The title, version and subtitle on the yellow band.
void OpeningScreen::drawTitleBand() {
    fillColour_ = kYellow;
    fillCells(kTitleBand);
    textColour_ = kBlack;
    setOpeningCursor(kTitleCell);
    printOpeningTextLarge(kTitleText);
    setOpeningCursor(kVersionCell);
    printOpeningText(kVersionText);
    setOpeningCursor(kSubtitleCell);
    printOpeningText(kSubtitleText);
}

// Four filled quarters, then the outline over them.
void OpeningScreen::drawDiamond() {
    const std::span<const SweepEntry> sweeps(sweepTable);
    // Each quarter takes one entry, so the first four of sweepTable must stay in this order: upper
    // left, upper right, lower left, lower right.
    sweepUpperLeft(sweeps.subspan(0, 1));
    sweepUpperRight(sweeps.subspan(1, 1));
    sweepLowerLeft(sweeps.subspan(2, 1));
    sweepLowerRight(sweeps.subspan(3, 1));
    fillPattern_ = Painter::kSolid;
    // The black outlasts the outline: drawCredits sets no text colour of its own and prints in it.
    textColour_ = kBlack;
    for (const OutlineLine& line : outlineTable) {
        graphics_.on(page_).drawLine(line.from, line.to, textColour_);
    }
}

// The credits and their small-print caption on top of the diamond.
void OpeningScreen::drawCredits() {
    setOpeningCursor(kCreditsUpperCell);
    printOpeningText(kCreditsUpperText);
    setOpeningCursor(kCreditsMiddleCell);
    printOpeningText(kCreditsMiddleText);
    setOpeningCursor(kCreditsTopCell);
    printOpeningText(kCreditsTopText);
    // The tiles go straight to the graphics page and are not passed to keepText.
    graphics_.on(page_).drawTile(kSmallPrintWordTile, kSmallPrintWordCell);
    graphics_.on(page_).drawTile(kSmallPrintNumberTile, kSmallPrintNumberCell);
}

void OpeningScreen::drawNoticePanel() {
    fillColour_ = kWhite;
    drawFramedPanel(kNoticePanel);
    textColour_ = kBrown;
    setOpeningCursor(kNoticeCell);
    printOpeningText(kNoticeText);
}

// Sets the page and the solid fill pattern first, because every later fill reads them. The
// backgrounds must come before the other steps, which they would otherwise cover.
void OpeningScreen::drawOpeningScreen(uint8_t page) {
    page_ = page;
    fillPattern_ = Painter::kSolid;
    fillColour_ = kLightGreen;
    fillOpeningRect(openingRectTable[0]);
    fillColour_ = kLightCyan;
    fillOpeningRect(openingRectTable[1]);
    drawTitleBand();
    drawDiamond();
    drawCredits();
    drawNoticePanel();
}

}  // namespace lex
