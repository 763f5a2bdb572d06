#include "opening/opening_screen.h"

#include "screen/graphics/graphics.h"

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

constexpr std::array<std::string_view, kOpeningTextCount> kTextsInOrder = {
    kTitle, kVersion, kNotice, kSubtitle, kCreditsUpper, kCreditsMiddle, kCreditsTop};

constexpr std::size_t blockSize() {
    std::size_t size = 0;
    for (const std::string_view text : kTextsInOrder) size += text.size();
    return size;
}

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

// Nine lines of at most 69 characters and three blank rows.
constexpr bool noticeFits() {
    int lines = 1, blankRows = 0;
    std::size_t lineLength = 0;
    for (std::size_t i = 0; i < kNotice.size(); ++i) {
        const char c = kNotice[i];
        if (c == '\r') {
            if (kNotice[i + 1] != '\n') return false;
        } else if (c == '\n') {
            if (kNotice[i - 1] == '\n') {
                ++blankRows;
            } else {
                ++lines;
            }
            lineLength = 0;
        } else if (++lineLength > 69) {
            return false;
        }
    }
    return lines == 9 && blankRows == 3;
}
static_assert(noticeFits());
static_assert(kCreditsTop.size() <= 14 && kCreditsUpper.size() <= 14 &&
              kCreditsMiddle.size() <= 14);

constexpr uint8_t kSmallPrintWordTile = 91, kSmallPrintNumberTile = 92;
// Text bytes that move the cursor; those up to 15 switch the colour.
constexpr uint8_t kCarriageReturn = 13, kLineFeed = 10;

uint8_t rotateRight(uint8_t value) {
    return static_cast<uint8_t>((value >> 1) | (value << 7));
}

// The share of a sweep's width at d lines from its narrow end. The product
// is kept to 16 bits, as the fill has always computed it.
uint16_t sweepStep(int d, const SweepEntry& entry) {
    const uint16_t dx = static_cast<uint16_t>(entry.rightX - entry.leftX);
    const uint16_t dy = static_cast<uint16_t>(entry.bottomY - entry.topY);
    return static_cast<uint16_t>(static_cast<uint16_t>(d * dx) / dy);
}

// x of a sweep's slanted edge d lines from its narrow end.
int slantX(const SweepEntry& entry, int d) {
    return entry.leftX + sweepStep(d, entry);
}

constexpr bool sweepsHaveHeight() {
    for (const SweepEntry& entry : sweepTable) {
        if (entry.bottomY <= entry.topY || entry.rightX < entry.leftX) return false;
    }
    return true;
}
static_assert(sweepsHaveHeight());

}  // namespace

const std::array<OpeningText, kOpeningTextCount> openingTextTable = kTextBlock.table;

std::string_view openingText(int n) {
    const OpeningText& text = openingTextTable[n];
    return {kTextBlock.bytes + text.offset, text.length};
}

void OpeningScreen::setOpeningCursor(uint8_t row, uint8_t column) {
    cursor_ = {row, column};
    cursorStart_ = cursor_;
}

void OpeningScreen::printText(int n, bool large) {
    const Colour savedColour = textColour_;
    for (const char c : openingText(n)) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b == kCarriageReturn) {
            cursor_.column = cursorStart_.column;
        } else if (b == kLineFeed) {
            ++cursor_.row;
        } else if (b <= kWhite.index) {
            textColour_ = Colour{b};
        } else {
            if (large) {
                graphics_.on(page_).drawLargeGlyph(pixelOf(cursor_), textColour_, b);
                cursor_.column = static_cast<uint8_t>(cursor_.column + 2);
            } else {
                graphics_.on(page_).drawGlyph(pixelOf(cursor_), textColour_, b);
                ++cursor_.column;
            }
        }
    }
    textColour_ = savedColour;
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
}

namespace {
Rect pixelsOfCells(uint8_t top, uint8_t left, uint8_t height, uint8_t width) {
    const Point topLeft = pixelOf({top, left});
    return {topLeft, {topLeft.x + kCellWidth * width - 1, topLeft.y + kCellHeight * height - 1}};
}
}  // namespace

void OpeningScreen::fillCells(uint8_t top, uint8_t left, uint8_t height, uint8_t width) {
    fillArea(pixelsOfCells(top, left, height, width));
}

// A filled window with a black frame two pixels wide, three pixels inside
// its edge; it leaves eight pixel rows of the cells above and below free.
void OpeningScreen::drawFramedPanel(uint8_t top, uint8_t left, uint8_t height, uint8_t width) {
    constexpr int kInset = kCellHeight / 2 + 1;
    constexpr int kFrameGap = 3;
    const Rect cells = pixelsOfCells(top, left, height, width);
    const Rect panel{{cells.topLeft.x, cells.topLeft.y + kInset},
                     {cells.bottomRight.x, cells.bottomRight.y - kInset + 1}};
    const Rect frame{{panel.topLeft.x + kFrameGap, panel.topLeft.y + kFrameGap},
                     {panel.bottomRight.x - kFrameGap, panel.bottomRight.y - kFrameGap}};
    fillArea(panel);
    const Colour panelColour = fillColour_;
    fillColour_ = kBlack;
    fillArea({frame.topLeft, {frame.bottomRight.x, frame.topLeft.y + 1}});
    fillArea({{frame.topLeft.x, frame.bottomRight.y - 1}, frame.bottomRight});
    fillArea({frame.topLeft, {frame.topLeft.x + 1, frame.bottomRight.y}});
    fillArea({{frame.bottomRight.x - 1, frame.topLeft.y}, frame.bottomRight});
    fillColour_ = panelColour;
}

void OpeningScreen::loadSweep(const SweepEntry& entry) {
    fillColour_ = entry.colour;
    linePattern_ = entry.pattern;
}

// Each line turns the pattern one more place, so a texture would slant.
void OpeningScreen::sweepLine(int x1, int x2, int y) {
    linePattern_ = rotateRight(linePattern_);
    graphics_.on(page_).fillRect({{x1, y}, {x2, y}}, fillColour_, linePattern_);
}

void OpeningScreen::sweepUpperLeft(std::span<const SweepEntry> entries) {
    for (const SweepEntry& e : entries) {
        loadSweep(e);
        for (int y = e.bottomY; y >= e.topY; --y) sweepLine(slantX(e, e.bottomY - y), e.rightX, y);
    }
}

void OpeningScreen::sweepUpperRight(std::span<const SweepEntry> entries) {
    for (const SweepEntry& e : entries) {
        loadSweep(e);
        for (int y = e.topY; y <= e.bottomY; ++y) sweepLine(e.leftX, slantX(e, y - e.topY), y);
    }
}

void OpeningScreen::sweepLowerLeft(std::span<const SweepEntry> entries) {
    for (const SweepEntry& e : entries) {
        loadSweep(e);
        for (int y = e.topY; y <= e.bottomY; ++y) sweepLine(slantX(e, y - e.topY), e.rightX, y);
    }
}

void OpeningScreen::sweepLowerRight(std::span<const SweepEntry> entries) {
    for (const SweepEntry& e : entries) {
        loadSweep(e);
        for (int y = e.topY; y <= e.bottomY; ++y) sweepLine(e.leftX, slantX(e, e.bottomY - y), y);
    }
}

void OpeningScreen::drawOpeningScreen(uint8_t page) {
    page_ = page;
    fillPattern_ = Painter::kSolid;

    fillColour_ = kLightGreen;
    fillOpeningRect(openingRectTable[0]);
    fillColour_ = kLightCyan;
    fillOpeningRect(openingRectTable[1]);

    // Title band with the title, version and subtitle.
    fillColour_ = kYellow;
    fillCells(5, 5, 5, 70);
    textColour_ = kBlack;
    setOpeningCursor(5, 29);
    printOpeningTextLarge(0);
    setOpeningCursor(6, 64);
    printOpeningText(1);
    setOpeningCursor(8, 35);
    printOpeningText(3);

    // The diamond: four filled quarters, then the outline over them.
    const std::span<const SweepEntry> sweeps(sweepTable);
    sweepUpperLeft(sweeps.subspan(0, 1));
    sweepUpperRight(sweeps.subspan(1, 1));
    sweepLowerLeft(sweeps.subspan(2, 1));
    sweepLowerRight(sweeps.subspan(3, 1));
    fillPattern_ = Painter::kSolid;
    textColour_ = kBlack;
    for (const OutlineLine& line : outlineTable) {
        graphics_.on(page_).drawLine(line.from, line.to, textColour_);
    }

    // Credits and their small-print caption on top of the diamond.
    setOpeningCursor(5, 12);
    printOpeningText(4);
    setOpeningCursor(7, 9);
    printOpeningText(5);
    setOpeningCursor(4, 5);
    printOpeningText(6);
    graphics_.on(page_).drawTile(kSmallPrintWordTile, {8, 10});
    graphics_.on(page_).drawTile(kSmallPrintNumberTile, {9, 11});

    // The notice panel.
    fillColour_ = kWhite;
    drawFramedPanel(11, 4, 12, 72);
    textColour_ = kBrown;
    setOpeningCursor(12, 6);
    printOpeningText(2);
}

}  // namespace lex
