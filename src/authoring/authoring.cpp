#include "authoring/authoring.h"

#include <algorithm>
#include <cstring>

#include "shell/program.h"

namespace lex {

namespace {
constexpr int kListNameBytes = 8;
constexpr uint16_t kNoListName = 77;  // "* NONE *"
constexpr uint16_t kListName = 13;
constexpr int kListsPerDirectory = 50;
}  // namespace

void Authoring::clearWordList() {
    MessageTable& m = p_.screen.messages;
    std::copy_n(m.field(kNoListName), kListNameBytes, m.field(kListName));
    p_.wordList.wordCount = 0;
    // No file stands behind the list from here: words typed anew are unsaved
    // even where a deleted file held the same.
    p_.listMatchesFile();
}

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
    Screen& s = p_.screen;
    s.fillColour = 12;
    s.drawFramedWindow(9, 13, 4, 55);
    s.setCursor(10, 15);
    s.textColour = 0;
    s.printMessage(75);
    p_.keyboard.waitKey();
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
