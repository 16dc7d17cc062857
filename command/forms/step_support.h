#pragma once
// What the wizard's first three steps share: the failure trap of their handlers and the
// centring of a dialog on the screen.
#include <exception>

#include "command/failure_box.h"
#include "ui/form.h"
#include "ui/runtime.h"

namespace command::forms {

// Runs f; a run-time failure it raises is shown in the failure box titled "Tessark" and
// cleared. The end of every dialog (a script error, the host's urgent exit) passes through
// untouched: it is no failure of the step. Returns false when f failed.
template <class F>
bool trap_step_failure(F&& f) {
    try {
        f();
        return true;
    } catch (const ui::ModalAbort&) {
        throw;
    } catch (...) {
        show_failure(std::current_exception());
        return false;
    }
}

// Places the form in the middle of the screen.
inline void centre_on_screen(ui::Form& form) {
    form.Move((ui::ScreenWidth() - form.Width()) / 2, (ui::ScreenHeight() - form.Height()) / 2);
}

}  // namespace command::forms
