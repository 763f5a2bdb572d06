// A whole session on the headless backend, driven by its key script with the
// virtual clock: start-up, Build a full list with two-line definitions, save
// it, Load it, Spell every word, Study every word, Quit. Reports the CPU
// time per key handled; the tunes only step the virtual clock, so what is
// left is the program's own work (drawing, key handling, the list file).
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "platform/headless/script_run.h"

namespace {

void BM_Session_PerKey(benchmark::State& state) {
    lex::bench::BenchDir dir;
    const auto keys = lex::parseKeyScript(lex::bench::sessionScript());
    const auto keyCount = static_cast<int64_t>(keys.size());
    for (auto _ : state) {
        lex::HeadlessPlatform platform;
        platform.addKeys(keys);
        platform.files().changeDirectory(dir.path());
        const int status = lex::runUntilScriptEnds([&] {
                               lex::Program program(platform);
                               program.run();
                           }).value_or(-1);
        state.PauseTiming();
        std::error_code ignored;
        const bool saved = std::filesystem::remove(dir.path() / "SESSION.DTA", ignored);
        if (status != 3 || platform.keysLeft() != 0 || !saved) {
            state.SkipWithError("the session did not run to its Quit");
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * keyCount);
    state.counters["keys"] = static_cast<double>(keyCount);
    // Seconds of CPU per key: the rate of keys, inverted.
    state.counters["cpu_per_key"] =
        benchmark::Counter(static_cast<double>(state.iterations() * keyCount),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Session_PerKey)->Unit(benchmark::kMillisecond);

}  // namespace
