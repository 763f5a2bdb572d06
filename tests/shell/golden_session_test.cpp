// One scripted whole session through the program entry, visiting every
// main-menu item, compared byte for byte with what it did when the golden
// files were made: every screen shown at a key wait, the tone and bell log,
// and the list file it saved. Restructuring the code must leave all of it
// unchanged.
//
// After an intended change of a screen or a sound, make the golden files
// again and look at the PNGs before committing them:
//     LEXIMORA_GOLDEN_UPDATE=1 build/release/leximora_tests --gtest_filter='GoldenSession.*'
// On a mismatch the session's own files are written to the folder named by
// LEXIMORA_TEST_PNG_DIR (or the system's temporary folder) for comparison.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "lists/digest.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/png_writer.h"
#include "shell/program.h"

namespace lex::test {
namespace {

namespace fs = std::filesystem;

// The screens show the full path of the directory the program works in, so
// the session runs at one fixed path; a lock keeps parallel runs apart.
const fs::path kSessionRoot = "/tmp/leximora-golden";
const fs::path kSessionDir = kSessionRoot / "session";
const char* const kLockFile = "/tmp/leximora-golden.lock";

const fs::path kGoldenDir = fs::path(LEXIMORA_SOURCE_DIR) / "tests" / "golden" / "session";

// Every main-menu item in menu order, then Quit.
constexpr std::string_view kSessionScript =
    // Opening screen, the instructions once, then the main menu.
    " y n"
    // Build: two lists, each saved; the second has one word.
    "{Enter}"
    "cat{Enter}purrs{F1}"
    "dog{Enter}pet{Enter}barks{F1}"
    "{F2}yanimals{Enter}y"
    "kiwi{Enter}{F1}{F2}yfruit{Enter}n"
    // Load: ANIMALS, Esc back to the catalogue, ANIMALS again, back to the menu.
    "{Down}{Enter}{Enter}{Esc}{Enter}{Enter}"
    // Edit: change the second word, append a third, replace the file.
    "{Down}{Enter}{Down}{Enter}cwpup{Enter}"
    "{Enter}aowl{Enter}hoots{F1}qr"
    // Spell: right, skipped, right, then the skipped one wrong; the switches.
    "{Down}{Enter}scat{Enter}nn"
    "gaga"
    "sowl{Enter}nspip{Enter}nq"
    // Study: show, next, auto, manual, back, sounds, past the end.
    "{Down}{Enter}dnanmpssnnnq"
    // Change Directory: a missing one, an empty one; Delete finds nothing
    // there; back up, and delete FRUIT.
    "{Down}{Enter}no{Enter} "
    "{Enter}sub{Enter}"
    "{Down}{Enter} "
    "{Up}{Enter}..{Enter}"
    "{Down}{Enter}{Down}{Enter}yq"
    // Setup Sound: all three switches, Esc leaves.
    "{Down}{Enter}eps{Esc}"
    // Quit.
    "{Down}{Enter}";

// Keeps the shown page at every key wait where it differs from the last one
// kept: the screens the user sees, in order.
class RecordingPlatform : public HeadlessPlatform {
public:
    using HeadlessPlatform::HeadlessPlatform;
    KeyEvent readKeyEvent() override {
        const Page& page = frame().pages[shownPage()];
        if (screens.empty() || screens.back() != page) screens.push_back(page);
        return HeadlessPlatform::readKeyEvent();
    }
    std::vector<Page> screens;
};

struct SessionResult {
    std::optional<int> status;
    std::vector<std::string> screenHashes;
    std::vector<Page> screens;
    std::string tones;
    std::vector<uint8_t> savedList;
    std::vector<std::string> files;
};

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class SessionLock {
public:
    SessionLock() : fd_(::open(kLockFile, O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~SessionLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

private:
    int fd_;
};

SessionResult runSession() {
    SessionResult result;
    fs::remove_all(kSessionRoot);
    fs::create_directories(kSessionDir / "sub");
    RecordingPlatform platform(kSessionScript);
    platform.files().changeDirectory(kSessionDir);
    try {
        result.status = runLeximora(platform);
    } catch (const ScriptExhausted&) {
    }
    // The page the program ended on.
    const Page& last = platform.frame().pages[platform.shownPage()];
    if (platform.screens.empty() || platform.screens.back() != last)
        platform.screens.push_back(last);
    result.screens = platform.screens;
    for (const Page& page : result.screens) {
        result.screenHashes.push_back(
            sha256Hex(std::span<const uint8_t>(page.data(), page.size())));
    }
    std::ostringstream tones;
    for (const ToneRecord& r : platform.soundLog()) {
        tones << (r.bell ? "bell " : "tone ") << r.divisor << ' ' << r.onTick << ' ' << r.offTick
              << '\n';
    }
    result.tones = tones.str();
    result.savedList = readBytes(kSessionDir / "ANIMALS.DTA");
    for (const auto& entry : fs::recursive_directory_iterator(kSessionRoot)) {
        result.files.push_back(fs::relative(entry.path(), kSessionRoot).string());
    }
    std::sort(result.files.begin(), result.files.end());
    fs::remove_all(kSessionRoot);
    return result;
}

std::string screenList(const SessionResult& result) {
    std::string text;
    for (size_t i = 0; i < result.screenHashes.size(); ++i) {
        text +=
            result.screenHashes[i] + "  screen-" + std::to_string(1000 + i).substr(1) + ".png\n";
    }
    return text;
}

std::string fileList(const SessionResult& result) {
    std::string text;
    for (const std::string& name : result.files) text += name + '\n';
    return text;
}

void writeGolden(const SessionResult& result, const fs::path& dir) {
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(dir)) fs::remove(entry.path());
    writeBytes(dir / "screens.txt", screenList(result));
    for (size_t i = 0; i < result.screens.size(); ++i) {
        const std::string name = "screen-" + std::to_string(1000 + i).substr(1) + ".png";
        writePagePng(result.screens[i], (dir / name).string());
    }
    writeBytes(dir / "tones.txt", result.tones);
    writeBytes(dir / "files.txt", fileList(result));
    writeBytes(dir / "ANIMALS.DTA", std::string(result.savedList.begin(), result.savedList.end()));
}

TEST(GoldenSession, ScreensSoundsAndSavedListAreUnchanged) {
    SessionLock lock;
    const SessionResult result = runSession();
    ASSERT_EQ(result.status, 3) << "the session did not reach its Quit";

    if (std::getenv("LEXIMORA_GOLDEN_UPDATE") != nullptr) {
        writeGolden(result, kGoldenDir);
        GTEST_SKIP() << "golden files written to " << kGoldenDir;
    }

    const std::string expectedScreens = readText(kGoldenDir / "screens.txt");
    const std::string actualScreens = screenList(result);
    const bool same = expectedScreens == actualScreens &&
                      readText(kGoldenDir / "tones.txt") == result.tones &&
                      readText(kGoldenDir / "files.txt") == fileList(result) &&
                      readBytes(kGoldenDir / "ANIMALS.DTA") == result.savedList;
    if (!same) {
        const char* outDir = std::getenv("LEXIMORA_TEST_PNG_DIR");
        const fs::path out =
            (outDir != nullptr ? fs::path(outDir) : fs::temp_directory_path()) / "golden-session";
        writeGolden(result, out);
        ADD_FAILURE() << "the session differs from tests/golden/session; its own files are in "
                      << out;
    }
    // Named one by one, so that the report says which part changed.
    EXPECT_EQ(expectedScreens, actualScreens);
    EXPECT_EQ(readText(kGoldenDir / "tones.txt"), result.tones);
    EXPECT_EQ(readText(kGoldenDir / "files.txt"), fileList(result));
    EXPECT_EQ(readBytes(kGoldenDir / "ANIMALS.DTA"), result.savedList);
}

}  // namespace
}  // namespace lex::test
