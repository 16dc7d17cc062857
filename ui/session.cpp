/*
 * Runs code that shows dialogs under a driver and reports how the run ended. run_driven builds a
 * Runtime over the driver, runs the body, and turns a ScriptError or Unwound escaping it into the
 * run's end and message. It then asks the runtime whether a failure or unwind happened that the
 * body caught itself. run_scripted adds the count of script actions never taken.
 */
#include "ui/session.h"

#include <algorithm>

namespace ui {

std::string ScriptRun::summary() const {
    std::string s;
    switch (end) {
        case End::kFinished:
            s = "finished";
            break;
        case End::kScriptError:
            s = "script error: " + message;
            break;
        case End::kUrgentExit:
            s = "urgent exit: " + message;
            break;
    }
    if (unused_actions > 0)
        s += " (" + std::to_string(unused_actions) + " actions of the script not used)";
    return s;
}

ScriptRun run_scripted(Script& script, Observer* observer,
                       const std::function<void(Runtime&)>& body) {
    ScriptRun run = run_driven(script, observer, body);
    // The clamp keeps the unsigned subtraction from wrapping; 5 actions with position 3 give 2
    // unused.
    run.unused_actions =
        script.actions().size() - std::min(script.position(), script.actions().size());
    return run;
}

ScriptRun run_driven(Driver& driver, Observer* observer,
                     const std::function<void(Runtime&)>& body) {
    Runtime rt(driver, observer);
    ScriptRun run;
    try {
        body(rt);
    } catch (const ScriptError& e) {
        run.end = ScriptRun::End::kScriptError;
        run.message = e.message();
    } catch (const Unwound& e) {
        run.end = ScriptRun::End::kUrgentExit;
        run.message = e.message();
    }
    // Code between the dialogs and here (an entry point's catch-all) may have swallowed it.
    if (run.end == ScriptRun::End::kFinished && rt.failed()) {
        run.end = ScriptRun::End::kScriptError;
        run.message = rt.failure();
    } else if (run.end == ScriptRun::End::kFinished && rt.unwinds() > 0) {
        run.end = ScriptRun::End::kUrgentExit;
        run.message = "every dialog was closed by an urgent exit";
    }
    return run;
}

}  // namespace ui
