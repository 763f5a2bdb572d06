#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cmath>

namespace lex {

void HeadlessPlatform::addScript(std::string_view script) {
    addKeys(parseKeyScript(script));
}

void HeadlessPlatform::addKeys(const std::vector<ScriptKey>& keys) {
    script_.insert(script_.end(), keys.begin(), keys.end());
}

std::vector<ToneRecord> HeadlessPlatform::tones() const {
    std::vector<ToneRecord> result;
    std::copy_if(soundLog_.begin(), soundLog_.end(), std::back_inserter(result),
                 [](const ToneRecord& r) { return !r.bell; });
    return result;
}

int HeadlessPlatform::bellCount() const {
    return static_cast<int>(std::count_if(soundLog_.begin(), soundLog_.end(),
                                          [](const ToneRecord& r) { return r.bell; }));
}

void HeadlessPlatform::showPage(int page) {
    shownPage_ = page == 0 ? 0 : 1;
    ++pageSwitches_;
}

void HeadlessPlatform::release(const ScriptKey& key) {
    buffer_.push(key.key);
}

void HeadlessPlatform::releaseDueKeys() {
    // Timed keys are pressed on their own; the first untimed key waits until
    // the program asks for one.
    while (!script_.empty() && script_.front().afterTicks &&
           lastTakenTick_ + *script_.front().afterTicks <= now_) {
        release(script_.front());
        script_.pop_front();
        // The next delay counts from this press, so {After 5}a{After 5}b gives ticks 5 and 10.
        // Reading a key moves the start again: if a is read at 7, b comes at 12.
        lastTakenTick_ = now_;
    }
}

bool HeadlessPlatform::keyWaiting() {
    releaseDueKeys();
    return !buffer_.empty();
}

KeyEvent HeadlessPlatform::readKeyEvent() {
    releaseDueKeys();
    if (buffer_.empty()) {
        if (script_.empty()) throw ScriptExhausted{};
        const ScriptKey key = script_.front();
        script_.pop_front();
        if (key.afterTicks) now_ = std::max(now_, lastTakenTick_ + *key.afterTicks);
        release(key);
    }
    const KeyEvent key = buffer_.pop();
    lastTakenTick_ = now_;
    return key;
}

void HeadlessPlatform::waitUntilTick(uint64_t tick) {
    // Step through the wait so that timed keys are pressed at their tick; a
    // Ctrl-X pressed before or during the wait ends it.
    while (now_ < tick && !buffer_.ctrlXWaiting()) {
        ++now_;
        releaseDueKeys();
    }
}

void HeadlessPlatform::toneOn(uint16_t divisor) {
    // Must come before the push, because toneOff writes the end tick into the last entry.
    toneOff();
    soundLog_.push_back({divisor, now_, now_, false});
    toneSounding_ = true;
}

void HeadlessPlatform::toneOff() {
    if (!toneSounding_) return;
    soundLog_.back().offTick = now_;
    toneSounding_ = false;
}

void HeadlessPlatform::bell() {
    toneOff();
    const auto lengthTicks =
        static_cast<uint64_t>(std::lround(kBellMilliseconds / 1000.0 * kTicksPerSecond));
    // The bell's end is known at once, so toneSounding_ stays false and a later toneOff leaves
    // this entry alone.
    soundLog_.push_back({kBellDivisor, now_, now_ + lengthTicks, true});
    // Timed keys that fall due during the bell are put in the buffer.
    waitUntilTick(now_ + lengthTicks);
}

void HeadlessPlatform::speakWord(std::string_view word) {
    // Speech takes no time of the program's: the clock does not move.
    if (speech_) spoken_.push_back({std::string(word), now_});
}

void HeadlessPlatform::setUnsavedWork(bool unsaved) {
    unsavedWork_ = unsaved;
    unsavedWorkLog_.push_back(unsaved);
}

}  // namespace lex
