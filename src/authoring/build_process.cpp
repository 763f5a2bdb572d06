// Build: new lists typed from scratch, each optionally saved.
#include "authoring/authoring.h"
#include "authoring/word_grid.h"
#include "keys/esc_scope.h"
#include "keys/keyboard.h"
#include "lists/lists.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {
constexpr uint16_t kBuildTitle = 10;
constexpr uint8_t kBuildWindowTop = 1;
constexpr uint8_t kBuildWindowHeight = 5;
constexpr uint16_t kSaveQuestion = 16;
// " Completed. Do you want to build another word list? (Y/N): "
constexpr uint16_t kBuildAnotherQuestion = 19;
}  // namespace

void Authoring::buildProcess() {
    Screen& s = screen_;
    // Esc is armed once for the whole Build: once an answer to a question
    // has used it up, later lists have no way to abandon themselves.
    const EscScope esc(keyboard_);
    s.drawProcessFrame(kBuildTitle);
    s.flipPage();
    while (buildOneList()) {
        s.fillColour = kBlack;
        s.fillBox(kLowerWorkAreaBox);
    }
}

bool Authoring::buildOneList() {
    Screen& s = screen_;
    s.fillColour = kWhite;
    s.drawFramedWindow(kBuildWindowTop, kTopWindowLeft, kBuildWindowHeight, kTopWindowWidth);
    s.setCursor(kBuildWindowTextAt);
    s.textColour = kBlack;
    s.printMessage(kBuildWindowText);
    if (directoryFull()) {
        showDirectoryFull();
        return false;
    }
    lists_.clearWordList();
    if (!takeEntries()) return false;
    if (wordList_.wordCount == 0) return false;

    s.fillColour = kBlack;
    s.fillBox(kEntryAreaBox);
    s.textColour = kBlack;
    s.fillColour = kWhite;
    s.showOptionsLineFront(kSaveQuestion);
    if (waitForLetter("YN") == 'N') return false;
    s.fillColour = kWhite;
    saveList();
    // The name in green, then the question; whatever the save reported.
    s.textColour = kGreen;
    s.fillColour = kWhite;
    s.showOptionsLineFront(kListNameField);
    s.advanceCursor();
    s.textColour = kBlack;
    s.printMessage(kBuildAnotherQuestion);
    return waitForLetter("YN") == 'Y';
}

bool Authoring::takeEntries() {
    Screen& s = screen_;
    WordGrid& g = wordGrid_;
    WordList& list = wordList_;
    for (;;) {
        g.currentWord = list.wordCount;
        s.fillColour = kBlack;
        s.fillBox(kEntryAreaBox);
        uint8_t key = g.enterWord();
        if (key == kKeyF2) return true;
        if (key == kKeyEsc) break;
        key = enterDefinition();
        if (key == kKeyF2) return true;  // this entry's word is not added either
        if (key == kKeyEsc) break;
        s.textColour = kLightRed;
        g.drawNumberCell();
        g.drawWordCell();
        ++list.wordCount;
        if (list.wordCount == kMaxWords) {
            if (s.showMessageLine(kListFullMessage) == kKeyEsc) break;
            return true;
        }
    }
    lists_.clearWordList();
    return false;
}

}  // namespace lex
