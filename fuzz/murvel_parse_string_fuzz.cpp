// The expression evaluator on any bytes: a status from its list, a result of 0 unless the
// status is 0, and no crash or hang on any nesting.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "murvel/include/murvel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);  // ends at a NUL
    double result = 1;
    const int32_t status = ParseString(text.c_str(), &result);
    if (status != 0 && status != 1 && status != 2 && status != 0x8000 && status != 0x101)
        std::abort();
    if (status != 0 && result != 0) std::abort();
    return 0;
}
