// The plot is not linked in yet; the tests hand the draw button a stand-in of their own.
#include "command/user_command.h"

namespace command::UserCommand {

bool PlotPoints() {
    return false;
}

}  // namespace command::UserCommand
