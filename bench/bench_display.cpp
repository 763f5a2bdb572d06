// The CPU's enlargement of the page into a window (the window-surface path
// of the SDL backend, for machines whose drawing is the CPU's): a whole
// window, and the band of rows a menu move changes.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "opening/opening_screen.h"
#include "platform/palette.h"
#include "platform/sdl/picture_scaler.h"

namespace {

using lex::bench::BenchProgram;

struct Window {
    lex::PictureScaler scaler;
    std::vector<uint32_t> pixels;
    std::array<uint32_t, 16> colours{};
    Window(int width, int height) : pixels(static_cast<size_t>(width) * height) {
        scaler.setOutput(width, height);
        std::copy(lex::kEgaPalette.begin(), lex::kEgaPalette.end(), colours.begin());
    }
    void draw(const lex::Page& page, lex::RowSpan rows) {
        scaler.drawRows(page, colours, 0, rows, reinterpret_cast<uint8_t*>(pixels.data()),
                        scaler.outputWidth() * 4);
    }
};

// The opening screen: text, frames and pictures in many colours.
const lex::Page& openingPage() {
    static BenchProgram b;
    static const bool drawn = [] {
        lex::OpeningScreen opening(b.program->graphics);
        opening.drawOpeningScreen(1);
        return true;
    }();
    (void)drawn;
    return b.platform.frame().pages[1];
}

void BM_ScaleWholeWindow(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    Window window(width, height);
    const lex::Page& page = openingPage();
    for (auto _ : state) {
        window.draw(page, lex::RowSpan{0, height - 1});
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_ScaleWholeWindow)
    ->Args({1280, 960})
    ->Args({1920, 1080})
    ->Args({1001, 700})
    ->Args({1276, 957})
    ->Unit(benchmark::kMicrosecond);

// A menu move redraws two items' rows: 28 page rows.
void BM_ScaleMenuMoveBand(benchmark::State& state) {
    Window window(1280, 960);
    const lex::Page& page = openingPage();
    for (auto _ : state) {
        window.draw(page, window.scaler.outputRowsFor(lex::RowSpan{98, 125}));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ScaleMenuMoveBand)->Unit(benchmark::kMicrosecond);

}  // namespace
