#pragma once
// What the last two steps of the wizard start besides each other: the start dialog, the
// table step and the plot. The buttons reach them through this table, so a test can put a
// stand-in in their place and see exactly where a button leads and what the plot was handed,
// whatever those dialogs do.
#include "command/user_command.h"
#include "command/wizard.h"

namespace command::wizard {

struct StepLinks {
    void (*start_dialog)() = &ShowStartDialog;
    void (*table_step)() = &ShowTableStep;
    bool (*plot)() = &UserCommand::PlotPoints;
};

// The links in force; a default-constructed StepLinks restores the real ones.
StepLinks& step_links();

}  // namespace command::wizard
