// Key storms: long random key scripts through every main-menu item, in a
// directory with lists. Whatever is pressed, the record keeps its limits and
// every list file is either untouched or a sound list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "lists/word_list.h"
#include "reliability/key_storm.h"
#include "support/harness.h"

namespace lex::test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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

// Seeds the directory with sound lists and one broken file.
std::map<std::string, std::vector<uint8_t>> seedLists(const fs::path& dir) {
    std::map<std::string, std::vector<uint8_t>> files;
    files["SOLAR.DTA"] = soundList(20);
    files["ONE.DTA"] = soundList(1);
    files["PAGE-123.DTA"] = soundList(7);
    std::vector<uint8_t> broken = soundList(3);
    broken[0] = 0xFF;
    files["BROKEN.DTA"] = broken;
    for (const auto& [name, bytes] : files) writeAll(dir / name, bytes);
    return files;
}

void expectSoundState(ProgramRun& run, const std::map<std::string, std::vector<uint8_t>>& seeded,
                      uint32_t seed) {
    const WordList& list = run.program().wordList;
    ASSERT_LE(list.wordCount, 20) << "seed " << seed;
    for (int i = 0; i < list.wordCount; ++i) {
        EXPECT_GE(list.wordLengths[i], 1) << "seed " << seed << " entry " << i;
        EXPECT_LE(list.wordLengths[i], 25) << "seed " << seed << " entry " << i;
        EXPECT_LE(list.definitionLengths[i], 184) << "seed " << seed << " entry " << i;
    }
    for (const auto& entry : fs::directory_iterator(run.dir())) {
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(name.size() > 4 && name.substr(name.size() - 4) == ".DTA")
            << "seed " << seed << " left " << name;
        const std::vector<uint8_t> bytes = readAll(entry.path());
        const auto before = seeded.find(name);
        if (before != seeded.end() && before->second == bytes) continue;
        EXPECT_TRUE(isLoadable(bytes)) << "seed " << seed << ": " << name << " was damaged";
    }
}

void storm(uint32_t seed, int keys) {
    ProgramRun run;
    const auto seeded = seedLists(run.dir());
    run.platform().addScript(stormScript(seed, keys));
    // Each time the storm quits the program, start it again on the keys left.
    while (run.platform().keysLeft() > 0) {
        const auto status = run.run("");
        expectSoundState(run, seeded, seed);
        if (!status) break;
        EXPECT_EQ(*status, 3) << "seed " << seed;
        run.restart();
    }
}

// A fixed set of seeds, so that a failure names the seed that repeats it.
TEST(KeyStorm, FixedSeedsKeepTheRecordAndTheFilesSound) {
    for (uint32_t seed = 1; seed <= 60; ++seed) storm(seed, 3000);
}

// A longer storm on demand: LEXIMORA_STORM_RUNS and LEXIMORA_STORM_KEYS.
TEST(KeyStorm, LongRunFromTheEnvironment) {
    const char* runs = std::getenv("LEXIMORA_STORM_RUNS");
    if (runs == nullptr) GTEST_SKIP() << "set LEXIMORA_STORM_RUNS for a long storm";
    const char* keys = std::getenv("LEXIMORA_STORM_KEYS");
    const int keyCount = keys ? std::atoi(keys) : 20000;
    for (uint32_t seed = 1000; seed < 1000 + static_cast<uint32_t>(std::atoi(runs)); ++seed) {
        storm(seed, keyCount);
    }
}

}  // namespace
}  // namespace lex::test
