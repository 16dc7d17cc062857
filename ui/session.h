#pragma once
// Running code that shows dialogs under a script, for the runner and for tests: makes a
// runtime with the script and an observer, runs the code, and tells how the run ended,
// including a script error or urgent exit that the code caught and did not pass on, and
// the actions the script had left over.
#include <functional>
#include <string>

#include "ui/observer.h"
#include "ui/runtime.h"
#include "ui/script.h"

namespace ui {

struct ScriptRun {
    enum class End {
        kFinished,     // the code returned and no script error happened
        kScriptError,  // the script could not go on (message says why and where)
        kUrgentExit,   // the dialogs were unwound on request
    };
    End end = End::kFinished;
    std::string message;
    size_t unused_actions = 0;  // actions of the script never taken

    // One line for a person: "finished", "script error: ...", "urgent exit", with the
    // number of unused actions when there are any.
    std::string summary() const;
};

// Runs `body` with a runtime driven by `script` (the body may register hooks and set the
// screen through the runtime it is given). Failures other than the runtime's own pass on.
ScriptRun run_scripted(Script& script, Observer* observer,
                       const std::function<void(Runtime&)>& body);
// The same with any driver (a person's, for one); the run knows of no unused actions.
ScriptRun run_driven(Driver& driver, Observer* observer, const std::function<void(Runtime&)>& body);

}  // namespace ui
