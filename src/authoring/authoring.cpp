#include "authoring/authoring.h"

#include <algorithm>
#include <cstring>

#include "lists/list_window.h"
#include "shell/program.h"

namespace lex {

namespace {
constexpr int kListsPerDirectory = 50;
}  // namespace

uint8_t Authoring::enterDefinition() {
    Screen& s = p_.screen;
    s.fillColour = 15;
    s.textColour = 0;
    s.showOptionsLineFront(12);
    s.fillColour = 8;
    s.fillBox(35);
    s.setCursor(10, 2);
    s.textColour = 10;
    s.printMessage(9);
    s.advanceCursor();
    editor.clearDefinitionBuffer();
    const uint8_t key = editor.definitionEditor();
    // The editor's help text is covered again by the window's own.
    s.setCursor(2, 13);
    s.fillColour = 15;
    s.textColour = 0;
    s.printMessageOnFill(72);
    p_.keyboard.lastKey = key;
    return key;
}

uint8_t Authoring::waitForLetter(const char* letters) {
    for (;;) {
        const uint8_t answer = foldKey(p_.keyboard.waitKey());
        if (answer != 0 && std::strchr(letters, answer) != nullptr) return answer;
    }
}

void Authoring::showDirectoryFull() {
    showRefusalWindow(p_.screen, p_.keyboard, 75);
}

int Authoring::entryCount() const {
    return std::min<int>(p_.wordList.wordCount, kMaxWords);
}

// ---- Saving -----------------------------------------------------------------

bool Authoring::directoryFull() const {
    return p_.lists.catalogueCount >= kListsPerDirectory;
}

void Authoring::saveList() {
    p_.lists.saveWordList();
    // The count the 50-list limit is tested against follows the directory.
    p_.lists.scanDirectory();
}

void Authoring::replaceList() {
    p_.lists.replaceListFile = 1;
    saveList();
}

}  // namespace lex
