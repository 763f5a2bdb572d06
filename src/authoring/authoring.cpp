#include "authoring/authoring.h"

#include "shell/program.h"

namespace lex {

void Authoring::buildProcess() {}
void Authoring::editProcess() {}

}  // namespace lex
