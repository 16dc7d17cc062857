/*
 * Writes a plain decimal with a fixed count of decimals. Leading zeros of the integer part are
 * dropped, a lone "0" stands in for an empty integer part, and the fraction is padded with zeros.
 */
#include "platform/runtime/decimal.h"

#include <cstring>

namespace platform::runtime {

size_t write_fixed(const PlainDecimal& d, size_t decimals, char* out) {
    if (d.fraction.size() > decimals) return 0;
    char* p = out;
    std::string_view integer = d.integer;
    while (!integer.empty() && integer.front() == '0')
        integer.remove_prefix(1);
    // Example: "-007.5" with 3 decimals gives "-7.500"; "-0.0" has units 0, so it gives "0.000"
    // with no sign.
    if (d.negative && d.units != 0) *p++ = '-';
    if (integer.empty()) {
        *p++ = '0';
    } else {
        std::memcpy(p, integer.data(), integer.size());
        p += integer.size();
    }
    *p++ = '.';
    std::memcpy(p, d.fraction.data(), d.fraction.size());
    p += d.fraction.size();
    std::memset(p, '0', decimals - d.fraction.size());
    p += decimals - d.fraction.size();
    return static_cast<size_t>(p - out);
}

}  // namespace platform::runtime
