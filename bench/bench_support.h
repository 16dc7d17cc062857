#pragma once
// What the benchmark programs share: a console reporter that keeps each figure (the median
// when repetitions are asked for) so a program can print its ratios after the runs, the
// main program's run of the benchmarks, and a survey table written for a benchmark.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench_support {

// Keeps every figure, in the benchmark's own time unit, under its name without the
// "/real_time", "/manual_time" and "/iterations:N" parts; with repetitions the median
// stands for it. Finalize prints the console's table, then ratios().
class FigureReporter : public benchmark::ConsoleReporter {
  public:
    explicit FigureReporter(bool cpu_time = false) : cpu_time_(cpu_time) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const double t = cpu_time_ ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime();
            const std::string name = key(r.run_name.str());
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                figures_[name] = t;
                medians_.insert(name);
            } else if (r.run_type == Run::RT_Iteration && !medians_.count(name)) {
                figures_[name] = t;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        ratios();
    }

  protected:
    virtual void ratios() = 0;
    bool has(const std::string& name) const { return figures_.count(name) != 0; }
    double at(const std::string& name) const { return figures_.at(name); }

  private:
    static std::string key(std::string name) {
        for (const char* part : {"/manual_time", "/real_time"}) {
            const size_t at = name.find(part);
            if (at != std::string::npos) name.erase(at, std::string(part).size());
        }
        const size_t it = name.find("/iterations:");
        if (it != std::string::npos) name.erase(it, name.find('/', it + 1) - it);
        return name;
    }
    bool cpu_time_;
    std::map<std::string, double> figures_;
    std::set<std::string> medians_;
};

// Runs the benchmarks the command line picks, reporting through `reporter`.
inline int run(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// A text table of `rows` comma lines (name, Y, X, elevation), written into a temporary
// folder of its own and removed with it.
class TableFile {
  public:
    explicit TableFile(int rows) {
        namespace fs = std::filesystem;
        std::string templ = (fs::temp_directory_path() / "tessark_bench_XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
        dir_ = templ;
        path_ = dir_ / "table.csv";
        std::ofstream out(path_, std::ios::binary);
        for (int i = 1; i <= rows; ++i)
            out << 'P' << i << ',' << (-12345.678 + i) << ',' << (6789.012 + i) << ",10.5\r\n";
    }
    ~TableFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TableFile(const TableFile&) = delete;
    TableFile& operator=(const TableFile&) = delete;
    std::string path() const { return path_.string(); }
    std::string folder() const { return dir_.string(); }

  private:
    std::filesystem::path dir_;
    std::filesystem::path path_;
};

}  // namespace bench_support
