// The start dialog's loop. Until the start dialog exists, the command ends at once.
#include "command/user_command.h"

namespace command::UserCommand {

void RunStartDialog() {
    EndCommand();
}

}  // namespace command::UserCommand
