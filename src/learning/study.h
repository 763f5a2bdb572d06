// Study: the user pages through the current list one entry at a time; the
// definition is always shown, the word on request or at once (Auto).
#pragma once

#include <cstdint>

namespace lex {

class Program;

class Study {
public:
    explicit Study(Program& program) : p_(program) {}

    void studyProcess();

    // 1 = each word is shown as soon as its definition. Kept between visits.
    uint8_t autoDisplay = 0;

private:
    void showEntry();
    void display();
    void move();
    void printSoundMark();
    void printDisplayMark();

    Program& p_;
};

}  // namespace lex
