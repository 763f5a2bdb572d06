// Edit: the current list changed entry by entry, then saved, written back
// over its file or left in memory.
#include <algorithm>
#include <array>

#include "authoring/authoring.h"
#include "authoring/word_grid.h"
#include "keys/esc_scope.h"
#include "keys/keyboard.h"
#include "lists/list_window.h"
#include "lists/lists.h"
#include "screen/colours.h"
#include "screen/message_texts.h"
#include "screen/screen.h"
#include "sound/sound.h"

namespace lex {

namespace {

constexpr uint16_t kEditTitle = 82;
constexpr ListWindow kEditListWindow{.left = kTopWindowLeft,
                                     .width = kTopWindowWidth,
                                     .nameColumn = 31,
                                     .textColumn = kTopWindowTextColumn,
                                     .introMessage = 76,
                                     .height = 6,
                                     .introOnFill = true};
// The list window's text, under the list's name.
constexpr CellPosition kEditWindowTextAt{3, kTopWindowTextColumn};
constexpr uint16_t kWordChoiceOptions = 92;
constexpr uint16_t kFunctionOptions = 83;
constexpr uint16_t kSaveOptions = 30;
constexpr uint16_t kChangeOptions = 25;

// The function labels, in the list window.
constexpr CellPosition kFunctionLabelAt{5, 27};
constexpr uint16_t kEditLabel = 87;
constexpr uint16_t kChangeLabel = 88;
constexpr uint16_t kInsertLabel = 89;
constexpr uint16_t kAppendLabel = 90;
constexpr uint16_t kDeleteLabel = 91;

// A stored definition is shown on rows 7-9 behind its label, and no further.
constexpr CellPosition kOldDefinitionLabelAt{7, 3};
constexpr uint16_t kOldDefinitionLabel = 28;
constexpr uint8_t kOldDefinitionBottom = 9;
constexpr uint8_t kOldDefinitionLastColumn = 78;

constexpr uint16_t kEditDefinitionPrompt = 109;
// What Change, Insert and Append tell on rows 8-9 when they can't act.
constexpr CellPosition kEditNoticeAt{8, 9};
// Delete's refusal for the last entry of a list.
constexpr CellRect kLastEntryWindow{7, 22, 4, 36};
constexpr CellPosition kLastEntryTextAt{8, 24};
constexpr uint16_t kLastEntryMessage = 108;

void copyEntry(WordList& list, int to, int from) {
    list.words[to] = list.words[from];
    list.definitions[to] = list.definitions[from];
    list.wordLengths[to] = list.wordLengths[from];
    list.definitionLengths[to] = list.definitionLengths[from];
}

// Entries i..n-1 move up one place, the last first; entry i keeps its bytes
// with both lengths 0.
void openEntry(WordList& list, int i, int n) {
    list.wordCount = static_cast<uint16_t>(n + 1);
    for (int j = n; j > i; --j) copyEntry(list, j, j - 1);
    list.wordLengths[i] = 0;
    list.definitionLengths[i] = 0;
}

}  // namespace

void Authoring::editProcess() {
    Screen& s = screen_;
    EscScope esc(keyboard_);
    s.drawProcessFrame(kEditTitle);
    s.flipPage();
    drawListWindow(s, kEditListWindow);
    if (refuseEmptyList(s, keyboard_, wordList_)) return;

    wordGrid_.drawWordGrid();
    wordGrid_.currentWord = 0;
    for (;;) {
        showWordChoice();
        const WordChoice choice = chooseWord();
        // Esc leaves at once: the changes stay in memory, unsaved.
        if (choice == WordChoice::escaped) return;
        if (choice == WordChoice::quit || !runEditFunction()) break;
        // Each function may have used up Esc; the word choice has it again.
        esc.arm();
        s.setCursor(kEditWindowTextAt);
        s.fillColour = kWhite;
        s.textColour = kBlack;
        s.printMessageOnFill(kEditListWindow.introMessage);
        sound_.pageAttention();
    }
    finishEdit();
}

// The highlighted word with its definition, the EDIT label and the options.
void Authoring::showWordChoice() {
    Screen& s = screen_;
    s.textColour = kYellow;
    wordGrid_.drawWordCell();
    s.markPrinted();
    showOldDefinition();
    s.setCursor(kFunctionLabelAt);
    s.fillColour = kWhite;
    s.textColour = kRed;
    s.printMessageOnFill(kEditLabel);
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(kWordChoiceOptions);
}

Authoring::WordChoice Authoring::chooseWord() {
    for (;;) {
        const uint8_t key = selectWord();
        if (key == kKeyEsc) return WordChoice::escaped;
        if (foldKey(key) == 'Q') return WordChoice::quit;
        if (key == kKeyEnter) return WordChoice::chosen;
    }
}

// Asks for the function and runs it; false when the answer was Q.
bool Authoring::runEditFunction() {
    Screen& s = screen_;
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(kFunctionOptions);
    sound_.pageAttention();
    switch (waitForLetter("QCIAD")) {
        case 'C':
            changeFunction();
            return true;
        case 'I':
            insertFunction();
            return true;
        case 'A':
            appendFunction();
            return true;
        case 'D':
            deleteFunction();
            return true;
        default:
            return false;
    }
}

// The closing question: Save under a name, Replace the list's file, or
// Neither.
void Authoring::finishEdit() {
    Screen& s = screen_;
    sound_.pageAttention();
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(kSaveOptions);
    switch (waitForLetter("SRN")) {
        case 'S':
            if (directoryFull()) {
                showDirectoryFull();
            } else {
                s.fillColour = kWhite;
                saveList();
            }
            break;
        case 'R':
            s.fillColour = kWhite;
            replaceList();
            break;
        default:
            break;
    }
}

uint8_t Authoring::selectWord() {
    Screen& s = screen_;
    WordGrid& g = wordGrid_;
    const int count = entryCount();
    for (;;) {
        // Codes alone: the capitals H, P, K and M move like the arrows.
        const uint8_t key = keyboard_.waitKey();
        const int current = g.currentWord;
        int next = -1;
        switch (key) {
            case kKeyUp:
                if (current > 0) next = current - 1;
                break;
            case kKeyDown:
                if (current < count - 1) next = current + 1;
                break;
            case kKeyLeft:
                if (current >= kEntriesPerColumn) next = current - kEntriesPerColumn;
                break;
            case kKeyRight:
                if (current + kEntriesPerColumn < count) next = current + kEntriesPerColumn;
                break;
            default:
                return key;
        }
        if (next < 0) continue;
        s.textColour = kLightRed;
        g.drawWordCell();
        g.currentWord = static_cast<uint16_t>(next);
        s.textColour = kYellow;
        g.drawWordCell();
        s.markPrinted();
        showOldDefinition();
    }
}

void Authoring::showOldDefinition() {
    Screen& s = screen_;
    WordGrid& g = wordGrid_;
    s.fillColour = kBlack;
    s.fillBox(kEntryAreaBox);
    s.textColour = kLightRed;
    s.setCursor(kOldDefinitionLabelAt);
    s.printMessage(kOldDefinitionLabel);
    s.advanceCursor();
    const std::span<const uint8_t> definition = g.definitionField();
    const int entry = std::min<int>(g.currentWord, kMaxWords - 1);
    // A length read from a file is never allowed to reach past the field.
    const int length = std::min<int>(wordList_.definitionLengths[entry], kDefinitionFieldBytes);
    s.textColour = kYellow;
    for (int i = 0; i < length; ++i) {
        const uint8_t b = definition[i];
        if (b == kReturnByte) {
            s.cursor.column = s.cursorStart.column;
        } else if (b == kLineFeedByte) {
            ++s.cursor.row;
            s.cursor.column = s.cursorStart.column;
        } else if (s.cursor.row <= kOldDefinitionBottom &&
                   s.cursor.column <= kOldDefinitionLastColumn) {
            s.drawChar(b);
        } else {
            ++s.cursor.column;  // outside rows 7-9: not drawn
        }
    }
}

void Authoring::changeFunction() {
    Screen& s = screen_;
    Keyboard& k = keyboard_;
    s.setCursor(kFunctionLabelAt);
    s.fillColour = kWhite;
    s.textColour = kRed;
    s.printMessageOnFill(kChangeLabel);
    sound_.pageAttention();
    if (wordList_.wordCount == 0) {
        showEditNotice(kNoWordListMessage, false);
        return;
    }
    s.fillColour = kWhite;
    s.textColour = kBlack;
    s.showOptionsLineFront(kChangeOptions);
    for (;;) {
        const uint8_t key = k.waitKey();
        if (key == kKeyEsc) break;
        const uint8_t answer = foldKey(key);
        if (answer == 'Q') break;
        if (answer == 'W') {
            changeWord();
            showOldDefinition();
            break;
        }
        if (answer == 'B') {
            const uint8_t ending = changeWord();
            showOldDefinition();
            if (ending == kKeyEsc) break;
        }
        if (answer == 'D' || answer == 'B') {
            if (changeDefinition() != kKeyEsc) {
                s.fillColour = kBlack;
                s.fillBox(kEntryAreaBox);
                showOldDefinition();
            }
            break;
        }
    }
}

uint8_t Authoring::changeWord() {
    Screen& s = screen_;
    WordGrid& g = wordGrid_;
    s.fillColour = kBlack;
    s.fillBox(kEntryAreaBox);
    const uint8_t key = g.enterWord();
    g.eraseWordCell();
    s.textColour = kYellow;
    g.drawWordCell();
    s.fillColour = kBlack;
    s.fillBox(kEntryAreaBox);
    keyboard_.lastKey = key;
    return key;
}

uint8_t Authoring::changeDefinition() {
    showDefinitionField(kEditDefinitionPrompt);
    editor.loadDefinitionBuffer();
    editor.drawDefinitionBuffer();
    return editor.definitionEditor();
}

void Authoring::showEditNotice(uint16_t message, bool beep) {
    Screen& s = screen_;
    s.fillColour = kBlack;
    s.fillBox(kEntryAreaBox);
    s.setCursor(kEditNoticeAt);
    s.textColour = kYellow;
    s.printMessage(message);
    if (beep) sound_.errorBeep();
    keyboard_.waitKey();
}

void Authoring::insertFunction() {
    insertOrAppend(kInsertLabel, false);
}
void Authoring::appendFunction() {
    insertOrAppend(kAppendLabel, true);
}

void Authoring::insertOrAppend(uint16_t label, bool append) {
    Screen& s = screen_;
    s.setCursor(kFunctionLabelAt);
    s.fillColour = kWhite;
    s.textColour = kRed;
    s.printMessageOnFill(label);
    if (wordList_.wordCount == 0) {
        showEditNotice(kNoWordListMessage, append);
    } else if (wordList_.wordCount >= kMaxWords) {
        showEditNotice(kListFullMessage, append);
    } else {
        if (append) ++wordGrid_.currentWord;
        // An abandoned new entry is taken out again, as Delete would.
        if (!insertEntry()) deleteFunction();
    }
}

bool Authoring::insertEntry() {
    Screen& s = screen_;
    WordGrid& g = wordGrid_;
    WordList& list = wordList_;
    const int n = entryCount();
    const int i = std::min<int>(g.currentWord, n);
    // The grid shows the blank entry open at once, but the record takes it
    // only when its word has been typed or abandoned: at every key wait each
    // entry in use has a word. The bytes end up as if opened first.
    const WordList before = list;
    openEntry(list, i, n);
    g.currentWord = static_cast<uint16_t>(i);
    g.eraseWordCell();
    g.drawWordGrid();
    list = before;
    // The word is taken into the first unused entry meanwhile.
    g.currentWord = static_cast<uint16_t>(n);
    s.fillColour = kBlack;
    s.fillBox(kEntryAreaBox);
    sound_.pageAttention();
    const uint8_t wordKey = g.enterWord();
    const std::array<uint8_t, kWordFieldBytes> typed = list.words[n];
    const uint8_t typedLength = list.wordLengths[n];
    openEntry(list, i, n);
    g.currentWord = static_cast<uint16_t>(i);
    if (wordKey == kKeyF2 || wordKey == kKeyEsc) return false;
    std::copy_n(typed.begin(), typedLength, list.words[i].begin());
    list.wordLengths[i] = typedLength;
    s.textColour = kYellow;
    g.drawWordCell();
    sound_.pageAttention();
    // It ends by printing the Build window's text at row 2, which stays
    // over the list name until Edit ends.
    const uint8_t definitionKey = enterDefinition();
    showOldDefinition();
    return definitionKey == kKeyF1;
}

void Authoring::deleteFunction() {
    Screen& s = screen_;
    s.setCursor(kFunctionLabelAt);
    s.fillColour = kWhite;
    s.textColour = kRed;
    s.printMessageOnFill(kDeleteLabel);
    if (wordList_.wordCount <= 1) {
        s.fillColour = kBlack;
        s.fillBox(kEntryAreaBox);
        s.fillColour = kLightRed;
        s.cellRect = kLastEntryWindow;
        s.drawFramedWindow();
        s.setCursor(kLastEntryTextAt);
        s.textColour = kBlack;
        s.printMessage(kLastEntryMessage);
        sound_.errorBeep();
        keyboard_.waitKey();
    } else {
        removeEntry();
    }
}

void Authoring::removeEntry() {
    Screen& s = screen_;
    WordGrid& g = wordGrid_;
    WordList& list = wordList_;
    const int n = entryCount();
    const int i = std::min<int>(g.currentWord, n - 1);
    for (int j = i; j < n - 1; ++j) copyEntry(list, j, j + 1);
    list.wordCount = static_cast<uint16_t>(n - 1);
    list.wordLengths[n - 1] = 0;
    list.definitionLengths[n - 1] = 0;
    // The last grid line goes; the rest is drawn again one place up.
    g.currentWord = static_cast<uint16_t>(n - 1);
    g.eraseWordCell();
    g.eraseNumberCell();
    g.drawWordGrid();
    g.currentWord = static_cast<uint16_t>(i < list.wordCount ? i : i - 1);
    s.textColour = kYellow;
    g.drawWordCell();
    showOldDefinition();
}

}  // namespace lex
