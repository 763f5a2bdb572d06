// Learning: the Spell test and Study, the two main-menu items that work on
// the current list without changing it.
#pragma once

#include "learning/spell_test.h"
#include "learning/study.h"

namespace lex {

class Program;

class Learning {
public:
    explicit Learning(Program& program) : spell(program), study(program) {}

    void spellProcess() { spell.spellProcess(); }
    void studyProcess() { study.studyProcess(); }

    SpellTest spell;
    Study study;
};

}  // namespace lex
