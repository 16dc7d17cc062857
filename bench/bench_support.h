#pragma once
// What the benchmark programs share: a console reporter that keeps each figure (the median
// when repetitions are asked for) so a program can print its ratios after the runs, the
// main program's run of the benchmarks, a temporary folder, the output of a program run to
// its end, a survey table written for a benchmark, and the survey files of the seeded
// generator the command's benchmarks share.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/cp932.h"

namespace bench_support {

// Keeps every figure, in the benchmark's own time unit, under its name without the
// "/real_time", "/manual_time", "/iterations:N" and "/min_time:T" parts; with repetitions the
// median stands for it. Finalize prints the console's table, then ratios().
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
        for (const char* part : {"/iterations:", "/min_time:"}) {
            const size_t it = name.find(part);
            if (it != std::string::npos) name.erase(it, name.find('/', it + 1) - it);
        }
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

// A temporary folder of its own, removed with all it holds.
class TempFolder {
  public:
    TempFolder() {
        std::string templ =
            (std::filesystem::temp_directory_path() / "tessark_bench_XXXXXX").string();
        if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = templ;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Runs a program (argv[0] its path) to its end and returns what it wrote on its standard
// output; std::runtime_error when it cannot start or ends with another status than 0.
inline std::string output_of(const std::vector<std::string>& argv) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("no pipe for " + argv.at(0));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t got; (got = ::read(pipe_fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(got));
    ::close(pipe_fds[0]);
    if (rc != 0) throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(argv[0] + " failed with status " + std::to_string(status));
    }
    return out;
}

// A text table of `rows` comma lines (name, Y, X, elevation), written into a temporary
// folder of its own and removed with it.
class TableFile {
  public:
    explicit TableFile(int rows) : path_(dir_ / "table.csv") {
        std::ofstream out(path_, std::ios::binary);
        for (int i = 1; i <= rows; ++i)
            out << 'P' << i << ',' << (-12345.678 + i) << ',' << (6789.012 + i) << ",10.5\r\n";
    }
    std::string path() const { return path_.string(); }
    std::string folder() const { return dir_.path().string(); }

  private:
    TempFolder dir_;
    std::filesystem::path path_;
};

// How a survey file is written: a text table (name, X, Y, elevation a line, code page 932,
// CR LF), a SIMA file, or the text table in UTF-8 with a header line
// "name,north,east,height" for programs that take a header and UTF-8.
enum class SurveyFormat { kTable, kSima, kUtf8Table };

// `points` survey points of the seeded generator: names "P0", "測点1", "P2", ..., coordinates
// along lines 7.5 m apart, elevations between 10 and 11 m.
inline void write_survey_file(const std::filesystem::path& path, int64_t points,
                              SurveyFormat format) {
    const bool sima = format == SurveyFormat::kSima, utf8 = format == SurveyFormat::kUtf8Table;
    const std::string kanji = utf8 ? "測点" : platform::text::utf8_to_cp932("測点");
    std::ofstream out(path, std::ios::binary);
    std::string chunk;
    if (sima)
        chunk += platform::text::utf8_to_cp932("G00,01,測量データ,\r\nZ00,座標データ,\r\nA00,\r\n");
    if (utf8) chunk += "name,north,east,height\n";
    char buf[96];
    for (int64_t i = 0; i < points; ++i) {
        const double x = -12345.678 + static_cast<double>(i % 100000) * 0.013;
        const double y = 23456.789 - static_cast<double>(i / 100000) * 7.5 + (i % 7) * 0.1;
        const double h = 10 + static_cast<double>(i % 1000) * 0.001;
        const std::string name = (i % 2 ? kanji : std::string("P")) + std::to_string(i);
        if (sima) {
            std::snprintf(buf, sizeof buf, ",%.4f,%.4f,%.3f,\r\n", x, y, h);
            chunk += "A01," + std::to_string(i + 1) + "," + name + buf;
        } else {
            std::snprintf(buf, sizeof buf, ",%.4f,%.4f,%.3f%s", x, y, h, utf8 ? "\n" : "\r\n");
            chunk += name + buf;
        }
        if (chunk.size() > (1 << 20)) {
            out << chunk;
            chunk.clear();
        }
    }
    if (sima) chunk += "A99,\r\nZ00,\r\n";
    out << chunk;
}

}  // namespace bench_support
