// The program object: owns every piece of LEXIMORA's state, so that main()
// and each test start from a clean program.
#pragma once

#include "authoring/authoring.h"
#include "authoring/word_grid.h"
#include "keys/keyboard.h"
#include "learning/learning.h"
#include "lists/lists.h"
#include "lists/word_list.h"
#include "platform/platform.h"
#include "screen/graphics/graphics.h"
#include "screen/screen.h"
#include "shell/main_menu.h"
#include "shell/startup.h"
#include "sound/sound.h"

namespace lex {

class Program : public UnsavedWork {
public:
    // results, when given, is told each Spell test's words and results.
    explicit Program(Platform& platform, SpellResults* results = nullptr);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The program entry: start-up, main menu, main loop. Ends only through
    // quitProgram, whose ProgramExit it lets through.
    [[noreturn]] void run();

    // The current list now matches a list file (just saved or loaded), or
    // is empty with no file behind it.
    void listMatchesFile() override;
    // Tells the platform, when it changed, whether the current list holds
    // words that are in no file. Called before every wait (keys, sounds),
    // where a close request from the desktop can come.
    void tellUnsavedWork() override;

    Platform& platform;
    Graphics graphics;
    Screen screen;
    Keyboard keyboard;
    Sound sound;
    WordList wordList;
    WordGrid wordGrid;
    Lists lists;
    Authoring authoring;
    Learning learning;
    Startup startup;
    MainMenu menu;

private:
    // The list as it was last read from or written to a file.
    WordList listInFile_;
    bool unsavedTold_ = false;
};

// Runs the program on platform and returns its exit status.
int runLeximora(Platform& platform, SpellResults* results = nullptr);

}  // namespace lex
