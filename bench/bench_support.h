#pragma once
// What the benchmark programs share: a console reporter that keeps each figure (the median
// when repetitions are asked for) so a program can print its ratios after the runs, the
// main program's run of the benchmarks, a temporary folder, a survey table written for a
// benchmark, the survey
// files of the seeded generator the command's benchmarks share, and programs run as
// processes of their own, in pairs beside a peer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text/cp932.h"

extern char** environ;

namespace bench_support {

// Keeps every figure, in the benchmark's own time unit, and its counters, under its name
// without the "/real_time", "/manual_time", "/iterations:N" and "/min_time:T" parts; with
// repetitions the median stands for it. Finalize prints the console's table, then ratios().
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
                counters_[name] = r.counters;
                medians_.insert(name);
            } else if (r.run_type == Run::RT_Iteration && !medians_.count(name)) {
                figures_[name] = t;
                counters_[name] = r.counters;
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
    // A counter of a figure, as reported (0 when it has none of that name).
    double counter(const std::string& name, const std::string& key) const {
        const auto c = counters_.at(name).find(key);
        return c == counters_.at(name).end() ? 0 : c->second.value;
    }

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
    std::map<std::string, benchmark::UserCounters> counters_;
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
// CR LF) or a SIMA file.
enum class SurveyFormat { kTable, kSima };

// `points` survey points of the seeded generator: names "P0", "測点1", "P2", ..., coordinates
// along lines 7.5 m apart, elevations between 10 and 11 m.
inline void write_survey_file(const std::filesystem::path& path, int64_t points,
                              SurveyFormat format) {
    const bool sima = format == SurveyFormat::kSima;
    const std::string kanji = platform::text::utf8_to_cp932("測点");
    std::ofstream out(path, std::ios::binary);
    std::string chunk;
    if (sima)
        chunk += platform::text::utf8_to_cp932("G00,01,測量データ,\r\nZ00,座標データ,\r\nA00,\r\n");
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
            std::snprintf(buf, sizeof buf, ",%.4f,%.4f,%.3f\r\n", x, y, h);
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

// The same points as the text table at `table`, for programs that take a header line and
// UTF-8: "name,north,east,height", then each line of the table decoded, LF-ended. Copied
// from the table rather than generated again, so both sides of a comparison read the very
// same points.
inline void write_utf8_copy(const std::filesystem::path& table, const std::filesystem::path& path) {
    std::ifstream in(table, std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    std::string chunk = "name,north,east,height\n", line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        chunk += platform::text::cp932_to_utf8(line);
        chunk += '\n';
        if (chunk.size() > (1 << 20)) {
            out << chunk;
            chunk.clear();
        }
    }
    out << chunk;
}

// ---------------------------------------------------------------- whole processes

// One run of a program as a process of its own.
struct ProcessRun {
    double seconds = 0;   // wall time from its start to its exit
    double peak_mib = 0;  // its peak resident memory, as the kernel counts it for the child
    std::string out;      // what it printed on its standard output, when asked to keep it
};

// Runs `argv` (the program looked up on the PATH) to its end, with `env` added to the
// environment; its standard error, and its standard output unless `keep_output`, thrown
// away. Throws when it cannot start or does not end with status 0. The kernel's peak for
// the child counts the memory of the spawning process until the program starts, so a
// program that measures peaks this way keeps its own memory small.
inline ProcessRun run_process(const std::vector<std::string>& argv,
                              const std::vector<std::string>& env = {}, bool keep_output = false) {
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
    int pipe_fds[2] = {-1, -1};
    if (keep_output && ::pipe(pipe_fds) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keep_output) {
        posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
        posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ProcessRun run;
    if (keep_output) {
        ::close(pipe_fds[1]);
        char buf[4096];
        for (ssize_t got; spawned == 0 && (got = ::read(pipe_fds[0], buf, sizeof buf)) > 0;)
            run.out.append(buf, static_cast<size_t>(got));
        ::close(pipe_fds[0]);
    }
    if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed with status " + std::to_string(status));
    return run;
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Two programs run in turn, A B A B ..., each pair one after the other on the machine as it
// is then: the ratio is taken pair by pair, A's time over B's, so that a machine busy with
// other work slows both sides of a ratio alike.
struct Pairs {
    std::vector<double> a, b;

    void add(double a_seconds, double b_seconds) {
        a.push_back(a_seconds);
        b.push_back(b_seconds);
    }
    std::vector<double> ratios() const {
        std::vector<double> r;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            r.push_back(a[i] / b[i]);
        return r;
    }
    // Counters: `a_name`_s and `b_name`_s (medians), ratio_min and ratio_median.
    void report(benchmark::State& state, const std::string& a_name,
                const std::string& b_name) const {
        const std::vector<double> r = ratios();
        state.counters[a_name + "_s"] = median(a);
        state.counters[b_name + "_s"] = median(b);
        state.counters["ratio_min"] = r.empty() ? 0 : *std::min_element(r.begin(), r.end());
        state.counters["ratio_median"] = median(r);
    }
};

// The number of pairs a benchmark of whole processes runs: TESSARK_BENCH_PAIRS, default
// `fallback`.
inline int pair_count(int fallback) {
    const char* n = std::getenv("TESSARK_BENCH_PAIRS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : fallback;
}

}  // namespace bench_support
