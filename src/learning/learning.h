// Learning: the Spell test and Study.
#pragma once

namespace lex {

class Program;

class Learning {
public:
    explicit Learning(Program& program) : p_(program) {}

    void spellProcess();
    void studyProcess();

private:
    Program& p_;
};

}  // namespace lex
