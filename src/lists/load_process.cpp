// The Load process: pick a list from the catalogue, load it, show its words.
#include "keys/esc_scope.h"
#include "keys/keyboard.h"
#include "lists/lists.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {
constexpr uint16_t kLoadTitle = 20;
constexpr uint16_t kLoadHelp = 44;
constexpr uint16_t kAcceptOrChoose = 73;

// The instruction window and its text; the name of the list loaded replaces
// the text, with the way on below it.
constexpr CellRect kHelpWindow = {1, 15, 5, 50};
constexpr CellPosition kHelpText = {2, 22};
constexpr CellPosition kLoadedName = {2, 31};
constexpr CellPosition kAcceptText = {3, 17};
}  // namespace

void Lists::loadProcess() {
    Screen& s = screen_;
    Keyboard& k = keyboard_;
    recordStartupIfNeeded();
    s.drawProcessFrame(kLoadTitle);
    s.flipPage();
    s.fillColour = kWhite;
    s.cellRect = kHelpWindow;
    s.drawFramedWindow();
    s.setCursor(kHelpText);
    s.printMessage(kLoadHelp);
    EscScope esc(k, EscScope::armLater);
    for (;;) {
        // Armed again for every visit of the catalogue.
        esc.arm();
        scanDirectory();
        s.fillColour = kWhite;
        s.fillBox(kLoadWindowTextBox);
        s.setCursor(kHelpText);
        s.printMessage(kLoadHelp);
        drawCatalogue();
        catalogueIndex = 0;

        const ListName before = listName_;
        // Q only waits again, with the highlight where it was.
        while (pickWordList() != kKeyEnter) {
            if (esc.taken()) return;
        }
        // A list that did not load leaves the current one under its own
        // name, so the name shown always belongs to the words under it.
        if (!loadWordList()) setListName(before);
        s.fillColour = kWhite;
        s.fillBox(kLoadWindowTextBox);
        s.setCursor(kLoadedName);
        s.textColour = kRed;
        s.printMessage(kListNameField);
        s.textColour = kBlack;
        s.printMessage(kWordListMessage);
        s.setCursor(kAcceptText);
        s.printMessage(kAcceptOrChoose);
        wordGrid_.drawWordGrid();
        sound_.pageAttention();

        uint8_t key = 0;
        do {
            key = k.waitKey();
        } while (key != kKeyEnter && key != kKeyEsc);
        if (key == kKeyEnter) break;
        s.fillColour = kBlack;
        s.fillBox(kBelowLoadWindowBox);
    }
}

}  // namespace lex
