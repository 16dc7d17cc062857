// The coordinate plot command at scale, on the road the user takes. Survey files of 100k and
// 1M points (a text table and a SIMA file of each, from a seeded generator) are written into
// a temporary folder; then, in one run:
//   - beside `wc -l` on the same file, and the road beside floor_read (a plain program that
//     reads the file and parses its numbers on 8 threads), both sides as whole processes in
//     pairs A B A B, the ratio taken pair by pair: the reader alone (the text table or the
//     SIMA reader on the file),
//     and the road from the file step to the scale step being ready — the real forms,
//     headless, driven by a script: the file is chosen in the file step and 次へ clicked,
//     the table step fills its grid, 次へ hands the table over, the scale step builds its
//     preview and proposes the largest scale. Each is this program started again
//     (`command_bench --process reader|road FILE`), timed from its start to its end as
//     `wc -l` is, and its peak resident memory is the one it prints;
//   - in this process, for profiles and scaling: the reader, the road from the file step's
//     次へ until the scale step waits for the user, 更新 on that step with a new angle (the
//     preview turned and redrawn), and the plot of the table the road handed over into the
//     reference host's drawing.
// Items are points, so items_per_second and the per_point counter give the time per point.
// After the runs the program prints the ratios to `wc -l`, the scaling time(1M) /
// time(100k), and the peak memory of a fresh process that takes the road and plots.
//
// `command_bench --process reader|road|road-plot FILE` is such a fresh process: it reads the
// file, or takes the road (and plots), and prints its peak resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/scripted_driver.h"
#include "command/forms/frm_pict.h"
#include "command/mod_base.h"
#include "command/readers/sima.h"
#include "command/readers/text_table.h"
#include "command/user_command.h"
#include "command/wizard.h"
#include "control/module.h"
#include "control/zol_opt_cmd.h"
#include "host/reference_host.h"
#include "platform/runtime/error.h"
#include "platform/screen/screen.h"
#include "platform/text/cp932.h"
#include "ui/ui.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int64_t kSizes[] = {100'000, 1'000'000};

// ---------------------------------------------------------------- the survey files

void write_file(const fs::path& path, int64_t points, bool sima) {
    bench_support::write_survey_file(
        path, points,
        sima ? bench_support::SurveyFormat::kSima : bench_support::SurveyFormat::kTable);
}

class SurveyFiles {
  public:
    SurveyFiles() {
        for (int64_t n : kSizes) {
            write_file(path(n, false), n, false);
            write_file(path(n, true), n, true);
        }
    }
    fs::path path(int64_t points, bool sima) const {
        return folder_ / ("points" + std::to_string(points) + (sima ? ".sim" : ".csv"));
    }

  private:
    bench_support::TempFolder folder_;
};

const SurveyFiles& files() {
    static const SurveyFiles f;
    return f;
}

// ---------------------------------------------------------------- the road

struct RoadTimes {
    double ready = 0;  // seconds from the file step's 次へ to the scale step waiting
    double turn = 0;   // seconds for 更新 with the angle typed (when asked for)
};

// The file step with the file chosen, 次へ; the table step's 次へ; the scale step loaded.
// With `turn`, then 更新 at 30 degrees. `at_scale_step` runs on the loaded scale step.
RoadTimes run_road(const fs::path& file, bool turn,
                   const std::function<void(command::frmPict&)>& at_scale_step = {}) {
    command::mod_base() = command::ModBase{};
    ui::Script script;
    script.folder("frmFile", "Dir", file.parent_path().string())
        .file("frmFile", "File", file.filename().string())
        .call("start")
        .click("frmFile", "cmdOK")
        .click("frmEditFile", "cmdOK")
        .call("ready");
    if (turn)
        script.set("frmPict", "txtKaiten", "30").click("frmPict", "cmdKaitenOk").call("turned");
    bench_support::ScriptedDriver driver(script);
    ui::Runtime rt(driver);
    Clock::time_point start, ready;
    RoadTimes times;
    rt.on_call("start", [&] { start = Clock::now(); });
    rt.on_call("ready", [&] {
        ready = Clock::now();
        times.ready = std::chrono::duration<double>(ready - start).count();
        auto* step = rt.find<command::frmPict>("frmPict");
        if (!step || step->txtScale.Text().empty()) {
            std::fprintf(stderr, "the scale step is not ready\n");
            std::abort();
        }
        if (at_scale_step) at_scale_step(*step);
    });
    rt.on_call("turned",
               [&] { times.turn = std::chrono::duration<double>(Clock::now() - ready).count(); });
    rt.on_call("stop", [] { ui::UnwindAll(); });
    try {
        command::wizard::ShowFileStep();
    } catch (const ui::Unwound&) {
    }
    if (rt.failed() || times.ready == 0) {
        std::fprintf(stderr, "the road failed: %s\n", rt.failed() ? rt.failure().c_str() : "");
        for (const ui::ShownBox& b : rt.boxes())
            std::fprintf(stderr, "  box: %s\n", b.text.c_str());
        std::abort();
    }
    return times;
}

// ---------------------------------------------------------------- the plot

// A control connected to the reference host keeping the drawing, set up for a plot on A1 at
// 1/1000 with the heaviest mark (a circle and a cross) and both labels for every point.
class PlotBench {
  public:
    PlotBench() : host_(host::ReferenceHost::Answers::Drawing) {
        control::ZolOptModule120::gHostVersion = "2, 0, 3, 4";
        ctl_ = control::ZolOptCmd120::create();
        host_.attach(ctl_.get(), control::DIID___ZolOptCmd120);
        host_.sink().set_recording(false);
        command::UserCommand::gCommandControl = ctl_;
    }
    ~PlotBench() {
        command::UserCommand::gCommandControl = nullptr;
        ctl_.reset();
        host_.release();
        control::ZolOptModule120::gSharedMPZ.reset();
    }
    static void prepare(command::ModBase& m) {
        m.gPaperName = "A1";
        m.gScale = 1000;
        m.gMarkSize = {0, 1.2, 1.0, 2.0, 1.6, 1.5, 1.0};
        m.gMarkKind = 6;
        m.gFontName = "ZOL-CAD";
        m.gNameTextHeight = 1.5;
        m.gNameTextWidth = 80;
        m.gElevationTextHeight = 1.5;
        m.gElevationTextWidth = 80;
        m.gRotationAngle = 30;
        m.gConditions.redim(4);
        m.gConditions(0) = {-1, "測点*", 5, 3, "ZOL-CAD", 100, 2};
    }
    void plot() {
        if (!command::UserCommand::PlotPoints()) {
            const auto& boxes = platform::screen::default_screen_boxes();
            std::fprintf(stderr, "plot failed: %s\n",
                         boxes.empty() ? "?" : boxes.back().text.c_str());
            std::abort();
        }
    }
    host::Drawing& drawing() { return host_.drawing(); }

  private:
    host::ReferenceHost host_;
    platform::com::ComPtr<control::ZolOptCmd120> ctl_;
};

// The road's point table and rotation centre, as the scale step's 次へ stores them.
void road_to_plot(const fs::path& file) {
    double gx = 0, gy = 0;
    run_road(file, false, [&](command::frmPict& step) {
        gx = step.m_Preview->GentX();
        gy = step.m_Preview->GentY();
    });
    command::ModBase& m = command::mod_base();
    m.gOriginY = gx;
    m.gOriginX = gy;
    PlotBench::prepare(m);
}

// ---------------------------------------------------------------- benchmarks

// The file read by the reader the table step calls, into the grid's cells.
void read(const fs::path& path, bool sima) {
    if (sima) {
        benchmark::DoNotOptimize(command::readers::read_sima_table(path).points());
    } else {
        benchmark::DoNotOptimize(command::readers::read_text_table(path).rows());
    }
}

void per_point(benchmark::State& state, int64_t points) {
    state.SetItemsProcessed(state.iterations() * points);
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The peak a process printed ("peak N KiB"), in MiB.
double printed_peak(const std::string& out) {
    const size_t at = out.find("peak ");
    if (at == std::string::npos) throw std::runtime_error("no peak printed");
    return std::stod(out.substr(at + 5)) / 1024;
}

// The reading or the road as a whole process beside a peer on the same file, in pairs
// A B A B: `command_bench --process reader|road FILE` (this program started again: loaded,
// the file read or the road taken, ended), then the peer. Both sides are processes of their
// own, timed alike from their start to their end; the ratio is taken pair by pair. The peak
// is the one the process printed (its VmHWM), and the peer's when it prints one.
// The peers: `wc -l FILE`, and floor_read (bench/floor_read.cpp), a plain program that reads
// the file and parses its numbers on 8 threads, the floor the read path is held to.
void beside(benchmark::State& state, const char* what, bool sima, const char* peer) {
    const int64_t n = state.range(0);
    const std::string path = files().path(n, sima).string();
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const bool floor = std::string(peer) == "floor";
    const std::vector<std::string> peer_argv =
        floor
            ? std::vector<std::string>{(fs::path(self).parent_path() / "floor_read").string(), path}
            : std::vector<std::string>{"wc", "-l", path};
    bench_support::Pairs times;
    std::vector<double> peaks, peer_peaks;
    for (auto _ : state) {
        try {
            const bench_support::ProcessRun a =
                bench_support::run_process({self, "--process", what, path}, {}, true);
            const bench_support::ProcessRun b = bench_support::run_process(peer_argv, {}, floor);
            state.SetIterationTime(a.seconds);
            times.add(a.seconds, b.seconds);
            peaks.push_back(printed_peak(a.out));
            if (floor) peer_peaks.push_back(printed_peak(b.out));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    times.report(state, what, peer);
    state.counters["peak_MiB"] = bench_support::median(peaks);
    if (floor) state.counters["floor_peak_MiB"] = bench_support::median(peer_peaks);
    per_point(state, n);
}

void BM_ReaderBesideWcL(benchmark::State& state, bool sima) {
    beside(state, "reader", sima, "wc");
}

void BM_RoadBesideWcL(benchmark::State& state, bool sima) {
    beside(state, "road", sima, "wc");
}

void BM_RoadBesideFloor(benchmark::State& state, bool sima) {
    beside(state, "road", sima, "floor");
}

// The reader the table step calls, alone: the file read into the grid's cells.
void BM_Reader(benchmark::State& state, bool sima) {
    const int64_t n = state.range(0);
    const fs::path path = files().path(n, sima);
    for (auto _ : state)
        read(path, sima);
    per_point(state, n);
}

// From the file step's 次へ to the scale step waiting for the user.
void BM_Road(benchmark::State& state, bool sima) {
    const int64_t n = state.range(0);
    const fs::path path = files().path(n, sima);
    for (auto _ : state) {
        state.SetIterationTime(run_road(path, false).ready);
        if (command::mod_base().gPointTable.row_count() != static_cast<size_t>(n)) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
    command::mod_base() = command::ModBase{};
    per_point(state, n);
}

// 更新 on the scale step the road reached, with 30 typed as the angle.
void BM_RoadTurn(benchmark::State& state) {
    const int64_t n = state.range(0);
    const fs::path path = files().path(n, false);
    for (auto _ : state)
        state.SetIterationTime(run_road(path, true).turn);
    command::mod_base() = command::ModBase{};
    per_point(state, n);
}

// The plot of the table the road handed over, into the host's drawing.
void BM_RoadPlot(benchmark::State& state) {
    const int64_t n = state.range(0);
    road_to_plot(files().path(n, false));
    const command::PointTable table = command::mod_base().gPointTable;
    PlotBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        bench.drawing() = host::Drawing();
        command::mod_base().gPointTable = table;
        state.ResumeTiming();
        bench.plot();
    }
    command::mod_base() = command::ModBase{};
    per_point(state, n);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : kSizes)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

// Both sizes, each run for a second at least: the 100k figures are a few milliseconds, and
// on a shared machine a handful of runs of them does not give a steady median.
void sizes_for_a_second(benchmark::internal::Benchmark* b) {
    sizes(b);
    b->MinTime(1.0);
}

// Whole processes beside `wc -l`, pair by pair (TESSARK_BENCH_PAIRS pairs, default 9).
void pairs(benchmark::internal::Benchmark* b) {
    sizes(b);
    b->Iterations(bench_support::pair_count(9))->UseManualTime();
}

BENCHMARK_CAPTURE(BM_ReaderBesideWcL, csv, false)->Apply(pairs);
BENCHMARK_CAPTURE(BM_RoadBesideWcL, csv, false)->Apply(pairs);
BENCHMARK_CAPTURE(BM_ReaderBesideWcL, sima, true)->Apply(pairs);
BENCHMARK_CAPTURE(BM_RoadBesideWcL, sima, true)->Apply(pairs);
BENCHMARK_CAPTURE(BM_RoadBesideFloor, csv, false)->Apply(pairs);
BENCHMARK_CAPTURE(BM_RoadBesideFloor, sima, true)->Apply(pairs);
// The same in this process, for profiles and for the time(1M) / time(100k) of the work alone.
BENCHMARK_CAPTURE(BM_Reader, csv, false)->Apply(sizes_for_a_second)->UseRealTime();
BENCHMARK_CAPTURE(BM_Road, csv, false)->Apply(sizes_for_a_second)->UseManualTime();
BENCHMARK_CAPTURE(BM_Reader, sima, true)->Apply(sizes_for_a_second)->UseRealTime();
BENCHMARK_CAPTURE(BM_Road, sima, true)->Apply(sizes_for_a_second)->UseManualTime();
BENCHMARK(BM_RoadTurn)->Apply(sizes_for_a_second)->UseManualTime();
BENCHMARK(BM_RoadPlot)->Apply(sizes)->UseRealTime()->Iterations(1);

// ---------------------------------------------------------------- one fresh process

// The peak resident memory of this process (VmHWM). Not getrusage's maxrss: that one keeps
// the spawning parent's peak across the exec.
long peak_rss_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    }
    return -1;
}

int one_process(const std::string& what, const fs::path& path) {
    if (what == "reader") {
        // A file the reader refuses: the refusal, and the peak until it.
        try {
            read(path, path.extension() == ".sim");
        } catch (const platform::runtime::RuntimeError& e) {
            std::printf("refused: %d %s\n", e.number(), e.description().c_str());
        }
    } else if (what == "road") {
        run_road(path, false);
    } else if (what == "road-plot") {
        road_to_plot(path);
        PlotBench bench;
        bench.plot();
    } else {
        return 2;
    }
    std::printf("%s %s: peak %ld KiB\n", what.c_str(), path.c_str(), peak_rss_kib());
    return 0;
}

// Runs `self --process what file` and returns the peak it printed, in MiB (-1 on failure).
double peak_of_fresh_process(const std::string& what, const fs::path& path) {
    try {
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        return printed_peak(
            bench_support::run_process({self, "--process", what, path.string()}, {}, true).out);
    } catch (const std::exception&) {
        return -1;
    }
}

// Prints the ratios after the runs.
class RatioReporter : public bench_support::FigureReporter {
  protected:
    void ratios() override {
        std::printf(
            "\nWhole processes against `wc -l` on the same file, pair by pair, 1M points "
            "(goals: road at most 15, reader at most 4):\n");
        for (const char* kind : {"csv", "sima"}) {
            for (const char* b : {"BM_ReaderBesideWcL", "BM_RoadBesideWcL"}) {
                const std::string k = std::string(b) + "/" + kind + "/1000000";
                if (!has(k)) continue;
                std::printf(
                    "  %-30s %7.1f ms, wc -l %5.1f ms: min %5.1f x, median %5.1f x, "
                    "peak %.1f MiB\n",
                    k.c_str(), at(k), counter(k, "wc_s") * 1000, counter(k, "ratio_min"),
                    counter(k, "ratio_median"), counter(k, "peak_MiB"));
            }
        }
        std::printf(
            "\nThe road against floor_read (reads the file, parses its numbers on 8 threads), "
            "pair by pair, 1M points (goals: at most 1.2, peak at most 128 MiB):\n");
        for (const char* kind : {"csv", "sima"}) {
            const std::string k = std::string("BM_RoadBesideFloor/") + kind + "/1000000";
            if (!has(k)) continue;
            std::printf(
                "  %-30s %7.1f ms, floor %5.1f ms: min %5.2f x, median %5.2f x, "
                "peak %.1f MiB (floor %.1f MiB)\n",
                k.c_str(), at(k), counter(k, "floor_s") * 1000, counter(k, "ratio_min"),
                counter(k, "ratio_median"), counter(k, "peak_MiB"), counter(k, "floor_peak_MiB"));
        }
        std::printf("\nScaling, time(1M) / time(100k) (goal: at most 11):\n");
        for (const char* b :
             {"BM_ReaderBesideWcL/csv", "BM_RoadBesideWcL/csv", "BM_ReaderBesideWcL/sima",
              "BM_RoadBesideWcL/sima", "BM_Reader/csv", "BM_Road/csv", "BM_Reader/sima",
              "BM_Road/sima", "BM_RoadTurn", "BM_RoadPlot"}) {
            const std::string big = std::string(b) + "/1000000";
            const std::string small = std::string(b) + "/100000";
            if (has(big) && has(small)) std::printf("  %-24s %.2f\n", b, at(big) / at(small));
        }
        if (has("BM_RoadPlot/1000000")) {
            std::printf("\nPeak memory of a fresh process, 1M points:\n");
            std::printf("  road+plot csv  %.1f MiB\n",
                        peak_of_fresh_process("road-plot", files().path(1'000'000, false)));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--process") return one_process(argv[2], argv[3]);
    RatioReporter reporter;
    return bench_support::run(argc, argv, reporter);
}
