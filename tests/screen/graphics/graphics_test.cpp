// The painting primitives: masks on the byte grid, the pattern rotation,
// glyph placement and the line walk.
#include "screen/graphics/graphics.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "screen/graphics/fonts.h"
#include "screen/screen.h"
#include "support/harness.h"

namespace lex::test {
namespace {

// A page number or a coordinate can't stand for a colour, nor a colour for
// a page, so swapped arguments don't compile.
template <class P>
concept takesANumberForAColour = requires(P p) {
    // The call sits in a template so that an ill-formed one makes the concept false; written
    // against Painter directly it would be a hard compile error.
    p.drawGlyph(Point{}, 14, uint8_t{'A'});
};
template <class P>
concept takesColourThenPoint = requires(P p) {
    p.drawGlyph(kYellow, Point{}, uint8_t{'A'});
};
static_assert(!takesANumberForAColour<Painter> && !takesColourThenPoint<Painter>);
// is_convertible tests implicit conversion only, so spelling out Colour{0x1E}, as a test below
// does, still compiles.
static_assert(!std::is_convertible_v<int, Colour> && !std::is_convertible_v<Colour, int>);
// The object type comes first when invoking a member pointer; Colour stands where the page number
// goes.
static_assert(!std::is_invocable_v<decltype(&Graphics::on), Graphics&, Colour>);

// Nor does a box pass for a message, or a plain number for a box.
template <class A>
concept printsAsAMessage = requires(Screen s, A a) {
    s.printMessage(a);
};
template <class A>
concept fillsAsABox = requires(Screen s, A a) {
    s.fillBox(a);
};
// The positive halves matter: without them a concept that is false for every type, say after a
// rename, would still satisfy the negated checks.
static_assert(printsAsAMessage<uint16_t> && !printsAsAMessage<BoxId>);
static_assert(fillsAsABox<BoxId> && !fillsAsABox<uint16_t> && !fillsAsABox<MessageId>);

// Members are initialised in declaration order, so frame has to stay above graphics, which is
// built from it. The braces zero the frame, and the tests rely on that by expecting 0 wherever
// nothing was painted.
struct Canvas {
    Frame frame{};
    Graphics graphics{frame};
    const Page& page(int n = 0) const { return frame.pages[n]; }
    int count(int colour, int n = 0) const {
        return static_cast<int>(std::count(page(n).begin(), page(n).end(), colour));
    }
};

TEST(FillRect, PaintsExactlyTheRectangleWhateverItsAlignment) {
    struct Case {
        uint16_t x1, y1, x2, y2;
    };
    // The cases cover a single pixel, a span inside one byte, one whole byte, two pixels across a
    // byte boundary, partial bytes at both ends with whole ones between, the full screen, and a
    // span ending on a byte edge.
    for (const Case& c : {Case{5, 5, 5, 5}, Case{3, 0, 5, 0}, Case{0, 0, 7, 3}, Case{7, 2, 8, 2},
                          Case{13, 10, 630, 12}, Case{0, 0, 639, 349}, Case{9, 4, 15, 4}}) {
        Canvas canvas;
        canvas.graphics.on(0).fillRect({{c.x1, c.y1}, {c.x2, c.y2}}, lex::kLightRed);
        for (int y = 0; y < kScreenHeight; y += (y > 20 && y < 340) ? 37 : 1) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
                ASSERT_EQ(pixelAt(canvas.page(), x, y), inside ? 12 : 0)
                    << "rect " << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " at " << x
                    << "," << y;
            }
        }
        // Counting the whole page also catches stray or missing pixels in rows the loop stepped
        // over. For 13,10-630,12 that is 618 * 3 = 1854.
        EXPECT_EQ(canvas.count(12), (c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1));
    }
}

TEST(FillRect, PatternIsAlignedToTheScreenAndRotatesRightEachRow) {
    Canvas canvas;
    // 0xC0 rotated right by k+1: row 0 -> 0x60, row 1 -> 0x30, ...
    canvas.graphics.on(1).fillRect({{3, 10}, {20, 17}}, lex::kMagenta, 0xC0);
    for (int k = 0; k < 8; ++k) {
        const int rotation = (k + 1) % 8;
        // At k = 7 the rotation is 0 and the left shift by 8 leaves only bits that the cast drops,
        // giving 0xC0 again. At k = 6 it is 0x01 | 0x80 = 0x81.
        const uint8_t pattern = static_cast<uint8_t>((0xC0 >> rotation) | (0xC0 << (8 - rotation)));
        for (int x = 0; x < 24; ++x) {
            // The bit is picked by x % 8 from the screen's edge, not from the rectangle's left
            // side at 3. Row 0, 0x60, therefore sets x 9, 10, 17 and 18; 1 and 2 fall outside.
            const bool set = x >= 3 && x <= 20 && (pattern & (0x80 >> (x % 8)));
            EXPECT_EQ(pixelAt(canvas.page(1), x, 10 + k), set ? 5 : 0) << "row " << k << " x " << x;
        }
    }
    EXPECT_EQ(canvas.count(5, 0), 0) << "page 0 untouched";
}

TEST(FillRect, OnlyTheLowFourBitsOfTheColourArePainted) {
    Canvas canvas;
    // 0x1E keeps its low four bits, 0xE, which is 14.
    canvas.graphics.on(0).fillRect({{0, 0}, {7, 0}}, lex::Colour{0x1E});
    EXPECT_EQ(pixelAt(canvas.page(), 0, 0), 14);
}

TEST(DrawGlyph, IsPlacedOnTheByteGridAndPaintsOnlySetPixels) {
    Canvas canvas;
    // A grey ground shows that clear glyph bits leave the old pixel alone: they must read 7, not
    // 0.
    canvas.graphics.on(0).fillRect({{0, 0}, {31, 13}}, lex::kLightGrey);
    canvas.graphics.on(0).drawGlyph({13, 0}, lex::kBlue, 'A');  // x 13 draws at 8
    for (int row = 0; row < 14; ++row) {
        for (int x = 0; x < 8; ++x) {
            const bool set = normalFont[65 * 14 + row] & (0x80 >> x);
            EXPECT_EQ(pixelAt(canvas.page(), 8 + x, row), set ? 1 : 7);
        }
    }
    // These codes have empty images, so colour 9 must appear nowhere on the page.
    for (const uint8_t blank : {uint8_t{32}, uint8_t{0}, uint8_t{23}, uint8_t{28}}) {
        Canvas empty;
        empty.graphics.on(0).drawGlyph({0, 0}, lex::kLightBlue, blank);
        EXPECT_EQ(empty.count(9), 0) << int(blank);
    }
}

TEST(DrawGlyph, BlackOverTheSameYellowTextLeavesNoYellow) {
    Canvas canvas;
    canvas.graphics.on(0).drawGlyph({0, 0}, lex::kYellow, 'W');
    // Black has to be written like any other colour. If 0 were treated as transparent, the yellow
    // would stay.
    canvas.graphics.on(0).drawGlyph({0, 0}, lex::kBlack, 'W');
    EXPECT_EQ(canvas.count(14), 0);
}

TEST(DrawGlyph, EveryCodeFrom127UpPaintsItsOwnGlyphInBothFonts) {
    // 127 is the placeholder, 128..255 the code page's characters: a code
    // folded onto another glyph shows up as a wrong pixel.
    for (int code = kPlaceholderCode; code < kGlyphCount; ++code) {
        Canvas canvas;
        canvas.graphics.on(0).drawGlyph({0, 0}, lex::kWhite, static_cast<uint8_t>(code));
        // The large glyph starts at 16,28, clear of the normal one in the top left corner, so one
        // canvas serves both checks.
        canvas.graphics.on(0).drawLargeGlyph({16, 28}, lex::kYellow, static_cast<uint8_t>(code));
        for (int y = 0; y < 28; ++y) {
            for (int x = 0; x < 16; ++x) {
                if (x < 8 && y < 14) {
                    const bool set = normalFont[code * kNormalGlyphBytes + y] & (0x80 >> x);
                    ASSERT_EQ(pixelAt(canvas.page(), x, y), set ? 15 : 0)
                        << "code " << code << " at " << x << "," << y;
                }
                // Large glyphs store 28 bytes for the left column, then 28 for the right. Pixel
                // 9,3 is byte 28 + 3 = 31, mask 0x40.
                const uint8_t bits = largeFont[code * kLargeGlyphBytes + (x / 8) * 28 + y];
                const bool set = bits & (0x80 >> (x % 8));
                ASSERT_EQ(pixelAt(canvas.page(), 16 + x, 28 + y), set ? 14 : 0)
                    << "large code " << code << " at " << x << "," << y;
            }
        }
    }
}

TEST(DrawLargeGlyph, LeftColumnThenRightColumn) {
    Canvas canvas;
    canvas.graphics.on(0).drawLargeGlyph({16, 28}, lex::kRed, 126);
    // Code 126 is a solid block, so 448 pixels in total and a single colour inside the 16 by 28
    // cell together prove that nothing landed outside it.
    EXPECT_EQ(canvas.count(4), 16 * 28);
    EXPECT_EQ(coloursIn(canvas.page(), 16, 28, 31, 55), std::set<int>{4});
}

TEST(DrawLine, FortyFiveDegreesUpward) {
    Canvas canvas;
    canvas.graphics.on(0).drawLine({56, 105}, {105, 56}, lex::kCyan);
    // 56 to 105 is 49 steps, hence 50 pixels with both ends; the exact count rules out doubled
    // corner pixels.
    EXPECT_EQ(canvas.count(3), 50);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(pixelAt(canvas.page(), 56 + i, 105 - i), 3);
}

TEST(DrawLine, EndpointsIncludedForEveryDirection) {
    struct Case {
        uint16_t x1, y1, x2, y2;
        int pixels;
    };
    // The expected count is the longer axis distance plus one: 0,30 to 5,10 moves 5 across and 20
    // up, so 21 pixels.
    for (const Case& c : {Case{10, 10, 10, 20, 11}, Case{10, 20, 10, 10, 11}, Case{5, 7, 25, 7, 21},
                          Case{0, 0, 20, 5, 21}, Case{0, 30, 5, 10, 21}}) {
        Canvas canvas;
        canvas.graphics.on(0).drawLine({c.x1, c.y1}, {c.x2, c.y2}, lex::kGreen);
        EXPECT_EQ(canvas.count(2), c.pixels);
        EXPECT_EQ(pixelAt(canvas.page(), c.x1, c.y1), 2);
        EXPECT_EQ(pixelAt(canvas.page(), c.x2, c.y2), 2);
    }
}

#if !defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
// A debug build stops at the first pixel painted off the page, whichever
// primitive paints it.
TEST(GraphicsDeathTest, PaintingOffThePageStopsADebugBuild) {
    // The threadsafe style runs the test binary afresh for each death check instead of continuing
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Columns 632 to 639 still fit; it is the rows, 340 to 353, that pass the last one, 349.
    EXPECT_DEATH(Canvas().graphics.on(0).drawGlyph({632, 340}, lex::kWhite, 'A'),
                 "outside the page");
    // Only x 640 is off the page here, one past the last column.
    EXPECT_DEATH(Canvas().graphics.on(0).fillRect({{0, 349}, {640, 349}}, lex::kWhite),
                 "outside the page");
    EXPECT_DEATH(Canvas().graphics.on(0).drawLine({0, 350}, {10, 350}, lex::kWhite),
                 "outside the page");
}
#endif

}  // namespace
}  // namespace lex::test
