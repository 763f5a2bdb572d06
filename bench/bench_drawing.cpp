// Drawing costs: the primitives against memset, glyphs and messages per
// second, and whole screens.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "platform/headless/headless_platform.h"
#include "screen/graphics/graphics.h"
#include "screen/graphics/tiles.h"
#include "shell/program.h"

namespace {

using lex::Frame;
// Both corners belong to the rectangle, so the far one is the size less one in each direction.
constexpr lex::Rect kWholePage{{0, 0}, {lex::kScreenWidth - 1, lex::kScreenHeight - 1}};

// The baseline for the two page fills below: all three count the bytes of one page per pass, so
// their rates compare directly.
void BM_Memset_WholePage(benchmark::State& state) {
    auto frame = std::make_unique<Frame>();
    uint8_t colour = 0;
    for (auto _ : state) {
        // The increment comes before the mask, so the values run 1 to 15, then 0. When the byte
        // wraps from 255 to 0 the cycle goes on unbroken, because 256 is a multiple of 16.
        std::memset(frame->pages[0].data(), ++colour & 15, frame->pages[0].size());
        // Makes the compiler treat the page as read here; without it, stores that the next pass
        // overwrites could be dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame->pages[0].size()));
}
BENCHMARK(BM_Memset_WholePage);

void BM_FillRect_WholePageSolid(benchmark::State& state) {
    auto frame = std::make_unique<Frame>();
    lex::Graphics graphics(*frame);
    uint8_t colour = 0;
    for (auto _ : state) {
        graphics.on(0).fillRect(kWholePage, lex::Colour{static_cast<uint8_t>(++colour & 15)});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame->pages[0].size()));
}
BENCHMARK(BM_FillRect_WholePageSolid);

void BM_FillRect_WholePagePattern(benchmark::State& state) {
    auto frame = std::make_unique<Frame>();
    lex::Graphics graphics(*frame);
    for (auto _ : state) {
        // 0xAA is 10101010 in binary: set and clear bits alternate. Colour and pattern stay fixed,
        // so every pass does the same work.
        graphics.on(0).fillRect(kWholePage, lex::kMagenta, 0xAA);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame->pages[0].size()));
}
BENCHMARK(BM_FillRect_WholePagePattern);

void BM_DrawGlyph(benchmark::State& state) {
    auto frame = std::make_unique<Frame>();
    lex::Graphics graphics(*frame);
    uint8_t code = 33;
    for (auto _ : state) {
        // The column follows the code and stays a multiple of 8 from 0 to 632: code 33 gives 264,
        // 79 gives 632 and 80 starts again at 0.
        graphics.on(0).drawGlyph({(code % 80) * 8, 140}, lex::kLightRed, code);
        // Cycles through the 93 codes from 33 to 125.
        code = code == 125 ? 33 : code + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawGlyph);

void BM_DrawLargeGlyph(benchmark::State& state) {
    auto frame = std::make_unique<Frame>();
    lex::Graphics graphics(*frame);
    uint8_t code = 33;
    for (auto _ : state) {
        // Steps of 16 over 40 places: code 33 gives 528, 39 gives 624 and 40 gives 0.
        graphics.on(0).drawLargeGlyph({(code % 40) * 16, 140}, lex::kLightRed, code);
        code = code == 125 ? 33 : code + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawLargeGlyph);

void BM_DrawTile(benchmark::State& state) {
    auto frame = std::make_unique<Frame>();
    lex::Graphics graphics(*frame);
    uint8_t tile = 0;
    for (auto _ : state) {
        graphics.on(0).drawTile(tile, {5, 10});
        // The remainder keeps the number below kTileCount; the position never changes, so only the
        // tile varies.
        tile = static_cast<uint8_t>((tile + 1) % lex::kTileCount);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTile);

// The instructions text, the longest message: glyphs drawn per second.
void BM_PrintMessage_Instructions(benchmark::State& state) {
    // Declared before the program built on it, so it is destroyed after it.
    lex::HeadlessPlatform platform;
    auto program = std::make_unique<lex::Program>(platform);
    lex::Screen& screen = program->screen;
    int glyphs = 0;
    // Counts the bytes from 16 to 127 once, outside the timed loop; a 13 adds nothing, a 65 adds
    // one.
    for (const uint8_t b : screen.messages.text(2)) glyphs += (b > 15 && b < 128);
    for (auto _ : state) {
        // Each pass starts from the same place, wherever the last printing left the cursor.
        screen.setCursor(1, 2);
        screen.printMessage(2);
    }
    state.SetItemsProcessed(state.iterations() * glyphs);
}
BENCHMARK(BM_PrintMessage_Instructions);

void BM_Screen_MainMenu(benchmark::State& state) {
    lex::HeadlessPlatform platform;
    auto program = std::make_unique<lex::Program>(platform);
    for (auto _ : state) {
        program->menu.drawMainMenu();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Screen_MainMenu)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies main for the benchmark program, which runs the benchmarks registered in every file
// linked with it; a second one would clash at link time.
BENCHMARK_MAIN();
