// What tessark-gui adds to the runner: the Qt application, the person's session armed as the
// control library's dialog driver, the recorded script, and the end of a run. Linked into
// tessark-gui together with the runner's own main (host/runner/runner_main.cpp); it fills in the
// runner's front-end hooks as the program starts.
#include <dlfcn.h>

#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "command/dialog_script.h"
#include "gui/colour_chooser.h"
#include "gui/drawing_window.h"
#include "gui/host_view.h"
#include "gui/session.h"
#include "gui/translations.h"
#include "host/library_loader.h"
#include "host/reference_host.h"
#include "host/runner/gui_hooks.h"
#include "platform/runtime/error.h"
#include "platform/text/file.h"
#include "ui/layout_tag.h"

namespace {

struct GuiRun {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<gui::Session> session;
    std::unique_ptr<gui::HostView> view;  // the host's view of its drawing
    host::RunnerOptions options;
};

GuiRun& the_run() {
    static GuiRun run;
    return run;
}

QApplication& application() {
    GuiRun& run = the_run();
    if (!run.app) {
        static int argc = 1;
        static char name[] = "tessark-gui";
        static char* argv[] = {name, nullptr};
        gui::quiet_platform_notes();
        run.app = std::make_unique<QApplication>(argc, argv);
        QApplication::setApplicationName("tessark-gui");
        gui::translate_toolkit(QLocale::system());
        // A run that ends early still closes the windows and the application, before the
        // toolkit's own statics go at exit (handlers run in the reverse order of theirs).
        std::atexit([] {
            the_run().view.reset();
            the_run().session.reset();
            the_run().app.reset();
        });
    }
    return *run.app;
}

// Whether Qt has a screen to open windows on: a platform named, or a display to reach.
bool has_screen() {
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(v);
        if (value && *value) return true;
    }
    return false;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The X display the toolkit will open, empty when it opens no X display (another platform
// named, or a Wayland session).
std::string x_display() {
    const std::string platform = environment("QT_QPA_PLATFORM");
    if (!platform.empty() && !platform.starts_with("xcb")) return {};
    if (platform.empty() && !environment("WAYLAND_DISPLAY").empty()) return {};
    return environment("DISPLAY");
}

// Whether an X server answers at `display`. The toolkit ends the process with an abort when
// none does, so the runner asks first, through the X library the toolkit itself loads (when
// that cannot be found, the toolkit is left to say).
bool x_server_answers(const std::string& display) {
    void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!xcb) return true;
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto has_error = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    bool answers = true;
    if (connect && has_error && disconnect) {
        void* connection = connect(display.c_str(), nullptr);
        // A failed connection is an error object of the library, freed by disconnect too.
        answers = connection && has_error(connection) == 0;
        if (connection) disconnect(connection);
    }
    dlclose(xcb);
    return answers;
}

int arm(const host::RunnerOptions& options, host::GuiHooks::Print print) {
    GuiRun& run = the_run();
    if (!has_screen()) {
        print(
            "*** --gui: there is no display to show the windows on (DISPLAY is not set); "
            "QT_QPA_PLATFORM=offscreen shows them off screen, for --script and --screenshots",
            nullptr);
        return host::runner_exit::kRunFailed;
    }
    if (const std::string display = x_display(); !display.empty() && !x_server_answers(display)) {
        print(("*** --gui: no X server answers at DISPLAY=" + display +
               "; start one there or point DISPLAY at one (QT_QPA_PLATFORM=offscreen shows "
               "the windows off screen, for --script and --screenshots)")
                  .c_str(),
              nullptr);
        return host::runner_exit::kRunFailed;
    }
    application();
    run.options = options;
    gui::Session::Options o;
    try {
        if (!options.script.empty()) o.script = ui::Script::load(options.script);
        o.screenshots = options.screenshots;
        o.delay_ms = options.delay_ms;
        run.session = std::make_unique<gui::Session>(std::move(o));
    } catch (const std::exception& e) {
        print((std::string("*** ") + e.what()).c_str(), nullptr);
        return host::runner_exit::kScriptFailed;
    }
    ui::Driver* driver = run.session.get();
    ui::Observer* observer = run.session.get();
    return host::set_dialog_driver(options.library, ui::layout_tag(), driver, observer, print,
                                   nullptr) == 0
               ? 0
               : host::runner_exit::kScriptFailed;
}

void host_ready(host::ReferenceHost& host) {
    // A person picks colours in a real chooser, and the answers are recorded; a script gives
    // its own (the runner asks it).
    GuiRun& run = the_run();
    if (run.session && !run.session->scripted()) {
        gui::Session* session = run.session.get();
        gui::install_colour_chooser(host.drawing(), [session](std::optional<int32_t> chosen) {
            session->host_colour_chosen(chosen);
        });
    }
    // The drawing shows as the command refreshes the host's view.
    if (run.session) run.view = std::make_unique<gui::HostView>(host.drawing());
}

// The drawing in its window: a person looks at it until closing it; a script that has
// played to its end ends the run (under xvfb-run nobody would close the window) unless
// --keep-drawing asks for the window to stay, and on an off-screen platform the drawing is
// only pictured.
void show_drawing(host::ReferenceHost& host) {
    GuiRun& run = the_run();
    if (!run.view) run.view = std::make_unique<gui::HostView>(host.drawing());
    gui::DrawingWindow& window = run.view->show();
    if (run.session->snapshots().enabled()) {
        window.picture();  // painted whole for the picture
        QCoreApplication::processEvents();
        run.session->snapshots().shoot(window, "drawing");
    }
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal") return;
    if (run.session->scripted() && !run.options.keep_drawing) return;
    std::cout << "the drawing is shown; close its window to end\n" << std::flush;
    QEventLoop loop;
    window.setAttribute(Qt::WA_QuitOnClose, false);
    window.closed = [&loop] { loop.quit(); };
    loop.exec();
    window.closed = nullptr;
}

int finish(host::ReferenceHost& host, int library_end, bool& written) {
    GuiRun& run = the_run();
    int end = library_end;
    host.drawing().dialog.colour_chooser = nullptr;
    if (run.session &&
        (library_end == TESSARK_SCRIPT_FINISHED || library_end == TESSARK_SCRIPT_URGENT_EXIT))
        show_drawing(host);
    // What was asked for and could not be written: reported once the run has ended.
    std::vector<std::string> failures;
    if (run.session) {
        if (!run.options.record.empty()) {
            try {
                platform::text::replace_file(run.options.record, run.session->recorded_script());
                std::cout << "recorded the session in " << run.options.record << "\n";
            } catch (const platform::runtime::RuntimeError& e) {
                failures.push_back("cannot write the recorded session to " + run.options.record +
                                   ": " + e.description());
            }
        }
        if (end == TESSARK_SCRIPT_FINISHED && run.session->unused_actions() > 0)
            end = TESSARK_SCRIPT_UNUSED_ACTIONS;
        for (const auto& file : run.session->snapshots().written())
            std::cout << "screenshot " << file.string() << "\n";
        if (const auto& failure = run.session->snapshots().failure()) failures.push_back(*failure);
    }
    run.view.reset();
    run.session.reset();
    run.app.reset();
    std::cout << std::flush;
    for (const std::string& failure : failures) {
        std::cerr << "tessark-run: " << failure << "\n";
        written = false;
    }
    return end;
}

const bool installed = [] {
    host::GuiHooks& hooks = host::gui_hooks();
    hooks.arm = arm;
    hooks.host_ready = host_ready;
    hooks.finish = finish;
    return true;
}();

}  // namespace
