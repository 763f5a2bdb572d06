// The cost of drawing each whole screen once, on one core. Each benchmark
// calls the program's own drawing routines on a program with the state the
// screen shows, up to the point where the screen waits for its first key;
// the score screen, which is only reached by answering, is timed as a run
// of the Spell test up to it minus the same run stopped one key earlier.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "bench_support.h"
#include "opening/opening_screen.h"
#include "screen/pictures/campus_picture.h"

namespace {

using lex::bench::BenchProgram;
using lex::bench::untilKeyWait;

constexpr int kListCount = 50;

// What stopping at a key wait costs by itself: the throw out of the key
// layer. The figures below include it once per wait they stop at (three for
// the Build screen), so it is shown on its own.
void BM_KeyWaitStop(benchmark::State& state) {
    BenchProgram b;
    for (auto _ : state) untilKeyWait([&] { b.program->keyboard.waitKey(); });
}
BENCHMARK(BM_KeyWaitStop)->Unit(benchmark::kMicrosecond);

void BM_Screen_Opening(benchmark::State& state) {
    BenchProgram b;
    lex::OpeningScreen opening(b.program->graphics);
    for (auto _ : state) {
        opening.drawOpeningScreen(1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Screen_Opening)->Unit(benchmark::kMicrosecond);

// The campus picture with the instructions question on its bottom line.
void BM_Screen_Campus(benchmark::State& state) {
    BenchProgram b;
    lex::Screen& s = b.program->screen;
    for (auto _ : state) {
        lex::drawCampusPicture(b.program->screen, b.program->graphics);
        s.fillColour = lex::kWhite;
        s.textColour = lex::kBlack;
        s.showOptionsLine(7);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Screen_Campus)->Unit(benchmark::kMicrosecond);

void BM_Screen_Instructions(benchmark::State& state) {
    BenchProgram b;
    for (auto _ : state) {
        b.program->startup.drawInstructionsScreen();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Screen_Instructions)->Unit(benchmark::kMicrosecond);

// Load's picker over a catalogue of 50 names, drawn as the Load process
// draws it, up to the picker's first key wait. The directory scan is left
// out here and timed with the screen in BM_Process_Load50.
void BM_Screen_Load50(benchmark::State& state) {
    BenchProgram b;
    lex::Program& p = *b.program;
    lex::Screen& s = p.screen;
    char name[16];
    for (int n = 1; n <= kListCount; ++n) {
        std::snprintf(name, sizeof name, "LIST%02d.DTA", n);
        p.lists.insertCatalogueName(name);
    }
    for (auto _ : state) {
        s.drawProcessFrame(20);
        s.flipPage();
        s.fillColour = lex::kWhite;
        s.drawFramedWindow(1, 15, 5, 50);
        s.setCursor(2, 22);
        s.printMessage(44);
        s.fillColour = lex::kWhite;
        s.fillBox(lex::kLoadWindowTextBox);
        s.setCursor(2, 22);
        s.printMessage(44);
        p.lists.drawCatalogue();
        p.lists.catalogueIndex = 0;
        untilKeyWait([&] { p.lists.pickWordList(); });
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Screen_Load50)->Unit(benchmark::kMicrosecond);

// The Load process itself in a directory of 50 list files: the screen and
// the directory scan it starts with, up to the picker's first key wait.
void BM_Process_Load50(benchmark::State& state) {
    lex::bench::BenchDir dir;
    lex::bench::BenchProgram source;
    lex::bench::putFullList(*source.program);
    const lex::ListImage image = lex::toImage(source.program->wordList);
    char name[16];
    for (int n = 1; n <= kListCount; ++n) {
        std::snprintf(name, sizeof name, "LIST%02d.DTA", n);
        std::ofstream(dir.path() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
    }
    BenchProgram b;
    b.platform.files().changeDirectory(dir.path());
    for (auto _ : state) {
        untilKeyWait([&] { b.program->lists.loadProcess(); });
        benchmark::ClobberMemory();
    }
    if (b.program->lists.catalogueCount != kListCount) state.SkipWithError("scan missed lists");
}
BENCHMARK(BM_Process_Load50)->Unit(benchmark::kMicrosecond);

// Build with a full list: the process frame, the help window, the grid of
// 20 words, the word and definition rows with the last entry typed, and the
// full-list warning; each part as Build draws it, up to its key wait.
void BM_Screen_Build20(benchmark::State& state) {
    BenchProgram b;
    lex::Program& p = *b.program;
    lex::Screen& s = p.screen;
    lex::bench::putFullList(p);
    const std::string lastWord = lex::bench::kWords[lex::kMaxWords - 1];
    const std::string line1 = lex::bench::firstLine(lastWord);
    const std::string line2 = lex::bench::secondLine(lastWord);
    const auto type = [&](uint8_t row, uint8_t column, const std::string& text) {
        s.setCursor(row, column);
        s.textColour = lex::kLightRed;
        for (const char c : text) s.drawChar(static_cast<uint8_t>(c));
    };
    for (auto _ : state) {
        s.drawProcessFrame(10);
        s.flipPage();
        s.fillColour = lex::kWhite;
        s.drawFramedWindow(1, 11, 5, 58);
        s.setCursor(2, 13);
        s.textColour = lex::kBlack;
        s.printMessage(72);
        s.fillColour = lex::kBlack;
        s.fillBox(lex::kEntryAreaBox);
        p.wordGrid.drawWordGrid();
        p.wordGrid.currentWord = lex::kMaxWords - 1;
        untilKeyWait([&] { p.wordGrid.enterWord(); });
        type(7, 12, lastWord);
        untilKeyWait([&] { p.authoring.enterDefinition(); });
        type(10, 19, line1);
        type(11, 19, line2);
        untilKeyWait([&] { s.showMessageLine(78); });
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Screen_Build20)->Unit(benchmark::kMicrosecond);

// The Spell process on the full list up to its first question's key wait.
void BM_Screen_SpellQuestion(benchmark::State& state) {
    BenchProgram b;
    lex::bench::putFullList(*b.program);
    for (auto _ : state) {
        untilKeyWait([&] { b.program->learning.spellProcess(); });
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Screen_SpellQuestion)->Unit(benchmark::kMicrosecond);

// The score screen with its list of missed words: a Spell test answering
// all 20 words (every third one wrong) up to the score's key wait, minus the
// same test stopped at the wait after the last answer. The difference is the
// score drawn over the last question plus the one key that asks for it.
void BM_Screen_SpellScore(benchmark::State& state) {
    BenchProgram b;
    lex::bench::putFullList(*b.program);
    const auto toLastAnswer = lex::parseKeyScript(lex::bench::spellAnswers());
    const auto toScore = lex::parseKeyScript(lex::bench::spellAnswers() + "n");
    using Clock = std::chrono::steady_clock;
    const auto timedRun = [&](const std::vector<lex::ScriptKey>& keys) {
        b.platform.addKeys(keys);
        const auto start = Clock::now();
        untilKeyWait([&] { b.program->learning.spellProcess(); });
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (auto _ : state) {
        const double baseline = timedRun(toLastAnswer);
        const double full = timedRun(toScore);
        state.SetIterationTime(std::max(full - baseline, 0.0));
    }
    if (b.program->learning.spell.missedCount != 7) state.SkipWithError("unexpected score");
}
// Each iteration runs two whole tests, so the count is fixed rather than
// left to the manual time, which is a small part of the run.
BENCHMARK(BM_Screen_SpellScore)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

// Study on the full list with Auto display, so the word box shows too, up
// to its first key wait.
void BM_Screen_Study(benchmark::State& state) {
    BenchProgram b;
    lex::bench::putFullList(*b.program);
    b.program->learning.study.autoDisplay = 1;
    for (auto _ : state) {
        untilKeyWait([&] { b.program->learning.studyProcess(); });
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Screen_Study)->Unit(benchmark::kMicrosecond);

}  // namespace
