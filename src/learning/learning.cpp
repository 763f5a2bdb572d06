/*
 * Defines two Learning members with empty bodies that touch no state.
 */
#include "learning/learning.h"

#include "shell/program.h"

namespace lex {

void Learning::spellProcess() {}
void Learning::studyProcess() {}

}  // namespace lex
