// The SDL backend on SDL's own dummy video and audio drivers: no display is
// needed, and key presses are fed in as SDL events.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "window_pixels.h"

namespace lex {
namespace {

// Sets an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value, bool overwrite) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, overwrite ? 1 : 0);
    }
    ~EnvGuard() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        platform_ = makeSdlPlatform(&error);
        ASSERT_NE(platform_, nullptr) << error;
    }

    static void pressKey(SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    static void typeText(const char* utf8) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    static void closeWindow() {
        SDL_Event event{};
        event.type = SDL_QUIT;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // The waiting key presses as the PC read them: an extended key as 0 and
    // its scan code.
    std::vector<uint8_t> readAll() {
        std::vector<uint8_t> bytes;
        while (platform_->keyWaiting()) {
            const KeyEvent key = platform_->readKeyEvent();
            if (key.extended) bytes.push_back(0);
            bytes.push_back(key.code);
        }
        return bytes;
    }

    static std::vector<uint32_t> windowPixels(int* width, int* height) {
        return test::windowPixels(width, height);
    }

    void showsTheShownPageInFourByThreeWithBars();

    EnvGuard video_{"SDL_VIDEODRIVER", "dummy", false};
    EnvGuard audio_{"SDL_AUDIODRIVER", "dummy", false};
    std::unique_ptr<Platform> platform_;
};

TEST(SdlPlatformOpen, WithoutADisplayGivesAOneLineReason) {
    EnvGuard video("SDL_VIDEODRIVER", "no-such-display", true);
    std::string error;
    EXPECT_EQ(makeSdlPlatform(&error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // And SDL was left closed, so a later attempt starts clean.
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST_F(SdlPlatformTest, KeysArriveAsPcBytesInOrder) {
    EXPECT_FALSE(platform_->keyWaiting());
    pressKey(SDLK_UP, SDL_SCANCODE_UP);
    typeText("h\xC3\xA9");  // h, é
    pressKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    pressKey(SDLK_x, SDL_SCANCODE_X, KMOD_LCTRL);
    typeText("x");  // the text of the Ctrl+X press: dropped
    pressKey(SDLK_q, SDL_SCANCODE_Q, KMOD_LALT);
    typeText("q");                         // likewise under Alt
    pressKey(SDLK_F11, SDL_SCANCODE_F11);  // the window's, not the program's
    pressKey(SDLK_F1, SDL_SCANCODE_F1);
    typeText("\xE2\x82\xAC");  // €: not in the character set
    EXPECT_TRUE(platform_->keyWaiting());
    EXPECT_TRUE(platform_->keyWaiting());  // asking does not take
    // In order, but for Ctrl-X: it is kept aside and read first.
    EXPECT_EQ(readAll(), (std::vector<uint8_t>{24, 0, 72, 'h', 130, 13, 0, 16, 0, 59}));
}

TEST_F(SdlPlatformTest, AltGivesScanCodesAndAltGrTypesText) {
    // Left Alt with the key in the place of ]: its scan code, whatever the
    // layout prints there; the text SDL sends for the press is dropped.
    pressKey(SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KMOD_LALT);
    typeText("]");
    pressKey(SDLK_PLUS, SDL_SCANCODE_RIGHTBRACKET, KMOD_LALT);  // a German layout
    typeText("+");
    EXPECT_EQ(readAll(), (std::vector<uint8_t>{0, 27, 0, 27}));

    // Right Alt where the layout makes it AltGr: the text as typed.
    pressKey(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT);
    typeText("@");
    pressKey(SDLK_8, SDL_SCANCODE_8, KMOD_RALT | KMOD_LSHIFT);
    typeText("[");
    pressKey(SDLK_e, SDL_SCANCODE_E, KMOD_RALT | KMOD_LCTRL);  // AltGr as Ctrl+Alt
    typeText("\xC3\xA9");                                      // é
    pressKey(SDLK_q, SDL_SCANCODE_Q, KMOD_MODE);
    typeText("\\");
    EXPECT_EQ(readAll(), (std::vector<uint8_t>{'@', '[', 130, '\\'}));

    // Right Alt where it is only Alt: the text is the key's own, or none.
    pressKey(SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, KMOD_RALT);
    typeText("]");
    pressKey(SDLK_a, SDL_SCANCODE_A, KMOD_RALT | KMOD_LSHIFT);
    typeText("A");
    pressKey(SDLK_o, SDL_SCANCODE_O, KMOD_RALT);  // no text at all
    pressKey(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE);
    EXPECT_EQ(readAll(), (std::vector<uint8_t>{0, 27, 0, 30, 0, 24, 0, 75}));
    // A last right-Alt press waits a moment for its text (an input method
    // may send it late), then is Alt with the key.
    pressKey(SDLK_x, SDL_SCANCODE_X, KMOD_RALT);
    EXPECT_EQ(platform_->readKeyEvent(), (KeyEvent{45, true}));
    // Text that comes in a later batch of events still counts for its press.
    pressKey(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT);
    EXPECT_FALSE(platform_->keyWaiting());
    typeText("@");
    EXPECT_EQ(readAll(), (std::vector<uint8_t>{'@'}));
}

TEST_F(SdlPlatformTest, TypingAheadIsBounded) {
    for (int i = 0; i < 200; ++i) typeText("a");
    const std::vector<uint8_t> bytes = readAll();
    EXPECT_GE(bytes.size(), 15u);
    EXPECT_LT(bytes.size(), 200u);
}

// Ctrl-X typed behind a full type-ahead queue is kept, read first, and ends
// a timed wait (a tune's note, the bell) at once.
TEST_F(SdlPlatformTest, CtrlXBehindAFullQueueIsReadFirstAndEndsTimedWaits) {
    for (int i = 0; i < 100; ++i) typeText("a");
    pressKey(SDLK_x, SDL_SCANCODE_X, KMOD_LCTRL);
    const uint64_t start = platform_->ticks();
    const uint64_t longWait = 1000;  // about 14 s
    platform_->waitUntilTick(start + longWait);
    platform_->bell();
    EXPECT_LT(platform_->ticks(), start + longWait);
    const std::vector<uint8_t> bytes = readAll();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.front(), 24);
    EXPECT_EQ(bytes.size(), 65u);
}

TEST_F(SdlPlatformTest, ClosingTheWindowActsAsCtrlXThenEndsAtOnce) {
    typeText("a");
    closeWindow();
    // The close is a Ctrl-X, read ahead of the keys typed before it; while
    // the program runs its exit there is always a Ctrl-X to read.
    EXPECT_EQ(platform_->readKeyEvent(), (KeyEvent{24, false}));
    EXPECT_EQ(platform_->readKeyEvent(), (KeyEvent{'a', false}));
    EXPECT_TRUE(platform_->keyWaiting());
    EXPECT_EQ(platform_->readKeyEvent(), (KeyEvent{24, false}));
    closeWindow();
    try {
        platform_->keyWaiting();
        FAIL() << "a second close did not end the program";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 3);
    }
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST_F(SdlPlatformTest, ClosingWithUnsavedWorkAsksFirst) {
    // The dummy driver can show no question: the work is kept, and the next
    // request ends the program as Ctrl-X does.
    platform_->setUnsavedWork(true);
    typeText("a");
    closeWindow();
    EXPECT_EQ(readAll(), (std::vector<uint8_t>{'a'}));
    EXPECT_FALSE(platform_->keyWaiting());
    closeWindow();
    EXPECT_EQ(platform_->readKeyEvent(), (KeyEvent{24, false}));
    EXPECT_TRUE(platform_->keyWaiting());
}

TEST_F(SdlPlatformTest, ClosingWithTheWorkSavedAgainEndsAtOnce) {
    platform_->setUnsavedWork(true);
    platform_->setUnsavedWork(false);
    closeWindow();
    EXPECT_EQ(platform_->readKeyEvent(), (KeyEvent{24, false}));
}

TEST(CloseRequests, WhatEachRequestAndAnswerDoes) {
    struct Case {
        const char* name;
        bool unsaved;
        std::vector<CloseAnswer> answers;  // one for each question asked
        bool closedMeanwhile;
        std::vector<CloseStep> steps;  // the outcome of each request in turn
    };
    using S = CloseStep;
    using A = CloseAnswer;
    const Case cases[] = {
        {"nothing unsaved", false, {}, false, {S::endLikeCtrlX, S::endAtOnce}},
        {"Quit", true, {A::quit}, false, {S::endLikeCtrlX, S::endAtOnce}},
        {"Go back, and asked again next time",
         true,
         {A::goBack, A::goBack, A::quit},
         false,
         {S::carryOn, S::carryOn, S::endLikeCtrlX}},
        {"closed again while asking", true, {A::goBack}, true, {S::endAtOnce}},
        {"no question can be shown",
         true,
         {A::couldNotAsk},
         false,
         {S::carryOn, S::endLikeCtrlX, S::endAtOnce}},
    };
    for (const Case& c : cases) {
        CloseRequests requests;
        size_t asked = 0;
        std::vector<CloseStep> steps;
        while (steps.size() < c.steps.size()) {
            CloseStep step = requests.requested(c.unsaved);
            if (step == S::ask) {
                ASSERT_LT(asked, c.answers.size()) << c.name;
                step = requests.answered(c.answers[asked++], c.closedMeanwhile);
            }
            steps.push_back(step);
        }
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(asked, c.answers.size()) << c.name;
        EXPECT_EQ(requests.closing(), c.steps.back() != S::carryOn) << c.name;
    }
}

TEST_F(SdlPlatformTest, AProgramThatKeepsAskingAfterTheCloseIsEnded) {
    closeWindow();
    int reads = 0;
    try {
        while (reads < 1000) {
            platform_->readKeyEvent();
            ++reads;
        }
        FAIL() << "never ended";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 3);
    }
    EXPECT_GE(reads, 3);  // enough for the program's own exit to run
    EXPECT_LE(reads, 20);
}

TEST_F(SdlPlatformTest, ExitProcessThrowsTheStatus) {
    try {
        platform_->exitProcess(7);
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status, 7);
    }
    EXPECT_EQ(SDL_WasInit(0), 0u);
}

TEST_F(SdlPlatformTest, WaitsReachTheirTickAndKeepKeysPressedMeanwhile) {
    uint64_t last = platform_->ticks();
    const uint64_t target = last + 3;
    pressKey(SDLK_DOWN, SDL_SCANCODE_DOWN);
    platform_->toneOn(2145);
    platform_->waitUntilTick(target);
    platform_->toneOff();
    EXPECT_GE(platform_->ticks(), target);
    for (int i = 0; i < 1000; ++i) {
        const uint64_t now = platform_->ticks();
        ASSERT_GE(now, last);
        last = now;
    }
    const uint64_t before = platform_->ticks();
    platform_->waitUntilTick(before > 0 ? before - 1 : 0);  // already past: at once
    EXPECT_EQ(readAll(), (std::vector<uint8_t>{0, 80}));
}

TEST_F(SdlPlatformTest, BellLastsItsLengthAndKeepsKeys) {
    const uint64_t start = SDL_GetPerformanceCounter();
    typeText("y");
    platform_->bell();
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    EXPECT_GE(seconds, kBellMilliseconds / 1000.0);
    EXPECT_EQ(readAll(), (std::vector<uint8_t>{'y'}));
}

TEST_F(SdlPlatformTest, ShowsTheShownPageInFourByThreeWithBars) {
    // Both ways to the window: SDL's renderer and the window surface.
    for (const PicturePath path : {PicturePath::renderer, PicturePath::surface}) {
        SCOPED_TRACE(path == PicturePath::renderer ? "renderer" : "surface");
        platform_.reset();
        std::string error;
        SdlOptions options;
        options.picture = path;
        platform_ = makeSdlPlatform(&error, options);
        ASSERT_NE(platform_, nullptr) << error;
        showsTheShownPageInFourByThreeWithBars();
    }
}

void SdlPlatformTest::showsTheShownPageInFourByThreeWithBars() {
    // Page 0 in sixteen vertical bands, one per colour; page 1 all light red.
    Frame& frame = platform_->frame();
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            frame.pages[0][static_cast<size_t>(y * kScreenWidth + x)] =
                static_cast<uint8_t>(x / 40);
        }
    }
    frame.pages[1].fill(12);

    auto check = [&](int expect_page) {
        int width = 0, height = 0;
        const std::vector<uint32_t> pixels = windowPixels(&width, &height);
        ASSERT_FALSE(pixels.empty()) << SDL_GetError();
        const int pic_height = std::min(height, width * 3 / 4);
        const int pic_width = pic_height * 4 / 3;
        const int left = (width - pic_width) / 2, top = (height - pic_height) / 2;
        auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; };
        if (left > 2) {
            EXPECT_EQ(at(left / 2, height / 2), 0u) << "left bar";
        }
        if (top > 2) {
            EXPECT_EQ(at(width / 2, top / 2), 0u) << "top bar";
        }
        for (int band = 0; band < 16; ++band) {
            const int x = left + (band * 40 + 20) * pic_width / kScreenWidth;
            for (const int y : {top + 2, top + pic_height / 2, top + pic_height - 3}) {
                const uint32_t expected =
                    expect_page == 0 ? kEgaPalette[static_cast<size_t>(band)] : kEgaPalette[12];
                EXPECT_EQ(at(x, y), expected) << "band " << band << " at " << x << "," << y;
            }
        }
    };
    platform_->showPage(0);
    check(0);
    platform_->showPage(1);
    check(1);

    // A window of another shape: the picture keeps 4:3 between black bars.
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 100 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1200, 500);
    platform_->showPage(0);
    platform_->keyWaiting();  // takes the resize and redraws
    check(0);
    SDL_SetWindowSize(window, 500, 900);
    platform_->keyWaiting();
    check(0);
}

}  // namespace
}  // namespace lex
