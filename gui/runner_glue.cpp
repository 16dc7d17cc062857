// What tessark-gui adds to the runner: the Qt application, the person's session armed as the
// control library's dialog driver, the recorded script, and the end of a run. Linked into
// tessark-gui together with the runner's own main (host/runner/runner_main.cpp); it fills in the
// runner's front-end hooks as the program starts.
#include <QApplication>
#include <QEventLoop>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "command/dialog_script.h"
#include "gui/colour_chooser.h"
#include "gui/drawing_window.h"
#include "gui/session.h"
#include "host/library_loader.h"
#include "host/reference_host.h"
#include "host/runner/gui_hooks.h"
#include "ui/layout_tag.h"

namespace {

struct GuiRun {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<gui::Session> session;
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
        // A run that ends early still closes the windows and the application, before the
        // toolkit's own statics go at exit (handlers run in the reverse order of theirs).
        std::atexit([] {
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

int arm(const host::RunnerOptions& options, host::GuiHooks::Print print) {
    GuiRun& run = the_run();
    if (!has_screen()) {
        print(
            "*** --gui: there is no display to show the windows on (DISPLAY is not set); "
            "QT_QPA_PLATFORM=offscreen shows them off screen, for --script and --screenshots",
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
    // A person picks colours in a real chooser; a script keeps the host's own answer.
    GuiRun& run = the_run();
    if (run.session && !run.session->scripted()) gui::install_colour_chooser(host.drawing());
}

// The drawing in its window: a person looks at it until closing it, as does one watching a
// script on a real screen; on an off-screen platform it is only pictured.
void show_drawing(host::ReferenceHost& host) {
    GuiRun& run = the_run();
    gui::DrawingWindow window(host.drawing());
    window.show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window.fit();
    if (run.session->snapshots().enabled()) {
        window.picture();  // painted whole for the picture
        QCoreApplication::processEvents();
        run.session->snapshots().shoot(window, "drawing");
    }
    const QString platform = QGuiApplication::platformName();
    if (platform == "offscreen" || platform == "minimal") return;
    std::cout << "the drawing is shown; close its window to end\n" << std::flush;
    QEventLoop loop;
    window.setAttribute(Qt::WA_QuitOnClose, false);
    window.closed = [&loop] { loop.quit(); };
    loop.exec();
}

int finish(host::ReferenceHost& host, int library_end) {
    GuiRun& run = the_run();
    int end = library_end;
    host.drawing().dialog.colour_chooser = nullptr;
    if (run.session &&
        (library_end == TESSARK_SCRIPT_FINISHED || library_end == TESSARK_SCRIPT_URGENT_EXIT))
        show_drawing(host);
    if (run.session) {
        if (!run.options.record.empty()) {
            std::ofstream out(run.options.record, std::ios::binary);
            out << run.session->recorded_script();
            if (!out)
                std::cerr << "tessark-gui: cannot write " << run.options.record << "\n";
            else
                std::cout << "recorded the session in " << run.options.record << "\n";
        }
        if (end == TESSARK_SCRIPT_FINISHED && run.session->unused_actions() > 0)
            end = TESSARK_SCRIPT_UNUSED_ACTIONS;
        for (const auto& file : run.session->snapshots().written())
            std::cout << "screenshot " << file.string() << "\n";
    }
    run.session.reset();
    run.app.reset();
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
