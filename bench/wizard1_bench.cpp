// The table-check step on a million-point file: opening it (reading the file into the
// grid), and a pass of the row and column buttons followed by the hand-over into the point
// table. Each step must stay linear in the number of rows; items per second are rows.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench/bench_support.h"
#include "bench/scripted_driver.h"
#include "command/mod_base.h"
#include "command/wizard.h"
#include "ui/ui.h"

namespace {

using bench_support::TableFile;

void run_table_step(const std::string& path, ui::Script script) {
    command::mod_base().gCoordFilePath = path;
    command::mod_base().gSimaFile = 0;
    bench_support::ScriptedDriver driver(script);
    ui::Runtime rt(driver);
    rt.on_call("stop", [] { ui::UnwindAll(); });
    try {
        command::wizard::ShowTableStep();
    } catch (const ui::Unwound&) {
    }
    if (rt.failed()) throw std::runtime_error(rt.failure());
}

void BM_TableStepOpen(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TableFile file(rows);
    for (auto _ : state) {
        ui::Script script;
        script.close("frmEditFile");
        run_table_step(file.path(), script);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TableStepOpen)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Open, delete the first row, add a column and delete it again, hand the table over (the
// scale step then opens on the million points, and the run stops there).
void BM_TableStepEditAndHandOver(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    TableFile file(rows);
    for (auto _ : state) {
        ui::Script script;
        script.click("frmEditFile", "flg", 1, 1)
            .click("frmEditFile", "cmdRowDelete")
            .click("frmEditFile", "cmdColsAdd")
            .answer_input("0")
            .click("frmEditFile", "flg", 1, 5)
            .click("frmEditFile", "cmdColDelete")
            .click("frmEditFile", "cmdOK");
        run_table_step(file.path(), script);
        state.counters["points"] = static_cast<double>(command::mod_base().gPointTable.row_count());
        command::mod_base().gPointTable.erase();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_TableStepEditAndHandOver)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
