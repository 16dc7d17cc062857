#pragma once
// The one assertion of the fuzz targets: a broken invariant aborts, so libFuzzer and the
// corpus replay report the input that broke it.
#include <cstdlib>

namespace fuzz {
inline void check(bool ok) {
    if (!ok) std::abort();
}
}  // namespace fuzz
