// The Delete process: pick a list from the catalogue, confirm, delete it.
#include "keys/esc_scope.h"
#include "keys/keyboard.h"
#include "lists/lists.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {
constexpr uint16_t kDeleteTitle = 94;
constexpr uint16_t kDeleteHelp = 95;
constexpr uint16_t kNoListsHere = 29;
constexpr uint16_t kPickOptions = 23;
constexpr uint16_t kDeleteQuestion = 27;

constexpr CellRect kHelpWindow = {1, 20, 5, 40};
constexpr CellPosition kHelpText = {2, 22};
constexpr CellPosition kNoListsText = {14, 2};
}  // namespace

void Lists::deleteProcess() {
    Screen& s = screen_;
    recordStartupIfNeeded();
    s.drawProcessFrame(kDeleteTitle);
    s.flipPage();
    const EscScope esc(keyboard_);
    s.fillColour = kLightCyan;
    s.cellRect = kHelpWindow;
    s.drawFramedWindow();
    s.setCursor(kHelpText);
    s.printMessage(kDeleteHelp);
    for (;;) {
        scanDirectory();
        if (catalogueCount == 0) {
            s.setCursor(kNoListsText);
            s.textColour = kLightRed;
            s.printMessage(kNoListsHere);
            sound_.errorBeep();
            keyboard_.waitKey();
            return;
        }
        drawCatalogue();
        catalogueIndex = 0;
        const ListName before = listName_;
        if (!pickListToDelete(before, esc)) return;
        deletePickedList(before);
        s.fillColour = kBlack;
        s.fillBox(kLowerWorkAreaBox);
    }
}

// Picks a list and asks until the answer is Y; false when the user leaves.
// A list not confirmed gives the current list its own name back.
bool Lists::pickListToDelete(const ListName& before, const EscScope& esc) {
    Screen& s = screen_;
    for (;;) {
        s.fillColour = kWhite;
        s.textColour = kBlack;
        s.showOptionsLineFront(kPickOptions);
        const uint8_t key = pickWordList();
        // Once Esc has been used up, even at the question, any key that is
        // no arrow leaves.
        if (key == 'Q' || esc.taken()) return false;
        s.textColour = kBlack;
        s.showOptionsLineFront(kDeleteQuestion);
        sound_.playIncorrect();
        for (;;) {
            const uint8_t answer = foldKey(keyboard_.waitKey());
            if (answer == 'Y') return true;
            if (answer == 'N') {
                setListName(before);
                break;
            }
        }
    }
}

void Lists::deletePickedList(const ListName& before) {
    // Only deleting the current list's own file ends the current list:
    // unsaved work is never thrown away for another file.
    const bool deletedCurrent = listName_ == before;
    if (const int error = deleteListFile(); error != 0) {
        showFileError(error);
        setListName(before);
    } else if (deletedCurrent) {
        clearWordList();
    } else {
        setListName(before);
    }
}

}  // namespace lex
