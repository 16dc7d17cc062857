// The number-list reader on any bytes: it writes no more values than asked for, and at
// least the first.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "murvel/include/murvel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int32_t count = data[0] % 8;  // the first byte chooses the count
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    double values[10];
    for (double& v : values)
        v = -12345.5;
    GetVal(text.c_str(), values + 1, count);
    const int32_t written = count < 1 ? 1 : count;
    if (values[0] != -12345.5) std::abort();
    for (int i = written + 1; i < 10; ++i)
        if (values[i] != -12345.5) std::abort();
    GetVal(text.c_str(), nullptr, count);
    return 0;
}
