// Learning: the Spell test and Study, the two main-menu items that work on
// the current list without changing it.
#pragma once

#include "learning/spell_test.h"
#include "learning/study.h"

namespace lex {

class Learning {
public:
    Learning(Screen& screen, Graphics& graphics, Keyboard& keyboard, Sound& sound,
             WordList& wordList, WordGrid& wordGrid, std::span<const uint8_t> listName,
             SpellResults* results)
        : spell(screen, graphics, keyboard, sound, wordList, wordGrid, listName, results),
          study(screen, keyboard, sound, wordList, wordGrid, spell) {}

    void spellProcess() { spell.spellProcess(); }
    void studyProcess() { study.studyProcess(); }

    SpellTest spell;
    Study study;
};

}  // namespace lex
