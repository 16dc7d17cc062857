// Reading a generated million-line code page 932 coordinate file: a newline count in the
// manner of `wc -l` as the floor, the streaming line reader, the reader with each line
// decoded, and the whole file decoded at once. Items are lines, so the reported rate gives
// the time per line. Also the name-pattern operator on its worst case.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/runtime/like.h"
#include "platform/text/cp932.h"
#include "platform/text/file.h"
#include "platform/text/lines.h"

namespace {

constexpr int kLines = 1'000'000;

// The test file, written once per run into a temporary folder that is removed at exit.
class CoordinateFile {
  public:
    CoordinateFile() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "tessark-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        folder_ = tmpl;
        path_ = folder_ / "points.csv";
        // Japanese point names every other line, as a survey table has them.
        const std::string name = platform::text::utf8_to_cp932("測点");
        std::string chunk;
        std::ofstream out(path_, std::ios::binary);
        for (int i = 0; i < kLines; ++i) {
            chunk += i % 2 ? name : "P";
            chunk += std::to_string(i) + "," + std::to_string(-12345.678 + i * 0.01) + "," +
                     std::to_string(23456.789 - i * 0.02) + ",12.345\r\n";
            if (chunk.size() > (1 << 20)) {
                out << chunk;
                chunk.clear();
            }
        }
        out << chunk;
        size_ = static_cast<int64_t>(std::filesystem::file_size(path_));
    }
    ~CoordinateFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    int64_t size() const { return size_; }

  private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
    int64_t size_ = 0;
};

const CoordinateFile& coordinate_file() {
    static const CoordinateFile file;
    return file;
}

void count(benchmark::State& state, int64_t lines) {
    state.SetItemsProcessed(state.iterations() * lines);
    state.SetBytesProcessed(state.iterations() * coordinate_file().size());
}

void BM_CountNewlines(benchmark::State& state) {
    const auto& file = coordinate_file();
    std::vector<char> buf(64 << 10);
    int64_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        const int fd = ::open(file.path().c_str(), O_RDONLY);
        for (ssize_t n; (n = ::read(fd, buf.data(), buf.size())) > 0;) {
            for (const char* p = buf.data();
                 (p = static_cast<const char*>(std::memchr(p, '\n', buf.data() + n - p))); ++p) {
                ++lines;
            }
        }
        ::close(fd);
        benchmark::DoNotOptimize(lines);
    }
    count(state, lines);
}
BENCHMARK(BM_CountNewlines)->Unit(benchmark::kMillisecond);

// The streaming reader, with or without decoding every line.
void BM_LineReader(benchmark::State& state, bool decode) {
    const auto& file = coordinate_file();
    int64_t lines = 0;
    for (auto _ : state) {
        platform::text::LineReader reader(file.path());
        std::string line;
        lines = 0;
        while (reader.next(line)) {
            if (decode) benchmark::DoNotOptimize(platform::text::cp932_decode(line));
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    count(state, lines);
}
BENCHMARK_CAPTURE(BM_LineReader, bytes, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LineReader, decoded, true)->Unit(benchmark::kMillisecond);

void BM_DecodeWholeFile(benchmark::State& state) {
    const auto& file = coordinate_file();
    int64_t lines = 0;
    for (auto _ : state) {
        const std::string text =
            platform::text::cp932_to_utf8(platform::text::read_file(file.path(), 1ull << 30));
        lines = static_cast<int64_t>(platform::text::split_lines(text).size());
        benchmark::DoNotOptimize(lines);
    }
    count(state, lines);
}
BENCHMARK(BM_DecodeWholeFile)->Unit(benchmark::kMillisecond);

// Many stars against a long name that almost matches: linear in the name's length for a
// fixed pattern.
void BM_LikeWorstCase(benchmark::State& state) {
    const std::string name(static_cast<size_t>(state.range(0)), 'a');
    const platform::runtime::NamePattern pattern("*a*a*a*a*a*a*a*a*b");
    for (auto _ : state)
        benchmark::DoNotOptimize(pattern.matches(name));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LikeWorstCase)->RangeMultiplier(4)->Range(64, 65536)->Complexity();

}  // namespace
