#include "lists/lists.h"

#include "shell/program.h"

namespace lex {

void Lists::loadProcess() {}
void Lists::deleteProcess() {}
void Lists::changeDirectoryProcess() {}
void Lists::restoreStartupDirectory() {}

}  // namespace lex
