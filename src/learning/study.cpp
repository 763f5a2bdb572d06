/*
 * Runs a paging loop over the usable words of the current list, driven by single key presses. The
 * position is the currentWord of the word grid, which the drawing and speaking helpers of
 * SpellTest also work from, so it has to be set before they are called. The loop changes the
 * position and move() then clears the old entry and draws either the new one or the end note. The
 * position may equal the word count, which means one past the last word.
 */
#include "learning/study.h"

#include "authoring/word_grid.h"
#include "keys/esc_scope.h"
#include "keys/keyboard.h"
#include "learning/spell_test.h"
#include "lists/list_window.h"
#include "screen/colours.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {

constexpr uint16_t kStudyTitle = 31;
constexpr ListWindow kStudyListWindow{
    .left = 12, .width = 56, .nameColumn = 33, .textColumn = 14, .introMessage = 81};
constexpr uint8_t kStudyDefinitionLabelColumn = 33;
constexpr uint8_t kRightNumberWindow = 69;

constexpr uint16_t kStudyOptions = 32;
// The marks over "On/Off" and over "uto" and "anual" of the options line.
constexpr CellPosition kSoundMark{24, 65};
constexpr CellPosition kDisplayMark{24, 45};
constexpr uint16_t kAutoInForce = 114;
// The words "Auto" and "Manual" with their key letters, around the mark.
constexpr CellPosition kAutoWord{24, 44};
constexpr int kAutoLength = 4;
constexpr CellPosition kManualWord{24, 49};
constexpr int kManualLength = 6;
// "End of this word list" on the light-green area, once past the last word.
constexpr CellPosition kEndNote{9, 29};
constexpr uint16_t kManualInForce = 113;

}  // namespace

void Study::printSoundMark() {
    spell_.printOnOffMark(kSoundMark, sound_.spellingSoundsOff);
}

// The unmarked stretch is 49 + 6 - 44 = 11 cells, from the start of Auto to the end of Manual. It
// covers both words, so the mark of the earlier choice goes whichever it was.
void Study::printDisplayMark() {
    Screen& s = screen_;
    s.setCursor(kDisplayMark);
    s.printMessage(autoDisplay ? kAutoInForce : kManualInForce);
    // The key letters are not printed again, so their marks go by hand.
    s.text.unmark(s.drawPage, kAutoWord, kManualWord.column + kManualLength - kAutoWord.column);
    if (autoDisplay) {
        s.text.mark(s.drawPage, kAutoWord, kAutoLength);
    } else {
        s.text.mark(s.drawPage, kManualWord, kManualLength);
    }
}

void Study::studyProcess() {
    Screen& s = screen_;
    Keyboard& k = keyboard_;
    const EscScope esc(k);
    // Background, title bar and bottom line are drawn on the back page and appear together at the
    // flip.
    s.drawPage = s.backPage;
    s.fillColour = kYellow;
    s.fillBox(kWholeScreenBox);
    s.showTitleBar(kStudyTitle);
    s.fillColour = kCyan;
    s.fillBox(kBottomLineBox);
    s.flipPage();

    drawListWindow(s, kStudyListWindow);
    if (refuseEmptyList(s, k, wordList_)) return;

    // A reference, so each change below is at once what showEntry(), display() and the SpellTest
    // helpers see.
    uint16_t& current = wordGrid_.currentWord;
    current = 0;
    spell_.drawDefinitionWindow(kStudyDefinitionLabelColumn);
    for (const uint8_t left : {SpellTest::kLeftNumberWindow, kRightNumberWindow}) {
        spell_.drawNumberWindow(left);
    }
    showEntry();

    for (;;) {
        const int count = usableWordCount(wordList_);
        const KeyPress press = k.waitKeyPress();
        const uint8_t key = foldKey(press.code);
        // With 3 words, N at index 2 moves to 3 and brings the end note. D and N are then ignored,
        // while P leads back to index 2.
        if (key == 'D' && current < count) {
            display();
        } else if (key == 'N' && current < count) {
            ++current;
            move();
        } else if (key == 'P') {
            // At the first word the index stays 0, which keeps the unsigned value from wrapping;
            // the entry is still drawn again.
            if (current > 0) --current;
            move();
        } else if (key == 'A' || key == 'M') {
            autoDisplay = key == 'A' ? 1 : 0;
            printDisplayMark();
            // Both keys show the current word at once, and past the last word display() returns
            // without drawing.
            display();
        } else if (key == 'S') {
            sound_.spellingSoundsOff ^= 1;
            printSoundMark();
        } else if (key == 'Q' || press.escReturned) {
            break;
        }
    }
}

void Study::showEntry() {
    Screen& s = screen_;
    s.fillColour = kWhite;
    s.textColour = kBlack;
    // The options line comes before its two marks, which are placed on top of it.
    s.showOptionsLineFront(kStudyOptions);
    printSoundMark();
    printDisplayMark();
    s.setCursor(SpellTest::kDefinitionStart.row, SpellTest::kDefinitionStart.column);
    spell_.showDefinition();
    const int number = wordGrid_.currentWord + 1;
    spell_.printWordNumber(SpellTest::kLeftNumberWindow, number);
    spell_.printWordNumber(kRightNumberWindow, number);
    if (autoDisplay) display();
}

void Study::display() {
    // Needed because the A and M keys call this without checking the position.
    if (wordGrid_.currentWord >= usableWordCount(wordList_)) return;
    Screen& s = screen_;
    s.fillColour = kLightCyan;
    s.textColour = kBlack;
    spell_.showWordBox();
    spell_.speakWord();
}

// The clearing comes before the branch, so the end note also lands on an emptied area. No new word
// number is printed in that case.
void Study::move() {
    Screen& s = screen_;
    spell_.clearWordArea();
    if (wordGrid_.currentWord < usableWordCount(wordList_)) {
        sound_.playCorrect();
        showEntry();
        return;
    }
    s.setCursor(kEndNote);
    s.textColour = kBlack;
    s.printMessage(SpellTest::kEndOfListMessage);
    sound_.errorBeep();
}

}  // namespace lex
