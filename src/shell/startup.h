// Everything between the switch to graphics and the first main menu: the
// opening screen after the rising run, the start-up directory and the
// catalogue, the campus picture with the instructions question, and the
// instructions as often as asked.
#pragma once

#include "opening/opening_screen.h"

namespace lex {

class Program;

class Startup {
public:
    explicit Startup(Program& program);

    // Returns once the question has been answered N, with the campus picture
    // shown on page 0 and page 1 behind it.
    void runStartupSequence();
    // The instructions screen, on backPage.
    void drawInstructionsScreen();

private:
    void answerInstructionsQuestion();

    Program& p_;
    OpeningScreen opening_;
};

}  // namespace lex
