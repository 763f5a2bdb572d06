// Keys that reach an item of the main menu, so that a test names the item it
// goes to instead of counting arrow presses.
#pragma once

#include <string>

#include "shell/main_menu.h"

namespace lex::test {

// The arrows that move the highlight from item `from` (Build, as the menu is
// first drawn) to item `to`.
inline std::string highlightItem(MenuItem to, MenuItem from = MenuItem::Build) {
    std::string keys;
    for (int i = static_cast<int>(from); i < static_cast<int>(to); ++i) keys += "{Down}";
    for (int i = static_cast<int>(from); i > static_cast<int>(to); --i) keys += "{Up}";
    return keys;
}

// The same, then Enter: runs the item.
inline std::string chooseItem(MenuItem to, MenuItem from = MenuItem::Build) {
    return highlightItem(to, from) + "{Enter}";
}

// From a highlight the test does not know: up to Build first (Up stops
// there), then down to item and Enter.
inline std::string chooseItemFromAnywhere(MenuItem to) {
    return highlightItem(MenuItem::Build, MenuItem::Quit) + chooseItem(to);
}

}  // namespace lex::test
