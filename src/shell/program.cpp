/*
 * Builds the program's parts, runs the menu loop and keeps the platform told whether the word list
 * differs from the copy last recorded as in its file. run has no normal way out: it ends by an
 * exception, and runLeximora turns a ProgramExit into the exit status.
 */
#include "shell/program.h"

#include <algorithm>

namespace lex {

// Members are built in the order the class declares them, and learning's initialiser calls
// lists.listName(), so lists must be declared before learning.
Program::Program(Platform& platformIn, SpellResults* results)
    : platform(platformIn),
      graphics(platformIn.frame()),
      screen(graphics, platformIn, sound, keyboard),
      keyboard(platformIn, menu, *this),
      sound(platformIn, screen, keyboard, *this),
      wordGrid(screen, keyboard, wordList),
      lists(screen, keyboard, sound, wordList, platformIn.files(), wordGrid, *this),
      authoring(screen, keyboard, sound, wordList, wordGrid, lists),
      learning(screen, graphics, keyboard, sound, wordList, wordGrid, lists.listName(), results),
      startup(*this),
      menu(*this) {}

void Program::run() {
    // Graphics with page 0 shown and page 1 hidden.
    platform.showPage(0);
    screen.frontPage = 0;
    screen.backPage = 1;
    screen.drawPage = 0;
    startup.runStartupSequence();
    menu.drawMainMenu();
    screen.flipPage();
    for (;;) {
        menu.runMainMenu();
        menu.runSelectedItem();
        screen.flipPage();
    }
}

namespace {

// The same words and definitions in the entries in use.
bool sameWords(const WordList& a, const WordList& b) {
    if (a.wordCount != b.wordCount) return false;
    const int count = std::min<int>(a.wordCount, kMaxWords);
    for (int i = 0; i < count; ++i) {
        if (a.wordLengths[i] != b.wordLengths[i] ||
            a.definitionLengths[i] != b.definitionLengths[i]) {
            return false;
        }
        // Bytes past an entry's length are not compared, so leftovers there do not make two lists
        // differ.
        const int wordLength = std::min<int>(a.wordLengths[i], kWordFieldBytes);
        const int definitionLength = std::min<int>(a.definitionLengths[i], kDefinitionFieldBytes);
        if (!std::equal(a.words[i].begin(), a.words[i].begin() + wordLength, b.words[i].begin()) ||
            !std::equal(a.definitions[i].begin(), a.definitions[i].begin() + definitionLength,
                        b.definitions[i].begin())) {
            return false;
        }
    }
    return true;
}

}  // namespace

void Program::listMatchesFile() {
    listInFile_ = wordList;
    tellUnsavedWork();
}

void Program::tellUnsavedWork() {
    // An emptied list counts as nothing to lose, even when listInFile_ still has words.
    const bool unsaved = wordList.wordCount > 0 && !sameWords(wordList, listInFile_);
    // The keyboard calls this at each key read and poll, so the platform is told only when the
    // answer changes.
    if (unsaved == unsavedTold_) return;
    unsavedTold_ = unsaved;
    platform.setUnsavedWork(unsaved);
}

int runLeximora(Platform& platform, SpellResults* results) {
    try {
        Program program(platform, results);
        program.run();
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
}

}  // namespace lex
