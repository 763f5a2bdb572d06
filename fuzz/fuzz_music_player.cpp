// Any byte string played as a tune: the player must end, stay inside the
// text (the view is not followed by an end byte) and leave the speaker
// silent. The first byte, when there is one, also sets whether a key is
// waiting from some tick on, which must stop the tune.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/headless/headless_platform.h"
#include "shell/program.h"

namespace {

// Keeps track of the speaker as the player switches it.
class ListeningPlatform : public lex::HeadlessPlatform {
public:
    using HeadlessPlatform::HeadlessPlatform;
    void toneOn(uint16_t divisor) override {
        HeadlessPlatform::toneOn(divisor);
        sounding = true;
    }
    void toneOff() override {
        HeadlessPlatform::toneOff();
        sounding = false;
    }
    bool sounding = false;
};

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "music fuzz: %s\n", what);
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A key pressed some ticks into the tune, on odd first bytes only.
    const bool withKey = size > 0 && (data[0] & 1) != 0;
    ListeningPlatform platform;
    if (withKey) platform.addScript("{After " + std::to_string(data[0] * 4) + "}x");
    auto program = std::make_unique<lex::Program>(platform);
    program->sound.playTune(std::string_view(reinterpret_cast<const char*>(data), size));
    if (platform.sounding) fail("the speaker is left sounding");
    for (const lex::ToneRecord& tone : platform.tones()) {
        if (tone.offTick < tone.onTick) fail("a tone ends before it starts");
    }
    // The key stops the tune within one element and stays for the program.
    if (withKey && platform.keysLeft() != 1) fail("the waiting key was taken by the player");
    return 0;
}
