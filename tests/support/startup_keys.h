// Keys that take a fresh program from its start to the main menu: any key
// past the opening screen, then N at the instructions question.
#pragma once

#include <string_view>

namespace lex::test {

inline constexpr std::string_view kPassStartup = " n";

}  // namespace lex::test
