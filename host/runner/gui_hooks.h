#pragma once
// The runner's seam to its graphical front end. tessark-run links no toolkit, so a scripted
// run needs no display and no Qt: given --gui it hands over to tessark-gui, the same runner
// with the Qt front end (gui/) linked in, which fills in these hooks as it starts. The
// runner itself does the rest as always: registration, loading the control's library by
// its program identifier, the host, the support files.
#include <functional>

#include "host/runner/runner_options.h"

namespace host {

class ReferenceHost;

struct GuiHooks {
    using Print = void (*)(const char* utf8_line, void* user);
    // Arms the next command of the options' library with the front end's driver (the
    // script of the options plays on screen, or a person); 0, or the runner's exit status
    // when it cannot (the reason is printed): kScriptFailed when the script cannot be read
    // or the library refuses the driver, kRunFailed when there is no screen to show on.
    std::function<int(const RunnerOptions& options, Print print)> arm;
    // The host as the command will run in it (a person picks colours in a real chooser).
    std::function<void(ReferenceHost& host)> host_ready;
    // After the command: shows the drawing, writes what was asked for, and tells how the
    // run ended (the codes of TessarkDialogScriptEnd). What was asked for and cannot be
    // written (the recorded session, a screenshot) is named on the error stream, as the
    // runner names its own files, and clears `written`.
    std::function<int(ReferenceHost& host, int library_end, bool& written)> finish;

    bool installed() const { return static_cast<bool>(arm); }
};

GuiHooks& gui_hooks();

}  // namespace host
