/*
 * Turns a key script into a list of key events, some with a delay. The parser walks the text once:
 * a character outside braces stands for itself, and a name in braces is looked up by namedKey.
 * {After n} makes no key of its own but is held until the next key takes it. Text it cannot read
 * throws, so the caller never gets half a list.
 */
#include "platform/headless/key_script.h"

#include <cctype>
#include <charconv>
#include <map>
#include <string>

namespace lex {

namespace {

// The whole text must be a decimal number: an empty text, "12a" or a value too large for int gives
// nothing. A minus sign is accepted, so callers check the range themselves.
std::optional<int> parseNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

KeyEvent extended(int scan) {
    return {static_cast<uint8_t>(scan), true};
}
KeyEvent character(int code) {
    return {static_cast<uint8_t>(code), false};
}

KeyEvent namedKey(std::string_view name) {
    // The transparent std::less<> lets find take a string_view without building a string.
    static const std::map<std::string, KeyEvent, std::less<>> kNames = {
        {"Enter", character(13)},    {"Esc", character(27)},  {"Tab", character(9)},
        {"Backspace", character(8)}, {"BS", character(8)},    {"Space", character(32)},
        {"LBrace", character('{')},  {"Up", extended(72)},    {"Down", extended(80)},
        {"Left", extended(75)},      {"Right", extended(77)}, {"Home", extended(71)},
        {"End", extended(79)},       {"PgUp", extended(73)},  {"PgDn", extended(81)},
        {"Insert", extended(82)},    {"Ins", extended(82)},   {"Delete", extended(83)},
        {"Del", extended(83)},       {"F12", extended(134)},  {"Shift-Tab", extended(15)},
    };
    // clang-format on
    if (const auto it = kNames.find(name); it != kNames.end()) return it->second;
    // F1 to F10 have consecutive codes, 59 to 68. F12 lies outside that run and is in the table
    // above; F11 matches nothing and ends in the error.
    if (name.size() >= 2 && name[0] == 'F') {
        if (const auto n = parseNumber(name.substr(1)); n && *n >= 1 && *n <= 10) {
            return extended(58 + *n);
        }
    }
    if (name.size() == 6 && name.substr(0, 5) == "Ctrl-" && std::isalpha(name[5])) {
        // Either case gives the same code: for x, 88 - 65 + 1 is 24.
        return character(std::toupper(name[5]) - 'A' + 1);
    }
    if (name.size() == 5 && name.substr(0, 4) == "Alt-" && std::isalpha(name[4])) {
        // Scan codes run along the keyboard rows, not the alphabet: S is at index 1 of the row
        // that starts at 30, so Alt-S gives 31.
        static constexpr std::string_view kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
        static constexpr int kFirstScan[] = {16, 30, 44};
        const char letter = static_cast<char>(std::toupper(name[4]));
        for (int r = 0; r < 3; ++r) {
            if (const auto at = kRows[r].find(letter); at != std::string_view::npos) {
                return extended(kFirstScan[r] + static_cast<int>(at));
            }
        }
    }
    if (name.size() > 2 && name.substr(0, 2) == "x:") {
        if (const auto n = parseNumber(name.substr(2)); n && *n >= 0 && *n <= 255) {
            return extended(*n);
        }
    }
    // Tried last, as a bare number is a character code: {65} is A, and {5} is code 5, not the
    // digit.
    if (const auto n = parseNumber(name); n && *n >= 0 && *n <= 255) return character(*n);
    throw KeyScriptError("unknown key name {" + std::string(name) + "}");
}

}  // namespace

std::vector<ScriptKey> parseKeyScript(std::string_view script) {
    std::vector<ScriptKey> keys;
    std::optional<uint64_t> pendingAfter;
    size_t i = 0;
    while (i < script.size()) {
        const char c = script[i];
        // A line break presses nothing and leaves a pending delay in place; the key itself is
        // written {Enter}.
        if (c == '\n' || c == '\r') {  // script files may be wrapped
            ++i;
            continue;
        }
        if (c != '{') {
            // Each byte becomes one key without conversion, so a character of two UTF-8 bytes
            // would give two keys.
            keys.push_back({character(static_cast<uint8_t>(c)), pendingAfter});
            pendingAfter.reset();
            ++i;
            continue;
        }
        const size_t close = script.find('}', i);
        if (close == std::string_view::npos) throw KeyScriptError("unclosed { in key script");
        const std::string_view name = script.substr(i + 1, close - i - 1);
        i = close + 1;
        if (name.substr(0, 6) == "After ") {
            const auto n = parseNumber(name.substr(6));
            if (!n || *n < 0) throw KeyScriptError("bad {After n} in key script");
            // A second {After n} before the same key replaces the first; the delays are not added.
            pendingAfter = static_cast<uint64_t>(*n);
            continue;
        }
        keys.push_back({namedKey(name), pendingAfter});
        pendingAfter.reset();
    }
    return keys;
}

}  // namespace lex
