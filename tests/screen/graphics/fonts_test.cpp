#include "screen/graphics/fonts.h"

#include <gtest/gtest.h>

#include <string>

namespace lex {
namespace {

constexpr int kNormalWidth = 8;
constexpr int kNormalHeight = 14;
constexpr int kLargeWidth = 16;
constexpr int kLargeHeight = 28;

// Pixel readers that follow the documented byte layouts, so a glyph stored
// in the wrong order shows up as a wrong shape.
bool normalPixel(int code, int x, int y) {
    const uint8_t row = normalFont[static_cast<size_t>(code * kNormalGlyphBytes + y)];
    return (row & (0x80 >> x)) != 0;
}

bool largePixel(int code, int x, int y) {
    const int column = x / 8;
    const uint8_t row =
        largeFont[static_cast<size_t>(code * kLargeGlyphBytes + column * kLargeHeight + y)];
    return (row & (0x80 >> (x % 8))) != 0;
}

int normalSetPixels(int code) {
    int count = 0;
    for (int y = 0; y < kNormalHeight; ++y) {
        for (int x = 0; x < kNormalWidth; ++x) {
            count += normalPixel(code, x, y) ? 1 : 0;
        }
    }
    return count;
}

int largeSetPixels(int code) {
    int count = 0;
    for (int y = 0; y < kLargeHeight; ++y) {
        for (int x = 0; x < kLargeWidth; ++x) {
            count += largePixel(code, x, y) ? 1 : 0;
        }
    }
    return count;
}

std::string label(int code) {
    return "code " + std::to_string(code);
}

bool isBlankCode(int code) {
    return (code >= 0 && code <= 23) || (code >= 28 && code <= 32);
}

TEST(Fonts, BlankCodesHaveNoPixelsInEitherFont) {
    for (int code = 0; code < kPlaceholderCode; ++code) {
        if (!isBlankCode(code)) {
            continue;
        }
        EXPECT_EQ(normalSetPixels(code), 0) << label(code);
        EXPECT_EQ(largeSetPixels(code), 0) << label(code);
    }
}

TEST(Fonts, BlockGlyphIsSolidInBothFonts) {
    for (int i = 0; i < kNormalGlyphBytes; ++i) {
        EXPECT_EQ(normalFont[static_cast<size_t>(126 * kNormalGlyphBytes + i)], 0xFF)
            << "row " << i;
    }
    for (int i = 0; i < kLargeGlyphBytes; ++i) {
        EXPECT_EQ(largeFont[static_cast<size_t>(126 * kLargeGlyphBytes + i)], 0xFF) << "byte " << i;
    }
}

TEST(Fonts, EveryPrintableCodeAndArrowHasAnImageInBothFonts) {
    for (int code = 24; code <= 125; ++code) {
        if (isBlankCode(code)) {
            continue;
        }
        EXPECT_GT(normalSetPixels(code), 0) << label(code);
        EXPECT_GT(largeSetPixels(code), 0) << label(code);
    }
}

TEST(Fonts, PrintableGlyphsAreDistinct) {
    // Two codes sharing one image would mean a lookup picked the wrong glyph.
    for (int a = 33; a <= 125; ++a) {
        for (int b = a + 1; b <= 125; ++b) {
            bool same = true;
            for (int i = 0; i < kNormalGlyphBytes && same; ++i) {
                same = normalFont[static_cast<size_t>(a * kNormalGlyphBytes + i)] ==
                       normalFont[static_cast<size_t>(b * kNormalGlyphBytes + i)];
            }
            EXPECT_FALSE(same) << label(a) << " and " << label(b);
        }
    }
}

TEST(Fonts, PlaceholderIsVisibleAndUnlikeAnyCharacter) {
    EXPECT_GT(normalSetPixels(kPlaceholderCode), 0);
    EXPECT_GT(largeSetPixels(kPlaceholderCode), 0);
    for (int code = 24; code < kGlyphCount; ++code) {
        if (code == kPlaceholderCode) {
            continue;
        }
        bool same = true;
        for (int i = 0; i < kNormalGlyphBytes && same; ++i) {
            same = normalFont[static_cast<size_t>(code * kNormalGlyphBytes + i)] ==
                   normalFont[static_cast<size_t>(kPlaceholderCode * kNormalGlyphBytes + i)];
        }
        EXPECT_FALSE(same) << label(code);
    }
}

bool sameNormalGlyph(int a, int b) {
    for (int i = 0; i < kNormalGlyphBytes; ++i) {
        if (normalFont[static_cast<size_t>(a * kNormalGlyphBytes + i)] !=
            normalFont[static_cast<size_t>(b * kNormalGlyphBytes + i)]) {
            return false;
        }
    }
    return true;
}

constexpr int kFullBlockCode = 219;
constexpr int kNoBreakSpaceCode = 255;

TEST(Fonts, TheCodePageCharactersAreVisibleAndEachHasItsOwnImage) {
    for (int code = kFirstUpperHalfCode; code < kGlyphCount; ++code) {
        if (code == kNoBreakSpaceCode) {
            EXPECT_EQ(normalSetPixels(code), 0);
            EXPECT_EQ(largeSetPixels(code), 0);
            continue;
        }
        EXPECT_GT(normalSetPixels(code), 0) << label(code);
        EXPECT_GT(largeSetPixels(code), 0) << label(code);
        // An image shared with another code would mean the code page table
        // or the lookup picked the wrong character; the full block is the
        // solid block by nature.
        for (int other = 24; other < code; ++other) {
            const bool expected = code == kFullBlockCode && other == 126;
            EXPECT_EQ(sameNormalGlyph(code, other), expected)
                << label(code) << " and " << label(other);
        }
    }
}

// The first and last pixel rows of a normal glyph that hold a set pixel.
int firstInkRow(int code) {
    for (int y = 0; y < kNormalHeight; ++y) {
        for (int x = 0; x < kNormalWidth; ++x) {
            if (normalPixel(code, x, y)) return y;
        }
    }
    return -1;
}

int lastInkRow(int code) {
    for (int y = kNormalHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kNormalWidth; ++x) {
            if (normalPixel(code, x, y)) return y;
        }
    }
    return -1;
}

bool sameRows(int a, int b, int from, int to) {
    for (int y = from; y <= to; ++y) {
        if (normalFont[static_cast<size_t>(a * kNormalGlyphBytes + y)] !=
            normalFont[static_cast<size_t>(b * kNormalGlyphBytes + y)]) {
            return false;
        }
    }
    return true;
}

TEST(Fonts, AccentedLettersAreTheirLetterWithAMark) {
    // The code page's letters at these codes, and where the mark goes: above,
    // so the letter's foot is the plain letter's; or below (cedilla), so its
    // head is.
    struct Case {
        int code;
        char letter;
        bool markAbove;
    };
    const Case cases[] = {
        {128, 'C', false}, {129, 'u', true},  {130, 'e', true}, {131, 'a', true}, {132, 'a', true},
        {133, 'a', true},  {135, 'c', false}, {138, 'e', true}, {142, 'A', true}, {143, 'A', true},
        {144, 'E', true},  {148, 'o', true},  {153, 'O', true}, {154, 'U', true}, {160, 'a', true},
        {164, 'n', true},  {165, 'N', true},  {152, 'y', true},
    };
    for (const Case& c : cases) {
        const int plain = c.letter;
        if (c.markAbove) {
            EXPECT_LT(firstInkRow(c.code), firstInkRow(plain)) << label(c.code);
            EXPECT_TRUE(sameRows(c.code, plain, lastInkRow(plain) - 2, lastInkRow(plain)))
                << label(c.code);
        } else {
            EXPECT_GT(lastInkRow(c.code), lastInkRow(plain)) << label(c.code);
            EXPECT_TRUE(sameRows(c.code, plain, firstInkRow(plain), firstInkRow(plain) + 2))
                << label(c.code);
        }
    }
}

TEST(Fonts, BoxDrawingLinesReachTheCellEdgesInBothFonts) {
    // Lines drawn cell by cell join only when they run edge to edge: some
    // column set in every row (vertical), some row set across (horizontal).
    struct Case {
        int code;
        bool vertical;
        bool horizontal;
    };
    const Case cases[] = {
        {179, true, false}, {186, true, false}, {196, false, true},
        {205, false, true}, {197, true, true},  {203, false, true},
    };
    const auto fullColumn = [](auto pixel, int width, int height) {
        for (int x = 0; x < width; ++x) {
            bool all = true;
            for (int y = 0; y < height && all; ++y) all = pixel(x, y);
            if (all) return true;
        }
        return false;
    };
    // A full row is a full column of the glyph turned on its side.
    const auto fullRow = [&](auto pixel, int width, int height) {
        return fullColumn([&](int x, int y) { return pixel(y, x); }, height, width);
    };
    for (const Case& c : cases) {
        const auto normal = [&](int x, int y) { return normalPixel(c.code, x, y); };
        const auto large = [&](int x, int y) { return largePixel(c.code, x, y); };
        EXPECT_EQ(fullColumn(normal, kNormalWidth, kNormalHeight), c.vertical) << label(c.code);
        EXPECT_EQ(fullRow(normal, kNormalWidth, kNormalHeight), c.horizontal) << label(c.code);
        EXPECT_EQ(fullColumn(large, kLargeWidth, kLargeHeight), c.vertical) << label(c.code);
        EXPECT_EQ(fullRow(large, kLargeWidth, kLargeHeight), c.horizontal) << label(c.code);
    }
}

// Where along an axis a glyph is widest: the arrow head. Returns the first
// index of the widest line and the first and last index of any set pixel.
struct Profile {
    int widest = -1;
    int first = -1;
    int last = -1;
};

Profile rowProfile(int code) {
    Profile p;
    int best = 0;
    for (int y = 0; y < kNormalHeight; ++y) {
        int count = 0;
        for (int x = 0; x < kNormalWidth; ++x) {
            count += normalPixel(code, x, y) ? 1 : 0;
        }
        if (count > 0) {
            p.first = p.first < 0 ? y : p.first;
            p.last = y;
        }
        if (count > best) {
            best = count;
            p.widest = y;
        }
    }
    return p;
}

Profile columnProfile(int code) {
    Profile p;
    int best = 0;
    for (int x = 0; x < kNormalWidth; ++x) {
        int count = 0;
        for (int y = 0; y < kNormalHeight; ++y) {
            count += normalPixel(code, x, y) ? 1 : 0;
        }
        if (count > 0) {
            p.first = p.first < 0 ? x : p.first;
            p.last = x;
        }
        if (count > best) {
            best = count;
            p.widest = x;
        }
    }
    return p;
}

TEST(Fonts, ArrowsPointTheirWay) {
    const Profile up = rowProfile(24);
    const Profile down = rowProfile(25);
    const Profile right = columnProfile(26);
    const Profile left = columnProfile(27);
    // The head sits in the half the arrow points to.
    EXPECT_LT(2 * up.widest, up.first + up.last);
    EXPECT_GT(2 * down.widest, down.first + down.last);
    EXPECT_GT(2 * right.widest, right.first + right.last);
    EXPECT_LT(2 * left.widest, left.first + left.last);
    // Up and down arrows are tall, left and right ones wide.
    EXPECT_GT(up.last - up.first, columnProfile(24).last - columnProfile(24).first);
    EXPECT_GT(right.last - right.first, rowProfile(26).last - rowProfile(26).first);
}

TEST(Fonts, LargeGlyphsKeepTheShapeOfTheNormalOnes) {
    // Every pixel of a normal glyph is a 2x2 block of the large one; this
    // also pins the left-column-then-right-column byte order.
    for (int code = 0; code < kGlyphCount; ++code) {
        for (int y = 0; y < kNormalHeight; ++y) {
            for (int x = 0; x < kNormalWidth; ++x) {
                if (!normalPixel(code, x, y)) {
                    continue;
                }
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        ASSERT_TRUE(largePixel(code, 2 * x + dx, 2 * y + dy))
                            << label(code) << " pixel " << x << "," << y;
                    }
                }
            }
        }
    }
}

// Length of the run of set pixels starting at column x of row y, provided
// the run really starts there (the pixel to the left is clear).
int largeRunAt(int code, int x, int y) {
    if (x > 0 && largePixel(code, x - 1, y)) {
        return 0;
    }
    int length = 0;
    while (x + length < kLargeWidth && largePixel(code, x + length, y)) {
        ++length;
    }
    return length;
}

TEST(Fonts, LargeStemsAreThreePixelsWide) {
    for (const int code : {int{'I'}, int{'l'}, int{'|'}}) {
        // The stem: some column where at least ten consecutive rows hold a
        // run of exactly three pixels.
        int longest = 0;
        for (int x = 0; x < kLargeWidth; ++x) {
            int rows = 0;
            for (int y = 0; y < kLargeHeight; ++y) {
                rows = largeRunAt(code, x, y) == 3 ? rows + 1 : 0;
                longest = rows > longest ? rows : longest;
            }
        }
        EXPECT_GE(longest, 10) << label(code);
    }
}

TEST(Fonts, LargeStrokesAreNeverNarrowerThanThreePixels) {
    // Every horizontal run in a large printable glyph is bold.
    for (int code = 33; code <= 125; ++code) {
        for (int y = 0; y < kLargeHeight; ++y) {
            for (int x = 0; x < kLargeWidth; ++x) {
                const int run = largeRunAt(code, x, y);
                if (run > 0) {
                    EXPECT_GE(run, 3) << label(code) << " row " << y << " column " << x;
                }
            }
        }
    }
}

}  // namespace
}  // namespace lex
