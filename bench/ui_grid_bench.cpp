// The grid at the size of a million-point table: rows appended and cells written as the
// table step fills it, and the cost of column-count changes while it grows. Reports time
// per row (items per second) and heap bytes per row.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "ui/grid.h"

namespace {

size_t heap_in_use() {
    return mallinfo2().uordblks;
}

// Appends rows of four cells with AddItem, one tab-separated text per row.
void BM_GridAddItem(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        size_t before = heap_in_use();
        ui::Grid g;
        g.SetCols(5);
        for (int i = 0; i < rows; ++i)
            g.AddItem(std::to_string(i) + "\tP12345\t-12345.678\t6789.012\t10.5");
        state.counters["bytes_per_row"] =
            static_cast<double>(heap_in_use() - before) / static_cast<double>(rows);
        benchmark::DoNotOptimize(g.TextMatrix(rows, 4));
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_GridAddItem)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The reader's way: write the cells of the last row, then append an empty row; the column
// count is set again on every tenth row, narrowing and widening the table.
void BM_GridFillByCell(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ui::Grid g;
        g.SetCols(5);
        for (int i = 1; i <= rows; ++i) {
            if (i % 10 == 0) g.SetCols(i % 20 == 0 ? 4 : 5);
            g.SetTextMatrix(i, 0, std::to_string(i));
            g.SetTextMatrix(i, 1, "P12345");
            g.SetTextMatrix(i, 2, "-12345.678");
            g.SetTextMatrix(i, 3, "6789.012");
            g.AddItem("");
        }
        g.RemoveItem(rows + 1);
        benchmark::DoNotOptimize(g.TextMatrix(rows, 1));
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_GridFillByCell)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Reading every cell of a filled table (the hand-over to the point table).
void BM_GridRead(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    ui::Grid g;
    g.SetCols(5);
    g.SetRows(rows + 1);
    for (int i = 1; i <= rows; ++i)
        for (int c = 1; c < 5; ++c)
            g.SetTextMatrix(i, c, "12345.678");
    for (auto _ : state) {
        size_t total = 0;
        for (int i = 1; i <= rows; ++i)
            for (int c = 1; c < 5; ++c)
                total += g.TextMatrix(i, c).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_GridRead)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
