// Pieces shared by the screen and session benchmarks: a program over the
// headless backend with its pages set up as the program entry leaves them,
// the words of a full list, and the key script of a whole session.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/headless/headless_platform.h"
#include "platform/headless/script_run.h"
#include "shell/program.h"

namespace lex::bench {

// Twenty words: a full list.
inline constexpr std::array<const char*, kMaxWords> kWords = {
    "alpha", "bravo", "charlie", "delta", "echo",   "foxtrot", "golf",
    "hotel", "india", "juliet",  "kilo",  "lima",   "mike",    "november",
    "oscar", "papa",  "quebec",  "romeo", "sierra", "tango",
};

// The two definition lines typed for word w.
inline std::string firstLine(const std::string& w) {
    return "The word " + w + " as it is spoken over a radio";
}
inline std::string secondLine(const std::string& w) {
    return "second line of " + w;
}

// Every third answer of a Spell test is misspelled, so the score screen
// lists missed words.
inline bool missed(int n) {
    return n % 3 == 0;
}
inline std::string answerFor(int n) {
    std::string w = kWords[n];
    if (missed(n)) w.back() = 'x';
    return w;
}

// The full list as Build stores it: three 60-character lines joined by
// CR LF, 184 bytes.
inline void putFullList(Program& program, const char* name = "SESSION ") {
    WordList& list = program.wordList;
    list.wordCount = kMaxWords;
    for (int n = 0; n < kMaxWords; ++n) {
        const std::string w = kWords[n];
        std::copy(w.begin(), w.end(), list.words[n].begin());
        list.wordLengths[n] = static_cast<uint8_t>(w.size());
        std::string text;
        for (const std::string& line : {firstLine(w), secondLine(w), std::string()}) {
            std::string padded = line;
            padded.resize(60, ' ');
            text += padded;
            if (text.size() < 184) text += "\r\n";
        }
        std::copy(text.begin(), text.end(), list.definitions[n].begin());
        list.definitionLengths[n] = static_cast<uint8_t>(text.size());
    }
    program.lists.setListName(std::string_view(name, 8));
}

// The keys of the Spell test on the full list, from its first question to
// the wait after the last answer: S, the answer, Enter, and N except after
// the last one.
inline std::string spellAnswers() {
    std::string keys;
    for (int n = 0; n < kMaxWords; ++n) {
        keys += 's';  // not "s" + ...: GCC 12 at -O3 warns (-Wrestrict) of it
        keys += answerFor(n);
        keys += "{Enter}";
        if (n + 1 < kMaxWords) keys += "n";
    }
    return keys;
}

// A whole session from a fresh start: past the opening screen and the
// instructions question, Build the full list with two-line definitions,
// save it, Load it, Spell every word, Study every word with the word shown,
// Quit from the menu.
inline std::string sessionScript() {
    std::string keys = " n";
    keys += "{Enter}";  // Build
    for (int n = 0; n < kMaxWords; ++n) {
        const std::string w = kWords[n];
        keys += w + "{Enter}" + firstLine(w) + "{Enter}" + secondLine(w) + "{F1}";
    }
    keys += "{Enter}";                                      // acknowledges the full list
    keys += "ysession{Enter}";                              // saves it as SESSION.DTA
    keys += "n";                                            // no other list
    keys += "{Down}{Enter}{Enter}{Enter}";                  // Load: picks and accepts SESSION
    keys += "{Down}{Down}{Enter}" + spellAnswers() + "nq";  // Spell to the score
    keys += "{Down}{Enter}";                                // Study
    for (int n = 0; n < kMaxWords; ++n) keys += "dn";
    keys += "q";
    keys += "{Down}{Down}{Down}{Down}{Enter}";  // Quit
    return keys;
}

// A fresh directory, removed again with the object; programs are pointed at
// it through their platform's files.
class BenchDir {
public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "leximora-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A program over the headless backend with the pages as the program entry
// sets them. The sounds are switched off: on this backend they only step the
// virtual clock, and the screen figures are about painting.
struct BenchProgram {
    HeadlessPlatform platform;
    std::unique_ptr<Program> program = std::make_unique<Program>(platform);

    BenchProgram() {
        platform.showPage(0);
        Screen& s = program->screen;
        s.frontPage = 0;
        s.backPage = 1;
        s.drawPage = 0;
        program->sound.errorSoundOff = 1;
        program->sound.attentionSoundOff = 1;
        program->sound.spellingSoundsOff = 1;
    }
};

// Runs body until the program first waits for a key that the (empty or
// used-up) script does not have: that is where a screen stands complete.
template <typename Body>
void untilKeyWait(Body&& body) {
    runUntilScriptEnds(std::forward<Body>(body));
}

}  // namespace lex::bench
