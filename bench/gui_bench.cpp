// The table-check and scale steps in real windows (Qt's off-screen platform), beside the
// same road without windows: the table of 10k to 1M rows read, shown in the grid's table
// view and paged to its last row; then handed over and previewed on A3 in the scale step's
// picture box. The windows' share must stay small and linear: the table view reads only the
// cells on view, and the preview is painted once per change. Items per second are rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "bench/scripted_driver.h"
#include "command/mod_base.h"
#include "command/wizard.h"
#include "gui/session.h"
#include "ui/ui.h"

namespace {

using bench_support::TableFile;

// Runs the table step (and what the script reaches from it) on the file, in windows or not;
// the script's end stops the run.
void run_steps(const std::string& path, ui::Script script, bool on_screen) {
    command::ModBase& m = command::mod_base();
    m.gCoordFilePath = path;
    m.gSimaFile = 0;
    const auto steps = [](ui::Runtime& rt) {
        rt.on_call("stop", [] { ui::UnwindAll(); });
        try {
            command::wizard::ShowTableStep();
        } catch (const ui::Unwound&) {
        }
        if (rt.failed()) throw std::runtime_error(rt.failure());
    };
    if (on_screen) {
        script.call("stop");
        gui::Session::Options o;
        o.script = std::move(script);
        gui::Session session(std::move(o));
        ui::Runtime rt(session, &session);
        steps(rt);
    } else {
        bench_support::ScriptedDriver driver(script);
        ui::Runtime rt(driver);
        steps(rt);
    }
    m.gPointTable.erase();
}

void BM_TableStep(benchmark::State& state, bool on_screen) {
    const int rows = static_cast<int>(state.range(0));
    TableFile file(rows);
    for (auto _ : state) {
        ui::Script script;
        script.click("frmEditFile", "cmdNext").click("frmEditFile", "cmdLast");
        run_steps(file.path(), script, on_screen);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_ScaleStep(benchmark::State& state, bool on_screen) {
    const int rows = static_cast<int>(state.range(0));
    TableFile file(rows);
    for (auto _ : state) {
        ui::Script script;
        script.click("frmEditFile", "cmdOK").choose("frmPict", "LstPaper", "A3");
        run_steps(file.path(), script, on_screen);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int rows : {10'000, 100'000, 1'000'000})
        b->Arg(rows);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(BM_TableStep, without_windows, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_TableStep, in_windows, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ScaleStep, without_windows, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ScaleStep, in_windows, true)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    gui::quiet_platform_notes();
    int qt_argc = 1;
    char name[] = "gui_bench";
    char* qt_argv[] = {name, nullptr};
    QApplication app(qt_argc, qt_argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
