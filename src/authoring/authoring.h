// Authoring: Build and Edit with the word grid, word entry and definition
// editor.
#pragma once

#include <cstdint>

#include "authoring/definition_editor.h"
#include "screen/graphics/geometry.h"

namespace lex {

// The screen Build and Edit share. The window at the top spans columns
// 11-68, its texts from column 13; Build's text sits on its row 2.
inline constexpr uint8_t kTopWindowLeft = 11;
inline constexpr uint8_t kTopWindowWidth = 58;
inline constexpr uint8_t kTopWindowTextColumn = 13;
inline constexpr CellPosition kBuildWindowTextAt{2, kTopWindowTextColumn};
inline constexpr uint16_t kBuildWindowText = 72;
// The definition's prompt, in front of its field (kDefinitionFieldBox).
inline constexpr CellPosition kDefinitionPromptAt{10, 2};
inline constexpr uint16_t kDefinitionOptions = 12;
// "WARNING ! Word List is full".
inline constexpr uint16_t kListFullMessage = 78;

class Keyboard;
class Lists;
class Screen;
class Sound;
class WordGrid;

class Authoring {
public:
    Authoring(Screen& screen, Keyboard& keyboard, Sound& sound, WordList& wordList,
              WordGrid& wordGrid, Lists& lists)
        : editor(screen, keyboard, wordList, wordGrid),
          screen_(screen),
          keyboard_(keyboard),
          sound_(sound),
          wordList_(wordList),
          wordGrid_(wordGrid),
          lists_(lists) {}

    DefinitionEditor editor;

    // Builds new lists from scratch, each optionally saved.
    void buildProcess();
    // Edits the current list in memory, then saves, replaces or leaves it.
    void editProcess();

    // Takes a new definition for entry currentWord. Returns the ending key:
    // 59 (F1, stored with length 184), 60 (F2) or 27 (Esc).
    uint8_t enterDefinition();
    // The options line, the empty definition field and its prompt.
    void showDefinitionField(uint16_t prompt);

    // Edit's parts. All work on entry currentWord of the word grid.
    // Moves the highlight; returns the first key that is not a movement.
    uint8_t selectWord();
    // The label and the entry's stored definition on rows 7-9.
    void showOldDefinition();
    void changeFunction();
    void insertFunction();
    void appendFunction();
    void deleteFunction();
    // Return the key that ended their word or definition input.
    uint8_t changeWord();
    uint8_t changeDefinition();
    // Opens a blank entry at currentWord and takes its word and definition;
    // returns false when either was abandoned (the blank entry stays).
    bool insertEntry();
    void removeEntry();

private:
    enum class WordChoice { chosen, quit, escaped };

    // Edit's steps.
    void showWordChoice();
    WordChoice chooseWord();
    bool runEditFunction();
    void finishEdit();

    // The list-file side of saving, kept in one place.
    bool directoryFull() const;
    void saveList();
    void replaceList();

    // One list of a Build, from its window to the build-another question;
    // returns whether to start another.
    bool buildOneList();
    // Takes the words and definitions; returns false when the list was
    // abandoned with Esc.
    bool takeEntries();
    // Waits for an answer among the letters (either case, key AND 95).
    uint8_t waitForLetter(const char* letters);
    // The window with message 75 and its key wait.
    void showDirectoryFull();
    // A notice on rows 8-9 in yellow with a key wait; beep for Append.
    void showEditNotice(uint16_t message, bool beep);
    // Number of entries usable as indices (a loaded count is not trusted).
    int entryCount() const;
    void insertOrAppend(uint16_t label, bool append);

    Screen& screen_;
    Keyboard& keyboard_;
    Sound& sound_;
    WordList& wordList_;
    WordGrid& wordGrid_;
    Lists& lists_;
};

}  // namespace lex
