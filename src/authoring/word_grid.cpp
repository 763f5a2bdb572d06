#include "authoring/word_grid.h"

#include "shell/program.h"

namespace lex {

void WordGrid::locateEntry() {
    wordField = p_.wordList.words[currentWord].data();
    definitionField = p_.wordList.definitions[currentWord].data();
}

void WordGrid::drawNumberCell() {}
void WordGrid::eraseNumberCell() {}
void WordGrid::eraseWordCell() {}
void WordGrid::drawWordCell() {}
void WordGrid::drawWordGrid() {}
uint8_t WordGrid::enterWord() { return 27; }
void WordGrid::drawBlocks(uint8_t, uint8_t, int, uint8_t) {}

}  // namespace lex
