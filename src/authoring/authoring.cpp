#include "authoring/authoring.h"

#include <algorithm>
#include <cstring>

#include "authoring/word_grid.h"
#include "keys/keyboard.h"
#include "lists/list_window.h"
#include "lists/lists.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {
// A directory takes no more lists than the catalogue can show to pick from.
constexpr int kListsPerDirectory = Lists::kCatalogueCells;
constexpr uint16_t kTypeDefinitionPrompt = 9;
constexpr uint16_t kDirectoryFullMessage = 75;
}  // namespace

void Authoring::showDefinitionField(uint16_t prompt) {
    Screen& s = screen_;
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(kDefinitionOptions);
    s.fillColour = kDarkGrey;
    s.fillBox(kDefinitionFieldBox);
    s.setCursor(kDefinitionPromptAt);
    s.textColour = kLightGreen;
    s.printMessage(prompt);
    s.advanceCursor();
}

uint8_t Authoring::enterDefinition() {
    Screen& s = screen_;
    showDefinitionField(kTypeDefinitionPrompt);
    editor.clearDefinitionBuffer();
    const uint8_t key = editor.definitionEditor();
    // The editor's help text is covered again by the window's own.
    s.setCursor(kBuildWindowTextAt);
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.printMessageOnFill(kBuildWindowText);
    keyboard_.lastKey = key;
    return key;
}

uint8_t Authoring::waitForLetter(const char* letters) {
    for (;;) {
        const uint8_t answer = foldKey(keyboard_.waitKey());
        if (answer != 0 && std::strchr(letters, answer) != nullptr) return answer;
    }
}

void Authoring::showDirectoryFull() {
    showRefusalWindow(screen_, keyboard_, kDirectoryFullMessage);
}

int Authoring::entryCount() const {
    return std::min<int>(wordList_.wordCount, kMaxWords);
}

// ---- Saving -----------------------------------------------------------------

bool Authoring::directoryFull() const {
    return lists_.countListFiles() >= kListsPerDirectory;
}

void Authoring::saveList() {
    lists_.saveWordList();
    // The count the 50-list limit is tested against follows the directory.
    lists_.scanDirectory();
}

void Authoring::replaceList() {
    lists_.replaceListFile = 1;
    saveList();
}

}  // namespace lex
