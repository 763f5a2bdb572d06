// Any byte string played as a tune: the player must end, stay inside the
// text and leave the speaker silent.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/headless/headless_platform.h"
#include "shell/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lex::HeadlessPlatform platform;
    auto program = std::make_unique<lex::Program>(platform);
    program->sound.playTune(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto tones = platform.tones();
    if (!tones.empty() && tones.back().offTick < tones.back().onTick) __builtin_trap();
    return 0;
}
