// The pages of the storm and fault runs sit in a block of their own, so
// that the sanitizer build reports any drawing past the last page.
#include <gtest/gtest.h>

#include <algorithm>

#include "reliability/heap_frame_platform.h"
#include "shell/program.h"

namespace lex::test {
namespace {

TEST(HeapFramePlatform, TheProgramDrawsOnTheSeparatePages) {
    HeapFramePlatform platform;
    Program program(platform);
    program.graphics.on(1).drawGlyph({632, 336}, lex::kWhite, 'A');  // the last cell of page 1
    const Page& page = platform.frame().pages[1];
    EXPECT_NE(std::count(page.end() - 8 * kScreenWidth, page.end(), 15), 0);
}

#if defined(__SANITIZE_ADDRESS__)
TEST(HeapFramePlatformDeathTest, DrawingBelowTheLastPageIsReported) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            HeapFramePlatform platform;
            Program program(platform);
            program.graphics.on(1).drawGlyph({632, 350}, lex::kWhite, 'A');  // row 25
        },
        "AddressSanitizer");
}
#endif

}  // namespace
}  // namespace lex::test
