#pragma once
// A run of the command under a script of user actions, armed from outside the library
// through the C entry of dialog_script.h (the runner tessark-run uses it): the command's
// dialogs then take their actions from the script, and an observer prints what happens.
#include <functional>

namespace command::scripted {

// Runs the command's body: under the armed script when one is armed (using it up), as it
// is otherwise (with whatever dialog runtime is active).
void run(const std::function<void()>& body);

}  // namespace command::scripted
