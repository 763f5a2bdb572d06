#include "shell/startup.h"

#include "shell/program.h"

namespace lex {

// Stand-in until the opening screen and campus picture land: returns with
// the pages as the real sequence leaves them.
void Startup::runStartupSequence() {}

}  // namespace lex
