// Study: the user pages through the current list one entry at a time; the
// definition is always shown, the word on request or at once (Auto).
#pragma once

#include <cstdint>

namespace lex {

class Keyboard;
class Screen;
class Sound;
class SpellTest;
class WordGrid;
struct WordList;

class Study {
public:
    Study(Screen& screen, Keyboard& keyboard, Sound& sound, WordList& wordList, WordGrid& wordGrid,
          SpellTest& spell)
        : screen_(screen),
          keyboard_(keyboard),
          sound_(sound),
          wordList_(wordList),
          wordGrid_(wordGrid),
          spell_(spell) {}

    void studyProcess();

    // 1 = each word is shown as soon as its definition. Kept between visits.
    uint8_t autoDisplay = 0;

private:
    void showEntry();
    void display();
    void move();
    void printSoundMark();
    void printDisplayMark();

    Screen& screen_;
    Keyboard& keyboard_;
    Sound& sound_;
    WordList& wordList_;
    WordGrid& wordGrid_;
    SpellTest& spell_;
};

}  // namespace lex
