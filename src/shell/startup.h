// Everything between the switch to graphics and the first main menu.
#pragma once

namespace lex {

class Program;

class Startup {
public:
    explicit Startup(Program& program) : p_(program) {}

    void runStartupSequence();

private:
    Program& p_;
};

}  // namespace lex
