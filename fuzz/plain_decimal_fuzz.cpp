// Fuzz target: any bytes as a number text. A text read as a plain decimal is read by the
// strict conversion to the same value, bit for bit, and, written for the grid from its
// digits, is what the general formatting writes and reads back as that value (plus zero for
// a zero); any other text is left to the general reading.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/runtime/convert.h"
#include "platform/runtime/decimal.h"
#include "platform/runtime/numtext.h"

#include "fuzz_check.h"

using fuzz::check;
namespace rt = platform::runtime;

namespace {

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> general = rt::parse_number(text);
    rt::PlainDecimal d;
    if (!rt::read_plain_decimal(text, d)) return 0;
    check(general.has_value() && same_bits(*general, rt::value_of(d)));
    for (size_t decimals : {size_t{3}, size_t{6}}) {
        char out[rt::fixed_text_size(6)];
        const size_t written = rt::write_fixed(d, decimals, out);
        check((written == 0) == (d.fraction.size() > decimals));
        if (written == 0) continue;
        const std::string mine(out, written);
        check(mine == rt::format_number(rt::value_of(d), "#0." + std::string(decimals, '0')));
        check(same_bits(rt::to_double(mine), d.units == 0 ? 0.0 : rt::value_of(d)));
    }
    return 0;
}
