// The window's picture follows the page when only some rows change: the
// backend redraws just the rows that differ, and none may be missed, the
// first and last rows of the page included. The same for both ways to the
// window: SDL's renderer and the window surface.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/sdl/sdl_platform.h"
#include "window_pixels.h"

namespace lex {
namespace {

class PictureUpdateTest : public ::testing::TestWithParam<PicturePath> {
protected:
    void SetUp() override {
        // The dummy drivers, unless the run asked for others.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string error;
        SdlOptions options;
        options.picture = GetParam();
        platform_ = makeSdlPlatform(&error, options);
        ASSERT_NE(platform_, nullptr) << error;
    }

    void paintRows(int first, int last, uint8_t colour) {
        Page& page = platform_->frame().pages[0];
        std::fill(page.begin() + first * kScreenWidth, page.begin() + (last + 1) * kScreenWidth,
                  colour);
    }

    // The colour the window shows in the middle of page row y (middle column).
    uint32_t shownAtRow(int y) {
        int width = 0, height = 0;
        const std::vector<uint32_t> pixels = test::windowPixels(&width, &height);
        if (pixels.empty()) return 1;
        const int picHeight = std::min(height, width * 3 / 4);
        const int top = (height - picHeight) / 2;
        const int at_y = top + (2 * y + 1) * picHeight / (2 * kScreenHeight);
        return pixels[static_cast<size_t>(at_y) * static_cast<size_t>(width) +
                      static_cast<size_t>(width / 2)];
    }

    std::unique_ptr<Platform> platform_;
};

TEST_P(PictureUpdateTest, ChangedRowsAnywhereOnThePageReachTheWindow) {
    constexpr uint8_t kBlue = 1, kYellow = 14, kRed = 4;
    paintRows(0, kScreenHeight - 1, kBlue);
    platform_->showPage(0);
    EXPECT_EQ(shownAtRow(175), kEgaPalette[kBlue]);

    // Single rows at the top, in the middle and at the bottom change
    // together; the rows between them stay.
    for (const int y : {0, 150, kScreenHeight - 1}) paintRows(y, y, kYellow);
    platform_->showPage(platform_->shownPage());
    for (const int y : {0, 150, kScreenHeight - 1}) {
        EXPECT_EQ(shownAtRow(y), kEgaPalette[kYellow]) << y;
    }
    for (const int y : {3, 147, 153, 250, kScreenHeight - 4}) {
        EXPECT_EQ(shownAtRow(y), kEgaPalette[kBlue]) << y;
    }

    // Then one row alone; the others keep what they showed.
    paintRows(150, 150, kRed);
    platform_->showPage(platform_->shownPage());
    EXPECT_EQ(shownAtRow(150), kEgaPalette[kRed]);
    for (const int y : {0, kScreenHeight - 1}) EXPECT_EQ(shownAtRow(y), kEgaPalette[kYellow]) << y;

    // A redraw of an unchanged page (a resize) shows it whole.
    SDL_Window* window = test::backendWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1000, 750);
    platform_->keyWaiting();
    EXPECT_EQ(shownAtRow(150), kEgaPalette[kRed]);
    for (const int y : {0, kScreenHeight - 1}) EXPECT_EQ(shownAtRow(y), kEgaPalette[kYellow]) << y;
    EXPECT_EQ(shownAtRow(250), kEgaPalette[kBlue]);
}

TEST_P(PictureUpdateTest, SwitchingPagesShowsTheOtherPageWhole) {
    Frame& frame = platform_->frame();
    frame.pages[0].fill(2);
    frame.pages[1].fill(2);
    // Page 1 differs from page 0 in one band only.
    std::fill(frame.pages[1].begin() + 200 * kScreenWidth,
              frame.pages[1].begin() + 210 * kScreenWidth, uint8_t{13});
    platform_->showPage(0);
    EXPECT_EQ(shownAtRow(205), kEgaPalette[2]);
    platform_->showPage(1);
    EXPECT_EQ(shownAtRow(205), kEgaPalette[13]);
    EXPECT_EQ(shownAtRow(100), kEgaPalette[2]);
    platform_->showPage(0);
    EXPECT_EQ(shownAtRow(205), kEgaPalette[2]);
}

INSTANTIATE_TEST_SUITE_P(BothPaths, PictureUpdateTest,
                         ::testing::Values(PicturePath::renderer, PicturePath::surface),
                         // Not named info: the macro has a parameter of that name.
                         [](const ::testing::TestParamInfo<PicturePath>& path) {
                             return path.param == PicturePath::renderer ? "Renderer" : "Surface";
                         });

}  // namespace
}  // namespace lex
