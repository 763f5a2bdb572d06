// Any bytes, of any length, as the list file X.DTA: the real program entry
// loads it through Load (its word grid drawn in the list view), then runs
// the Spell test over every word, Study and Edit over every entry, and quits.
// Whatever the file holds, the run must take exactly the keys a user would
// press, end with status 3, and leave the current list either the file's
// image (a sound file) or untouched (anything else).
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lists/word_list.h"
#include "platform/headless/headless_platform.h"
#include "reliability/heap_frame_platform.h"
#include "shell/program.h"
#include "support/startup_keys.h"

namespace {

namespace fs = std::filesystem;

// The directory every run works in, made once per fuzzing process and
// removed again at its end.
class Sandbox {
public:
    Sandbox() {
        std::string pattern = (fs::temp_directory_path() / "leximora-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~Sandbox() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const Sandbox& sandbox() {
    static const Sandbox instance;
    return instance;
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "list-file fuzz: %s\n", what);
    __builtin_trap();
}

std::string byteKey(uint8_t b) {
    return "{" + std::to_string(b) + "}";
}

// The answer typed for a word: its characters that the answer input takes
// (codes 32..122), so a word made of them only is answered right.
std::string answerFor(const lex::WordList& list, int entry) {
    std::string keys;
    const int length = std::min<int>(list.wordLengths[entry], lex::kWordFieldBytes);
    for (int i = 0; i < length; ++i) {
        const uint8_t c = list.words[entry][i];
        if (c >= 32 && c <= 122) keys += byteKey(c);
    }
    return keys.empty() ? "?" : keys;
}

// Keys from a fresh start: Load X and accept it, Spell every word (words at
// odd places answered wrong), Study forwards and back, walk Edit's grid,
// then Ctrl-X.
std::string keysFor(bool loads, const lex::WordList& list) {
    const int words = loads ? std::min<int>(list.wordCount, lex::kMaxWords) : 0;
    std::string keys(lex::test::kPassStartup);
    // A refused file shows the error line, which takes the x; otherwise the
    // list view ignores it.
    keys += "{Down}{Enter}{Enter}x{Enter}";
    keys += "{Down}{Down}{Enter}";  // Spell
    if (words == 0) {
        keys += "x";  // the empty-list window
    } else {
        for (int i = 0; i < words; ++i) {
            // The figures are the same pictures for every list: after one
            // right and one wrong answer they are switched off, for speed.
            if (i == 2) keys += "G";
            keys += "S" + (i % 2 == 0 ? answerFor(list, i) : std::string("?")) + "{Enter}N";
        }
        keys += "Q";  // the score
    }
    keys += "{Down}{Enter}";  // Study
    if (words == 0) {
        keys += "x";
    } else {
        keys += "A";
        for (int i = 0; i < words; ++i) keys += "N";
        keys += "PPMDSQ";
    }
    keys += "{Up}{Up}{Enter}";  // Edit: each entry's stored definition, then leave it unsaved
    if (words == 0) {
        keys += "x";
    } else {
        for (int i = 1; i < words; ++i) keys += "{Down}";
        keys += "{Left}{Right}qn";
    }
    keys += "{Ctrl-X}";
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path file = sandbox().path() / "X.DTA";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) fail("cannot write X.DTA");
    }
    const std::vector<uint8_t> bytes(data, data + size);
    const bool loads = lex::isLoadable(bytes);
    lex::WordList expected;
    if (loads) {
        lex::ListImage image{};
        std::copy_n(bytes.begin(), lex::kListFileBytes, image.begin());
        expected = lex::fromImage(image);
    }

    lex::test::HeapFramePlatform platform(keysFor(loads, expected));
    lex::Program program(platform);
    platform.files().changeDirectory(sandbox().path());
    int status = -1;
    try {
        program.run();
    } catch (const lex::ProgramExit& exit) {
        status = exit.status;
    } catch (const lex::ScriptExhausted&) {
        fail("the program asked for more keys than a user needs");
    }
    if (status != 3) fail("the run did not end through quit");
    if (platform.keysLeft() != 0) fail("the program ended before taking every key");

    if (lex::toImage(program.wordList) != lex::toImage(expected)) {
        fail(loads ? "a sound file did not become the current list"
                   : "a refused file changed the current list");
    }
    const std::string name(reinterpret_cast<const char*>(program.screen.messages.field(13)), 8);
    if (name != (loads ? "X       " : "* NONE *")) fail("the list name does not match the list");
    return 0;
}
