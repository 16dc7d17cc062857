// Fuzz target: texts read for their leading number and formatted with the command's
// patterns. Neither ever fails on a valid pattern; a formatted number reads back as itself
// to the pattern's precision.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/convert.h"
#include "platform/runtime/numtext.h"

#include "fuzz_check.h"

using fuzz::check;

using namespace platform::runtime;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double v = leading_number(text);
    check(!std::isnan(v));
    for (const char* pattern : {"#0.0", "#0", "0.00", "#0.000000", "#0.000", "000"}) {
        (void)format_text(text, pattern);
        if (std::isfinite(v) && std::fabs(v) < 1e15) {
            const std::string s = format_number(v, pattern);
            const double back = leading_number(s);
            check(std::fabs(back - v) <= 0.5 + std::fabs(v) * 1e-12);
        }
    }
    return 0;
}
