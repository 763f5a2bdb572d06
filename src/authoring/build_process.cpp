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
constexpr uint16_t kRowsSevenToTwelve = 6;
constexpr uint16_t kRowsNineToTwentyThree = 30;
}  // namespace

void Authoring::buildProcess() {
    Screen& s = screen_;
    // Esc is armed once for the whole Build: once an answer to a question
    // has used it up, later lists have no way to abandon themselves.
    const EscScope esc(keyboard_);
    s.drawProcessFrame(10);
    s.flipPage();
    while (buildOneList()) {
        s.fillColour = kBlack;
        s.fillBox(kRowsNineToTwentyThree);
    }
}

bool Authoring::buildOneList() {
    Screen& s = screen_;
    s.fillColour = kWhite;
    s.drawFramedWindow(1, 11, 5, 58);
    s.setCursor(2, 13);
    s.textColour = kBlack;
    s.printMessage(72);
    if (directoryFull()) {
        showDirectoryFull();
        return false;
    }
    lists_.clearWordList();
    if (!takeEntries()) return false;
    if (wordList_.wordCount == 0) return false;

    s.fillColour = kBlack;
    s.fillBox(kRowsSevenToTwelve);
    s.textColour = kBlack;
    s.fillColour = kWhite;
    s.showOptionsLineFront(16);
    if (waitForLetter("YN") == 'N') return false;
    s.fillColour = kWhite;
    saveList();
    // The name in green, then the question; whatever the save reported.
    s.textColour = kGreen;
    s.fillColour = kWhite;
    s.showOptionsLineFront(13);
    s.advanceCursor();
    s.textColour = kBlack;
    s.printMessage(19);
    return waitForLetter("YN") == 'Y';
}

bool Authoring::takeEntries() {
    Screen& s = screen_;
    WordGrid& g = wordGrid_;
    WordList& list = wordList_;
    for (;;) {
        g.currentWord = list.wordCount;
        s.fillColour = kBlack;
        s.fillBox(kRowsSevenToTwelve);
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
            if (s.showMessageLine(78) == kKeyEsc) break;
            return true;
        }
    }
    lists_.clearWordList();
    return false;
}

}  // namespace lex
