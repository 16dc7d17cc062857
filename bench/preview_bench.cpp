// The preview of the scale step at 10k, 100k and a million points: reading and measuring the
// point table, fitting and drawing it into the picture box, and turning it. Every step is
// linear in the number of points, so the time per point stays flat and a million points take
// about ten times as long as a hundred thousand. Reports the time per point.
#include <benchmark/benchmark.h>

#include <string>

#include "command/forms/draw.h"
#include "command/mod_base.h"
#include "ui/picture.h"

namespace {

// A survey table of n points spread over a few kilometres, as the table step hands it over.
command::PointTable survey_table(int64_t n) {
    command::PointTable t;
    t.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        const double east = -12000 + static_cast<double>(i * 7919 % 400000) / 100;
        const double north = 35000 + static_cast<double>(i * 104729 % 300000) / 100;
        t.push_row(
            {"No." + std::to_string(i + 1), std::to_string(east), std::to_string(north), "12.345"});
    }
    return t;
}

void per_point(benchmark::State& state, int64_t n) {
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["time_per_point"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// What the step's load does: Init, Pct, Read, DrawGraph into the step's picture box.
void load(command::Draw& preview, ui::PictureBox& box, const command::PointTable& table) {
    box.Move(0, 0, 6795, 4755);
    box.SetAutoRedraw(true);
    preview.Init();
    preview.SetPct(&box);
    preview.Read(table, table.last_row());
    preview.DrawGraph();
}

// The load into a fresh picture box, as each showing of the step does.
void BM_PreviewLoad(benchmark::State& state) {
    const int64_t n = state.range(0);
    const command::PointTable table = survey_table(n);
    for (auto _ : state) {
        ui::PictureBox box("Pct");
        command::Draw preview;
        load(preview, box, table);
        benchmark::DoNotOptimize(box.items().data());
    }
    per_point(state, n);
}
BENCHMARK(BM_PreviewLoad)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The update button: the preview turned and redrawn.
void BM_PreviewTurn(benchmark::State& state) {
    const int64_t n = state.range(0);
    const command::PointTable table = survey_table(n);
    ui::PictureBox box("Pct");
    command::Draw preview;
    load(preview, box, table);
    double angle = 0;
    for (auto _ : state) {
        angle += 30;
        preview.Kaiten(angle);
        benchmark::DoNotOptimize(preview.DX());
    }
    per_point(state, n);
}
BENCHMARK(BM_PreviewTurn)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
