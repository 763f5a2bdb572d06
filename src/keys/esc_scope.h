// The Esc that returns, armed by scope: a process that gives Esc a meaning
// holds an EscScope while it runs. While armed, the key layer hands the
// first Esc to the process (and disarms); once disarmed, Esc ends the
// program again. Leaving the scope in any ordinary way disarms it, so no
// exit path can leave Esc returning at the main menu.
#pragma once

#include <exception>

#include "keys/keyboard.h"

namespace lex {

class EscScope {
public:
    enum Arming { armNow, armLater };

    explicit EscScope(Keyboard& keyboard, Arming arming = armNow)
        : keyboard_(keyboard), exceptionsAtStart_(std::uncaught_exceptions()) {
        if (arming == armNow) arm();
    }
    ~EscScope() {
        // A run that ends by an exception (the program's exit, or a test's
        // script running out) keeps the state of the key wait it ended at.
        if (std::uncaught_exceptions() == exceptionsAtStart_) keyboard_.escReturns = 0;
    }
    EscScope(const EscScope&) = delete;
    EscScope& operator=(const EscScope&) = delete;

    // Arms it (again): the next Esc comes back to the process.
    void arm() { keyboard_.escReturns = 1; }
    // True once the Esc that returns has been handed out: a further Esc
    // would end the program.
    bool taken() const { return keyboard_.escReturns == 0; }

private:
    Keyboard& keyboard_;
    int exceptionsAtStart_;
};

}  // namespace lex
