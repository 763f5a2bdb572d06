// The campus picture: drawn by start-up behind the opening screen, and drawn
// again here on the hidden page to compare.
#include "screen/pictures/campus_picture.h"

#include <gtest/gtest.h>

#include <set>

#include "shell/program.h"
#include "support/harness.h"

namespace lex::test {
namespace {

// A run stopped at the instructions question: the campus picture with the
// question is shown on page 0, the instructions are on page 1.
class CampusPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(run_.run(" "), std::nullopt);
        ASSERT_EQ(run_.program().screen.frontPage, 0);
        savePng(run_.page(0), "campus_picture");
    }
    ProgramRun run_;
};

TEST_F(CampusPictureTest, DrawnOnTheHiddenPageOnlyAndTheSameEveryTime) {
    Screen& s = run_.program().screen;
    const Page shownBefore = run_.page(0);
    s.textColour = kLightBlue;
    drawCampusPicture(run_.program().screen, run_.program().graphics);
    EXPECT_EQ(run_.page(0), shownBefore);
    EXPECT_EQ(s.drawPage, 1);
    EXPECT_EQ(s.fillColour.index, 6);
    EXPECT_EQ(s.textColour.index, 9);

    const Page first = run_.page(1);
    drawCampusPicture(run_.program().screen, run_.program().graphics);
    EXPECT_EQ(run_.page(1), first);
    // The same picture start-up drew, but for the question on the bottom line,
    // which here stays light cyan.
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 336 * kScreenWidth, shownBefore.begin()));
    EXPECT_EQ(coloursIn(first, 0, 336, 639, 349), std::set<int>{11});
}

TEST_F(CampusPictureTest, SkyBuildingBannerAndChildren) {
    const Page& page = run_.page(0);
    EXPECT_EQ(pixelAt(page, 300, 5), 11);    // sky
    EXPECT_EQ(pixelAt(page, 200, 20), 11);   // sky beside the caption's row
    EXPECT_EQ(pixelAt(page, 200, 40), 12);   // main block
    EXPECT_EQ(pixelAt(page, 10, 130), 12);   // left wing
    EXPECT_EQ(pixelAt(page, 300, 300), 10);  // lawn
    EXPECT_TRUE(hasText(page, 2, 30, "COLLEGE OF SPELLING"));
    EXPECT_EQ(glyphColourAt(page, 2, 30), 7);
    // Windows with their bars, the door with its handles and centre line.
    EXPECT_EQ(coloursIn(page, 208, 56, 239, 97), (std::set<int>{7, 8}));
    EXPECT_EQ(coloursIn(page, 16, 140, 47, 181), (std::set<int>{7, 8}));
    EXPECT_EQ(coloursIn(page, 319, 126, 320, 195), std::set<int>{8});
    EXPECT_EQ(coloursIn(page, 312, 154, 327, 167), (std::set<int>{6, 8}));
    // The banner shows only white and the lettering: the children at
    // columns 34 to 42 stand behind it.
    EXPECT_EQ(coloursIn(page, 160, 224, 487, 251), (std::set<int>{1, 2, 3, 4, 6, 15}));
    EXPECT_EQ(coloursIn(page, 280, 224, 295, 251), std::set<int>{15});  // gap before L
    // Each title tile in its colour at its banner position.
    const int colours[12] = {2, 1, 4, 6, 2, 1, 4, 3, 1, 4, 3, 4};
    for (int t = 0; t < 12; ++t) {
        const lex::CellPosition at = kBannerLetterPositions[t];
        const int width = t == 3 ? 4 : 2;
        EXPECT_EQ(coloursIn(page, at.column * 8, at.row * 14, (at.column + width) * 8 - 1,
                            at.row * 14 + 27),
                  (std::set<int>{colours[t], 15}))
            << "tile " << t;
    }
    // The brown bars meet the holders' raised hands.
    EXPECT_EQ(coloursIn(page, 152, 224, 159, 226), std::set<int>{6});
    EXPECT_EQ(coloursIn(page, 488, 224, 495, 226), std::set<int>{6});
    // Children on the walkway: yellow and green shirts, blue skirts and shorts.
    EXPECT_TRUE(coloursIn(page, 16, 224, 71, 237).count(14));
    EXPECT_TRUE(coloursIn(page, 16, 224, 71, 237).count(10));
    EXPECT_TRUE(coloursIn(page, 16, 238, 71, 251).count(1));
    // Sun and birds in the sky.
    EXPECT_TRUE(coloursIn(page, 48, 14, 79, 41).count(14));
    EXPECT_EQ(coloursIn(page, 16, 56, 31, 69), (std::set<int>{0, 11}));
}

}  // namespace
}  // namespace lex::test
