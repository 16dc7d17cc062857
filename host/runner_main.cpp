// tessark-run: runs the control the way the CAD host does. It registers libtessark.so in the
// registry store, creates the control by its program identifier, connects the reference
// host and calls the command's entry method ZolInitCommand. The user is played by a script
// of actions (--script FILE); every dialog with its main values, every action and every
// message box is printed as the run goes, so a person can follow it.
//
// Exit status: 0 the command ran and the script was used up (or ended with its urgent
// exit; without --script the start dialog is only shown); 1 the run failed (registration,
// loading, ZolInitCommand's error); 2 bad options; 3 the script could not be read, stopped
// on an action it could not take or ran out while a dialog waited, or the command ended
// before the script did.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "command/dialog_script.h"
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
        } else {
            return false;
        }
    }
    if (o.library.empty()) o.library = runner_folder() + "/libtessark.so";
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

    // The script (or none) for the command's dialogs, handed to the library, where the
    // dialogs run.
    if (!o.script.empty()) std::cout << "script " << o.script << "\n";
    if (host::set_dialog_script(o.library, o.script.empty() ? nullptr : o.script.c_str(),
                                print_line, nullptr) != 0) {
        return 3;
    }

    host::ReferenceHost h;
    h.set_version(o.version);
    h.sink().set_recording(false);
    if (o.trace)
        h.sink().set_observer([](const host::EventRecord& e) { std::cout << show(e) << "\n"; });
    h.load(kProgId, kSourceInterface);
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
    if (hr != 0) return 1;
    const int end = host::dialog_script_end(o.library);
    if (o.script.empty()) {
        std::cout << "(no --script given: nobody answered the start dialog; "
                     "examples/settings.script shows a script)\n";
        return 0;
    }
    return end == TESSARK_SCRIPT_FINISHED || end == TESSARK_SCRIPT_URGENT_EXIT ? 0 : 3;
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
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::cerr << "tessark-run: " << e.what() << "\n";
        return 1;
    }
}
