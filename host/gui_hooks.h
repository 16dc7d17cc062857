#pragma once
// The runner's seam to its graphical front end. tessark-run links no toolkit, so a scripted
// run needs no display and no Qt: given --gui it hands over to tessark-gui, the same runner
// with the Qt front end (gui/) linked in, which fills in these hooks as it starts. The
// runner itself does the rest as always: registration, loading the control's library by
// its program identifier, the host, the support files.
#include <functional>
#include <string>

namespace host {

class ReferenceHost;

struct GuiOptions {
    std::string script;       // the script played on screen; empty: a person plays the user
    std::string screenshots;  // a folder for pictures of every dialog; empty: none
    std::string record;       // a file for what happened, as a script; empty: none
    int delay_ms = 0;         // with a script: a pause before each action
};

struct GuiHooks {
    using Print = void (*)(const char* utf8_line, void* user);
    // Arms the library's next command with the front end's driver; 0, or 1 when the script
    // cannot be read or the library refuses (the reason is printed).
    std::function<int(const std::string& library, const GuiOptions& options, Print print)> arm;
    // The host as the command will run in it (a person picks colours in a real chooser).
    std::function<void(ReferenceHost& host)> host_ready;
    // After the command: shows the drawing, writes what was asked for, and tells how the
    // run ended (the codes of TessarkDialogScriptEnd).
    std::function<int(ReferenceHost& host, int library_end)> finish;

    bool installed() const { return static_cast<bool>(arm); }
};

GuiHooks& gui_hooks();

}  // namespace host
