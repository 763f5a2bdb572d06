// Readable key scripts for the headless backend and the snapshot tool:
// plain characters stand for themselves, names in braces for other keys,
// e.g. "{Down}{Enter}abc{F1}{Ctrl-X}".
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace lex {

struct ScriptKey {
    KeyEvent key;  // a character, or an extended key's scan code
    // When set, the key is pressed this many ticks after the previous key
    // was taken (or after the start); otherwise it is pressed only when the
    // program waits for a key.
    std::optional<uint64_t> afterTicks;
};

struct KeyScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Names: Enter, Esc, Tab, Backspace (BS), Space, Up, Down, Left, Right, Home,
// End, PgUp, PgDn, Insert (Ins), Delete (Del), F1..F10, F12, Shift-Tab,
// Ctrl-A..Ctrl-Z, Alt-A..Alt-Z, {n} for the character with code n (so {224}
// is a typed alpha), {x:n} for the extended key with scan code n, {LBrace} for '{', and {After n}
// before a key to press it n ticks after the previous one was taken.
std::vector<ScriptKey> parseKeyScript(std::string_view script);

}  // namespace lex
