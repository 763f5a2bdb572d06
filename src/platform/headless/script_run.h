// Running the program, or one routine of it, on the headless backend until
// its key script is used up.
#pragma once

#include <optional>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace lex {

// Runs body until it ends or waits for a key the script does not have:
// where a screen stands complete. Returns the exit status when the body
// ended the program, nullopt when the script ran out first (or the body
// returned).
template <typename Body>
std::optional<int> runUntilScriptEnds(Body&& body) {
    try {
        body();
    } catch (const ProgramExit& exit) {
        return exit.status;
    } catch (const ScriptExhausted&) {
    }
    return std::nullopt;
}

}  // namespace lex
