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

constexpr uint8_t kBlack = 0, kBrown = 6, kLightGreen = 10, kLightCyan = 11, kYellow = 14,
                  kWhite = 15;
constexpr uint8_t kSmallPrintWordTile = 91, kSmallPrintNumberTile = 92;
constexpr int kCellWidth = 8, kCellHeight = 14;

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
    const uint8_t savedColour = textColour_;
    for (const char c : openingText(n)) {
        const uint8_t b = static_cast<uint8_t>(c);
        if (b == 13) {
            cursor_.column = cursorStart_.column;
        } else if (b == 10) {
            ++cursor_.row;
        } else if (b <= 15) {
            textColour_ = b;
        } else {
            const uint16_t x = static_cast<uint16_t>(cursor_.column * kCellWidth);
            const uint16_t y = static_cast<uint16_t>(cursor_.row * kCellHeight);
            if (large) {
                graphics_.on(page_).drawLargeGlyph(x, y, textColour_, b);
                cursor_.column = static_cast<uint8_t>(cursor_.column + 2);
            } else {
                graphics_.on(page_).drawGlyph(x, y, textColour_, b);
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
    graphics_.on(page_).fillRect(rect.x1, rect.y1, rect.x2, rect.y2, fillColour_, fillPattern_);
}

void OpeningScreen::fillCells(uint8_t top, uint8_t left, uint8_t height, uint8_t width) {
    fillOpeningRect({static_cast<uint16_t>(kCellHeight * (top + height) - 1),
                     static_cast<uint16_t>(kCellWidth * (left + width) - 1),
                     static_cast<uint16_t>(kCellHeight * top),
                     static_cast<uint16_t>(kCellWidth * left)});
}

// A filled window with a black frame two pixels wide, three pixels inside
// its edge; it leaves eight pixel rows of the cells above and below free.
void OpeningScreen::drawFramedPanel(uint8_t top, uint8_t left, uint8_t height, uint8_t width) {
    const uint16_t x1 = static_cast<uint16_t>(kCellWidth * left);
    const uint16_t x2 = static_cast<uint16_t>(kCellWidth * (left + width) - 1);
    const uint16_t y1 = static_cast<uint16_t>(kCellHeight * top + 8);
    const uint16_t y2 = static_cast<uint16_t>(kCellHeight * (top + height) - 8);
    fillOpeningRect({y2, x2, y1, x1});
    const uint8_t panelColour = fillColour_;
    fillColour_ = kBlack;
    auto u = [](int v) { return static_cast<uint16_t>(v); };
    fillOpeningRect({u(y1 + 4), u(x2 - 3), u(y1 + 3), u(x1 + 3)});
    fillOpeningRect({u(y2 - 3), u(x2 - 3), u(y2 - 4), u(x1 + 3)});
    fillOpeningRect({u(y2 - 3), u(x1 + 4), u(y1 + 3), u(x1 + 3)});
    fillOpeningRect({u(y2 - 3), u(x2 - 3), u(y1 + 3), u(x2 - 4)});
    fillColour_ = panelColour;
}

void OpeningScreen::loadSweep(const SweepEntry& entry) {
    fillColour_ = static_cast<uint8_t>(entry.colour);
    linePattern_ = static_cast<uint8_t>(entry.pattern);
}

// Each line turns the pattern one more place, so a texture would slant.
void OpeningScreen::sweepLine(int x1, int x2, int y) {
    linePattern_ = rotateRight(linePattern_);
    graphics_.on(page_).fillRect(static_cast<uint16_t>(x1), static_cast<uint16_t>(y),
                                 static_cast<uint16_t>(x2), static_cast<uint16_t>(y), fillColour_,
                                 linePattern_);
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
    fillPattern_ = 255;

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
    fillPattern_ = 255;
    textColour_ = kBlack;
    for (const OutlineLine& line : outlineTable) {
        graphics_.on(page_).drawLine(line.x1, line.y1, line.x2, line.y2, textColour_);
    }

    // Credits and their small-print caption on top of the diamond.
    setOpeningCursor(5, 12);
    printOpeningText(4);
    setOpeningCursor(7, 9);
    printOpeningText(5);
    setOpeningCursor(4, 5);
    printOpeningText(6);
    graphics_.on(page_).drawTile(kSmallPrintWordTile, 8, 10);
    graphics_.on(page_).drawTile(kSmallPrintNumberTile, 9, 11);

    // The notice panel.
    fillColour_ = kWhite;
    drawFramedPanel(11, 4, 12, 72);
    textColour_ = kBrown;
    setOpeningCursor(12, 6);
    printOpeningText(2);
}

}  // namespace lex
