// Keys that take a fresh program from its start to the main menu.
#pragma once

#include <string_view>

namespace lex::test {

inline constexpr std::string_view kPassStartup = "";

}  // namespace lex::test
