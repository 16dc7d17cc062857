// The start dialog's loop: the start dialog is shown again for as long as the one closed
// last (however deep in the wizard it was opened) closed with OK; anything else ends the
// command. A loop rather than a call per round, so a long session does not grow the stack.
#include "command/forms/start_dialog.h"
#include "command/user_command.h"
#include "command/wizard.h"

namespace command::UserCommand {

void RunStartDialog() {
    for (;;) {
        wizard::ShowStartDialog();
        if (BComDlg::bret != -1) {
            EndCommand();
            return;
        }
    }
}

}  // namespace command::UserCommand
