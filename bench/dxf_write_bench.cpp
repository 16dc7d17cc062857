// The host's DXF writer beside its floor: a plain program (dxf_floor) that writes the same
// bytes. Both write the plot of dxf_plot.h (a circle, a name and an elevation per point:
// 3M entities for the default 1M points) into a file of a temporary folder, each as a
// process of its own, in turn each iteration (A B A B ...). Each process builds what it
// needs untimed and reports the seconds of its writing alone: the host's writer streaming
// the drawing through its TextOut into the file (no temporary file, no fsync: those are
// the save's, not the writer's), the floor formatting the same groups into a buffer that
// goes to the file. Before the runs the floor's file is compared with the writer's, byte
// for byte.
//
// Counters: writer_s and floor_s (medians), and the ratio writer / floor pair by pair, its
// min and its median. The goal: the writer within 2x of the floor.
//
//   build/release/bench/dxf_write_bench
//   taskset -c 0,1 build/release/bench/dxf_write_bench
//
// TESSARK_BENCH_POINTS sets the number of points (default 1000000).
// TESSARK_BENCH_PAIRS the number of pairs (default 5).
// `dxf_write_bench --process POINTS OUT` is the writer's process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/dxf_plot.h"
#include "host/files/dxf.h"

namespace {

namespace fs = std::filesystem;

// The plot as the host's drawing.
host::Drawing plot(int64_t points) {
    host::Drawing d;
    d.plot_scale = dxf_plot::kScale;
    for (const dxf_plot::Layer* l : {&dxf_plot::kMarks, &dxf_plot::kNames, &dxf_plot::kElevations})
        d.layers[static_cast<size_t>(l->number - 1)].Name = l->name;
    host::Record mark;
    mark.id = host::Record::kCircle;
    mark.Layer = dxf_plot::kMarks.number;
    mark.color = dxf_plot::kMarks.color;
    mark.r = dxf_plot::kRadius;
    mark.ltype = mark.width = 1;
    host::Record text;
    text.id = host::Record::kText;
    text.dbl[0] = text.dbl[1] = dxf_plot::kHeight;
    text.atr01 = dxf_plot::kFont;
    text.ltype = text.width = 1;
    for (int64_t i = 0; i < points; ++i) {
        const dxf_plot::Point p = dxf_plot::point(i);
        mark.x1 = p.x;
        mark.y1 = p.y;
        d.add(mark);
        text.x1 = p.x + dxf_plot::kNameDx;
        text.y1 = p.y + dxf_plot::kNameDy;
        text.Layer = dxf_plot::kNames.number;
        text.color = dxf_plot::kNames.color;
        text.text = p.name;
        d.add(text);
        text.y1 = p.y + dxf_plot::kElevationDy;
        text.Layer = dxf_plot::kElevations.number;
        text.color = dxf_plot::kElevations.color;
        text.text = p.elevation;
        d.add(text);
    }
    return d;
}

// The writer's process: the drawing built, then written into `out`; prints the seconds
// of the writing.
int writer_process(int64_t points, const char* out) {
    const host::Drawing d = plot(points);
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::perror(out);
        return 1;
    }
    host::TextOut text([&](std::string_view s) {
        while (!s.empty()) {
            const ssize_t w = ::write(fd, s.data(), s.size());
            if (w <= 0) throw std::runtime_error("cannot write");
            s.remove_prefix(static_cast<size_t>(w));
        }
    });
    host::dxf::write(d, text);
    ::close(fd);
    std::printf("%.6f\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return 0;
}

fs::path own_folder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

int64_t points() {
    const char* n = std::getenv("TESSARK_BENCH_POINTS");
    return n ? std::atoll(n) : 1'000'000;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a program to its end and returns the seconds it printed.
double run(const std::vector<std::string>& argv) {
    return std::stod(bench_support::run_process(argv, {}, true).out);
}

// The temporary folder, the writer's file split into what the floor copies and the
// handles it numbers from, and the floor's file checked against the writer's.
class Setup {
  public:
    Setup() {
        run(writer());
        const std::string file = read_file(out());
        const size_t first = file.find("  0\nCIRCLE\n");
        const size_t last = file.find("  0\nENDSEC\n  0\nSECTION\n  2\nOBJECTS\n");
        if (first == std::string::npos || last == std::string::npos) {
            throw std::runtime_error("the writer's file has no entities where expected");
        }
        std::ofstream(folder_ / "head", std::ios::binary) << file.substr(0, first);
        std::ofstream(folder_ / "tail", std::ios::binary) << file.substr(last);
        // "  0\nCIRCLE\n  5\nHANDLE\n330\nOWNER\n"
        const size_t handle = first + std::strlen("  0\nCIRCLE\n  5\n");
        first_handle_ = file.substr(handle, file.find('\n', handle) - handle);
        const size_t owner = file.find("330\n", handle) + 4;
        owner_ = file.substr(owner, file.find('\n', owner) - owner);
        run(floor());
        if (read_file(out()) != file) {
            throw std::runtime_error("the floor does not write the writer's bytes");
        }
        fs::remove(out());
    }
    std::vector<std::string> writer() const {
        return {(own_folder() / "dxf_write_bench").string(), "--process", std::to_string(points()),
                out().string()};
    }
    std::vector<std::string> floor() const {
        return {(own_folder() / "dxf_floor").string(),
                std::to_string(points()),
                (folder_ / "head").string(),
                (folder_ / "tail").string(),
                first_handle_,
                owner_,
                out().string()};
    }
    fs::path out() const { return folder_ / "plot.dxf"; }

  private:
    bench_support::TempFolder folder_;
    std::string first_handle_, owner_;
};

void BM_DxfWriterBesideFloor(benchmark::State& state) {
    bench_support::Pairs pairs;
    try {
        static const Setup setup;
        for (auto _ : state) {
            const double a = run(setup.writer());
            fs::remove(setup.out());
            const double b = run(setup.floor());
            fs::remove(setup.out());
            state.SetIterationTime(a);
            pairs.add(a, b);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    pairs.report(state, "writer", "floor");
    state.counters["points"] = static_cast<double>(points());
}

BENCHMARK(BM_DxfWriterBesideFloor)
    ->Iterations(bench_support::pair_count(5))
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--process") == 0) {
        return writer_process(std::atoll(argv[2]), argv[3]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
