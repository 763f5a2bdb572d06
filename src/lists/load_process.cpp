// The Load process: pick a list from the catalogue, load it, show its words.
#include "keys/esc_scope.h"
#include "keys/keyboard.h"
#include "lists/lists.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

void Lists::loadProcess() {
    Screen& s = screen_;
    Keyboard& k = keyboard_;
    recordStartupIfNeeded();
    s.drawProcessFrame(20);
    s.flipPage();
    s.fillColour = kWhite;
    s.drawFramedWindow(1, 15, 5, 50);
    s.setCursor(2, 22);
    s.printMessage(44);
    EscScope esc(k, EscScope::armLater);
    for (;;) {
        // Armed again for every visit of the catalogue.
        esc.arm();
        scanDirectory();
        s.fillColour = kWhite;
        s.fillBox(32);
        s.setCursor(2, 22);
        s.printMessage(44);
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
        s.fillBox(32);
        s.setCursor(2, 31);
        s.textColour = kRed;
        s.printMessage(13);
        s.textColour = kBlack;
        s.printMessage(22);
        s.setCursor(3, 17);
        s.printMessage(73);
        wordGrid_.drawWordGrid();
        sound_.pageAttention();

        uint8_t key = 0;
        do {
            key = k.waitKey();
        } while (key != kKeyEnter && key != kKeyEsc);
        if (key == kKeyEnter) break;
        s.fillColour = kBlack;
        s.fillBox(33);
    }
}

}  // namespace lex
