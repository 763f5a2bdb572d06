// The CPU's enlargement of the page into a window (the window-surface path
// of the SDL backend, for machines whose drawing is the CPU's): a whole
// window, and the band of rows a menu move changes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "opening/opening_screen.h"
#include "platform/display/picture_scaler.h"
#include "platform/headless/script_run.h"
#include "platform/palette.h"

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

// The page the program shows after keys, from a fresh start.
lex::Page screenAfter(const std::string& keys) {
    lex::bench::BenchDir dir;
    lex::HeadlessPlatform platform(keys);
    lex::runUntilScriptEnds([&] { lex::runLeximora(platform); });
    return platform.frame().pages[static_cast<size_t>(platform.shownPage())];
}

// What the window surface path draws for one key: the areas that changed
// from one screen to the next, in the window the program opens on a
// 1280x1024 desktop with a window manager's frame.
void changedScreen(benchmark::State& state, const std::string& before, const std::string& after,
                   bool cold = false) {
    const lex::Page was = screenAfter(before);
    const lex::Page now = screenAfter(after);
    Window window(1278, 959);
    std::vector<lex::PageArea> areas;
    long pixels = 0;
    // Larger than the last-level cache: writing it leaves nothing of the
    // window or the tables cached, as after the program's wait for a key.
    std::vector<uint8_t> other(cold ? size_t{64} << 20 : 0);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            for (size_t i = 0; i < other.size(); i += 64) other[i] = static_cast<uint8_t>(i);
            benchmark::ClobberMemory();
            state.ResumeTiming();
        }
        lex::findChangedAreas(now, was, &areas);
        pixels = 0;
        for (const lex::PageArea& area : areas) {
            const lex::RowSpan rows = window.scaler.outputRowsFor(area.rows);
            const lex::RowSpan columns = window.scaler.outputColumnsFor(area.columns);
            window.scaler.drawArea(now, window.colours, 0, rows, columns,
                                   reinterpret_cast<uint8_t*>(window.pixels.data()), 1278 * 4);
            pixels += long{rows.last - rows.first + 1} * (columns.last - columns.first + 1);
        }
        benchmark::ClobberMemory();
    }
    state.counters["window_pixels"] = static_cast<double>(pixels);
}
void BM_WindowMenuMove(benchmark::State& state) {
    changedScreen(state, " n", " n{Down}");
}
BENCHMARK(BM_WindowMenuMove)->Unit(benchmark::kMicrosecond);
// The same with nothing in the caches.
void BM_WindowMenuMoveCold(benchmark::State& state) {
    changedScreen(state, " n", " n{Down}", true);
}
BENCHMARK(BM_WindowMenuMoveCold)->Unit(benchmark::kMicrosecond);
void BM_WindowBuildScreen(benchmark::State& state) {
    changedScreen(state, " n", " n{Enter}");
}
BENCHMARK(BM_WindowBuildScreen)->Unit(benchmark::kMicrosecond);
void BM_WindowBackToMenu(benchmark::State& state) {
    changedScreen(state, " n{Enter}", " n{Enter}{Esc}");
}
BENCHMARK(BM_WindowBackToMenu)->Unit(benchmark::kMicrosecond);
void BM_WindowTypedLetter(benchmark::State& state) {
    changedScreen(state, " n{Enter}ab", " n{Enter}abc");
}
BENCHMARK(BM_WindowTypedLetter)->Unit(benchmark::kMicrosecond);

}  // namespace
