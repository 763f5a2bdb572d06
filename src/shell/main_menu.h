// The main menu: drawn once on page 1, then a highlight moved over nine
// items whose help texts fill the right-hand panel. The items, their
// messages and their processes are one table in main_menu.cpp.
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

// The items, top to bottom.
enum class MenuItem : uint8_t {
    Build,
    Load,
    Edit,
    Spell,
    Study,
    ChangeDirectory,
    Delete,
    SetupSound,
    Quit,
};
inline constexpr int kMenuItemCount = 9;

class MainMenu : public QuitAction {
public:
    explicit MainMenu(Program& program) : p_(program) {}

    // The highlighted item.
    MenuItem selected = MenuItem::Build;

    void drawMainMenu();
    void runMainMenu();
    void highlightMenuItem();
    void unhighlightMenuItem();
    // Runs the process of the chosen item (Quit does not return).
    void runSelectedItem();
    [[noreturn]] void quitProgram() override;
    bool quitting() const override { return quitting_; }
    void quitAgain() override { quitAgain_ = true; }

private:
    void printItemLabel();
    void printItemHelp();
    void refreshStatusPanel();
    Program& p_;
    bool quitting_ = false;
    bool quitAgain_ = false;
};

}  // namespace lex
