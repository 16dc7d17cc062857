// tessark-run: runs the control the way the CAD host does. It registers libtessark.so in the
// registry store, creates the control by its program identifier, connects the reference
// host and calls the command's entry method ZolInitCommand. The user is played by a script
// of actions (--script FILE); every dialog with its main values, every action and every
// message box is printed as the run goes, so a person can follow it. With --gui a person
// plays the user in real windows (or watches the script play in them): tessark-run then
// hands over to tessark-gui beside it, this same program with the Qt front end linked in.
//
// Exit status: 0 the command ran and the script was used up (or ended with its urgent
// exit; without --script the start dialog is only shown); 1 the run failed (registration,
// loading, ZolInitCommand's error); 2 bad options; 3 the script could not be read, stopped
// on an action it could not take or ran out while a dialog waited, or the command ended
// before the script did.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "command/dialog_script.h"
#include "host/gui_hooks.h"
#include "host/library_loader.h"
#include "host/reference_host.h"

namespace {

const char* kProgId = "Vantrel_Plot.ZolOptCmd120";
const auto kSourceInterface = platform::com::Guid::from("{F46B01CE-C2F1-43FC-B956-4E3010E97761}");

struct Options {
    std::string library;
    std::string registry;
    std::string version = "2, 0, 3, 4";
    std::string script;
    bool help = false;
    std::string svg;
    bool trace = false;
    bool requests = false;
    bool unregister = false;
    bool gui = false;
    host::GuiOptions gui_options;
};

std::string runner_folder() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

constexpr const char* kUsage =
    "usage: tessark-run [options]\n"
    "Runs the coordinate plot command in the reference host, the user played by a script.\n"
    "  --script FILE      the user's actions, one a line (see examples/settings.script);\n"
    "                     without it the start dialog is shown and the run stops there\n"
    "  --library PATH     the control's library (default: libtessark.so beside the runner)\n"
    "  --registry PATH    the registry store file (default: TESSARK_REGISTRY or the user's)\n"
    "  --version TEXT     the host version the host answers (default \"2, 0, 3, 4\")\n"
    "  --trace            print every request event the host receives\n"
    "  --svg PATH         write the host's drawing as SVG when the command has ended\n"
    "  --requests         print the control's request table and stop\n"
    "  --unregister       remove the control's registration and stop\n"
    "  --gui              show the dialogs in real windows: a person plays the user (or\n"
    "                     watches --script play), and the drawing is shown at the end\n"
    "  --screenshots DIR  with --gui: a PNG of every dialog as shown and after each action\n"
    "                     that changed it, and of the drawing\n"
    "  --record FILE      with --gui: write what was done as a script that replays it\n"
    "  --delay MS         with --gui --script: pause before each action\n"
    "  --help             print this text and stop\n"
    "The support files (Vantrel.ini, Help.txt) are those beside the library, or in the\n"
    "folder TESSARK_SUPPORT_DIR names.\n"
    "Exit status: 0 done, 1 the run failed, 2 bad options, 3 the script failed or was not\n"
    "used up.\n";

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (a == "--library") {
            if (!value(o.library)) return false;
        } else if (a == "--registry") {
            if (!value(o.registry)) return false;
        } else if (a == "--version") {
            if (!value(o.version)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--svg") {
            if (!value(o.svg)) return false;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--requests") {
            o.requests = true;
        } else if (a == "--unregister") {
            o.unregister = true;
        } else if (a == "--gui") {
            o.gui = true;
        } else if (a == "--screenshots") {
            if (!value(o.gui_options.screenshots)) return false;
        } else if (a == "--record") {
            if (!value(o.gui_options.record)) return false;
        } else if (a == "--delay") {
            std::string ms;
            if (!value(ms)) return false;
            try {
                o.gui_options.delay_ms = std::stoi(ms);
            } catch (const std::exception&) {
                return false;
            }
        } else {
            return false;
        }
    }
    if (o.library.empty()) o.library = runner_folder() + "/libtessark.so";
    const host::GuiOptions& g = o.gui_options;
    if (!o.gui && (!g.screenshots.empty() || !g.record.empty() || g.delay_ms != 0)) return false;
    o.gui_options.script = o.script;
    return true;
}

void print_line(const char* line, void*) {
    std::cout << line << "\n" << std::flush;
}

std::string show(const host::EventRecord& e) {
    std::string out = "event " + std::to_string(e.id) + "(";
    for (size_t i = 0; i < e.args.size(); ++i) {
        if (i) out += ", ";
        out += e.args[i].value.describe();
    }
    return out + ")";
}

int run(const Options& o) {
    if (!o.registry.empty()) ::setenv("TESSARK_REGISTRY", o.registry.c_str(), 1);
    if (o.requests) {
        std::cout << host::request_table(o.library);
        return 0;
    }
    if (o.unregister) {
        const auto hr = host::call_registration(o.library, "DllUnregisterServer");
        std::cout << (hr == 0 ? "unregistered\n" : "unregistration failed\n");
        return hr == 0 ? 0 : 1;
    }
    if (host::call_registration(o.library, "DllRegisterServer") != 0) {
        std::cerr << "tessark-run: registering " << o.library << " failed\n";
        return 1;
    }
    std::cout << "registered " << kProgId << " (" << o.library << ")\n";

    // The script (or none, or the person's windows) for the command's dialogs, handed to
    // the library, where the dialogs run.
    if (!o.script.empty()) std::cout << "script " << o.script << "\n";
    const int armed =
        o.gui ? host::gui_hooks().arm(o.library, o.gui_options, print_line)
              : host::set_dialog_script(o.library, o.script.empty() ? nullptr : o.script.c_str(),
                                        print_line, nullptr);
    if (armed != 0) return 3;

    host::ReferenceHost h;
    h.set_version(o.version);
    h.sink().set_recording(false);
    if (o.trace)
        h.sink().set_observer([](const host::EventRecord& e) { std::cout << show(e) << "\n"; });
    h.load(kProgId, kSourceInterface);
    if (o.gui && host::gui_hooks().host_ready) host::gui_hooks().host_ready(h);
    std::cout << "host " << o.version << ": ZolInitCommand\n" << std::flush;
    platform::com::ExcepInfo error;
    const auto hr = h.call("ZolInitCommand", {}, &error);
    if (hr != 0) {
        std::cout << "ZolInitCommand failed: " << error.number << " " << error.description << "\n";
    } else {
        std::cout << "ZolInitCommand returned: the command has ended\n";
    }
    h.release();
    if (!o.svg.empty()) {
        h.write_svg(o.svg);
        std::cout << "wrote " << h.drawing().entities.size() << " entities to " << o.svg << "\n";
    }
    int end = host::dialog_script_end(o.library);
    if (o.gui) end = host::gui_hooks().finish(h, end);
    if (hr != 0) return 1;
    if (o.gui) return end == TESSARK_SCRIPT_FINISHED || end == TESSARK_SCRIPT_URGENT_EXIT ? 0 : 3;
    if (o.script.empty()) {
        std::cout << "(no --script given: nobody answered the start dialog; "
                     "examples/settings.script shows a script)\n";
        return 0;
    }
    return end == TESSARK_SCRIPT_FINISHED || end == TESSARK_SCRIPT_URGENT_EXIT ? 0 : 3;
}

// tessark-run --gui: the same run in tessark-gui, which has the front end linked in.
int hand_over_to_gui(char** argv) {
    const std::string gui = runner_folder() + "/tessark-gui";
    std::cout << std::flush;
    ::execv(gui.c_str(), argv);
    std::cerr << "tessark-run: --gui needs " << gui
              << " (built where Qt 6 is found): " << std::strerror(errno) << "\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::cerr << kUsage;
        return 2;
    }
    if (o.help) {
        std::cout << kUsage;
        return 0;
    }
    if (o.gui && !host::gui_hooks().installed()) return hand_over_to_gui(argv);
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::cerr << "tessark-run: " << e.what() << "\n";
        return 1;
    }
}
