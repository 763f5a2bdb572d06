// leximora in a web page: the program on the page's platform, and the calls
// the page makes into it (keys, audio, the picture's layout, lists added).
#include <emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lists/digest.h"
#include "lists/list_link.h"
#include "lists/list_store.h"
#include "lists/list_text.h"
#include "lists/review.h"
#include "platform/display/display_layout.h"
#include "platform/palette.h"
#include "platform/pc_keys/cp437.h"
#include "platform/pc_keys/key_table.h"
#include "platform/posix/user_data.h"
#include "platform/web/web_lists.h"
#include "platform/web/web_platform.h"
#include "screen/colours.h"
#include "screen/graphics/graphics.h"
#include "screen/screen_text.h"
#include "shell/program.h"
#include "shell/results_file.h"

// The bodies are JavaScript.
// clang-format off
EM_JS(void, web_attach_program, (void* program), { leximoraPage.attachProgram(program); });
EM_JS(void, web_ended, (int status), { leximoraPage.ended(status); });
// The shown page's text has changed at a key wait; the page asks for it
// (leximora_shown_text) when it shows it, after the picture's frame.
EM_JS(void, web_screen_text_changed, (const void* shown), { leximoraPage.screenText(shown); });
// The toolbar's Keep results switch and name field (results.js).
EM_JS(int, web_results_wanted, (), { return leximoraResults.keeping() ? 1 : 0; });
EM_JS(char*, web_results_pupil, (), { return leximoraPage.newString(leximoraResults.pupil()); });
EM_JS(void, web_keep_results, (const char* time, const char* pupil, const char* list, int right,
                               int asked, const char* missed, const char* rows), {
  leximoraResults.keep({time: UTF8ToString(time), pupil: UTF8ToString(pupil), list: UTF8ToString(list),
    right, asked, missed: UTF8ToString(missed).split('\n').filter(word => word.length > 0),
    rows: UTF8ToString(rows)});
});
// clang-format on

namespace {

// A string handed to the page, which frees it.
char* toPage(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The text of the shown page's cells as UTF-8 rows, the arrows of the key
// hints as arrows.
std::string shownText(const lex::ScreenText& text, int page) {
    static constexpr std::string_view kArrows[] = {"\u2191", "\u2193", "\u2192", "\u2190"};
    constexpr uint8_t kFirstArrow = 24;
    std::string rows;
    const lex::ScreenText::PageCells& cells = text.cells(page);
    for (int row = 0; row < lex::kTextRows; ++row) {
        for (int column = 0; column < lex::kTextColumns; ++column) {
            const uint8_t code = cells[static_cast<size_t>(row * lex::kTextColumns + column)];
            if (code >= kFirstArrow && code < kFirstArrow + 4) {
                rows += kArrows[code - kFirstArrow];
            } else {
                const char byte = static_cast<char>(code);
                rows += lex::utf8FromCp437(std::string_view(&byte, 1));
            }
        }
        rows += '\n';
    }
    return rows;
}

// How the shown page's cells look, row by row as the rows of shownText: a
// letter a cell, 'a' plus the colour of its fill, a capital when the cell
// is marked (the highlighted item, the choice in force).
std::string shownLooks(const lex::ScreenText& text, int page) {
    std::string looks;
    looks.reserve(static_cast<size_t>(lex::kTextRows) * (lex::kTextColumns + 1));
    for (uint8_t row = 0; row < lex::kTextRows; ++row) {
        for (uint8_t column = 0; column < lex::kTextColumns; ++column) {
            const lex::CellPosition cell{row, column};
            const char base = text.marked(page, cell) ? 'A' : 'a';
            looks += static_cast<char>(base + text.paper(page, cell).index);
        }
        looks += '\n';
    }
    return looks;
}

// The shown page's text as it was at the last key wait where it changed,
// kept until the page asks for it: building its rows is no part of the
// work between a key and its picture.
struct ShownText {
    lex::ScreenText text;
    int page = 0;
};

constexpr std::string_view kStartText = "Press a key or click to start";

// The start notice in the program's own letters and colours: a white framed
// box on the blue of its screens.
void drawStartNotice(lex::Page& page) {
    page.fill(lex::kBlue.index);
    lex::Painter painter(page);
    const int width = static_cast<int>(kStartText.size()) * lex::kCellWidth + 48;
    const int x1 = ((lex::kScreenWidth - width) / 2) & ~7;
    const int y1 = 150;
    painter.fillRect({{x1, y1}, {x1 + width - 1, y1 + 49}}, lex::kLightCyan);
    painter.fillRect({{x1 + 8, y1 + 4}, {x1 + width - 9, y1 + 45}}, lex::kWhite);
    for (size_t i = 0; i < kStartText.size(); ++i) {
        painter.drawGlyph({x1 + 24 + lex::kCellWidth * static_cast<int>(i), y1 + 18}, lex::kBlack,
                          static_cast<uint8_t>(kStartText[i]));
    }
}

// The Spell tests' results, handed to the page while its Keep results
// switch is on, as the same CSV rows the desktop's --results writes.
class PageResults : public lex::SpellResults {
public:
    void keepSpellTest(const lex::SpellTestResult& result) override {
        if (web_results_wanted() == 0) return;
        char* name = web_results_pupil();
        const std::string pupil = name != nullptr ? name : "";
        std::free(name);
        const std::string time = lex::isoTime(lex::posix::wallClockNow());
        int right = 0;
        std::string missed;
        for (const lex::AskedWord& asked : result.words) {
            if (asked.right) {
                ++right;
            } else {
                missed += lex::utf8FromCp437(asked.word) + "\n";
            }
        }
        web_keep_results(time.c_str(), pupil.c_str(), lex::utf8FromCp437(result.listName).c_str(),
                         right, static_cast<int>(result.words.size()), missed.c_str(),
                         lex::resultRows(result, time, pupil).c_str());
    }
};

}  // namespace

extern "C" {

// Make a review list: the words missed most often in the results (CSV as
// the desktop writes it; only pupil's rows unless pupil is empty) as a list
// file's 4224 bytes at image. The answer, which the page frees, is "ok N"
// (N words), "none" (nothing missed), or "refused" and one line per problem.
EMSCRIPTEN_KEEPALIVE char* leximora_review_list(const char* csv, const char* pupil,
                                                uint8_t* image) {
    lex::ReviewFilter filter;
    if (pupil[0] != '\0') filter.pupil = pupil;
    const lex::Review review = lex::reviewMissedWords(csv, filter);
    std::string problems;
    for (const std::string& e : review.errors) problems += "results " + e + "\n";
    if (!problems.empty()) return toPage("refused\n" + problems);
    if (review.entries.empty()) return toPage("none");
    const lex::listtool::Built built = lex::listtool::buildWordList(review.entries);
    for (const lex::listtool::SourceError& e : built.errors) problems += e.message + "\n";
    if (!problems.empty()) return toPage("refused\n" + problems);
    const lex::ListImage bytes = lex::toImage(built.list);
    std::copy(bytes.begin(), bytes.end(), image);
    return toPage("ok " + std::to_string(review.entries.size()));
}

// Print: the entries of a list file's bytes as the page lays them out, one
// line each, the word and the definition (its rows joined by blanks) split
// by a tab; "" for bytes Load would refuse. The page frees the answer.
EMSCRIPTEN_KEEPALIVE char* leximora_list_entries(const uint8_t* data, int size) {
    const std::vector<uint8_t> bytes(data, data + (size > 0 ? size : 0));
    if (!lex::isLoadable(bytes)) return toPage("");
    lex::ListImage image{};
    std::copy(bytes.begin(), bytes.end(), image.begin());
    const lex::WordList list = lex::fromImage(image);
    std::string out;
    for (int i = 0; i < lex::listtool::listCount(list); ++i) {
        const int wordLength = std::min<int>(list.wordLengths[i], lex::kWordFieldBytes);
        out += lex::utf8FromCp437(std::string_view(
            reinterpret_cast<const char*>(list.words[i].data()), static_cast<size_t>(wordLength)));
        out += '\t';
        const int length = std::min<int>(list.definitionLengths[i], lex::kDefinitionFieldBytes);
        std::string definition;
        for (const std::string& row :
             lex::listtool::drawnRows(list.definitions[i].data(), length)) {
            const std::string_view text = lex::listtool::trimmed(row);
            if (text.empty()) continue;
            if (!definition.empty()) definition += ' ';
            definition += lex::utf8FromCp437(text);
        }
        out += definition + '\n';
    }
    return toPage(out);
}

// The screen text kept at the last key wait: its 25 rows (UTF-8, one a
// line) or, with looks, how their cells look. The page frees it.
EMSCRIPTEN_KEEPALIVE char* leximora_shown_text(const ShownText* shown, int looks) {
    return toPage(looks != 0 ? shownLooks(shown->text, shown->page)
                             : shownText(shown->text, shown->page));
}

// The platform's current directory, which the page frees.
EMSCRIPTEN_KEEPALIVE char* leximora_current_directory(lex::WebPlatform* platform) {
    std::string path;
    if (platform->diskFiles().currentDirectory(path) != 0) path.clear();
    return toPage(path);
}

// Modifier bits as the page passes them.
enum PageModifier : uint32_t {
    kPageShift = 1,
    kPageCtrl = 2,
    kPageAlt = 4,
    kPageNumLock = 8,
    kPageAltGraph = 16,
};

// The key events of a key-down, for the page's queue: for each, code |
// extended << 8, and 1 << 9 for "there is one"; 0 when the press gives
// none. usage is the key's HID usage id, character what the layout puts on
// the key unmodified, typed what this press types (0: nothing).
EMSCRIPTEN_KEEPALIVE int leximora_key(uint32_t usage, uint32_t modifiers, uint32_t character,
                                      uint32_t typed) {
    lex::KeyDown down;
    down.usage = static_cast<uint16_t>(usage);
    // AltGr types the layout's third characters; it is neither Ctrl nor Alt,
    // though a browser may report both with it.
    const bool alt_gr = (modifiers & kPageAltGraph) != 0;
    if (modifiers & kPageShift) down.modifiers |= lex::kModShift;
    if ((modifiers & kPageCtrl) && !alt_gr) down.modifiers |= lex::kModCtrl;
    if ((modifiers & kPageAlt) && !alt_gr) down.modifiers |= lex::kModAlt;
    if (alt_gr) down.modifiers |= lex::kModAltGr;
    if (modifiers & kPageNumLock) down.modifiers |= lex::kModNumLock;
    down.character = static_cast<char32_t>(character);
    if (const std::optional<lex::KeyEvent> key = lex::keyEventFor(down)) {
        return 1 << 9 | (key->extended ? 1 << 8 : 0) | key->code;
    }
    if (typed != 0 && lex::typesText(down.modifiers)) {
        if (const std::optional<uint8_t> byte =
                lex::cp437FromCodePoint(static_cast<char32_t>(typed))) {
            return 1 << 9 | *byte;
        }
    }
    return 0;
}

// The sixteen colours as 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE const uint32_t* leximora_palette() {
    return lex::kEgaPalette.data();
}

EMSCRIPTEN_KEEPALIVE const float* leximora_render(lex::WebPlatform* platform, int frames) {
    return platform->renderAudio(frames);
}

// The picture's rectangle in a canvas of width x height and its whole-number
// enlargement: x, y, width, height, scaleX, scaleY into out.
EMSCRIPTEN_KEEPALIVE void leximora_layout(int width, int height, int* out) {
    const lex::DisplayLayout layout = lex::layoutFor(width, height);
    out[0] = layout.x;
    out[1] = layout.y;
    out[2] = layout.width;
    out[3] = layout.height;
    out[4] = layout.scaleX;
    out[5] = layout.scaleY;
}

// Add lists: the file name (UTF-8) and bytes of a chosen or dropped file
// made into a list file's 4224 bytes at image. The answer, which the page
// frees, is "ok NAME.DTA" or "refused" on its first line, and then one line
// per problem, each naming the file.
EMSCRIPTEN_KEEPALIVE char* leximora_prepare_list(const char* name, const uint8_t* data, int length,
                                                 uint8_t* image) {
    const std::vector<uint8_t> bytes(data, data + (length > 0 ? length : 0));
    const lex::PreparedList prepared = lex::prepareListFile(name, bytes);
    if (prepared.ok) std::copy(prepared.image.begin(), prepared.image.end(), image);
    return toPage((prepared.ok ? "ok " + prepared.target : std::string("refused")) + "\n" +
                  prepared.message);
}

// The list file of the current list's name ("SOLAR.DTA", in UTF-8), or ""
// when the name is empty.
EMSCRIPTEN_KEEPALIVE char* leximora_current_list(lex::Program* program) {
    const lex::Lists::ListName& list = program->lists.listName();
    const lex::listfs::BaseName name = lex::listfs::baseNameFor(
        std::string_view(reinterpret_cast<const char*>(list.data()), list.size()));
    // The page names files as the file system does, in UTF-8.
    return toPage(name.error == 0 && !name.base.empty() ? lex::utf8NameFromCp437(name.base + ".DTA")
                                                        : "");
}

// The link that carries a list file (name "SOLAR", length bytes at data)
// to the page at address: the list tool's link for the same file. The page
// frees it.
EMSCRIPTEN_KEEPALIVE char* leximora_list_link(const char* address, const char* name,
                                              const uint8_t* data, int length) {
    const std::span<const uint8_t> file(data, static_cast<size_t>(length > 0 ? length : 0));
    return toPage(lex::listLink(address, name, file));
}

// SHA-256 of length bytes at data in hex, as the class folder's index gives
// it; the page frees it. (The browser's own digest exists only on https.)
EMSCRIPTEN_KEEPALIVE char* leximora_sha256(const uint8_t* data, int length) {
    return toPage(lex::sha256Hex(
        std::span<const uint8_t>(data, static_cast<size_t>(length > 0 ? length : 0))));
}

}  // extern "C"

int main() {
    // Emscripten starts with a mask that takes every permission off new
    // files, so a saved list could be neither read nor saved again; take
    // the mask a desktop session has.
    ::umask(022);
    lex::WebPlatform platform;
    drawStartNotice(platform.frame().pages[0]);
    platform.waitForStart();
    int status = 0;
    PageResults results;
    // Outlives the program: the page may read it once more as it ends.
    auto shown = std::make_unique<ShownText>();
    try {
        lex::Program program(platform, &results);
        web_attach_program(&program);
        // At each key wait the page learns that the shown page's text or
        // how its cells look has changed since the last, and reads the copy
        // kept here when it shows it.
        uint32_t shownChanges = 0;
        int shownPage = -1;
        platform.setKeyWaitWork([&] {
            const lex::ScreenText& text = program.screen.text;
            if (text.changes() == shownChanges && platform.shownPage() == shownPage) return;
            shownChanges = text.changes();
            shownPage = platform.shownPage();
            shown->text = text;
            shown->page = shownPage;
            web_screen_text_changed(shown.get());
        });
        program.run();
    } catch (const lex::ProgramExit& exit) {
        status = exit.status;
    }
    platform.setKeyWaitWork(nullptr);
    web_attach_program(nullptr);
    web_ended(status);
    return status;
}
