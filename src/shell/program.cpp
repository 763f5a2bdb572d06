#include "shell/program.h"

namespace lex {

Program::Program(Platform& platformIn)
    : platform(platformIn),
      graphics(platformIn.frame()),
      screen(graphics, platformIn, sound, keyboard),
      keyboard(platformIn, menu),
      sound(platformIn, screen, keyboard),
      wordGrid(screen, keyboard, wordList),
      lists(screen, keyboard, sound, wordList, platformIn.files(), wordGrid),
      authoring(screen, keyboard, sound, wordList, wordGrid, lists),
      learning(screen, graphics, keyboard, sound, wordList, wordGrid),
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

int runLeximora(Platform& platform) {
    try {
        Program program(platform);
        program.run();
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
}

}  // namespace lex
