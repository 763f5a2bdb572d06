/*
 * Picks the log file from the environment once, at construction, and formats a stamped line for
 * each event. An open file_ is what turns tracing on: the inline methods in the header test it, so
 * both writers here use it unchecked.
 */
#include "platform/sdl/trace.h"

#include <chrono>
#include <cstdlib>

namespace lex {

namespace {

// Enough for hours of keys: nothing is written while the program runs.
constexpr size_t kTraceBufferBytes = 1 << 20;

long long nowMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

PlatformTrace::PlatformTrace() {
    const char* path = std::getenv("LEXIMORA_TRACE");
    if (!path || !*path) return;
    file_ = std::fopen(path, "w");
    if (!file_) return;
    // The buffer must be set before anything is written to the stream, so this precedes the start
    // line.
    std::setvbuf(file_, nullptr, _IOFBF, kTraceBufferBytes);
    write("start", nullptr);
}

PlatformTrace::~PlatformTrace() {
    if (file_) std::fclose(file_);
}

void PlatformTrace::write(const char* what, const long* value) {
    if (value) {
        std::fprintf(file_, "%lld %s %ld\n", nowMicroseconds(), what, *value);
    } else {
        std::fprintf(file_, "%lld %s\n", nowMicroseconds(), what);
    }
}

void PlatformTrace::writeKey(const uint8_t* bytes, size_t count, bool dropped) {
    std::fprintf(file_, "%lld %s", nowMicroseconds(), dropped ? "key-dropped" : "key");
    for (size_t i = 0; i < count; ++i) std::fprintf(file_, " %02X", bytes[i]);
    std::fputc('\n', file_);
}

}  // namespace lex
