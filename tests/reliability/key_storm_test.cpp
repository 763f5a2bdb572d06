// Key storms: long random key scripts through every main-menu item, in a
// directory with lists. Whatever is pressed, the record keeps its limits and
// every list file is either untouched or a sound list, with nothing else
// left behind.
#include "reliability/key_storm.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "lists/word_list.h"
#include "platform/pc_keys/key_queue.h"
#include "reliability/heap_frame_platform.h"
#include "shell/program.h"
#include "support/harness.h"
#include "support/startup_keys.h"

namespace lex::test {
namespace {

namespace fs = std::filesystem;

const char* const kItemNames[kMenuItems] = {
    "Build", "Load", "Edit", "Spell", "Study", "Change Directory", "Delete", "Setup Sound", "Quit"};

std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> soundList(int words) {
    WordList list;
    list.wordCount = static_cast<uint16_t>(words);
    for (int i = 0; i < words; ++i) {
        const std::string word = "word" + std::to_string(i);
        std::copy(word.begin(), word.end(), list.words[i].begin());
        list.wordLengths[i] = static_cast<uint8_t>(word.size());
        list.definitionLengths[i] = 184;
        list.definitions[i][60] = 13;
        list.definitions[i][61] = 10;
        list.definitions[i][122] = 13;
        list.definitions[i][123] = 10;
    }
    const ListImage image = toImage(list);
    return {image.begin(), image.end()};
}

// Seeds the directory with sound lists, one in small letters, one with odd
// bytes, and one broken file.
std::map<std::string, std::vector<uint8_t>> seedLists(const fs::path& dir) {
    std::map<std::string, std::vector<uint8_t>> files;
    files["SOLAR.DTA"] = soundList(20);
    files["ONE.DTA"] = soundList(1);
    files["PAGE-123.DTA"] = soundList(7);
    files["small.dta"] = soundList(2);
    std::vector<uint8_t> broken = soundList(3);
    broken[0] = 0xFF;
    files["BROKEN.DTA"] = broken;
    // Sound by its counts and lengths, yet every byte value in its words and
    // line breaks anywhere in its definitions, short ones included.
    std::vector<uint8_t> odd = soundList(20);
    for (int i = 0; i < 20; ++i) {
        odd[2 + i] = static_cast<uint8_t>(1 + i % 25);
        odd[22 + i] = static_cast<uint8_t>(i % 3 == 0 ? 184 : i * 9);
        for (int b = 0; b < 25; ++b) odd[42 + 25 * i + b] = static_cast<uint8_t>(i * 25 + b);
        for (int b = 0; b < 184; ++b) {
            odd[542 + 184 * i + b] =
                static_cast<uint8_t>(b % (i + 2) == 0 ? 10 + 3 * (b % 2) : b + i);
        }
    }
    files["ODD.DTA"] = odd;
    for (const auto& [name, bytes] : files) writeAll(dir / name, bytes);
    return files;
}

bool hasListExtension(const std::string& name) {
    if (name.size() <= 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), ::toupper);
    return tail == ".DTA";
}

// The title bar of each process's first screen, as it is flipped to.
constexpr int kTitleBandBytes = kScreenWidth * 14;
using TitleBand = std::array<uint8_t, kTitleBandBytes>;

TitleBand titleBand(const Page& page) {
    TitleBand band{};
    std::copy_n(page.begin(), kTitleBandBytes, band.begin());
    return band;
}

const std::array<TitleBand, kMenuItems - 1>& processTitles() {
    static const auto titles = [] {
        std::array<TitleBand, kMenuItems - 1> bands{};
        for (int item = 0; item < kMenuItems - 1; ++item) {
            ProgramRun run;
            run.run(std::string(kPassStartup) + menuChoice(item));
            bands[item] = titleBand(run.shownPage());
        }
        return bands;
    }();
    return titles;
}

// Thrown when a storm has changed to a directory outside its own: the run
// ends there, before any key could save or delete a file elsewhere.
struct LeftSandbox {};

// The headless platform (its pages on the heap, so that drawing off the
// screen is caught), watching which processes the storm reaches and where
// the program's current directory is.
class StormPlatform : public HeapFramePlatform {
public:
    explicit StormPlatform(fs::path sandbox) : sandbox_(std::move(sandbox)) {}

    void showPage(int page) override {
        HeapFramePlatform::showPage(page);
        const TitleBand shown = titleBand(frame().pages[shownPage()]);
        const auto& titles = processTitles();
        for (size_t item = 0; item < titles.size(); ++item) {
            if (shown == titles[item]) ++visits[item];
        }
    }

    KeyEvent readKeyEvent() override {
        const fs::path here = currentDirectoryOf(*this);
        const bool inside = !here.empty() && (here == sandbox_ ||
                                              here.string().rfind(sandbox_.string() + "/", 0) == 0);
        if (!inside) throw LeftSandbox{};
        lastKey = HeapFramePlatform::readKeyEvent();
        return lastKey;
    }

    std::array<int, kMenuItems> visits{};
    KeyEvent lastKey;

private:
    fs::path sandbox_;
};

struct StormFigures {
    long storms = 0;
    long keys = 0;
    long starts = 0;
    long leftSandbox = 0;
    std::array<long, kMenuItems> visits{};

    void add(const StormFigures& other) {
        storms += other.storms;
        keys += other.keys;
        starts += other.starts;
        leftSandbox += other.leftSandbox;
        for (int i = 0; i < kMenuItems; ++i) visits[i] += other.visits[i];
    }
    void print(const char* what) const {
        std::printf(
            "%s: %ld storms, %ld keys, %ld program starts, %ld ended outside their "
            "directory\n",
            what, storms, keys, starts, leftSandbox);
        for (int i = 0; i < kMenuItems; ++i) std::printf("  %-17s %ld\n", kItemNames[i], visits[i]);
    }
};

void expectSoundState(const fs::path& dir, Program& program,
                      const std::map<std::string, std::vector<uint8_t>>& seeded, uint32_t seed) {
    const WordList& list = program.wordList;
    ASSERT_LE(list.wordCount, 20) << "seed " << seed;
    for (int i = 0; i < list.wordCount; ++i) {
        EXPECT_GE(list.wordLengths[i], 1) << "seed " << seed << " entry " << i;
        EXPECT_LE(list.wordLengths[i], 25) << "seed " << seed << " entry " << i;
        EXPECT_LE(list.definitionLengths[i], 184) << "seed " << seed << " entry " << i;
    }
    EXPECT_LE(program.lists.catalogueCount, Lists::kCatalogueCapacity) << "seed " << seed;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(hasListExtension(name)) << "seed " << seed << " left " << name;
        const std::vector<uint8_t> bytes = readAll(entry.path());
        const auto before = seeded.find(name);
        if (before != seeded.end() && before->second == bytes) continue;
        EXPECT_TRUE(isLoadable(bytes)) << "seed " << seed << ": " << name << " was damaged";
    }
}

// One storm: the script runs the program; each time it quits, the program
// starts again on the keys left, as a user would start it again.
StormFigures storm(uint32_t seed, const std::string& script) {
    StormFigures figures;
    figures.storms = 1;
    TempDir dir;
    const fs::path sandbox = fs::canonical(dir.path());
    const auto seeded = seedLists(sandbox);
    StormPlatform platform(sandbox);
    platform.addScript(script);
    const size_t keysAtStart = platform.keysLeft();
    while (platform.keysLeft() > 0) {
        auto program = std::make_unique<Program>(platform);
        ++figures.starts;
        platform.files().changeDirectory(sandbox);
        std::optional<int> status;
        bool ranOut = false;
        try {
            program->run();
        } catch (const ProgramExit& exit) {
            status = exit.status;
        } catch (const ScriptExhausted&) {
            ranOut = true;
        } catch (const LeftSandbox&) {
            ++figures.leftSandbox;
        }
        if (status && program->menu.selected == MenuItem::Quit &&
            platform.lastKey == KeyEvent{kKeyEnter, false}) {
            ++platform.visits[kMenuItems - 1];
        }
        expectSoundState(sandbox, *program, seeded, seed);
        if (::testing::Test::HasFatalFailure() || ranOut) break;
        if (status) {
            EXPECT_EQ(*status, 3) << "seed " << seed;
        }
    }
    figures.keys = static_cast<long>(keysAtStart - platform.keysLeft());
    for (int i = 0; i < kMenuItems; ++i) figures.visits[i] = platform.visits[i];
    return figures;
}

StormFigures randomStorms(uint32_t firstSeed, int count, int keys) {
    StormFigures figures;
    for (uint32_t seed = firstSeed; seed < firstSeed + static_cast<uint32_t>(count); ++seed) {
        figures.add(storm(seed, stormScript(seed, keys)));
        if (::testing::Test::HasFatalFailure()) break;
    }
    return figures;
}

// Storms that open with a menu choice, so each process meets the storm in
// its own first screen.
StormFigures choiceStorms(uint32_t firstSeed, int perItem, int keys) {
    StormFigures figures;
    for (int item = 0; item < kMenuItems; ++item) {
        for (int i = 0; i < perItem; ++i) {
            const uint32_t seed = firstSeed + static_cast<uint32_t>(item * perItem + i);
            const std::string script =
                std::string(kPassStartup) + menuChoice(item) + stormScript(seed, keys);
            figures.add(storm(seed, script));
            if (::testing::Test::HasFatalFailure()) return figures;
        }
    }
    return figures;
}

void expectEveryItemReached(const StormFigures& figures) {
    for (int i = 0; i < kMenuItems; ++i) {
        EXPECT_GT(figures.visits[i], 0) << kItemNames[i] << " was never reached";
    }
}

// A fixed set of seeds, so that a failure names the seed that repeats it.
TEST(KeyStorm, FixedSeedsKeepTheRecordAndTheFilesSound) {
    const StormFigures random = randomStorms(1, 60, 3000);
    const StormFigures chosen = choiceStorms(101, 3, 2000);
    random.print("random storms");
    chosen.print("storms from a menu choice");
    expectEveryItemReached(random);
    expectEveryItemReached(chosen);
}

// A storm can type any directory; the run ends before a key could save or
// delete anything outside the storm's own.
TEST(KeyStorm, AStormThatLeavesItsDirectoryEndsBeforeItsNextKey) {
    const fs::path parent = fs::canonical(fs::temp_directory_path());
    ASSERT_FALSE(fs::exists(parent / "ZZLEAK.DTA"));
    const std::string script = std::string(kPassStartup) + menuChoice(5) + "..{Enter}" +
                               menuChoice(0) + "sun{Enter}{F1}{F2}yzzleak{Enter}";
    const StormFigures figures = storm(1, script);
    EXPECT_EQ(figures.leftSandbox, 1);
    EXPECT_FALSE(fs::exists(parent / "ZZLEAK.DTA"));
    fs::remove(parent / "ZZLEAK.DTA");
}

// A storm that ends in a burst typed faster than the program reads it, a
// Ctrl-X behind the burst: the queue is full, whatever wait the program is
// in, and the Ctrl-X still ends it at its next key wait.
TEST(KeyStorm, CtrlXBehindABurstThatFillsTheQueueEndsTheProgram) {
    int reached = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        TempDir dir;
        const fs::path sandbox = fs::canonical(dir.path());
        seedLists(sandbox);
        StormPlatform platform(sandbox);
        platform.addScript(std::string(kPassStartup) + menuChoice(0) + stormScript(seed, 300));
        std::vector<ScriptKey> burst = parseKeyScript(stormScript(seed + 1000, 600) + "{Ctrl-X}");
        for (ScriptKey& key : burst) key.afterTicks = 0;
        platform.addKeys(burst);
        Program program(platform);
        platform.files().changeDirectory(sandbox.string());
        std::optional<int> status;
        try {
            program.run();
        } catch (const ProgramExit& exit) {
            status = exit.status;
        } catch (const LeftSandbox&) {
            continue;
        } catch (const ScriptExhausted&) {
        }
        // Ended by the storm's own keys before the burst came.
        if (status && platform.keysLeft() > burst.size() - 1) continue;
        ++reached;
        EXPECT_EQ(status, 3) << "seed " << seed << ": the Ctrl-X was lost";
        EXPECT_EQ(platform.lastKey, (KeyEvent{kKeyCtrlX, false})) << "seed " << seed;
        EXPECT_EQ(platform.keysLeft(), KeyQueue::kLength) << "seed " << seed;
    }
    std::printf("%d of 12 storms reached their burst\n", reached);
    EXPECT_GT(reached, 0);
}

TEST(KeyStorm, EveryProcessHasItsOwnTitle) {
    const auto& titles = processTitles();
    for (size_t i = 0; i < titles.size(); ++i) {
        for (size_t j = i + 1; j < titles.size(); ++j) {
            EXPECT_NE(titles[i], titles[j]) << kItemNames[i] << " and " << kItemNames[j];
        }
    }
}

// A longer storm on demand: LEXIMORA_STORM_RUNS storms of LEXIMORA_STORM_KEYS
// keys each (default 20000), half of them opening with a menu choice.
TEST(KeyStorm, LongRunFromTheEnvironment) {
    const char* runs = std::getenv("LEXIMORA_STORM_RUNS");
    if (runs == nullptr) GTEST_SKIP() << "set LEXIMORA_STORM_RUNS for a long storm";
    const char* keys = std::getenv("LEXIMORA_STORM_KEYS");
    const int keyCount = keys ? std::atoi(keys) : 20000;
    const int count = std::max(std::atoi(runs), 1);
    const StormFigures random = randomStorms(1000, (count + 1) / 2, keyCount);
    const StormFigures chosen = choiceStorms(500000, std::max(count / 2 / kMenuItems, 1), keyCount);
    random.print("random storms");
    chosen.print("storms from a menu choice");
    expectEveryItemReached(random);
    expectEveryItemReached(chosen);
}

}  // namespace
}  // namespace lex::test
