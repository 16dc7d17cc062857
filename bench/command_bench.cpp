// The coordinate plot command at scale: survey files of 10k, 100k and 1M points (a text
// table and a SIMA file of each) are generated in a temporary folder, then
//   - `wc -l` on the same file (the program itself, spawned) and a newline count with
//     read(2) as `wc -l` does it: the floor for reading; fresh memory of the file's size,
//     in ordinary pages and in the huge pages the tables use: the floor for storing it;
//   - reading each file into the point table (the reader, then the table step's hand-over),
//     and the readers alone;
//   - the plot of the point table into the reference host's drawing (recording off).
// Items are points, so items_per_second and the per_point counter give the time per point.
// After the runs the program prints the ratios time(1M) / time(100k), reading / `wc -l`,
// and the peak memory of a fresh process that reads 1M points, and one that reads and
// plots them (the command's own memory: the host only answers what the plot reads back),
// and the same with the host keeping the drawing.
//
// `command_bench --measure read-csv|read-sima|plot-csv|plot-csv-drawing FILE` runs one such
// process: it does the work once and prints its peak resident memory (also usable to time
// whole runs).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "command/mod_base.h"
#include "command/readers/sima.h"
#include "command/readers/text_table.h"
#include "command/user_command.h"
#include "control/module.h"
#include "control/zol_opt_cmd.h"
#include "host/reference_host.h"
#include "platform/heap/bulk.h"
#include "platform/runtime/numtext.h"
#include "platform/screen/screen.h"
#include "platform/text/chars.h"
#include "platform/text/cp932.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using command::PointTable;

constexpr int64_t kSizes[] = {10'000, 100'000, 1'000'000};

// ---------------------------------------------------------------- the survey files

std::string point_name(int64_t i) {
    static const std::string kanji = platform::text::utf8_to_cp932("測点");
    return (i % 2 ? kanji : std::string("P")) + std::to_string(i);
}

void write_file(const fs::path& path, int64_t points, bool sima) {
    std::ofstream out(path, std::ios::binary);
    std::string chunk;
    if (sima)
        chunk += platform::text::utf8_to_cp932("G00,01,測量データ,\r\nZ00,座標データ,\r\nA00,\r\n");
    char buf[96];
    for (int64_t i = 0; i < points; ++i) {
        const double x = -12345.678 + static_cast<double>(i % 100000) * 0.013;
        const double y = 23456.789 - static_cast<double>(i / 100000) * 7.5 + (i % 7) * 0.1;
        const double h = 10 + static_cast<double>(i % 1000) * 0.001;
        if (sima) {
            std::snprintf(buf, sizeof buf, ",%.4f,%.4f,%.3f,\r\n", x, y, h);
            chunk += "A01," + std::to_string(i + 1) + "," + point_name(i) + buf;
        } else {
            std::snprintf(buf, sizeof buf, ",%.4f,%.4f,%.3f\r\n", x, y, h);
            chunk += point_name(i) + buf;
        }
        if (chunk.size() > (1 << 20)) {
            out << chunk;
            chunk.clear();
        }
    }
    if (sima) chunk += "A99,\r\nZ00,\r\n";
    out << chunk;
}

class SurveyFiles {
  public:
    SurveyFiles() {
        std::string tmpl = (fs::temp_directory_path() / "tessark-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        folder_ = tmpl;
        for (int64_t n : kSizes) {
            write_file(path(n, false), n, false);
            write_file(path(n, true), n, true);
        }
    }
    ~SurveyFiles() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path path(int64_t points, bool sima) const {
        return folder_ / ("points" + std::to_string(points) + (sima ? ".sim" : ".csv"));
    }

  private:
    fs::path folder_;
};

const SurveyFiles& files() {
    static const SurveyFiles f;
    return f;
}

// ---------------------------------------------------------------- the work measured

// The table step's hand-over: grid columns 1..4 are name, X, Y, elevation; the point table
// holds name, Y, X, elevation.
void text_table_into_point_table(const command::readers::TextTable& t, PointTable& table) {
    // As the table step does it: the cells' text is counted first, so that it is allocated once.
    size_t text_bytes = 0;
    for (int32_t r = 0; r < t.rows(); ++r) {
        for (int32_t i = 0; i < std::min(t.field_count(r), 4); ++i)
            text_bytes += t.field(r, i).size();
    }
    table.erase();
    table.reserve(static_cast<size_t>(t.rows()), text_bytes);
    for (int32_t r = 0; r < t.rows(); ++r) {
        const int32_t n = t.field_count(r);
        const auto cell = [&](int32_t i) { return i < n ? t.field(r, i) : std::string_view(); };
        table.push_row({cell(0), cell(2), cell(1), cell(3)});
    }
}

// The SIMA grid's texts (name trimmed, "#0.000000" and "#0.000"), handed over the same way.
void sima_into_point_table(const command::SimaPoints& points, PointTable& table) {
    // The table step knows the cells' text from its grid; here it is estimated (a name, two
    // coordinates of up to 15 characters and an elevation of up to 10), so that the text is
    // allocated once as there.
    size_t text_bytes = 0;
    for (const command::SimaPoint& p : points)
        text_bytes += p.Name.size() + 40;
    table.erase();
    table.reserve(points.size(), text_bytes);
    for (const command::SimaPoint& p : points) {
        table.push_row({platform::text::trim(p.Name),
                        platform::runtime::format_number(p.Y, "#0.000000"),
                        platform::runtime::format_number(p.X, "#0.000000"),
                        platform::runtime::format_number(p.H, "#0.000")});
    }
}

void read_into_point_table(const fs::path& path, bool sima, PointTable& table) {
    if (sima) {
        sima_into_point_table(command::readers::read_sima_points(path), table);
    } else {
        text_table_into_point_table(command::readers::read_text_table(path), table);
    }
}

// A control connected to the reference host, set up for a plot on A1 at 1/1000 with the
// heaviest mark (a circle and a cross) and both labels for every point. The host keeps the
// drawing, or (to measure the command's own memory) only answers what the plot reads back.
class PlotBench {
  public:
    explicit PlotBench(bool drawing)
        : host_(drawing ? host::ReferenceHost::Answers::Drawing
                        : host::ReferenceHost::Answers::VersionOnly) {
        control::ZolOptModule120::gHostVersion = "2, 0, 3, 4";
        ctl_ = control::ZolOptCmd120::create();
        host_.attach(ctl_.get(), control::DIID___ZolOptCmd120);
        host_.sink().set_recording(false);
        if (!drawing) {
            // The zoom reads the plot scale and the paper size back.
            host_.sink().set_default(49, [](host::EventArgs a) { a.r8(0) = 0.001; });
            host_.sink().set_default(55, [](host::EventArgs a) {
                a.r8(0) = 841;
                a.r8(1) = 594;
            });
        }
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
        m.gOriginX = -12000;
        m.gOriginY = 23000;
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

// ---------------------------------------------------------------- benchmarks

void per_point(benchmark::State& state, int64_t points) {
    state.SetItemsProcessed(state.iterations() * points);
    state.counters["per_point"] = benchmark::Counter(
        static_cast<double>(points),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// `wc -l FILE`, the program itself, its output thrown away.
void BM_WcL(benchmark::State& state, bool sima) {
    const int64_t n = state.range(0);
    const std::string path = files().path(n, sima).string();
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"wc", "-l", path.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, "/usr/bin/wc", &actions, nullptr, const_cast<char**>(argv),
                        environ) != 0) {
            state.SkipWithError("cannot run /usr/bin/wc");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    per_point(state, n);
}

// Newlines counted with read(2) and memchr, as `wc -l` counts them.
void BM_CountNewlines(benchmark::State& state, bool sima) {
    const int64_t n = state.range(0);
    const std::string path = files().path(n, sima).string();
    std::vector<char> buf(128 << 10);
    for (auto _ : state) {
        int64_t lines = 0;
        const int fd = ::open(path.c_str(), O_RDONLY);
        for (ssize_t got; (got = ::read(fd, buf.data(), buf.size())) > 0;) {
            for (const char* p = buf.data();
                 (p = static_cast<const char*>(std::memchr(p, '\n', buf.data() + got - p))); ++p)
                ++lines;
        }
        ::close(fd);
        benchmark::DoNotOptimize(lines);
    }
    per_point(state, n);
}

// Fresh memory of the file's size, allocated and written once: what storing the file's text
// costs at the least. On a virtual machine the first write to each page is far slower than
// the write itself, and reading a file into a table is bounded by it.
void BM_FreshMemory(benchmark::State& state, bool sima) {
    const int64_t n = state.range(0);
    const size_t bytes = fs::file_size(files().path(n, sima));
    for (auto _ : state) {
        std::unique_ptr<char[]> block(new char[bytes]);
        for (size_t i = 0; i < bytes; i += 4096)
            block[i] = 1;
        benchmark::DoNotOptimize(block.get());
    }
    per_point(state, n);
}

// The same through the blocks the tables use (platform/heap/bulk.h): aligned to huge pages
// and mapped at once. The floor for what the tables store, the zeroing of fresh pages that
// no program avoids.
void BM_FreshHugePages(benchmark::State& state, bool sima) {
    const int64_t n = state.range(0);
    const size_t bytes = fs::file_size(files().path(n, sima));
    for (auto _ : state) {
        auto* block = static_cast<char*>(platform::heap::bulk_allocate(bytes));
        for (size_t i = 0; i < bytes; i += 4096)
            block[i] = 1;
        benchmark::DoNotOptimize(block);
        platform::heap::bulk_free(block, bytes);
    }
    per_point(state, n);
}

void BM_ReadIntoPointTable(benchmark::State& state, bool sima) {
    const int64_t n = state.range(0);
    const fs::path path = files().path(n, sima);
    for (auto _ : state) {
        PointTable table;
        read_into_point_table(path, sima, table);
        if (table.row_count() != static_cast<size_t>(n)) {
            state.SkipWithError("wrong row count");
            break;
        }
    }
    per_point(state, n);
}

void BM_ReaderOnly(benchmark::State& state, bool sima) {
    const int64_t n = state.range(0);
    const fs::path path = files().path(n, sima);
    for (auto _ : state) {
        if (sima) {
            benchmark::DoNotOptimize(command::readers::read_sima_points(path).size());
        } else {
            benchmark::DoNotOptimize(command::readers::read_text_table(path).rows());
        }
    }
    per_point(state, n);
}

// The plot into the host's drawing, or into a host that only answers what the plot reads
// back (the command's own cost, without the host storing millions of entities).
void BM_Plot(benchmark::State& state, bool drawing) {
    const int64_t n = state.range(0);
    PointTable source;
    read_into_point_table(files().path(n, false), false, source);
    PlotBench bench(drawing);
    for (auto _ : state) {
        state.PauseTiming();
        bench.drawing() = host::Drawing();
        command::ModBase& m = command::mod_base();
        m.gPointTable = source;
        PlotBench::prepare(m);
        state.ResumeTiming();
        bench.plot();
    }
    command::mod_base() = command::ModBase{};
    per_point(state, n);
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int64_t n : kSizes)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK_CAPTURE(BM_WcL, csv, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_CountNewlines, csv, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_FreshMemory, csv, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_FreshHugePages, csv, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ReaderOnly, csv, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ReadIntoPointTable, csv, false)->Apply(sizes);
BENCHMARK_CAPTURE(BM_WcL, sima, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_CountNewlines, sima, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_FreshMemory, sima, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_FreshHugePages, sima, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ReaderOnly, sima, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_ReadIntoPointTable, sima, true)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Plot, drawing, true)->Apply(sizes)->Iterations(1);
BENCHMARK_CAPTURE(BM_Plot, answers_only, false)->Apply(sizes)->Iterations(1);

// ---------------------------------------------------------------- one measured process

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

int measure(const std::string& what, const fs::path& path) {
    PointTable& table = command::mod_base().gPointTable;
    const bool sima = what == "read-sima";
    read_into_point_table(path, sima, table);
    if (what == "plot-csv" || what == "plot-csv-drawing") {
        PlotBench bench(what == "plot-csv-drawing");
        PlotBench::prepare(command::mod_base());
        bench.plot();
    }
    std::printf("%s %s: peak %ld KiB\n", what.c_str(), path.c_str(), peak_rss_kib());
    return 0;
}

// Runs `self --measure what file` and returns the peak it printed, in MiB (-1 on failure).
double measure_in_fresh_process(const std::string& what, const fs::path& path) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    const std::string file = path.string();
    const char* argv[] = {self.c_str(), "--measure", what.c_str(), file.c_str(), nullptr};
    pid_t pid = 0;
    const int rc =
        posix_spawn(&pid, self.c_str(), &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t got; (got = ::read(pipe_fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(got));
    ::close(pipe_fds[0]);
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const size_t at = out.find("peak ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return -1;
    return std::stod(out.substr(at + 5)) / 1024;
}

// Keeps every run's time so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                seconds_[r.benchmark_name()] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto name = [](const std::string& bench, int64_t n) {
            return bench + "/" + std::to_string(n) + "/real_time";
        };
        std::printf("\nScaling, time(1M) / time(100k) (linear is 10):\n");
        for (const char* b :
             {"BM_ReaderOnly/csv", "BM_ReadIntoPointTable/csv", "BM_ReaderOnly/sima",
              "BM_ReadIntoPointTable/sima", "BM_Plot/drawing", "BM_Plot/answers_only"}) {
            const bool plot = std::string(b).starts_with("BM_Plot");
            const auto run = [&](int64_t n) {
                return plot ? std::string(b) + "/" + std::to_string(n) + "/iterations:1/real_time"
                            : name(b, n);
            };
            const std::string big = run(1'000'000);
            const std::string small = run(100'000);
            if (seconds_.count(big) && seconds_.count(small))
                std::printf("  %-28s %.2f\n", b, seconds_[big] / seconds_[small]);
        }
        std::printf("\nReading 1M points against the floor (target: at most 3):\n");
        for (const char* kind : {"csv", "sima"}) {
            for (const char* b : {"BM_ReaderOnly", "BM_ReadIntoPointTable"}) {
                const std::string what = std::string(b) + "/" + kind;
                const std::string r = name(what, 1'000'000);
                const std::string wc = name(std::string("BM_WcL/") + kind, 1'000'000);
                const std::string nl = name(std::string("BM_CountNewlines/") + kind, 1'000'000);
                if (!seconds_.count(r)) continue;
                const std::string mem = name(std::string("BM_FreshMemory/") + kind, 1'000'000);
                const std::string huge = name(std::string("BM_FreshHugePages/") + kind, 1'000'000);
                const auto ratio = [&](const std::string& floor) {
                    return seconds_.count(floor) ? seconds_[r] / seconds_[floor] : -1.0;
                };
                std::printf(
                    "  %-28s / wc -l %.2f   / newline count %.2f   / fresh memory %.2f   / fresh "
                    "huge pages %.2f\n",
                    what.c_str(), ratio(wc), ratio(nl), ratio(mem), ratio(huge));
            }
        }
        if (seconds_.count(name("BM_ReadIntoPointTable/csv", 1'000'000))) {
            std::printf("\nPeak memory of a fresh process, 1M points (target: at most 250 MiB):\n");
            for (const char* what : {"read-csv", "read-sima", "plot-csv", "plot-csv-drawing"}) {
                const bool sima = std::string(what) == "read-sima";
                std::printf("  %-16s %.1f MiB\n", what,
                            measure_in_fresh_process(what, files().path(1'000'000, sima)));
            }
        }
    }

  private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    // Every large block comes fresh from the kernel, at every size and in every iteration,
    // as it does for the one read of a file in a session; otherwise the allocator's reuse
    // of freed blocks below its adaptive threshold flatters the smaller sizes.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    if (argc == 4 && std::string(argv[1]) == "--measure") return measure(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
