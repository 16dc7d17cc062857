// tessark-run: runs the control the way the CAD host does. It registers libtessark.so in the
// registry store, creates the control by its program identifier, connects the reference
// host and calls the command's entry method, printing what happens.
//
//   tessark-run [options]
//     --library PATH     the control's library (default: libtessark.so beside the runner)
//     --registry PATH    the registry store file (default: TESSARK_REGISTRY or the user's)
//     --version TEXT     the host version the host answers (default "2, 0, 3, 4")
//     --trace            print every request event the host receives
//     --svg PATH         write the host's drawing as SVG when the command has ended
//     --requests         print the control's request table and stop
//     --unregister       remove the control's registration and stop
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/library_loader.h"
#include "host/reference_host.h"

namespace {

const char* kProgId = "Vantrel_Plot.ZolOptCmd120";
const auto kSourceInterface = platform::com::Guid::from("{F46B01CE-C2F1-43FC-B956-4E3010E97761}");

struct Options {
    std::string library;
    std::string registry;
    std::string version = "2, 0, 3, 4";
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

void usage() {
    std::cerr << "usage: tessark-run [--library PATH] [--registry PATH] [--version TEXT] "
                 "[--trace] [--svg PATH] [--requests] [--unregister]\n";
}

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

    host::ReferenceHost h;
    h.set_version(o.version);
    h.sink().set_recording(false);
    if (o.trace)
        h.sink().set_observer([](const host::EventRecord& e) { std::cout << show(e) << "\n"; });
    h.load(kProgId, kSourceInterface);
    std::cout << "host " << o.version << ": ZolInitCommand\n";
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
    return hr == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    try {
        return run(o);
    } catch (const std::exception& e) {
        std::cerr << "tessark-run: " << e.what() << "\n";
        return 1;
    }
}
