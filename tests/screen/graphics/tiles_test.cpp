// The tile table: extents and colours of every tile and the way the
// children's poses swap on yellow.
#include "screen/graphics/tiles.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <set>
#include <vector>

#include "screen/graphics/graphics.h"
#include "support/harness.h"

namespace lex {
namespace {

using test::coloursIn;
using test::pixelAt;

// Packs a cell as row in the high byte and column in the low byte, so cell(1, 3) is 0x0103, or
// 259. A column above 255 would carry into the row. The last test of the file unpacks the table's
// cells the same way, with >> 8 and & 0xFF.
constexpr uint16_t cell(int row, int column) {
    return static_cast<uint16_t>(row * 256 + column);
}

// One row of the table as the tests want it. Both corners are inclusive: cell(0, 0) to cell(0, 2)
// is three cells in one row.
struct Expected {
    uint16_t first;
    uint16_t last;
    uint16_t colour;
};

// The parts a child is built from, as the cells they cover.
enum Part { kFace, kHair, kShirt, kLegs, kSkirt, kLeftUp, kLeftDown, kRightUp, kRightDown, kFeet };

// Cells are relative to the figure's top left cell, so all parts of a figure can be drawn at one
// position and still land in their own places.
Expected partCells(Part part, uint16_t colour) {
    switch (part) {
        case kFace:
            return {cell(0, 0), cell(0, 2), colour};
        case kHair:
            return {cell(0, 1), cell(0, 1), colour};
        case kShirt:
            return {cell(1, 0), cell(1, 2), colour};
        // Legs, skirt and feet share the whole bottom row. Each tile paints only its set pixels,
        // so they lie over one another in drawing order.
        case kLegs:
        case kSkirt:
        case kFeet:
            return {cell(2, 0), cell(2, 2), colour};
        // A raised arm covers the head row and the shirt row, a lowered one the shirt row alone.
        // That difference is what the pose tests look for in the top corner cells.
        case kLeftUp:
            return {cell(0, 0), cell(1, 0), colour};
        case kLeftDown:
            return {cell(1, 0), cell(1, 0), colour};
        case kRightUp:
            return {cell(0, 2), cell(1, 2), colour};
        case kRightDown:
            return {cell(1, 2), cell(1, 2), colour};
    }
    // Reached only for a value outside the enumeration, since every enumerator returns above.
    return {};
}

// Builds the table in tile order, so an entry's position is its tile number: letters 0 to 13, the
// eight figures 14 to 85, and seven single tiles 86 to 92. The drawing tests below use such
// numbers as literals, so inserting an entry shifts all those after it.
std::vector<Expected> expectedTable() {
    std::vector<Expected> table;
    const uint16_t letterColours[14] = {2, 1, 4, 6, 2, 1, 4, 3, 1, 4, 3, 4, 3, 3};
    for (int t = 0; t < 14; ++t) {
        // Tile 3 is four columns wide and the other letters two; all are two rows high.
        table.push_back({cell(0, 0), cell(1, t == 3 ? 3 : 1), letterColours[t]});
    }
    // Only the shirt and the arms differ in colour between figures. The other parts take fixed
    // colours in the loop below.
    struct Figure {
        std::vector<Part> parts;
        uint16_t shirt, raised, lowered;
    };
    // These figures carry both arm poses. The pose they do not hold is painted in 14, the yellow
    // they stand on, which wipes the arms of the figure drawn there before. For each arm the
    // raised tile precedes the lowered one, so where the two overlap the lowered tile has the last
    // word.
    const std::vector<Part> both = {kFace,   kHair,     kShirt,   kLegs,      kSkirt,
                                    kLeftUp, kLeftDown, kRightUp, kRightDown, kFeet};
    // With 8, 8, 10, 10, 10, 10, 8 and 8 parts, the figures begin at tiles 14, 22, 30, 40, 50, 60,
    // 70 and 78. Tiles 30 and 40 raise brown arms and paint the lowered ones yellow; 50 and 60 do
    // the reverse.
    const Figure figures[8] = {
        {{kFace, kHair, kShirt, kLegs, kSkirt, kLeftDown, kRightUp, kFeet}, 14, 6, 6},
        {{kFace, kHair, kShirt, kLegs, kSkirt, kLeftUp, kRightDown, kFeet}, 14, 6, 6},
        {both, 10, 6, 14},
        {both, 10, 6, 14},
        {both, 10, 14, 6},
        {both, 10, 14, 6},
        {{kFace, kHair, kShirt, kLegs, kSkirt, kLeftDown, kRightDown, kFeet}, 10, 6, 6},
        {{kFace, kHair, kShirt, kLegs, kSkirt, kLeftDown, kRightDown, kFeet}, 14, 6, 6},
    };
    for (const Figure& figure : figures) {
        for (const Part part : figure.parts) {
            uint16_t colour = 0;
            switch (part) {
                case kHair:
                case kLegs:
                    colour = 12;
                    break;
                case kShirt:
                    colour = figure.shirt;
                    break;
                case kSkirt:
                    colour = 1;
                    break;
                case kLeftUp:
                case kRightUp:
                    colour = figure.raised;
                    break;
                case kLeftDown:
                case kRightDown:
                    colour = figure.lowered;
                    break;
                // Face and feet come here and are black.
                default:
                    colour = 0;
            }
            table.push_back(partCells(part, colour));
        }
    }
    table.push_back({cell(0, 0), cell(1, 3), 14});  // sun
    table.push_back({cell(0, 0), cell(0, 1), 0});   // bird
    table.push_back({cell(0, 0), cell(1, 7), 15});  // cloud
    table.push_back({cell(0, 0), cell(0, 3), 8});   // window bar
    table.push_back({cell(0, 0), cell(0, 1), 8});   // door handles
    table.push_back({cell(0, 0), cell(0, 6), 0});   // small-print word
    table.push_back({cell(0, 0), cell(0, 3), 0});   // small-print number
    return table;
}

TEST(TileTable, EveryTileHasItsCellsColourAndAnImage) {
    const std::vector<Expected> expected = expectedTable();
    // Has to stop the test on a mismatch, because the loop indexes expected by kTileCount and
    // would run past the end of a shorter table.
    ASSERT_EQ(expected.size(), static_cast<size_t>(kTileCount));
    for (int t = 0; t < kTileCount; ++t) {
        SCOPED_TRACE("tile " + std::to_string(t));
        const TileEntry& tile = tileTable[t];
        EXPECT_EQ(tile.firstCell, expected[t].first);
        EXPECT_EQ(tile.lastCell, expected[t].last);
        EXPECT_EQ(tile.colour.index, expected[t].colour);
        // Fatal because the next loop reads through the pointer.
        ASSERT_NE(tile.bitmap, nullptr);
        // One non-zero byte is enough; this catches an image that is present but blank. The test
        // of painted pixels further down checks the bits themselves.
        bool inked = false;
        for (int i = 0; i < tileImageBytes(tile); ++i) inked = inked || tile.bitmap[i] != 0;
        EXPECT_TRUE(inked);
    }
}

// Fresh frame with page 0 filled with one colour.
struct Canvas {
    explicit Canvas(uint8_t background) : graphics(frame) {
        graphics.on(0).fillRect({{0, 0}, {639, 349}},
                                lex::Colour{static_cast<uint8_t>(background)});
    }
    // Draws consecutive tiles at one and the same position, as each tile brings its own cell
    // offset. They go down in table order, which the yellow arms depend on.
    void draw(int firstTile, int count, int row, int column) {
        for (int t = firstTile; t < firstTile + count; ++t) {
            graphics.on(0).drawTile(static_cast<uint8_t>(t),
                                    {static_cast<uint8_t>(row), static_cast<uint8_t>(column)});
        }
    }
    const Page& page() const { return frame.pages[0]; }
    // Must stay declared before graphics, which is constructed from it: members are initialised in
    // order of declaration.
    Frame frame;
    Graphics graphics;
};

// A figure's three-by-three cells at (row, column) as pixel bounds.
std::set<int> figureColours(const Page& page, int row, int column, int cellRow, int cellColumn) {
    // A cell is 8 pixels wide and 14 high. For a figure at (2, 2), its cell (1, 0) gives x 16 to
    // 23 and y 42 to 55.
    const int x = (column + cellColumn) * 8, y = (row + cellRow) * 14;
    return coloursIn(page, x, y, x + 7, y + 13);
}

TEST(TileTable, CheeringOverStandingOnYellowRaisesTheArmsCleanly) {
    struct Pair {
        int cheering, standing;
    };
    for (const Pair pair : {Pair{30, 50}, Pair{40, 60}}) {
        SCOPED_TRACE("figure tiles " + std::to_string(pair.cheering));
        // The background has to be 14, the colour of the unused arms; on another colour they would
        // show as yellow shapes.
        Canvas cheeringAlone(14), standingAlone(14), raised(14), lowered(14);
        cheeringAlone.draw(pair.cheering, 10, 2, 2);
        standingAlone.draw(pair.standing, 10, 2, 2);
        raised.draw(pair.standing, 10, 2, 2);
        raised.draw(pair.cheering, 10, 2, 2);
        lowered.draw(pair.cheering, 10, 2, 2);
        lowered.draw(pair.standing, 10, 2, 2);
        // Drawing one pose over the other must give exactly the page that the new pose gives
        // alone, in both directions, with no pixel of the old arms left.
        EXPECT_EQ(raised.page(), cheeringAlone.page());
        EXPECT_EQ(lowered.page(), standingAlone.page());
        // Without this, two identical poses would satisfy the comparisons above.
        EXPECT_NE(cheeringAlone.page(), standingAlone.page());
        // Raised arms: brown beside the head. Lowered: none there, brown
        // beside the shirt.
        EXPECT_TRUE(figureColours(cheeringAlone.page(), 2, 2, 0, 0).count(6));
        EXPECT_TRUE(figureColours(cheeringAlone.page(), 2, 2, 0, 2).count(6));
        EXPECT_FALSE(figureColours(standingAlone.page(), 2, 2, 0, 0).count(6));
        EXPECT_FALSE(figureColours(standingAlone.page(), 2, 2, 0, 2).count(6));
        EXPECT_TRUE(figureColours(standingAlone.page(), 2, 2, 1, 0).count(6));
        EXPECT_TRUE(figureColours(standingAlone.page(), 2, 2, 1, 2).count(6));
        // Every part shows in its own colour.
        const std::set<int> all = coloursIn(cheeringAlone.page(), 16, 28, 39, 69);
        // The area is the figure's three by three cells. The set is exact: 0 face and feet, 1
        // skirt, 6 arms, 10 shirt, 12 hair and legs, 14 the background and the wiped arms.
        EXPECT_EQ(all, (std::set<int>{0, 1, 6, 10, 12, 14}));
    }
}

TEST(TileTable, BannerHoldersRaiseTheirOuterHandsToTheTopOfTheCell) {
    // The brown bars of the banner cover the top three pixel rows of the
    // cells beside it; the raised hands must reach into them.
    Canvas canvas(7);
    // At column 16 the figure covers x 128 to 151, so its raised right hand is in the cell at x
    // 144. The second figure, at column 62, has its raised left hand in the cell at x 496.
    canvas.draw(14, 8, 16, 16);
    canvas.draw(22, 8, 16, 62);
    EXPECT_TRUE(coloursIn(canvas.page(), 144, 224, 151, 226).count(6));
    EXPECT_TRUE(coloursIn(canvas.page(), 496, 224, 503, 226).count(6));
    // The other arm hangs: nothing brown in the other top corner.
    EXPECT_FALSE(coloursIn(canvas.page(), 128, 224, 135, 237).count(6));
    // Looks at all 14 pixel rows of the cell, not just the top three, since a lowered arm stays
    // out of the head row altogether.
    EXPECT_FALSE(coloursIn(canvas.page(), 512, 224, 519, 237).count(6));
}

TEST(TileTable, EachTilePaintsItsImageInItsColourInsideItsCells) {
    for (int t = 0; t < kTileCount; ++t) {
        SCOPED_TRACE("tile " + std::to_string(t));
        const TileEntry& tile = tileTable[t];
        Canvas canvas(5);  // a colour no tile has
        canvas.draw(t, 1, 3, 4);
        // The tile is placed at row 3, column 4, and its own first cell is added to that. Both
        // corners are inclusive, hence the + 1 in the counts below.
        const int firstRow = 3 + (tile.firstCell >> 8), firstColumn = 4 + (tile.firstCell & 0xFF);
        const int rows = (tile.lastCell >> 8) - (tile.firstCell >> 8) + 1;
        const int columns = (tile.lastCell & 0xFF) - (tile.firstCell & 0xFF) + 1;
        int painted = 0, setBits = 0;
        for (int i = 0; i < tileImageBytes(tile); ++i) setBits += std::popcount(tile.bitmap[i]);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                if (pixelAt(canvas.page(), x, y) == 5) continue;
                ++painted;
                ASSERT_EQ(pixelAt(canvas.page(), x, y), tile.colour.index);
                const int column = x / 8 - firstColumn, row = y / 14 - firstRow;
                ASSERT_TRUE(column >= 0 && column < columns && row >= 0 && row < rows)
                    << "pixel " << x << "," << y;
                // Column by column, all pixel rows of a byte column together.
                const uint8_t byte = tile.bitmap[column * rows * 14 + (y - firstRow * 14)];
                // The highest bit is the leftmost pixel: x % 8 of 0 tests 0x80, and 7 tests 0x01.
                ASSERT_TRUE(byte & (0x80 >> (x % 8)));
            }
        }
        // The loop shows that each painted pixel has a set bit; equal counts add the converse,
        // that no set bit was left unpainted.
        EXPECT_EQ(painted, setBits);
    }
}

}  // namespace
}  // namespace lex
