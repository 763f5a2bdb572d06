// Random key scripts for storm runs: seeded, reproducible, every byte value
// and extended code possible, weighted towards the keys the screens use and
// towards the main menu's items.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "support/menu_keys.h"

namespace lex::test {

inline constexpr int kMenuItems = kMenuItemCount;

// From anywhere on the main menu: item (0..8), chosen.
inline std::string menuChoice(int item) {
    return chooseItemFromAnywhere(static_cast<MenuItem>(item));
}

// keys picks, each one key or (for a menu choice) the few keys of one.
inline std::string stormScript(uint32_t seed, int keys) {
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<uint32_t>(n)); };
    static const char* const kScreenKeys[] = {
        "{Up}", "{Down}", "{Left}", "{Right}", "{Enter}", "{Enter}", "{Enter}", "{Backspace}",
        "{F1}", "{F2}",   "{Ins}",  "{Del}",   "{PgDn}",  "{Home}",  "{End}",   "y",
        "Y",    "n",      "N",      "q",       "Q",       "s",       "S",       "r",
        "R",    "c",      "C",      "i",       "I",       "a",       "A",       "d",
        "D",    "e",      "E",      "p",       "P",       "g",       "G",       "m",
        "M",    "w",      "W",      "b",       "B",       "x",       " ",       "1",
        "-",    ".",      "~",      "/",       "..",
    };
    std::string script;
    for (int i = 0; i < keys; ++i) {
        const int kind = pick(1000);
        if (kind < 2) {
            script += "{Esc}";  // rare: at the menu it ends the run
        } else if (kind < 3) {
            script += "{Ctrl-X}";
        } else if (kind < 60) {
            script += "{" + std::to_string(pick(256)) + "}";  // any byte, 0 and 224 included
        } else if (kind < 100) {
            script += "{x:" + std::to_string(pick(256)) + "}";  // any extended code
        } else if (kind < 125) {
            script += menuChoice(pick(kMenuItems));  // a process, wherever the menu is
        } else if (kind < 375) {
            script += static_cast<char>(32 + pick(91));  // word characters
        } else {
            script += kScreenKeys[pick(static_cast<int>(std::size(kScreenKeys)))];
        }
    }
    return script;
}

}  // namespace lex::test
