#include "command/user_command.h"

#include "command/mod_base.h"
#include "command/scripted_run.h"
#include "control/command_seam.h"
#include "control/module.h"
#include "platform/runtime/error.h"
#include "ui/runtime.h"

namespace command::UserCommand {

platform::com::ComPtr<control::ZolOptCmd120> gCommandControl;

control::ZolOptCmd120& control() {
    if (!gCommandControl)
        throw platform::runtime::RuntimeError(platform::runtime::err::kObjectNotSet);
    return *gCommandControl;
}

void StartCommand(control::ZolOptCmd120& ctl) {
    gCommandControl = platform::com::ComPtr<control::ZolOptCmd120>(&ctl);
    mod_base().settings_warned = false;
    scripted::run([] {
        try {
            RunStartDialog();
        } catch (...) {
            // A failure no dialog trapped ends the command, silently. So does the end of
            // every dialog by a script error, or by the host's urgent exit, which has ended
            // the command already (the second end does nothing).
            EndCommand();
        }
    });
}

void EndCommand() {
    // A second end (the host's urgent exit after the loop ended, say) finds no control.
    if (!gCommandControl) return;
    // Let go of the control and the shared record first, so a host that re-enters while it
    // is told (an urgent exit during the exit event) finds the command ended; hold the
    // control until the host has been told.
    auto ctl = gCommandControl;
    gCommandControl = nullptr;
    control::ZolOptModule120::gSharedMPZ.reset();
    ctl->HostExitCommand();
    // Dialogs still open (the host's urgent exit arrives while they wait) close without
    // running another handler, and every modal loop unwinds to the command's start.
    ui::UnwindAll();
}

void HandleSelectEnd(int16_t, int32_t) {}
void HandleGCINEnd() {}
void HandleTransDrag() {}
void HandleFromDrawingEnd(int16_t) {}

namespace {

// The control's seam, answered by this module.
class Handlers final : public control::CommandHandlers {
  public:
    void StartCommand(control::ZolOptCmd120& ctl) override { UserCommand::StartCommand(ctl); }
    void HandleSelectEnd(int16_t sw, int32_t n) override { UserCommand::HandleSelectEnd(sw, n); }
    void HandleGCINEnd() override { UserCommand::HandleGCINEnd(); }
    void HandleTransDrag() override { UserCommand::HandleTransDrag(); }
    void HandleFromDrawingEnd(int16_t sw) override { UserCommand::HandleFromDrawingEnd(sw); }
    void EndCommand() override { UserCommand::EndCommand(); }
};

Handlers g_handlers;
// Registers the command with the control when the library is loaded.
const bool g_registered = (control::set_command_handlers(&g_handlers), true);

}  // namespace

}  // namespace command::UserCommand
