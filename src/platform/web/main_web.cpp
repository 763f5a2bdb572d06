// leximora in a web page: the program on the page's platform, and the calls
// the page makes into it (keys, audio, the picture's layout, list files).
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lists/list_store.h"
#include "platform/display/display_layout.h"
#include "platform/palette.h"
#include "platform/pc_keys/cp437.h"
#include "platform/pc_keys/key_table.h"
#include "platform/web/web_lists.h"
#include "platform/web/web_platform.h"
#include "screen/colours.h"
#include "screen/graphics/graphics.h"
#include "shell/program.h"

// The bodies are JavaScript.
// clang-format off
EM_JS(void, web_attach_program, (void* program), { leximoraPage.attachProgram(program); });
EM_JS(void, web_ended, (int status), { leximoraPage.ended(status); });
// The next file the page wants added: its name, bytes and whether it may
// replace a list of that name; false when there is none.
EM_JS(int, web_next_file, (char** name, uint8_t** data, int* length, int* replace),
      { return leximoraPage.nextFile(name, data, length, replace); });
// The answer for that file: its first line is "ok NAME.DTA", "exists
// NAME.DTA" or "refused", the lines after it say what is wrong.
EM_JS(void, web_file_done, (const char* answer), { leximoraPage.fileDone(answer); });
// clang-format on

namespace {

// A string handed to the page, which frees it.
char* toPage(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Adds the files the page was given (chooser, drag and drop) as list files
// in the current directory. This runs on the program's thread: a written
// list is flushed, and the flush waits for the browser's storage.
void addPageFiles(lex::Files& files) {
    char* name = nullptr;
    uint8_t* data = nullptr;
    int length = 0;
    int replace = 0;
    while (web_next_file(&name, &data, &length, &replace)) {
        const std::vector<uint8_t> bytes(data, data + (length > 0 ? length : 0));
        const std::string target = lex::listFileNameFor(name);
        std::string answer;
        std::string listName = target.empty() ? "" : target.substr(0, target.size() - 4);
        listName.resize(lex::listfs::kNameBytes, ' ');
        if (!replace && !target.empty() && lex::listfs::probeListFile(files, listName) == 0) {
            answer = "exists " + target + "\n";
        } else {
            const lex::AddedList added = lex::addListFile(files, name, bytes, replace != 0);
            answer =
                (added.ok ? "ok " + added.stored : std::string("refused")) + "\n" + added.message;
        }
        std::free(name);
        std::free(data);
        web_file_done(answer.c_str());
    }
}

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

}  // namespace

extern "C" {

// The platform's current directory, which the page frees.
EMSCRIPTEN_KEEPALIVE char* leximora_current_directory(lex::WebPlatform* platform) {
    std::string path;
    if (platform->files().currentDirectory(path) != 0) path.clear();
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

// The list file of the current list's name ("SOLAR.DTA"), or "" when the
// name is empty.
EMSCRIPTEN_KEEPALIVE char* leximora_current_list(lex::Program* program) {
    const lex::Lists::ListName& list = program->lists.listName();
    const lex::listfs::BaseName name = lex::listfs::baseNameFor(
        std::string_view(reinterpret_cast<const char*>(list.data()), list.size()));
    return toPage(name.error == 0 && !name.base.empty() ? name.base + ".DTA" : "");
}

}  // extern "C"

int main() {
    // Emscripten starts with a mask that takes every permission off new
    // files, so a saved list could be neither read nor saved again; take
    // the mask a desktop session has.
    ::umask(022);
    lex::WebPlatform platform;
    platform.setPageWork([&platform] { addPageFiles(platform.files()); });
    drawStartNotice(platform.frame().pages[0]);
    platform.waitForStart();
    int status = 0;
    try {
        lex::Program program(platform);
        web_attach_program(&program);
        program.run();
    } catch (const lex::ProgramExit& exit) {
        status = exit.status;
    }
    web_attach_program(nullptr);
    web_ended(status);
    return status;
}
