// A timestamped log of what the window backend does, so that start-up time
// and the delay from a key to the picture can be measured from outside.
// Set LEXIMORA_TRACE to a file name to turn it on; off, it costs one test
// per call.
//
// One line per event: microseconds since 1970 (the clock `date +%s%N`
// reads), then the event:
//   start               the backend begins opening (before SDL starts)
//   renderer R          the picture goes through SDL's renderer (1) or is
//                       drawn on the window surface (0)
//   key XX [XX]         key bytes taken from a key event, in hex
//   key-dropped XX [XX] the same, dropped because the key queue was full
//   frame P             the backend starts making a changed picture of page P
//   drawn R             ... has drawn it on the window surface, R rectangles,
//                       and hands them to the display (window surface only)
//   present P           ... and has handed it to the window
//   tone-on D           the speaker starts divisor D
//   tone-off
//   bell
//   speak N             a word of N bytes is handed to the voice
//   close-question      a close request with unsaved work asks the user
//   audio-stop          the audio device closed after a silence
//   audio-start         ... and opened again for a sound
//   message-box         the program cannot start and shows why in a box
//   exit S              the program ends with status S
// Lines are buffered and written when the program ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace lex {

class PlatformTrace {
public:
    PlatformTrace();
    ~PlatformTrace();
    PlatformTrace(const PlatformTrace&) = delete;
    PlatformTrace& operator=(const PlatformTrace&) = delete;

    void key(const uint8_t* bytes, size_t count, bool dropped) {
        if (file_) writeKey(bytes, count, dropped);
    }
    void event(const char* what) {
        if (file_) write(what, nullptr);
    }
    void event(const char* what, long value) {
        if (file_) write(what, &value);
    }
    void flush() {
        if (file_) std::fflush(file_);
    }

private:
    void write(const char* what, const long* value);
    void writeKey(const uint8_t* bytes, size_t count, bool dropped);

    std::FILE* file_ = nullptr;
};

}  // namespace lex
