// Murvel's text paths beside the standard or a common library doing the same job: the
// expression evaluator against muparser (parse and evaluate a fresh expression per call),
// DoubleToString against std::to_chars, GetVal against std::from_chars. Each reports calls
// per second; at the end a table gives, for each pair, Murvel's calls per second divided by
// those of the other side.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "murvel.h"

namespace {

void rate(benchmark::State& state) {
    state.counters["calls/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

const std::string kShort = "12.5*2+(3-1)/4";

std::string long_expression() {
    std::string s = "1";
    for (int i = 1; i < 100; ++i)
        s += (i % 3 == 0 ? "*(" : "+(") + std::to_string(i) + ".5-" + std::to_string(i % 7) + ")/" +
             std::to_string(i % 5 + 1);
    return s;
}
const std::string kLong = long_expression();

void BM_ParseString(benchmark::State& state, const std::string& expr) {
    double v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseString(expr.c_str(), &v));
        benchmark::DoNotOptimize(v);
    }
    rate(state);
}
BENCHMARK_CAPTURE(BM_ParseString, short, kShort);
BENCHMARK_CAPTURE(BM_ParseString, long, kLong);

void BM_MuParser(benchmark::State& state, const std::string& expr) {
    mu::Parser p;
    double v = 0;
    for (auto _ : state) {
        p.SetExpr(expr);  // a fresh expression: parsed again
        v = p.Eval();
        benchmark::DoNotOptimize(v);
    }
    rate(state);
}
BENCHMARK_CAPTURE(BM_MuParser, short, kShort);
BENCHMARK_CAPTURE(BM_MuParser, long, kLong);

const double kValues[] = {123.456, -0.00125, 98765.4321, 3.14159265358979, 1e-7, 42};

void BM_DoubleToString(benchmark::State& state) {
    char out[128];
    size_t i = 0;
    for (auto _ : state) {
        DoubleToString(kValues[i], out, -2);
        benchmark::DoNotOptimize(out);
        i = (i + 1) % 6;
    }
    rate(state);
}
BENCHMARK(BM_DoubleToString);

void BM_ToChars(benchmark::State& state) {
    char out[128];
    size_t i = 0;
    for (auto _ : state) {
        auto r = std::to_chars(out, out + sizeof out, kValues[i], std::chars_format::general, 14);
        benchmark::DoNotOptimize(r.ptr);
        benchmark::DoNotOptimize(out);
        i = (i + 1) % 6;
    }
    rate(state);
}
BENCHMARK(BM_ToChars);

const char kList[] = "1.5,2.25,-3.125,400";

void BM_GetVal(benchmark::State& state) {
    double v[4];
    for (auto _ : state) {
        GetVal(kList, v, 4);
        benchmark::DoNotOptimize(v);
    }
    rate(state);
}
BENCHMARK(BM_GetVal);

void BM_FromChars(benchmark::State& state) {
    double v[4];
    for (auto _ : state) {
        const char* p = kList;
        const char* end = kList + sizeof kList - 1;
        for (int i = 0; i < 4 && p < end; ++i) {
            auto r = std::from_chars(p, end, v[i]);
            p = r.ptr + 1;  // past the comma
        }
        benchmark::DoNotOptimize(v);
    }
    rate(state);
}
BENCHMARK(BM_FromChars);

// The console report, remembering the time per call of every run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                seconds_per_call_[r.benchmark_name()] =
                    r.real_accumulated_time / static_cast<double>(r.iterations);
    }

    // Murvel's rate over the other side's for each pair that ran.
    void print_ratios() const {
        static const char* const kPairs[][2] = {
            {"BM_ParseString/short", "BM_MuParser/short"},
            {"BM_ParseString/long", "BM_MuParser/long"},
            {"BM_DoubleToString", "BM_ToChars"},
            {"BM_GetVal", "BM_FromChars"},
        };
        bool header = false;
        for (const auto& [mine, theirs] : kPairs) {
            const auto a = seconds_per_call_.find(mine), b = seconds_per_call_.find(theirs);
            if (a == seconds_per_call_.end() || b == seconds_per_call_.end() || a->second <= 0)
                continue;
            if (!header) {
                std::printf("\n%-22s %-20s %s\n", "Murvel", "beside", "ratio of calls/s");
                header = true;
            }
            std::printf("%-22s %-20s %.2f\n", mine, theirs, b->second / a->second);
        }
    }

  private:
    std::map<std::string, double> seconds_per_call_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
