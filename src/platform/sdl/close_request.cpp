#include "platform/sdl/close_request.h"

namespace lex {

CloseStep CloseRequests::requested(bool unsavedWork) {
    // A request while the program is already ending: it is stuck, or the
    // user insists; either way the process ends.
    if (closing_) return CloseStep::endAtOnce;
    if (unsavedWork && !refusedOnce_) return CloseStep::ask;
    closing_ = true;
    return CloseStep::endLikeCtrlX;
}

CloseStep CloseRequests::answered(CloseAnswer answer, bool closedMeanwhile) {
    if (closedMeanwhile) {
        closing_ = true;
        return CloseStep::endAtOnce;
    }
    switch (answer) {
        case CloseAnswer::quit:
            closing_ = true;
            return CloseStep::endLikeCtrlX;
        case CloseAnswer::couldNotAsk:
            // The work is kept this time; asking again would fail again, so
            // the next request ends the program.
            refusedOnce_ = true;
            return CloseStep::carryOn;
        case CloseAnswer::goBack:
            break;
    }
    return CloseStep::carryOn;
}

}  // namespace lex
