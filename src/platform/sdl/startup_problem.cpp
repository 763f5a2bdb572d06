#include "platform/sdl/startup_problem.h"

#include <SDL.h>

#include <cstdio>

#include "platform/sdl/trace.h"

namespace lex {

int reportCannotStart(const std::string& reason) {
    constexpr int kCannotStartStatus = 1;
    std::fprintf(stderr, "leximora: %s\n", reason.c_str());
    std::fflush(stderr);
    PlatformTrace trace;
    trace.event("message-box");
    trace.flush();
    // The box needs no window of the program's and waits for its button.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "LEXIMORA", reason.c_str(), nullptr);
    trace.event("exit", kCannotStartStatus);
    return kCannotStartStatus;
}

}  // namespace lex
