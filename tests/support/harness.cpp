/*
 * Runs the program on the headless platform inside a throwaway directory and turns the pixels it
 * drew back into text and colours. ProgramRun feeds a key script to a Program that shares its
 * platform, and the resulting page then goes to the reading functions. Those work cell by cell:
 * readCell collects the colours of an 8x14 cell, builds a bit mask for one colour at a time and
 * looks it up in the font. Text search and comparison are built on that.
 */
#include "harness.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <stdexcept>

#include "platform/headless/png_writer.h"
#include "platform/headless/script_run.h"
#include "screen/graphics/fonts.h"
#include "shell/program.h"

namespace lex::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp overwrites the X's in place, so the path is taken from the buffer only after the
    // call.
    std::string pattern = (fs::temp_directory_path() / "leximora-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may leave read-only parts behind; make them removable first.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    // The walk yields a directory before entering it, so the rights added in the body are in place
    // when increment descends.
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

ProgramRun::ProgramRun(SpellResults* results)
    : results_(results), program_(std::make_unique<Program>(platform_, results)) {}

// Defaulted here because unique_ptr needs the complete Program, which the header only declares.
ProgramRun::~ProgramRun() = default;

void ProgramRun::restart() {
    // The old program is destroyed before its successor is built, so two never share the platform.
    program_.reset();
    program_ = std::make_unique<Program>(platform_, results_);
}

std::optional<int> ProgramRun::run(std::string_view script) {
    platform_.addScript(script);
    platform_.files().changeDirectory(dir_.path());
    return runUntilScriptEnds([&] { program_->run(); });
}

fs::path currentDirectoryOf(Platform& platform) {
    std::string path;
    if (platform.files().currentDirectory(path) != 0) return {};
    return path;
}

namespace {

std::array<uint8_t, 14> cellMask(const Page& page, int row, int column, int colour) {
    std::array<uint8_t, 14> mask{};
    for (int y = 0; y < 14; ++y) {
        uint8_t bits = 0;
        for (int x = 0; x < 8; ++x) {
            if (pixelAt(page, column * 8 + x, row * 14 + y) == colour) {
                // The leftmost pixel is the high bit: x = 0 sets 0x80, x = 7 sets 0x01.
                bits = static_cast<uint8_t>(bits | (0x80 >> x));
            }
        }
        mask[y] = bits;
    }
    return mask;
}

std::optional<int> matchGlyph(const std::array<uint8_t, 14>& mask) {
    // The printable ASCII codes; the solid block and the code page's upper
    // half (whose full block is the same image) are not read as characters.
    for (int code = 33; code <= 125; ++code) {
        if (std::equal(mask.begin(), mask.end(), normalFont.begin() + code * kNormalGlyphBytes)) {
            return code;
        }
    }
    for (int code = 24; code <= 27; ++code) {
        if (std::equal(mask.begin(), mask.end(), normalFont.begin() + code * kNormalGlyphBytes)) {
            return code;
        }
    }
    return std::nullopt;
}

struct CellReading {
    char character = ' ';
    std::optional<int> colour;
};

CellReading readCell(const Page& page, int row, int column) {
    const std::set<int> colours =
        coloursIn(page, column * 8, row * 14, column * 8 + 7, row * 14 + 13);
    // A cell of one colour reads as a space with no glyph colour, whatever that colour is.
    if (colours.size() < 2) return {};
    // Either colour may be the ink, so each is tried, lowest number first. With colours 0 and 7,
    // the mask of 0 is looked up before that of 7.
    for (int colour : colours) {
        if (const auto code = matchGlyph(cellMask(page, row, column, colour))) {
            return {static_cast<char>(*code), colour};
        }
    }
    return {'?', std::nullopt};
}

}  // namespace

char charAt(const Page& page, int row, int column) {
    return readCell(page, row, column).character;
}

std::string textAt(const Page& page, int row, int column, int len) {
    std::string text;
    for (int i = 0; i < len; ++i) text += charAt(page, row, column + i);
    return text;
}

std::optional<int> glyphColourAt(const Page& page, int row, int column) {
    // Also nullopt for a cell that reads as '?'.
    return readCell(page, row, column).colour;
}

int backgroundAt(const Page& page, int row, int column) {
    const auto glyph = glyphColourAt(page, row, column);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int c = pixelAt(page, column * 8 + x, row * 14 + y);
            if (!glyph || c != *glyph) return c;
        }
    }
    // Reached only if the glyph covered the whole cell. Without a glyph the first pixel has
    // already been returned, so the dereference holds.
    return *glyph;
}

std::set<int> coloursIn(const Page& page, int x1, int y1, int x2, int y2) {
    std::set<int> colours;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) colours.insert(pixelAt(page, x, y));
    }
    return colours;
}

bool hasText(const Page& page, int row, int column, std::string_view text) {
    return textAt(page, row, column, static_cast<int>(text.size())) == text;
}

std::optional<std::pair<int, int>> findText(const Page& page, std::string_view text) {
    for (int row = 0; row < 25; ++row) {
        // Rows are read separately, so text that wraps onto the next row is not found.
        const std::string line = textAt(page, row, 0, 80);
        if (const auto at = line.find(text); at != std::string::npos) {
            return std::pair{row, static_cast<int>(at)};
        }
    }
    return std::nullopt;
}

void savePng(const Page& page, const std::string& name) {
    const char* dir = std::getenv("LEXIMORA_TEST_PNG_DIR");
    if (dir == nullptr) return;
    writePagePng(page, (fs::path(dir) / (name + ".png")).string());
}

}  // namespace lex::test
