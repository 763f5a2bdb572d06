// The main menu: drawn once on page 1, then a highlight moved over nine
// items whose help texts fill the right-hand panel.
#pragma once

#include <array>
#include <cstdint>

#include "keys/keyboard.h"

namespace lex {

class Program;

struct MenuPosition {
    uint8_t row;
    uint8_t column;
};

class MainMenu : public QuitAction {
public:
    explicit MainMenu(Program& program) : p_(program) {}

    static constexpr uint16_t kFirstItem = 46;
    static constexpr uint16_t kQuitItem = 62;

    uint16_t menuSelection = kFirstItem;

    void drawMainMenu();
    void runMainMenu();
    void printMenuMessage(uint16_t n);
    void highlightMenuItem();
    void unhighlightMenuItem();
    // Runs the process of the chosen item (Quit does not return).
    void runSelectedItem();
    [[noreturn]] void quitProgram() override;
    bool quitting() const override { return quitting_; }
    void quitAgain() override { quitAgain_ = true; }

private:
    void refreshStatusPanel();
    Program& p_;
    bool quitting_ = false;
    bool quitAgain_ = false;
};

}  // namespace lex
