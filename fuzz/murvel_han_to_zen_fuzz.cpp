// The full-width conversion on any bytes (broken code page 932 included): it stays within
// 2 n + 1 bytes and reports what it wrote.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "murvel/include/murvel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string src(reinterpret_cast<const char*>(data), size);
    const size_t n = std::strlen(src.c_str());
    std::vector<char> dst(2 * n + 1 + 16, '\x5A');
    const int32_t written = HanToZen(src.c_str(), dst.data());
    if (written < 0 || static_cast<size_t>(written) > 2 * n) std::abort();
    if (dst[static_cast<size_t>(written)] != '\0') std::abort();
    for (size_t i = 2 * n + 1; i < dst.size(); ++i)
        if (dst[i] != '\x5A') std::abort();
    return 0;
}
