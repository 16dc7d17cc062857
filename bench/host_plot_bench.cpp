// The plot's hot path: one entity prepared in the shared record, added (the record event
// and its creation stamp) and drawn, into the reference host with recording off. Reported
// as round trips (entities) per second, beside the same record appended to a plain vector,
// which is the least any host can do with it. And what deleting every entity of a plot
// adds to the host's store.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "control/module.h"
#include "control/zol_opt_cmd.h"
#include "host/drawing/drawing_ops.h"
#include "host/reference_host.h"

namespace {

using control::ZolOptModule120::gSharedMPZ;

// Entities kept before the store is emptied (outside the timing), so a long run does not
// measure memory growth.
constexpr int64_t kBatch = 1 << 16;

struct Plot {
    Plot() {
        control::ZolOptModule120::gHostVersion = "2, 0, 3, 4";
        host.sink().set_recording(false);
        ctl = control::ZolOptCmd120::create();
        host.attach(ctl.get(), control::DIID___ZolOptCmd120);
        control::MPZ_Class& rec = *gSharedMPZ;
        rec.ClearRecord();
        rec.group = 1;
        rec.color = 2;
        rec.ltype = 1;
        rec.width = 1;
        rec.Layer = 12;
    }
    ~Plot() {
        ctl.reset();
        host.release();
        gSharedMPZ.reset();
    }

    // What the plot does for one circle of a mark.
    void circle(double x, double y) {
        control::MPZ_Class& rec = *gSharedMPZ;
        rec.id = 3;
        rec.x1 = x;
        rec.y1 = y;
        rec.r = 300;
        int32_t n = ctl->HostAddData();
        int16_t draw = -1;
        if (n >= 0) ctl->HostDrawObject(n, draw);
    }

    host::ReferenceHost host;
    platform::com::ComPtr<control::ZolOptCmd120> ctl;
};

void report(benchmark::State& state) {
    state.counters["round_trips_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PlotCircleIntoHost(benchmark::State& state) {
    Plot plot;
    int64_t i = 0;
    for (auto _ : state) {
        plot.circle(static_cast<double>(i), static_cast<double>(i) * 0.5);
        if (++i % kBatch == 0) {
            state.PauseTiming();
            plot.host.drawing().entities.clear();
            state.ResumeTiming();
        }
    }
    report(state);
}
BENCHMARK(BM_PlotCircleIntoHost);

// The two requests of the round trip on their own: the record event with its stamp, and
// the draw request through the request table's executor.
void BM_AddDataAlone(benchmark::State& state) {
    Plot plot;
    control::MPZ_Class& rec = *gSharedMPZ;
    rec.id = 3;
    rec.r = 300;
    int64_t i = 0;
    for (auto _ : state) {
        rec.x1 = static_cast<double>(i);
        benchmark::DoNotOptimize(plot.ctl->HostAddData());
        if (++i % kBatch == 0) {
            state.PauseTiming();
            plot.host.drawing().entities.clear();
            state.ResumeTiming();
        }
    }
    report(state);
}
BENCHMARK(BM_AddDataAlone);

void BM_DrawObjectAlone(benchmark::State& state) {
    Plot plot;
    plot.circle(0, 0);
    for (auto _ : state) {
        int32_t n = 0;
        int16_t draw = -1;
        plot.ctl->HostDrawObject(n, draw);
    }
    report(state);
}
BENCHMARK(BM_DrawObjectAlone);

// The same with the host recording every event, as the tests' host does.
void BM_PlotCircleIntoRecordingHost(benchmark::State& state) {
    Plot plot;
    plot.host.sink().set_recording(true);
    int64_t i = 0;
    for (auto _ : state) {
        plot.circle(static_cast<double>(i), static_cast<double>(i) * 0.5);
        if (++i % 4096 == 0) {
            state.PauseTiming();
            plot.host.drawing().entities.clear();
            plot.host.clear_events();
            state.ResumeTiming();
        }
    }
    report(state);
}
BENCHMARK(BM_PlotCircleIntoRecordingHost);

// A plot of 100000 circles into a drawing that grows the whole time.
void BM_PlotIntoGrowingDrawing(benchmark::State& state) {
    constexpr int kCircles = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        auto plot = std::make_unique<Plot>();
        state.ResumeTiming();
        for (int i = 0; i < kCircles; ++i)
            plot->circle(i, i * 0.5);
        state.PauseTiming();
        benchmark::DoNotOptimize(plot->host.drawing().entities.size());
        plot.reset();
        state.ResumeTiming();
    }
    state.counters["round_trips_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCircles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlotIntoGrowingDrawing)->Unit(benchmark::kMillisecond);

// The resident memory of this process, in bytes.
double resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Every entity of a plot deleted (each package by the host's own deletion, so each gets a
// deletion stamp of its own), then the deletion taken back: the store's size before, after
// and after the undo (Store::bytes), what the process's resident memory grew by, and the
// time of the deletion. TESSARK_BENCH_POINTS sets the points (default 1000000: 3M entities,
// a circle and two labels a point).
void BM_DeleteEveryEntityOfAPlot(benchmark::State& state) {
    const char* n = std::getenv("TESSARK_BENCH_POINTS");
    const int64_t points = n ? std::atoll(n) : 1'000'000;
    constexpr double kMiB = 1024.0 * 1024.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<host::Drawing>();
        host::Record mark, name, height;
        mark.id = host::Record::kCircle;
        mark.r = 250;
        name.id = height.id = host::Record::kText;
        name.dbl[0] = 1.5;
        height.dbl[0] = 1.2;
        for (int64_t i = 0; i < points; ++i) {
            for (host::Record* r : {&mark, &name, &height}) {
                r->group = static_cast<int32_t>(i + 1);
                r->x1 = static_cast<double>(i) * 1.5;
                r->text = r == &mark ? "" : std::to_string(i);
                d->stamp_created(d->entities, static_cast<size_t>(d->add(*r)));
            }
        }
        const double before = static_cast<double>(d->entities.bytes());
        const double resident = resident_bytes();
        d->next_undo_step();
        state.ResumeTiming();
        for (size_t i = 0; i < d->entities.size(); ++i)
            host::ops::delete_package(*d, d->entities, static_cast<int32_t>(i));
        state.PauseTiming();
        const double deleted = static_cast<double>(d->entities.bytes());
        const double resident_deleted = resident_bytes();
        d->undo();
        const double undone = static_cast<double>(d->entities.bytes());
        const double resident_undone = resident_bytes();
        const auto entities = static_cast<double>(d->entities.size());
        state.counters["entities"] = entities;
        state.counters["store_MiB"] = before / kMiB;
        state.counters["deleted_MiB"] = deleted / kMiB;
        state.counters["undone_MiB"] = undone / kMiB;
        state.counters["bytes_added_per_entity"] = (deleted - before) / entities;
        state.counters["resident_added_MiB"] = (resident_deleted - resident) / kMiB;
        state.counters["resident_added_by_undo_MiB"] = (resident_undone - resident_deleted) / kMiB;
        d.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteEveryEntityOfAPlot)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor: the same circle's record appended to a plain vector.
void BM_AppendRecordToVector(benchmark::State& state) {
    std::vector<host::Record> store;
    host::Record rec;
    rec.group = 1;
    rec.color = 2;
    rec.ltype = 1;
    rec.width = 1;
    rec.Layer = 12;
    int64_t i = 0;
    for (auto _ : state) {
        rec.id = 3;
        rec.x1 = static_cast<double>(i);
        rec.y1 = static_cast<double>(i) * 0.5;
        rec.r = 300;
        store.push_back(rec);
        benchmark::DoNotOptimize(store.data());
        if (++i % kBatch == 0) {
            state.PauseTiming();
            store.clear();
            state.ResumeTiming();
        }
    }
    report(state);
}
BENCHMARK(BM_AppendRecordToVector);

}  // namespace
