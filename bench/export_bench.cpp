// The whole command on a million-point survey table, as a user runs it: `tessark-run` with a
// script plays the real forms headless (start dialog, layer names, file, table check, A3
// paper at the proposed scale, drawing conditions, draw; examples/plot-csv.script with the
// file changed), and the reference host writes the drawing as DXF, as the SVG sheet or as a
// PDF page. Every figure is a whole process, its wall time and its peak memory (the kernel's
// count for the finished child), run in pairs A B A B beside its peer, and every ratio is
// taken pair by pair within this one run (bench_support::Pairs):
//   - the command writing DXF, then `ogr2ogr -f DXF` writing the same points (a UTF-8 copy
//     of the very table the command reads, with a header line) as a plain point DXF;
//   - the same with the SVG sheet;
//   - the PDF printer beside the DXF writer: in turn the command writing nothing, writing
//     DXF and printing the PDF; each writer's time is its run less the run writing nothing.
//
// Counters: each side's median time (seconds), ratio_min and ratio_median of the pairs, each
// side's median peak memory (MiB), the points and the entities the command wrote (its own
// count, from the runner's output) and the points ogr2ogr wrote (counted in its file).
// Goals: the command within half of ogr2ogr's time with DXF and with SVG; the PDF within
// twice the DXF writer's time, in at most 600 MiB.
//
//   build/release/bench/export_bench [--benchmark_filter=Dxf|Svg|Pdf]
//   taskset -c 0,1 build/release/bench/export_bench     # on two processors
//
// TESSARK_BENCH_POINTS sets the number of points (default 1000000), TESSARK_BENCH_PAIRS the
// pairs of each figure (default 5; 3 for the PDF).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

namespace fs = std::filesystem;
using bench_support::Pairs;
using bench_support::ProcessRun;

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
    Setup() {
        const char* n = std::getenv("TESSARK_BENCH_POINTS");
        points_ = n ? std::atoll(n) : 1'000'000;
        bench_support::write_survey_file(table(), points_, bench_support::SurveyFormat::kTable);
        bench_support::write_utf8_copy(table(), utf8_table());
        // The sample script with the file changed.
        std::ifstream in(source_folder() / "examples" / "plot-csv.script");
        std::string script(std::istreambuf_iterator<char>(in), {});
        script = std::regex_replace(script, std::regex("folder frmFile.Dir \"examples\""),
                                    "folder frmFile.Dir \"" + folder_.path().string() + "\"");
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
    bench_support::TempFolder folder_;
    int64_t points_ = 0;
};

const Setup& setup() {
    static const Setup s;
    return s;
}

// The command through the runner, with `option` writing `out` (nothing for an empty
// option); the file is removed afterwards.
ProcessRun run_command(const std::string& option, const std::string& out) {
    const Setup& s = setup();
    std::vector<std::string> argv = {(build_folder() / "tessark-run").string(), "--registry",
                                     s.registry().string(), "--script", s.script_path().string()};
    if (!option.empty()) {
        argv.push_back(option);
        argv.push_back(s.output(out).string());
    }
    ProcessRun run =
        bench_support::run_process(argv, {"TESSARK_SUPPORT_DIR=" + s.support().string()}, true);
    if (!option.empty()) fs::remove(s.output(out));
    return run;
}

// The entities the runner says it wrote ("wrote N entities to ..."); -1 when it says none.
double entities_written(const ProcessRun& run) {
    std::smatch m;
    if (!std::regex_search(run.out, m, std::regex("wrote ([0-9]+) entities"))) return -1;
    return std::stod(m[1].str());
}

// ogr2ogr writing the points of the UTF-8 copy; with `count`, the points of its file.
ProcessRun run_ogr2ogr(double* count = nullptr) {
    const Setup& s = setup();
    const fs::path out = s.output("ogr2ogr.dxf");
    ProcessRun run = bench_support::run_process(
        {"ogr2ogr", "-f", "DXF", out.string(), s.utf8_table().string(), "-oo",
         "X_POSSIBLE_NAMES=east", "-oo", "Y_POSSIBLE_NAMES=north"});
    if (count) {
        std::ifstream in(out);
        *count = 0;
        for (std::string line; std::getline(in, line);)
            *count += line == "AcDbPoint" || line == "AcDbPoint\r";
    }
    fs::remove(out);
    return run;
}

// The command writing `option`'s file, then ogr2ogr, pair by pair.
void beside_ogr2ogr(benchmark::State& state, const std::string& option, const std::string& file) {
    Pairs times;
    std::vector<double> ours_peak, theirs_peak;
    double entities = -1, ogr2ogr_points = -1;
    for (auto _ : state) {
        try {
            const ProcessRun a = run_command(option, file);
            const ProcessRun b = run_ogr2ogr(ogr2ogr_points < 0 ? &ogr2ogr_points : nullptr);
            entities = entities_written(a);
            state.SetIterationTime(a.seconds);
            times.add(a.seconds, b.seconds);
            ours_peak.push_back(a.peak_mib);
            theirs_peak.push_back(b.peak_mib);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    times.report(state, "runner", "ogr2ogr");
    state.counters["runner_MiB"] = bench_support::median(ours_peak);
    state.counters["ogr2ogr_MiB"] = bench_support::median(theirs_peak);
    state.counters["points"] = static_cast<double>(setup().points());
    state.counters["entities"] = entities;
    state.counters["ogr2ogr_points"] = ogr2ogr_points;
}

void BM_PlotWithDxfBesideOgr2ogr(benchmark::State& state) {
    beside_ogr2ogr(state, "--dxf", "plot.dxf");
}

void BM_PlotWithSvgBesideOgr2ogr(benchmark::State& state) {
    beside_ogr2ogr(state, "--svg", "plot.svg");
}

// In turn the command writing nothing, writing DXF and printing the PDF: the PDF printer's
// time (its run less the run writing nothing) over the DXF writer's, round by round.
void BM_PdfBesideDxf(benchmark::State& state) {
    Pairs writers;
    std::vector<double> alone, alone_peak, pdf_peak;
    for (auto _ : state) {
        try {
            const ProcessRun none = run_command("", "");
            const ProcessRun dxf = run_command("--dxf", "plot.dxf");
            const ProcessRun pdf = run_command("--pdf", "plot.pdf");
            state.SetIterationTime(pdf.seconds);
            writers.add(pdf.seconds - none.seconds, dxf.seconds - none.seconds);
            alone.push_back(none.seconds);
            alone_peak.push_back(none.peak_mib);
            pdf_peak.push_back(pdf.peak_mib);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    writers.report(state, "pdf_writer", "dxf_writer");
    state.counters["alone_s"] = bench_support::median(alone);
    state.counters["alone_MiB"] = bench_support::median(alone_peak);
    state.counters["pdf_MiB"] = bench_support::median(pdf_peak);
}

BENCHMARK(BM_PlotWithDxfBesideOgr2ogr)
    ->Iterations(bench_support::pair_count(5))
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_PlotWithSvgBesideOgr2ogr)
    ->Iterations(bench_support::pair_count(5))
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_PdfBesideDxf)
    ->Iterations(bench_support::pair_count(3))
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
