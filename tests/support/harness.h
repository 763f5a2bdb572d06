// Test helpers: run the real program entry on the headless backend in a
// temporary directory, and read back what it drew.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/headless/headless_platform.h"

namespace lex {
class Program;
class SpellResults;
}  // namespace lex

namespace lex::test {

// A fresh directory that is removed again with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// One run of the program: its platform, its program object and the
// directory it ran in. Each run() starts in that directory.
class ProgramRun {
public:
    // results, when given, is told each Spell test's results (--results).
    explicit ProgramRun(SpellResults* results = nullptr);
    ~ProgramRun();

    // Runs the program entry with the key script until it exits or asks
    // for a key the script does not have. Returns the exit status, or
    // nullopt when the script ran out first.
    std::optional<int> run(std::string_view script);
    // Starts the program afresh in the same directory, as a user would after
    // quitting; keys not yet taken stay in the script.
    void restart();

    const std::filesystem::path& dir() const { return dir_.path(); }
    HeadlessPlatform& platform() { return platform_; }
    Program& program() { return *program_; }
    const Page& shownPage() { return platform_.frame().pages[platform_.shownPage()]; }
    const Page& page(int n) { return platform_.frame().pages[n]; }

private:
    TempDir dir_;
    HeadlessPlatform platform_;
    SpellResults* results_;
    std::unique_ptr<Program> program_;
};

// The program's current directory on platform; empty once it has gone.
std::filesystem::path currentDirectoryOf(Platform& platform);

// The character drawn in the cell (row, column) of page, found by matching
// the 8x14 font: ' ' for an empty or solid cell, '?' when nothing matches.
char charAt(const Page& page, int row, int column);
// The characters of len cells from (row, column).
std::string textAt(const Page& page, int row, int column, int len);
// The colour of the glyph in the cell, or nullopt for an empty cell.
std::optional<int> glyphColourAt(const Page& page, int row, int column);
// The colour of the cell's background: the colour of its top-left pixel
// when the glyph does not cover it.
int backgroundAt(const Page& page, int row, int column);
// The set of colours in a pixel box, corners inclusive.
std::set<int> coloursIn(const Page& page, int x1, int y1, int x2, int y2);
inline int pixelAt(const Page& page, int x, int y) {
    return page[y * kScreenWidth + x];
}
// True when page holds text at (row, column).
bool hasText(const Page& page, int row, int column, std::string_view text);
// Finds text anywhere on page; returns the (row, column) of its first cell.
std::optional<std::pair<int, int>> findText(const Page& page, std::string_view text);

// Writes page to a PNG under the test output folder (for looking at).
void savePng(const Page& page, const std::string& name);

}  // namespace lex::test
