// Murvel's registry clean-up as shipped (libmurvel.so): DeleteRegistry of a key with many
// sub-keys in a store file of the benchmark's own (TESSARK_REGISTRY points into a temporary
// folder). Each iteration writes the store afresh, untimed, then times the one call.
//
//   build/release/bench/murvel_registry_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "murvel.h"

namespace fs = std::filesystem;

namespace {

class StoreFolder {
  public:
    StoreFolder() {
        std::string tmpl = (fs::temp_directory_path() / "murvel-registry-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = tmpl;
        ::setenv("TESSARK_REGISTRY", (dir_ / "registry").c_str(), 1);
    }
    ~StoreFolder() {
        ::unsetenv("TESSARK_REGISTRY");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A store holding Software\Wide with `children` sub-keys, and one key beside it.
    void write(int children) const {
        std::string text = "tessark-registry 1\n";
        text += "key \"HKEY_CURRENT_USER\" \"Software\" \"Keep\"\n";
        for (int i = 0; i < children; ++i)
            text +=
                "key \"HKEY_CURRENT_USER\" \"Software\" \"Wide\" \"k" + std::to_string(i) + "\"\n";
        std::ofstream(dir_ / "registry", std::ios::binary | std::ios::trunc) << text;
    }

  private:
    fs::path dir_;
};

void BM_DeleteRegistryWide(benchmark::State& state) {
    const StoreFolder folder;
    const int children = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        folder.write(children);
        state.ResumeTiming();
        if (DeleteRegistry(MURVEL_HKEY_CURRENT_USER, "Software\\Wide") != 1)
            state.SkipWithError("the clean-up failed");
    }
    state.counters["keys/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * (children + 1), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DeleteRegistryWide)->Arg(31)->Arg(3000)->Arg(10001)->Unit(benchmark::kMillisecond);

}  // namespace
