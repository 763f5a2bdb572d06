// A run of the real program entry in which the test changes the file system
// at chosen moments: the key script comes in steps, and each step's action
// runs when the program has taken the step's keys and waits for the next
// one. Nothing of the file layer is replaced; the actions work on real files.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/script_run.h"
#include "reliability/heap_frame_platform.h"
#include "shell/program.h"
#include "support/harness.h"

namespace lex::test {

struct Step {
    std::string keys;
    // Runs once the program has taken these keys and asks for another.
    std::function<void()> then = [] {};
};

class SteppedPlatform : public HeapFramePlatform {
public:
    void setSteps(std::vector<Step> steps) {
        steps_ = std::move(steps);
        next_ = 0;
        pending_ = nullptr;
        feed();
    }

    KeyEvent readKeyEvent() override {
        while (keysLeft() == 0 && pending_) {
            const std::function<void()> action = std::move(pending_);
            pending_ = nullptr;
            action();
            feed();
        }
        return HeapFramePlatform::readKeyEvent();
    }

private:
    void feed() {
        if (next_ >= steps_.size()) return;
        addScript(steps_[next_].keys);
        pending_ = steps_[next_].then;
        ++next_;
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::function<void()> pending_;
};

// Like ProgramRun: a fresh temporary directory that the program starts in.
class FaultRun {
public:
    explicit FaultRun(SpellResults* results = nullptr)
        : program_(std::make_unique<Program>(platform_, results)) {}

    // Runs the program through the steps; returns the exit status, or
    // nullopt when the keys ran out first.
    std::optional<int> run(std::vector<Step> steps) {
        platform_.setSteps(std::move(steps));
        platform_.files().changeDirectory(dir());
        return runUntilScriptEnds([&] { program_->run(); });
    }

    const std::filesystem::path& dir() const { return dir_.path(); }
    Program& program() { return *program_; }
    SteppedPlatform& platform() { return platform_; }
    const Page& shownPage() { return platform_.frame().pages[platform_.shownPage()]; }

private:
    TempDir dir_;
    SteppedPlatform platform_;
    std::unique_ptr<Program> program_;
};

}  // namespace lex::test
