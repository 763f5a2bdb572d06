// The type-ahead buffer every backend keeps: presses not yet read, in the
// order they were made, up to the PC's 64; a press beyond them is dropped.
// Ctrl-X is kept aside from it, so that it is never dropped and is read
// before the presses queued ahead of it: it ends the program at the next
// key wait, however many keys are waiting, and a timed wait the program
// makes meanwhile ends at once (ctrlXWaiting).
#pragma once

#include <cstddef>
#include <deque>

#include "platform/platform.h"

namespace lex {

class KeyQueue {
public:
    static constexpr size_t kLength = 64;

    // False when the press was dropped because the queue is full.
    bool push(KeyEvent key) {
        if (key == kCtrlX) {
            ctrlX_ = true;
            return true;
        }
        if (keys_.size() >= kLength) return false;
        keys_.push_back(key);
        return true;
    }
    bool empty() const { return !ctrlX_ && keys_.empty(); }
    size_t size() const { return keys_.size() + (ctrlX_ ? 1 : 0); }
    // True while a Ctrl-X waits to be read.
    bool ctrlXWaiting() const { return ctrlX_; }
    // The next press: a waiting Ctrl-X first. Only when not empty.
    KeyEvent pop() {
        if (ctrlX_) {
            ctrlX_ = false;
            return kCtrlX;
        }
        const KeyEvent key = keys_.front();
        keys_.pop_front();
        return key;
    }

private:
    static constexpr KeyEvent kCtrlX{kCtrlXCode, false};
    std::deque<KeyEvent> keys_;
    bool ctrlX_ = false;
};

}  // namespace lex
