// The opening screen as start-up leaves it on page 1: its areas and colours,
// the title, the exact edges of the diamond, and what lies on top of what.
#include "opening/opening_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "screen/graphics/fonts.h"
#include "screen/graphics/graphics.h"
#include "screen/graphics/tiles.h"
#include "support/harness.h"

namespace lex::test {
namespace {

// The opening screen of a run in a directory that holds a list, so that no
// catalogue notice is written over it.
class OpeningScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(run_.dir() / "WORDS.DTA", std::ios::binary) << std::string(4224, '\0');
        ASSERT_EQ(run_.run(""), std::nullopt);
        ASSERT_EQ(run_.platform().shownPage(), 1);
        savePng(page(), "opening_screen");
    }
    const Page& page() { return run_.page(1); }
    int at(int x, int y) { return pixelAt(page(), x, y); }

    ProgramRun run_;
};

// True when the 16x28 glyph of code is drawn at (x, y) in colour.
bool largeGlyphAt(const Page& page, int x, int y, int colour, char code) {
    const uint8_t* glyph = largeFont.data() + code * kLargeGlyphBytes;
    for (int half = 0; half < 2; ++half) {
        for (int row = 0; row < 28; ++row) {
            for (int bit = 0; bit < 8; ++bit) {
                const bool set = glyph[half * 28 + row] & (0x80 >> bit);
                if (set != (pixelAt(page, x + 8 * half + bit, y + row) == colour)) return false;
            }
        }
    }
    return true;
}

// True when every set pixel of the 8x14 glyphs of text is black from the cell
// (row, column) on, whatever lies around them.
bool glyphsDrawnAt(const Page& page, int row, int column, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = normalFont.data() + text[i] * kNormalGlyphBytes;
        for (int y = 0; y < 14; ++y) {
            for (int bit = 0; bit < 8; ++bit) {
                const int x = (column + static_cast<int>(i)) * 8 + bit;
                if ((glyph[y] & (0x80 >> bit)) && pixelAt(page, x, row * 14 + y) != 0) return false;
            }
        }
    }
    return true;
}

// The same for a one-row tile drawn at (row, column).
bool tileDrawnAt(const Page& page, int tile, int row, int column) {
    const TileEntry& entry = tileTable[tile];
    const int columns = (entry.lastCell & 0xFF) - (entry.firstCell & 0xFF) + 1;
    for (int c = 0; c < columns; ++c) {
        for (int y = 0; y < 14; ++y) {
            for (int bit = 0; bit < 8; ++bit) {
                if ((entry.bitmap[c * 14 + y] & (0x80 >> bit)) &&
                    pixelAt(page, (column + c) * 8 + bit, row * 14 + y) != entry.colour.index) {
                    return false;
                }
            }
        }
    }
    return true;
}

TEST_F(OpeningScreenTest, AreasAndTheirColours) {
    EXPECT_EQ(coloursIn(page(), 0, 336, 639, 349), std::set<int>{11});  // bottom strip
    EXPECT_EQ(coloursIn(page(), 0, 0, 639, 55), std::set<int>{10});     // above everything
    EXPECT_EQ(coloursIn(page(), 0, 0, 31, 335), std::set<int>{10});     // left margin
    EXPECT_EQ(coloursIn(page(), 608, 0, 639, 335), std::set<int>{10});  // right margin
    EXPECT_EQ(coloursIn(page(), 160, 140, 639, 161), std::set<int>{10});
    // The band, (40,70)-(599,139), in yellow under its texts.
    EXPECT_EQ(at(40, 70), 14);
    EXPECT_EQ(at(599, 139), 14);
    EXPECT_EQ(at(39, 70), 10);
    EXPECT_EQ(at(599, 140), 10);
    EXPECT_EQ(coloursIn(page(), 160, 70, 231, 139), std::set<int>{14});
    // The panel, (32,162)-(607,314), white inside a black frame set three
    // pixels in and two wide.
    EXPECT_EQ(at(32, 162), 15);
    EXPECT_EQ(at(607, 314), 15);
    EXPECT_EQ(at(31, 162), 10);
    EXPECT_EQ(at(32, 161), 10);
    EXPECT_EQ(at(608, 314), 10);
    EXPECT_EQ(at(607, 315), 10);
    EXPECT_EQ(coloursIn(page(), 35, 165, 604, 166), std::set<int>{0});
    EXPECT_EQ(coloursIn(page(), 35, 310, 604, 311), std::set<int>{0});
    EXPECT_EQ(coloursIn(page(), 35, 165, 36, 311), std::set<int>{0});
    EXPECT_EQ(coloursIn(page(), 603, 165, 604, 311), std::set<int>{0});
    EXPECT_EQ(at(37, 167), 15);
    EXPECT_EQ(at(34, 164), 15);
}

TEST_F(OpeningScreenTest, TitleVersionSubtitleAndNotice) {
    const std::string title = "LEXIMORA";
    for (size_t i = 0; i < title.size(); ++i) {
        EXPECT_TRUE(largeGlyphAt(page(), 232 + 16 * static_cast<int>(i), 70, 0, title[i]))
            << "letter " << i;
    }
    // Rows 5-6, columns 29-44, and nothing of the title beyond them.
    EXPECT_EQ(coloursIn(page(), 224, 70, 231, 97), std::set<int>{14});
    EXPECT_EQ(coloursIn(page(), 360, 70, 367, 97), std::set<int>{14});
    EXPECT_TRUE(hasText(page(), 6, 64, "V2.1"));
    EXPECT_EQ(glyphColourAt(page(), 6, 64), 0);
    EXPECT_TRUE(hasText(page(), 8, 35, "(EDUCATIONAL SOFTWARE)"));
    EXPECT_EQ(glyphColourAt(page(), 8, 35), 0);

    // Brown notice from row 12, column 6: its last line falls below the panel.
    EXPECT_TRUE(hasText(page(), 13, 6, "LEXIMORA helps you learn to spell."));
    EXPECT_EQ(glyphColourAt(page(), 13, 6), 6);
    const auto lastLine = findText(page(), "Press any key but ESC or CTRL-X to go on.");
    ASSERT_TRUE(lastLine.has_value());
    EXPECT_EQ(*lastLine, std::make_pair(23, 6));
    EXPECT_EQ(glyphColourAt(page(), 23, 6), 6);
    EXPECT_EQ(backgroundAt(page(), 23, 6), 10);
    EXPECT_EQ(coloursIn(page(), 40, 308, 599, 309), std::set<int>{15});  // row 22 kept blank
}

TEST_F(OpeningScreenTest, DiamondEdges) {
    // Across the axis row: outline at 56 and 154, fill from 57 to 153.
    EXPECT_EQ(at(55, 105), 14);
    EXPECT_EQ(at(56, 105), 0);
    // (the credits line of row 7 covers x 72 to 135)
    EXPECT_EQ(coloursIn(page(), 57, 105, 71, 105), std::set<int>{13});
    EXPECT_EQ(coloursIn(page(), 136, 105, 153, 105), std::set<int>{13});
    EXPECT_EQ(at(154, 105), 0);
    EXPECT_EQ(at(155, 105), 14);
    // Down the axis column: the fill stops at 153 under the outline's 154.
    EXPECT_EQ(at(105, 153), 13);
    EXPECT_EQ(at(105, 154), 0);
    EXPECT_EQ(at(105, 155), 10);
    EXPECT_EQ(at(104, 154), 10);
    EXPECT_EQ(at(106, 154), 10);
    // The upper-right quarter starts one pixel left of the axis: its first
    // line leaves a magenta pixel beside the outline's tip.
    EXPECT_EQ(at(105, 56), 0);
    EXPECT_EQ(at(104, 56), 13);
    EXPECT_EQ(at(106, 56), 10);
    // The right edge of the fill next to the outline: lower right quarter
    // ends at 153 - (y - 105), the outline lies one further out.
    for (int y = 106; y <= 152; ++y) {
        SCOPED_TRACE("y " + std::to_string(y));
        EXPECT_EQ(at(153 - (y - 105), y), 13);
        EXPECT_EQ(at(154 - (y - 105), y), 0);
    }
}

TEST_F(OpeningScreenTest, OutlineOverTheFillAndCreditsOverBoth) {
    // On the upper-left edge the fill reached the line's pixels first.
    for (int i = 1; i < 49; ++i) EXPECT_EQ(at(56 + i, 105 - i), 0) << i;
    // Credits in black on the magenta fill.
    EXPECT_TRUE(hasText(page(), 7, 9, "spellers"));
    EXPECT_EQ(glyphColourAt(page(), 7, 9), 0);
    EXPECT_EQ(backgroundAt(page(), 7, 9), 13);
    // Where the outline crosses the other credits, every pixel of their
    // glyphs is still black.
    EXPECT_TRUE(glyphsDrawnAt(page(), 5, 12, "for"));
    EXPECT_TRUE(glyphsDrawnAt(page(), 4, 5, "Made with care"));
    // The small print: black tiles in row 8, columns 10-16, and row 9,
    // columns 11-14, over fill and outline.
    EXPECT_TRUE(tileDrawnAt(page(), 91, 8, 10));
    EXPECT_TRUE(tileDrawnAt(page(), 92, 9, 11));
    EXPECT_TRUE(coloursIn(page(), 80, 112, 135, 125).count(13));
}

// The sweeps beyond the stored table: a textured pattern and a slope whose
// product no longer fits 16 bits.
TEST(OpeningSweeps, PatternTurnsEachLineAndTheStepKeeps16Bits) {
    auto frame = std::make_unique<Frame>();
    Graphics graphics(*frame);
    OpeningScreen opening(graphics);
    const SweepEntry textured[] = {{0, 0, 63, 7, 13, 0x80}};
    opening.sweepUpperRight(textured);
    const Page& page = frame->pages[0];
    for (int y = 0; y <= 7; ++y) {
        for (int x = 0; x < 80; ++x) {
            // Line y reaches x = 9y; its pattern has turned y + 1 places and
            // the fill turns it once more for its single row.
            const bool painted = x <= 9 * y && x % 8 == (y + 2) % 8;
            EXPECT_EQ(pixelAt(page, x, y), painted ? 13 : 0) << x << "," << y;
        }
    }
    auto wide = std::make_unique<Frame>();
    Graphics wideGraphics(*wide);
    OpeningScreen wideOpening(wideGraphics);
    const SweepEntry steep[] = {{0, 100, 600, 300, 13, 255}};
    wideOpening.sweepLowerLeft(steep);
    // 110 lines down, 110 * 600 = 66000 wraps to 464: the edge is back at x 2.
    EXPECT_EQ(pixelAt(wide->pages[0], 1, 210), 0);
    EXPECT_EQ(pixelAt(wide->pages[0], 2, 210), 13);
    EXPECT_EQ(pixelAt(wide->pages[0], 326, 209), 0);
    EXPECT_EQ(pixelAt(wide->pages[0], 327, 209), 13);
}

TEST(OpeningScreenTexts, TableCutsTheTextsApart) {
    EXPECT_EQ(openingText(0), "LEXIMORA");
    EXPECT_EQ(openingText(1), "V2.1");
    EXPECT_EQ(openingText(3), "(EDUCATIONAL SOFTWARE)");
    for (int n = 0; n + 1 < kOpeningTextCount; ++n) {
        EXPECT_EQ(openingTextTable[n].offset + openingTextTable[n].length,
                  openingTextTable[n + 1].offset);
    }
    for (int n = 4; n <= 6; ++n) EXPECT_LE(openingText(n).size(), 14u) << n;
}

}  // namespace
}  // namespace lex::test
