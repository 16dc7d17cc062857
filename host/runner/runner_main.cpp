// tessark-run: runs the control the way the CAD host does. It registers libtessark.so in the
// registry store, creates the control by its program identifier, connects the reference
// host and calls the command's entry method ZolInitCommand. The user is played by a script
// of actions (--script FILE); every dialog with its main values, every action and every
// message box is printed as the run goes, so a person can follow it. With --gui a person
// plays the user in real windows (or watches the script play in them): tessark-run then
// hands over to tessark-gui beside it, this same program with the Qt front end linked in
// (host/runner/gui_hooks.h). The options and the exit statuses are those of runner_options.h.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "command/dialog_script.h"
#include "host/files/dxf.h"
#include "host/files/pdf.h"
#include "host/library_loader.h"
#include "host/reference_host.h"
#include "host/runner/gui_hooks.h"
#include "host/runner/runner_options.h"
#include "platform/registry/registry.h"

namespace {

using namespace host::runner_exit;

const char* kProgId = "Vantrel_Plot.ZolOptCmd120";
const auto kSourceInterface = platform::com::Guid::from("{F46B01CE-C2F1-43FC-B956-4E3010E97761}");

std::string runner_folder() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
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

// Registers the library in the registry store. A registration that is new (or moves the
// program identifier to another library) says where it was written: it changes a file of
// the user's.
bool register_control(const std::string& library) {
    const std::string store = platform::registry::store_path().string();
    const std::string before = host::registered_library(kProgId);
    if (host::call_registration(library, "DllRegisterServer") != 0) {
        std::cerr << "tessark-run: registering " << library << " in the registry store " << store
                  << " failed\n";
        return false;
    }
    const std::string now = host::registered_library(kProgId);
    std::cout << "registered " << kProgId << " (" << now << ")";
    if (now != before)
        std::cout << " in the registry store " << store
                  << " (--registry PATH names another store, --unregister removes it)";
    std::cout << "\n";
    return true;
}

// Writes the drawing to every file asked for. One that cannot be written is named and does
// not keep the others from being written; false when any failed.
bool write_outputs(const host::ReferenceHost& h, const host::RunnerOptions& o) {
    const std::string entities =
        "wrote " + std::to_string(h.drawing().entities.size()) + " entities to ";
    // Each writer says what it left out, if anything.
    const struct {
        const std::string& path;
        std::function<std::string()> write;
        std::string done;
    } outputs[] = {
        {o.svg,
         [&] {
             h.write_svg(o.svg);
             return std::string();
         },
         entities},
        {o.dxf,
         [&] {
             host::dxf::save(h.drawing(), o.dxf);
             return std::string();
         },
         entities},
        {o.pdf, [&] { return host::pdf::describe(host::pdf::print(h.drawing(), o.pdf)); },
         "printed the paper to "},
    };
    bool all = true;
    for (const auto& out : outputs) {
        if (out.path.empty()) continue;
        try {
            const std::string left_out = out.write();
            std::cout << out.done << out.path << (left_out.empty() ? "" : "; " + left_out) << "\n";
        } catch (const std::exception& e) {
            std::cout << std::flush;
            std::cerr << "tessark-run: " << e.what() << "\n";
            all = false;
        }
    }
    return all;
}

// Loads the control into the reference host and lets the host call ZolInitCommand; the
// drawing goes to the files asked for (and into a window with --gui). True when
// ZolInitCommand succeeded; `end` tells how the dialogs' run ended, `written` whether every
// file asked for was written.
bool run_command(const host::RunnerOptions& o, int& end, bool& written) {
    host::ReferenceHost h;
    h.set_version(o.version);
    h.drawing().host.print_folder = o.print_to;
    h.sink().set_recording(false);
    if (o.trace)
        h.sink().set_observer([](const host::EventRecord& e) { std::cout << show(e) << "\n"; });
    h.load(kProgId, kSourceInterface);
    // The script answers the host's colour dialog where it says what is chosen there (a
    // person at the screen picks in a real chooser instead).
    h.drawing().dialog.colour_chooser = [entry = host::dialog_script_colour(o.library)](
                                            int32_t, int32_t, int32_t last) {
        return host::scripted_colour(entry, last);
    };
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
    written = write_outputs(h, o);
    end = host::dialog_script_end(o.library);
    if (o.gui) end = host::gui_hooks().finish(h, end, written);
    return hr == 0;
}

int run(const host::RunnerOptions& o) {
    if (!o.registry.empty()) ::setenv("TESSARK_REGISTRY", o.registry.c_str(), 1);
    if (o.requests) {
        std::cout << host::request_table(o.library);
        return kDone;
    }
    if (o.forms) {
        std::cout << host::form_list(o.library);
        return kDone;
    }
    if (o.unregister) {
        const auto hr = host::call_registration(o.library, "DllUnregisterServer");
        std::cout << (hr == 0 ? "unregistered\n" : "unregistration failed\n");
        return hr == 0 ? kDone : kRunFailed;
    }
    if (!register_control(o.library)) return kRunFailed;

    // The script (or none, or the person's windows) for the command's dialogs, handed to
    // the library, where the dialogs run.
    if (!o.script.empty()) std::cout << "script " << o.script << "\n";
    const int armed =
        o.gui ? host::gui_hooks().arm(o, print_line)
              : host::set_dialog_script(o.library, o.script.empty() ? nullptr : o.script.c_str(),
                                        print_line, nullptr);
    if (armed != 0) return o.gui ? armed : kScriptFailed;
    int end = TESSARK_SCRIPT_NOT_RUN;
    bool written = true;
    if (!run_command(o, end, written) || !written) return kRunFailed;
    switch (end) {
        case TESSARK_SCRIPT_FINISHED:
        case TESSARK_SCRIPT_URGENT_EXIT:
            return kDone;
        case TESSARK_SCRIPT_NO_SCRIPT:
            std::cout << "tessark-run: no --script was given, so nobody answered the start "
                         "dialog (exit status "
                      << kNoScript << "). examples/settings.script is a script to start from.\n";
            return kNoScript;
        default:
            return kScriptFailed;
    }
}

// tessark-run --gui: the same run in tessark-gui, which has the front end linked in.
int hand_over_to_gui(char** argv) {
    const std::string gui = runner_folder() + "/tessark-gui";
    std::cout << std::flush;
    ::execv(gui.c_str(), argv);
    std::cerr << "tessark-run: --gui needs " << gui
              << " (built where Qt 6 is found): " << std::strerror(errno) << "\n";
    return kBadOptions;
}

}  // namespace

int main(int argc, char** argv) {
    host::ParsedOptions parsed =
        host::parse_runner_options(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "tessark-run: " << parsed.error << "\n"
                  << "tessark-run --help lists the options.\n";
        return kBadOptions;
    }
    host::RunnerOptions& o = parsed.options;
    if (o.help) {
        std::cout << host::runner_usage();
        return kDone;
    }
    if (o.gui && !host::gui_hooks().installed()) return hand_over_to_gui(argv);
    if (o.library.empty()) o.library = runner_folder() + "/libtessark.so";
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::cerr << "tessark-run: " << e.what() << "\n";
        return kRunFailed;
    }
}
