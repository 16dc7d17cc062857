// The table-check and scale steps in real windows (Qt's off-screen platform), beside the
// same road without windows: the table of 10k to 1M rows read, shown in the grid's table
// view and paged to its last row; then handed over and previewed on A3 in the scale step's
// picture box. The windows' share must stay small and linear: the table view reads only the
// cells on view, and the preview is painted once per change. Items per second are rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "bench/scripted_driver.h"
#include "command/mod_base.h"
#include "command/wizard.h"
#include "gui/form_window.h"
#include "gui/session.h"
#include "ui/ui.h"

namespace {

using bench_support::TableFile;

// Runs the table step (and what the script reaches from it) on the file, in windows or not;
// the script's end stops the run. `hooks` may register more hooks the script calls; with
// windows it is handed the session.
void run_steps(const std::string& path, ui::Script script, bool on_screen,
               const std::function<void(ui::Runtime&, gui::Session*)>& hooks = {}) {
    command::ModBase& m = command::mod_base();
    m.gCoordFilePath = path;
    m.gSimaFile = 0;
    gui::Session* shown = nullptr;
    const auto steps = [&](ui::Runtime& rt) {
        rt.on_call("stop", [] { ui::UnwindAll(); });
        if (hooks) hooks(rt, shown);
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
        shown = &session;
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

// Actions on the scale step with the preview of the table shown: choosing a paper, which
// leaves the picture as it is, or 更新 with another angle, which turns it. The time is that
// of one action (for 更新 with its angle typed), in windows or not: the windows' share is the
// difference. In windows the turned preview is painted a slice at a time afterwards
// (BM_PreviewPainted gives that time).
void BM_ScaleStepAction(benchmark::State& state, bool turn, bool on_screen) {
    const int rows = static_cast<int>(state.range(0));
    constexpr int kActions = 8;
    TableFile file(rows);
    for (auto _ : state) {
        ui::Script script;
        script.click("frmEditFile", "cmdOK").call("start");
        for (int i = 0; i < kActions; ++i) {
            if (turn)
                script.set("frmPict", "txtKaiten", i % 2 ? "0" : "30")
                    .click("frmPict", "cmdKaitenOk");
            else
                script.choose("frmPict", "LstPaper", i % 2 ? "A3" : "A4");
        }
        script.call("end");
        std::chrono::steady_clock::time_point start, end;
        run_steps(file.path(), script, on_screen, [&](ui::Runtime& rt, gui::Session* session) {
            rt.on_call("start", [&, session] {
                // The first preview painted whole: the actions' own cost is measured.
                if (session) session->window("frmPict")->finish_painting();
                start = std::chrono::steady_clock::now();
            });
            rt.on_call("end", [&] { end = std::chrono::steady_clock::now(); });
        });
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / kActions);
    }
}

// The whole preview of the table painted (what goes on a slice at a time while the person
// may act).
void BM_PreviewPainted(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TableFile file(rows);
    for (auto _ : state) {
        ui::Script script;
        script.click("frmEditFile", "cmdOK").call("paint");
        double seconds = 0;
        run_steps(file.path(), script, true, [&](ui::Runtime& rt, gui::Session* session) {
            rt.on_call("paint", [&seconds, session] {
                const auto start = std::chrono::steady_clock::now();
                session->window("frmPict")->finish_painting();
                seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            });
        });
        state.SetIterationTime(seconds);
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

void large(benchmark::internal::Benchmark* b) {
    for (int rows : {100'000, 1'000'000})
        b->Arg(rows);
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}
BENCHMARK_CAPTURE(BM_ScaleStepAction, paper_without_windows, false, false)->Apply(large);
BENCHMARK_CAPTURE(BM_ScaleStepAction, paper_in_windows, false, true)->Apply(large);
BENCHMARK_CAPTURE(BM_ScaleStepAction, turn_without_windows, true, false)->Apply(large);
BENCHMARK_CAPTURE(BM_ScaleStepAction, turn_in_windows, true, true)->Apply(large);
BENCHMARK(BM_PreviewPainted)->Apply(large);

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
