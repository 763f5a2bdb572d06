// The two ways a page reaches the window give the same pixels: SDL's
// software renderer (the renderer path where the drawing is the CPU's), and
// PictureScaler writing the window surface, at window sizes of every shape,
// for the program's real screens and a page where every pixel differs from
// its neighbours. And the window surface, updated a few changed rows at a
// time, always holds exactly the whole picture of the shown page.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/picture_scaler.h"
#include "platform/palette.h"
#include "platform/sdl/sdl_platform.h"
#include "support/harness.h"
#include "support/startup_keys.h"
#include "window_pixels.h"

namespace lex {
namespace {

namespace fs = std::filesystem;

struct Screen {
    std::string name;
    Page page;
};

// The shown page of the program after keys, in a directory holding the
// example list SOLAR.
Page screenAfter(const std::string& keys) {
    test::ProgramRun run;
    fs::copy_file(fs::path(LEXIMORA_EXAMPLES_DIR) / "SOLAR.DTA", run.dir() / "SOLAR.DTA");
    run.run(keys);
    return run.shownPage();
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = [] {
        const std::string menu(test::kPassStartup);
        std::vector<Screen> list = {
            {"opening", screenAfter("")},
            {"campus picture", screenAfter(" ")},
            {"main menu", screenAfter(menu)},
            {"main menu, moved", screenAfter(menu + "{Down}{Down}")},
            {"build", screenAfter(menu + "{Enter}Moon{Enter}Earth's own")},
            {"load", screenAfter(menu + "{Down}{Enter}")},
        };
        // Every pixel unlike its neighbours: each one's mix shows.
        Screen noise{"every pixel different", {}};
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                noise.page[static_cast<size_t>(y * kScreenWidth + x)] =
                    static_cast<uint8_t>((x * 7 + y * 3 + (x * y) % 5) % 16);
            }
        }
        list.push_back(noise);
        return list;
    }();
    return all;
}

// Sizes of every shape: 4:3, wide, tall, odd, smaller and larger than the
// page, whole-number enlargements of 1 to 4.
struct Size {
    int width, height;
};
const Size kSizes[] = {{640, 480},   {800, 600},  {1024, 768}, {1280, 960}, {1366, 768},
                       {1920, 1080}, {1001, 700}, {333, 250},  {700, 1000}, {2400, 1800}};

// The picture PictureScaler makes of page, as 0xRRGGBB.
std::vector<uint32_t> scaled(const Page& page, int width, int height) {
    PictureScaler scaler;
    scaler.setOutput(width, height);
    std::array<uint32_t, 16> colours{};
    std::copy(kEgaPalette.begin(), kEgaPalette.end(), colours.begin());
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    scaler.drawRows(page, colours, 0, RowSpan{0, height - 1},
                    reinterpret_cast<uint8_t*>(pixels.data()), width * 4);
    return pixels;
}

// Empty when a equals b, else where and how they first differ.
std::string firstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                            int width) {
    if (a.size() != b.size()) return "sizes differ";
    size_t count = 0, first = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        if (count++ == 0) first = i;
    }
    if (count == 0) return "";
    char text[160];
    std::snprintf(text, sizeof text, "%zu pixels differ, first at %zu,%zu: %06X against %06X",
                  count, first % static_cast<size_t>(width), first / static_cast<size_t>(width),
                  a[first], b[first]);
    return text;
}

class PicturePathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    std::unique_ptr<Platform> open(PicturePath path) {
        SdlOptions options;
        options.picture = path;
        std::string error;
        std::unique_ptr<Platform> platform = makeSdlPlatform(&error, options);
        EXPECT_NE(platform, nullptr) << error;
        return platform;
    }

    // Resizes the window and lets the backend take the change.
    static void resize(Platform& platform, const Size& size) {
        SDL_SetWindowSize(test::backendWindow(), size.width, size.height);
        platform.keyWaiting();
    }

    static void show(Platform& platform, const Page& page) {
        platform.frame().pages[0] = page;
        platform.showPage(0);
    }
};

TEST_F(PicturePathsTest, TheScalerDrawsWhatTheSoftwareRendererShows) {
    std::unique_ptr<Platform> platform = open(PicturePath::renderer);
    ASSERT_NE(platform, nullptr);
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(test::backendWindow()), &info), 0);
    ASSERT_STREQ(info.name, "software");
    for (const Size& size : kSizes) {
        resize(*platform, size);
        for (const Screen& screen : screens()) {
            show(*platform, screen.page);
            int width = 0, height = 0;
            const std::vector<uint32_t> shown = test::windowPixels(&width, &height);
            ASSERT_EQ(width, size.width);
            ASSERT_EQ(height, size.height);
            EXPECT_EQ(firstDifference(scaled(screen.page, width, height), shown, width), "")
                << screen.name << " at " << width << "x" << height;
        }
    }
}

TEST_F(PicturePathsTest, TheSurfaceHoldsTheWholePictureAfterEachChange) {
    std::unique_ptr<Platform> platform = open(PicturePath::surface);
    ASSERT_NE(platform, nullptr);
    ASSERT_EQ(SDL_GetRenderer(test::backendWindow()), nullptr);
    for (const Size& size : {Size{1280, 960}, Size{1001, 700}, Size{333, 250}}) {
        resize(*platform, size);
        // Each screen after each other, so that every change is drawn as the
        // changed rows only; then back to the first.
        std::vector<const Screen*> order;
        for (const Screen& screen : screens()) order.push_back(&screen);
        order.push_back(&screens().front());
        for (const Screen* screen : order) {
            show(*platform, screen->page);
            int width = 0, height = 0;
            const std::vector<uint32_t> shown = test::windowPixels(&width, &height);
            EXPECT_EQ(firstDifference(scaled(screen->page, width, height), shown, width), "")
                << screen->name << " at " << width << "x" << height;
        }
        // Single pixels, at the corners, the edges and inside, then a small
        // block: only the columns about them are drawn.
        Page dotted = screens().front().page;
        const int dots[][2] = {{0, 0},     {639, 0}, {0, 349},   {639, 349}, {320, 175},
                               {321, 176}, {1, 200}, {638, 100}, {100, 1},   {400, 348}};
        for (const auto& dot : dots) {
            uint8_t& pixel = dotted[static_cast<size_t>(dot[1] * kScreenWidth + dot[0])];
            pixel = static_cast<uint8_t>((pixel + 5) % 16);
            show(*platform, dotted);
            int width = 0, height = 0;
            const std::vector<uint32_t> shown = test::windowPixels(&width, &height);
            EXPECT_EQ(firstDifference(scaled(dotted, width, height), shown, width), "")
                << "pixel " << dot[0] << "," << dot[1] << " at " << width << "x" << height;
        }
        for (int y = 150; y < 164; ++y) {
            for (int x = 300; x < 308; ++x) dotted[static_cast<size_t>(y * kScreenWidth + x)] = 14;
        }
        show(*platform, dotted);
        {
            int width = 0, height = 0;
            const std::vector<uint32_t> shown = test::windowPixels(&width, &height);
            EXPECT_EQ(firstDifference(scaled(dotted, width, height), shown, width), "")
                << "a block at " << width << "x" << height;
        }
        // One row changed alone, at the top, in the middle and at the bottom.
        Page page = screens().front().page;
        for (const int y : {0, 1, 174, 175, kScreenHeight - 2, kScreenHeight - 1}) {
            std::fill(page.begin() + y * kScreenWidth, page.begin() + (y + 1) * kScreenWidth,
                      static_cast<uint8_t>(y % 15 + 1));
            show(*platform, page);
            int width = 0, height = 0;
            const std::vector<uint32_t> shown = test::windowPixels(&width, &height);
            EXPECT_EQ(firstDifference(scaled(page, width, height), shown, width), "")
                << "row " << y << " at " << width << "x" << height;
        }
    }
}

// An area drawn over the picture of another page holds that page's picture
// inside it and leaves every pixel outside it alone: areas of odd and even
// bounds, a pixel wide, touching the bars and the edges.
TEST(PictureScalerTest, AnAreaDrawsItsPixelsAndNoOthers) {
    const Page& before = screens().front().page;
    const Page& after = screens().back().page;
    std::array<uint32_t, 16> colours{};
    std::copy(kEgaPalette.begin(), kEgaPalette.end(), colours.begin());
    struct Area {
        RowSpan rows, columns;
    };
    const Area areas[] = {{{0, 0}, {0, 0}},         {{1, 2}, {1, 1}},       {{3, 40}, {5, 6}},
                          {{100, 131}, {7, 300}},   {{17, 17}, {0, 10000}}, {{0, 10000}, {33, 34}},
                          {{250, 699}, {299, 998}}, {{5, 9}, {-3, 2}}};
    for (const Size& size : {Size{1278, 959}, Size{1366, 768}, Size{333, 250}, Size{700, 1000}}) {
        const std::vector<uint32_t> was = scaled(before, size.width, size.height);
        const std::vector<uint32_t> now = scaled(after, size.width, size.height);
        PictureScaler scaler;
        scaler.setOutput(size.width, size.height);
        for (const Area& area : areas) {
            std::vector<uint32_t> pixels = was;
            scaler.drawArea(after, colours, 0, area.rows, area.columns,
                            reinterpret_cast<uint8_t*>(pixels.data()), size.width * 4);
            std::vector<uint32_t> expected = was;
            for (int y = std::max(area.rows.first, 0);
                 y <= std::min(area.rows.last, size.height - 1); ++y) {
                for (int x = std::max(area.columns.first, 0);
                     x <= std::min(area.columns.last, size.width - 1); ++x) {
                    const size_t at = static_cast<size_t>(y) * size.width + x;
                    expected[at] = now[at];
                }
            }
            EXPECT_EQ(firstDifference(pixels, expected, size.width), "")
                << "rows " << area.rows.first << "-" << area.rows.last << ", columns "
                << area.columns.first << "-" << area.columns.last << " at " << size.width << "x"
                << size.height;
        }
    }
}

}  // namespace
}  // namespace lex
