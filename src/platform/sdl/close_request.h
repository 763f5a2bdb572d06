// What the window does with a close request from the desktop (the window's
// close button, the window manager's quit). With nothing unsaved the program
// ends as Ctrl-X ends it; with unsaved work it first asks whether to quit.
#pragma once

namespace lex {

enum class CloseStep {
    endLikeCtrlX,  // the program's own exit runs, as for Ctrl-X
    endAtOnce,     // the process ends now
    ask,           // ask the user, then call answered()
    carryOn,       // nothing happens; the program goes on where it was
};

enum class CloseAnswer {
    quit,
    goBack,
    couldNotAsk,  // no question could be shown
};

class CloseRequests {
public:
    // A close request came.
    CloseStep requested(bool unsavedWork);
    // The answer to the question asked; closedMeanwhile: another close
    // request came while it was asked.
    CloseStep answered(CloseAnswer answer, bool closedMeanwhile);
    // True once the program has been told to end.
    bool closing() const { return closing_; }

private:
    bool closing_ = false;
    // Where no question can be shown, the second request ends the program.
    bool refusedOnce_ = false;
};

}  // namespace lex
