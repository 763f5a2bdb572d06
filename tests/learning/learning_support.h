// Shared pieces of the Spell and Study tests: word lists put straight into
// memory, the keys that reach each screen, a reader for the large answer
// letters and the tunes as the speaker plays them.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lists/word_list.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/script_run.h"
#include "screen/graphics/fonts.h"
#include "shell/program.h"
#include "sound/tunes.h"
#include "support/harness.h"
#include "support/menu_keys.h"
#include "support/startup_keys.h"

namespace lex::test {

inline const std::string kToMenu{kPassStartup};
inline const std::string kToSpell = kToMenu + chooseItem(MenuItem::Spell);
inline const std::string kToStudy = kToMenu + chooseItem(MenuItem::Study);

struct Entry {
    std::string word;
    // Up to three lines of up to 60 characters; none at all stores no definition.
    std::vector<std::string> lines;
};

// A definition the way the editor stores it: three 60-character lines
// joined by CR LF, 184 bytes.
inline void storeDefinition(WordList& list, int n, const std::vector<std::string>& lines) {
    if (lines.empty()) {
        list.definitionLengths[n] = 0;
        return;
    }
    std::string text;
    for (int line = 0; line < 3; ++line) {
        std::string part = line < static_cast<int>(lines.size()) ? lines[line] : "";
        part.resize(60, ' ');
        text += part;
        if (line < 2) text += "\r\n";
    }
    std::copy(text.begin(), text.end(), list.definitions[n].begin());
    list.definitionLengths[n] = static_cast<uint8_t>(text.size());
}

inline WordList makeList(const std::vector<Entry>& entries) {
    WordList list;
    list.wordCount = static_cast<uint16_t>(entries.size());
    for (size_t n = 0; n < entries.size(); ++n) {
        const std::string& word = entries[n].word;
        std::copy(word.begin(), word.end(), list.words[n].begin());
        list.wordLengths[n] = static_cast<uint8_t>(word.size());
        storeDefinition(list, static_cast<int>(n), entries[n].lines);
    }
    return list;
}

// Words "w1" .. "wN", each defined as "Definition of wK".
inline WordList numberedList(int count) {
    std::vector<Entry> entries;
    for (int k = 1; k <= count; ++k) {
        const std::string word = "w" + std::to_string(k);
        entries.push_back({word, {"Definition of " + word}});
    }
    return makeList(entries);
}

// The current list and its name, put straight into memory.
inline void useList(ProgramRun& run, const WordList& list, std::string_view name = "ANIMALS ") {
    run.program().wordList = list;
    run.program().screen.messages.setText(13, name);
}

// The animals list: the words sit at known places of the screen.
inline WordList animals() {
    return makeList({{"cat", {"A small furry pet that purrs.", "It chases mice."}},
                     {"Dog", {"A pet that barks."}},
                     {"ice cream", {"A frozen sweet."}}});
}

// The sounds after the point that a run of prefix alone reaches.
inline std::vector<ToneRecord> logAfter(ProgramRun& run, const std::string& prefix,
                                        const WordList& list) {
    ProgramRun baseline;
    useList(baseline, list);
    baseline.run(prefix);
    const auto& all = run.platform().soundLog();
    const size_t from = std::min(baseline.platform().soundLog().size(), all.size());
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

inline int bellsIn(const std::vector<ToneRecord>& log) {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [](const ToneRecord& r) { return r.bell; }));
}

// The large letter drawn in black from cell (row, column): two cells wide
// and two high. ' ' when nothing black is there, '?' when no letter matches.
inline char largeCharAt(const Page& page, int row, int column) {
    std::array<uint8_t, kLargeGlyphBytes> mask{};
    bool any = false;
    for (int half = 0; half < 2; ++half) {
        for (int y = 0; y < 28; ++y) {
            uint8_t bits = 0;
            for (int x = 0; x < 8; ++x) {
                if (pixelAt(page, (column + half) * 8 + x, row * 14 + y) == 0) {
                    bits = static_cast<uint8_t>(bits | (0x80 >> x));
                }
            }
            mask[half * 28 + y] = bits;
            any = any || bits != 0;
        }
    }
    if (!any) return ' ';
    for (int code = 33; code <= 125; ++code) {
        if (std::equal(mask.begin(), mask.end(), largeFont.begin() + code * kLargeGlyphBytes)) {
            return static_cast<char>(code);
        }
    }
    return '?';
}

// The large letters of len characters from (row, column), two columns each.
inline std::string largeTextAt(const Page& page, int row, int column, int len) {
    std::string text;
    for (int i = 0; i < len; ++i) text += largeCharAt(page, row, column + 2 * i);
    return text;
}

// What the speaker plays for a tune text: its tones, as the player makes them.
inline std::vector<ToneRecord> tonesOf(std::string_view tune) {
    HeadlessPlatform platform;
    Program program(platform);
    program.sound.playTune(tune);
    return platform.tones();
}
inline const std::vector<ToneRecord>& rippleTones() {
    static const std::vector<ToneRecord> tones = tonesOf("T176O4MNL64ABCDEFG\r");
    return tones;
}
inline const std::vector<ToneRecord>& warbleTones() {
    static const std::vector<ToneRecord> tones = tonesOf("T176O3MLL8AO4AO3AO4A\r");
    return tones;
}

// How often a tune appears in the tone log: the same divisors one after the
// other, each sounding as long as in the tune.
inline int timesPlayed(const std::vector<ToneRecord>& log, const std::vector<ToneRecord>& tune) {
    std::vector<ToneRecord> tones;
    for (const ToneRecord& r : log) {
        if (!r.bell) tones.push_back(r);
    }
    int times = 0;
    for (size_t start = 0; start + tune.size() <= tones.size(); ++start) {
        bool same = true;
        for (size_t i = 0; i < tune.size() && same; ++i) {
            const ToneRecord& a = tones[start + i];
            const ToneRecord& b = tune[i];
            same = a.divisor == b.divisor && a.offTick - a.onTick == b.offTick - b.onTick;
        }
        if (same) ++times;
    }
    return times;
}

// Where a tune starts in the sound log: the index of its first tone, for
// its last time through; nullopt when it was not played.
inline std::optional<size_t> tuneStart(const std::vector<ToneRecord>& log,
                                       const std::vector<ToneRecord>& tune) {
    std::optional<size_t> found;
    for (size_t start = 0; start + tune.size() <= log.size(); ++start) {
        bool same = true;
        for (size_t i = 0; i < tune.size() && same; ++i) {
            const ToneRecord& a = log[start + i];
            same = !a.bell && a.divisor == tune[i].divisor &&
                   a.offTick - a.onTick == tune[i].offTick - tune[i].onTick;
        }
        if (same) found = start;
    }
    return found;
}

// The headless backend with one extra: a copy of the shown page each time a
// tone of a chosen divisor starts, to see what the screen showed while a
// tune played. Each copy is kept with the sound-log index of its tone.
class WatchedPlatform : public HeadlessPlatform {
public:
    uint16_t watchDivisor = 0;
    std::vector<std::pair<size_t, Page>> shownAtTone;

    void toneOn(uint16_t divisor) override {
        if (divisor == watchDivisor) {
            shownAtTone.emplace_back(soundLog().size(), frame().pages[shownPage()]);
        }
        HeadlessPlatform::toneOn(divisor);
    }
    // The page shown when the tone at log index started.
    const Page* shownAt(std::optional<size_t> index) const {
        for (const auto& [at, page] : shownAtTone) {
            if (index && at == *index) return &page;
        }
        return nullptr;
    }
};

// A run of the program entry on a WatchedPlatform in a fresh directory.
class WatchedRun {
public:
    WatchedRun() : program_(std::make_unique<Program>(platform_)) {}
    WatchedPlatform& platform() { return platform_; }
    Program& program() { return *program_; }

    std::optional<int> run(std::string_view script) {
        platform_.addScript(script);
        platform_.files().changeDirectory(dir_.path());
        return runUntilScriptEnds([&] { program_->run(); });
    }

private:
    TempDir dir_;
    WatchedPlatform platform_;
    std::unique_ptr<Program> program_;
};

}  // namespace lex::test
