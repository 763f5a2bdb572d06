// A reason the program cannot start, told where the user sees it: started
// from the desktop's menu there is no terminal for standard error.
#pragma once

#include <string>

namespace lex {

// Writes the reason to standard error and shows it in a message box (a
// "message-box" line in the trace), then returns the exit status, 1. With
// no display to show a box on, standard error is all.
int reportCannotStart(const std::string& reason);

}  // namespace lex
