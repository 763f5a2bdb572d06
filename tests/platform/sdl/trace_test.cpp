// The trace of the SDL backend (LEXIMORA_TRACE): what the measuring script
// reads to time start-up and the delay from a key to the picture.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sdl/sdl_platform.h"

namespace lex {
namespace {

struct TraceLine {
    long long micros = 0;
    std::string event;  // the rest of the line
};

std::vector<TraceLine> readTrace(const std::filesystem::path& path) {
    std::vector<TraceLine> lines;
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        TraceLine line;
        fields >> line.micros;
        std::getline(fields >> std::ws, line.event);
        lines.push_back(line);
    }
    return lines;
}

void pushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void pushDown() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_DOWN;
    event.key.keysym.scancode = SDL_SCANCODE_DOWN;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy drivers, unless the run asked for others.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    void TearDown() override {
        unsetenv("LEXIMORA_TRACE");
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("leximora-trace-" + std::to_string(::getpid()) + ".txt");
};

TEST_F(TraceTest, LogsStartKeysChangedPicturesAndExitInOrder) {
    setenv("LEXIMORA_TRACE", path_.c_str(), 1);
    std::string error;
    std::unique_ptr<Platform> platform = makeSdlPlatform(&error);
    ASSERT_NE(platform, nullptr) << error;

    pushDown();
    pushText("a");
    EXPECT_EQ(platform->readKeyEvent(), (KeyEvent{80, true}));
    EXPECT_EQ(platform->readKeyEvent(), (KeyEvent{'a', false}));
    // An unchanged page is not drawn again; a changed one is.
    platform->showPage(platform->shownPage());
    platform->frame().pages[0][0] = 15;
    platform->showPage(platform->shownPage());
    // Past the type-ahead bound, keys are logged as dropped.
    for (int i = 0; i < 70; ++i) pushText("b");
    EXPECT_TRUE(platform->keyWaiting());
    platform->toneOn(3009);
    platform->toneOff();
    try {
        platform->exitProcess(3);
    } catch (const ProgramExit&) {
    }

    const std::vector<TraceLine> lines = readTrace(path_);
    ASSERT_GE(lines.size(), 8u);
    std::vector<std::string> events;
    for (size_t i = 0; i < lines.size(); ++i) {
        events.push_back(lines[i].event);
        if (i > 0) {
            EXPECT_GE(lines[i].micros, lines[i - 1].micros) << "line " << i;
        }
    }
    EXPECT_GT(lines[0].micros, 1'600'000'000'000'000LL);  // microseconds since 1970
    EXPECT_EQ(events.front(), "start");
    EXPECT_EQ(events.back(), "exit 3");

    // The picture path (the window surface on the dummy driver), the
    // window's first picture, then the keys, then exactly one more picture:
    // the one of the changed page, drawn as the one rectangle about the
    // changed pixel.
    std::vector<std::string> expected = {"start",     "renderer 0", "frame 0", "drawn 1",
                                         "present 0", "key 00 50",  "key 61",  "frame 0",
                                         "drawn 1",   "present 0"};
    ASSERT_GE(events.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + 10), expected);
    EXPECT_EQ(std::count(events.begin(), events.end(), "key 62"), 64);
    EXPECT_EQ(std::count(events.begin(), events.end(), "key-dropped 62"), 6);
    const auto toneOn = std::find(events.begin(), events.end(), "tone-on 3009");
    ASSERT_NE(toneOn, events.end());
    EXPECT_EQ(*(toneOn + 1), "tone-off");
}

TEST_F(TraceTest, NothingIsWrittenWithoutTheVariable) {
    unsetenv("LEXIMORA_TRACE");
    std::string error;
    std::unique_ptr<Platform> platform = makeSdlPlatform(&error);
    ASSERT_NE(platform, nullptr) << error;
    pushText("a");
    EXPECT_EQ(platform->readKeyEvent(), (KeyEvent{'a', false}));
    platform.reset();
    EXPECT_FALSE(std::filesystem::exists(path_));
}

}  // namespace
}  // namespace lex
