// The whole command on a million-point survey table, as a user runs it: `tessark-run` with a
// script plays the real forms headless (start dialog, layer names, file, table check, A3
// paper at the proposed scale, drawing conditions, draw; examples/plot-csv.script with the
// file changed), and the reference host writes the drawing as DXF or as the SVG sheet. Side
// by side in the same run, iteration by iteration: `ogr2ogr -f DXF` writing the same points
// (a UTF-8 copy of the table with a header line) as a plain point DXF. Each is a process of
// its own; its wall time and its peak memory (the kernel's count for the finished child)
// are measured.
//
// Counters (medians over the iterations): runner_s and ogr2ogr_s, the ratio runner /
// ogr2ogr, and each process's peak memory in MiB. The goal: the runner within half of
// ogr2ogr's time, in at most 600 MiB.
//
//   build/release/bench/export_bench [--benchmark_filter=Dxf|Svg|Alone]
//
// TESSARK_BENCH_POINTS sets the number of points (default 1000000).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path build_folder() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

fs::path source_folder() {
    return TESSARK_SOURCE_DIR;
}

// The survey files, the script, the registry and the support folder of the runs, in a
// temporary folder of their own.
class Setup {
  public:
    Setup() : folder_(folder_holder_.path()) {
        const char* n = std::getenv("TESSARK_BENCH_POINTS");
        points_ = n ? std::atoll(n) : 1'000'000;
        bench_support::write_survey_file(table(), points_, bench_support::SurveyFormat::kTable);
        bench_support::write_survey_file(utf8_table(), points_,
                                         bench_support::SurveyFormat::kUtf8Table);
        // The sample script with the file changed.
        std::ifstream in(source_folder() / "examples" / "plot-csv.script");
        std::string script(std::istreambuf_iterator<char>(in), {});
        script = std::regex_replace(script, std::regex("folder frmFile.Dir \"examples\""),
                                    "folder frmFile.Dir \"" + folder_.string() + "\"");
        script = std::regex_replace(script, std::regex("file frmFile.File \"site.csv\""),
                                    "file frmFile.File \"points.csv\"");
        std::ofstream(script_path()) << script;
        fs::create_directory(folder_ / "support");
        for (const char* f : {"Zol_Layer.dat", "Help.txt"})
            fs::copy_file(source_folder() / "command" / "support" / f, folder_ / "support" / f);
    }
    int64_t points() const { return points_; }
    fs::path table() const { return folder_ / "points.csv"; }
    fs::path utf8_table() const { return folder_ / "points-utf8.csv"; }
    fs::path script_path() const { return folder_ / "plot.script"; }
    fs::path output(const std::string& name) const { return folder_ / name; }
    fs::path registry() const { return folder_ / "registry"; }
    fs::path support() const { return folder_ / "support"; }

  private:
    bench_support::TempFolder folder_holder_;
    const fs::path folder_;
    int64_t points_ = 0;
};

const Setup& setup() {
    static const Setup s;
    return s;
}

struct ProcessRun {
    double seconds = 0;
    double peak_mib = 0;
};

// Runs a program to its end, its output thrown away; its wall time and peak memory.
ProcessRun run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        environment.emplace_back(*e);
    environment.insert(environment.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(argv[0] + " failed with status " + std::to_string(status));
    }
    return {seconds, static_cast<double>(usage.ru_maxrss) / 1024};
}

ProcessRun run_command(const std::string& option, const fs::path& out) {
    const Setup& s = setup();
    std::vector<std::string> argv = {(build_folder() / "tessark-run").string(), "--registry",
                                     s.registry().string(), "--script", s.script_path().string()};
    if (!option.empty()) {
        argv.push_back(option);
        argv.push_back(out.string());
    }
    return run(argv, {"TESSARK_SUPPORT_DIR=" + s.support().string()});
}

ProcessRun run_ogr2ogr(const fs::path& out) {
    const Setup& s = setup();
    return run({"ogr2ogr", "-f", "DXF", out.string(), s.utf8_table().string(), "-oo",
                "X_POSSIBLE_NAMES=east", "-oo", "Y_POSSIBLE_NAMES=north"});
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The command writing `option`'s file, and ogr2ogr, in turn each iteration.
void beside_ogr2ogr(benchmark::State& state, const std::string& option, const char* file) {
    const Setup& s = setup();
    std::vector<double> ours, theirs, ours_peak, theirs_peak;
    for (auto _ : state) {
        ProcessRun a, b;
        try {
            a = run_command(option, s.output(file));
            b = run_ogr2ogr(s.output("ogr2ogr.dxf"));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        fs::remove(s.output(file));
        fs::remove(s.output("ogr2ogr.dxf"));
        state.SetIterationTime(a.seconds);
        ours.push_back(a.seconds);
        theirs.push_back(b.seconds);
        ours_peak.push_back(a.peak_mib);
        theirs_peak.push_back(b.peak_mib);
    }
    std::vector<double> ratios;
    for (size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / theirs[i]);
    state.counters["runner_s"] = median(ours);
    state.counters["ogr2ogr_s"] = median(theirs);
    state.counters["ratio"] = median(ratios);
    state.counters["runner_MiB"] = median(ours_peak);
    state.counters["ogr2ogr_MiB"] = median(theirs_peak);
    state.counters["points"] = static_cast<double>(s.points());
}

void BM_PlotWithDxfBesideOgr2ogr(benchmark::State& state) {
    beside_ogr2ogr(state, "--dxf", "plot.dxf");
}

void BM_PlotWithSvgBesideOgr2ogr(benchmark::State& state) {
    beside_ogr2ogr(state, "--svg", "plot.svg");
}

// The command alone, writing nothing: what the writers add to it.
void BM_PlotAlone(benchmark::State& state) {
    std::vector<double> peaks;
    for (auto _ : state) {
        const ProcessRun a = run_command("", {});
        state.SetIterationTime(a.seconds);
        peaks.push_back(a.peak_mib);
    }
    state.counters["runner_MiB"] = median(peaks);
}

BENCHMARK(BM_PlotWithDxfBesideOgr2ogr)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PlotWithSvgBesideOgr2ogr)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PlotAlone)->Iterations(3)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
