#pragma once
// What the wizard's first three steps share: the failure trap of their handlers, the
// centring of a dialog on the screen, the placing of buttons, and leaving a step for
// another dialog.
#include <exception>
#include <initializer_list>
#include <string>

#include "command/failure_box.h"
#include "ui/controls.h"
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

// A button's caption and place: left and top, width and height in twips.
struct ButtonPlace {
    ui::CommandButton* button;
    const char* caption;
    double left, top, width, height;
};
inline void place_buttons(std::initializer_list<ButtonPlace> places) {
    for (const ButtonPlace& p : places) {
        p.button->SetCaption(p.caption);
        p.button->Move(p.left, p.top, p.width, p.height);
    }
}

// A step's button goes on to another dialog: the step unloads itself first, then the next
// dialog runs modally inside the handler.
inline void leave_for(ui::Form& step, void (*next)()) {
    step.Unload();
    next();
}

}  // namespace command::forms
