/*
 * Checks how a 640x350 page is placed on an output of a given size, and how a renderer's name
 * decides whether drawing counts as software. A table pins exact results for chosen sizes, and a
 * sweep then holds many other sizes to general rules. The layout tests use only plain numbers, so
 * no window is needed.
 */
#include "platform/display/display_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace lex {
namespace {

// Rows fill these fields by position: the output size first, then the expected layout.
struct LayoutCase {
    int outputWidth, outputHeight;
    int x, y, width, height, xScale, yScale;
};

TEST(DisplayLayout, FitsTheFourByThreePictureCentred) {
    // For 1280x1024 the width fills, the height is 1280 * 3 / 4 = 960, and the 64 spare rows split
    // into 32 above and below. The scales round down separately: 1280 / 640 = 2, and 960 / 350 =
    // 2.7 gives 2.
    const std::vector<LayoutCase> cases = {
        // Exactly 4:3, filling the output.
        {640, 480, 0, 0, 640, 480, 1, 1},
        {1400, 1050, 0, 0, 1400, 1050, 2, 3},
        // Wider than 4:3: bars left and right.
        {1920, 1080, 240, 0, 1440, 1080, 2, 3},
        {2560, 1440, 320, 0, 1920, 1440, 3, 4},
        {1366, 768, 171, 0, 1024, 768, 1, 2},
        // Taller than 4:3: bars above and below.
        {800, 1000, 0, 200, 800, 600, 1, 1},
        {1280, 1024, 0, 32, 1280, 960, 2, 2},
        // Smaller than the page: smoothed down, never below whole-number 1.
        {320, 240, 0, 0, 320, 240, 1, 1},
        // An odd size: rounded to the nearest pixel.
        {1001, 700, 34, 0, 933, 700, 1, 2},
    };
    for (const LayoutCase& c : cases) {
        const DisplayLayout layout = layoutFor(c.outputWidth, c.outputHeight);
        EXPECT_EQ(layout.x, c.x) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(layout.y, c.y) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(layout.width, c.width) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(layout.height, c.height) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(layout.scaleX, c.xScale) << c.outputWidth << "x" << c.outputHeight;
        EXPECT_EQ(layout.scaleY, c.yScale) << c.outputWidth << "x" << c.outputHeight;
    }
}

TEST(DisplayLayout, StaysInsideAnyOutput) {
    // Assertions end the test at the first bad size, so one wrong rule does not report thousands
    // of times.
    for (int w = 1; w < 3000; w += 37) {
        for (int h = 1; h < 3000; h += 41) {
            const DisplayLayout layout = layoutFor(w, h);
            ASSERT_GE(layout.x, 0);
            ASSERT_GE(layout.y, 0);
            ASSERT_LE(layout.x + layout.width, w) << w << "x" << h;
            ASSERT_LE(layout.y + layout.height, h) << w << "x" << h;
            // One side fills the output, the other keeps 4:3 to a pixel.
            ASSERT_TRUE(layout.width == w || layout.height == h) << w << "x" << h;
            // One pixel of height weighs 4 here and one of width 3; 933x700 gives 2799 - 2800, a
            // difference of 1.
            ASSERT_LE(std::abs(layout.width * 3 - layout.height * 4), 4) << w << "x" << h;
            // The sharp stage never grows past the picture.
            ASSERT_TRUE(layout.scaleX == 1 || 640 * layout.scaleX <= layout.width);
            // Scale 1 is exempt because a 240-row picture is already shorter than the page's 350.
            ASSERT_TRUE(layout.scaleY == 1 || 350 * layout.scaleY <= layout.height);
        }
    }
}

TEST(DisplayLayout, NothingFitsNoOutput) {
    const DisplayLayout layout = layoutFor(0, 0);
    EXPECT_EQ(layout.width, 0);
    EXPECT_EQ(layout.height, 0);
}

TEST(DisplayLayout, TellsSoftwareRasterisersFromGraphicsCards) {
    struct Case {
        const char* gl_renderer;
        bool software;
    };
    // LLVM and Mesa also appear in the names of real cards, so neither word alone may decide. An
    // empty name counts as hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"Microsoft Basic Render Driver", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (Mesa Intel(R) Xe Graphics)", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSoftwareRasteriser(c.gl_renderer), c.software) << c.gl_renderer;
    }
}

}  // namespace
}  // namespace lex
