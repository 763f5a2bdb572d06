// leximora: the spelling tutor in a window.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "shell/program.h"

int main() {
    std::string error;
    std::unique_ptr<lex::Platform> platform = lex::makeSdlPlatform(&error);
    if (!platform) {
        std::fprintf(stderr, "leximora: %s\n", error.c_str());
        return 1;
    }
    return lex::runLeximora(*platform);
}
