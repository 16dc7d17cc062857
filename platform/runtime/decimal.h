#pragma once
// Plain decimals: texts that are an optional sign, digits and at most one point, nothing
// else, with at most 15 digits in all, as survey files write their coordinates. Such a text
// is a whole number of units of its last decimal, and both that number and the power of ten
// are exact doubles: reading it is one division, rounded as correctly as the general
// conversion rounds. Written with a fixed number of decimals at least as many as it has, it
// is its own digits: format_number rounds the shortest decimal form of a value, and the
// shortest form of a value read from at most 15 digits is those digits. The strict
// conversion reads plain decimals this way, and the SIMA reader writes its coordinates for
// the grid this way; everything else goes through the general routines.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform::runtime {

struct PlainDecimal {
    uint64_t units = 0;         // the digits as a whole number (below 10^15)
    bool negative = false;      // a minus sign was written
    std::string_view integer;   // the digits before the point, as written (maybe none)
    std::string_view fraction;  // the digits after it (maybe none)
};

// The most digits a plain decimal has.
inline constexpr size_t kPlainDigits = 15;

// Reads the text as a plain decimal, nothing around it (not even blanks), into `d`; false
// for any other text, the empty one included. Inline: the strict conversion of every
// coordinate of a large table starts here.
inline bool read_plain_decimal(std::string_view text, PlainDecimal& d) {
    const char* p = text.data();
    const char* const end = p + text.size();
    d.negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        d.negative = *p == '-';
        ++p;
    }
    // More than 15 digits are refused afterwards; until then the sum may wrap harmlessly.
    uint64_t units = 0;
    const auto digits = [&] {
        const char* const from = p;
        for (unsigned c; p != end && (c = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10; ++p)
            units = units * 10 + c;
        return std::string_view(from, static_cast<size_t>(p - from));
    };
    d.integer = digits();
    d.fraction = {};
    if (p != end && *p == '.') {
        ++p;
        d.fraction = digits();
    }
    d.units = units;
    const size_t count = d.integer.size() + d.fraction.size();
    return p == end && count != 0 && count <= kPlainDigits;
}

// Its value, as parse_number reads the same text (negative zero for "-0").
inline double value_of(const PlainDecimal& d) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double v = static_cast<double>(d.units) / kPow10[d.fraction.size()];
    return d.negative ? -v : v;
}

// The most bytes write_fixed writes for `decimals` decimals.
constexpr size_t fixed_text_size(size_t decimals) {
    return 1 + kPlainDigits + 1 + decimals;
}

// Writes into `out` the text format_number(value_of(d), pattern) gives for the pattern "#0."
// followed by `decimals` zeros ("#0.000000"), and returns its size; 0, writing nothing,
// when d has more decimals than that (the value would be rounded). `out` has room for
// fixed_text_size(decimals) bytes. A value that is zero is written without its sign, as
// format_number writes it.
inline size_t write_fixed(const PlainDecimal& d, size_t decimals, char* out) {
    if (d.fraction.size() > decimals) return 0;
    char* p = out;
    std::string_view integer = d.integer;
    while (!integer.empty() && integer.front() == '0')
        integer.remove_prefix(1);
    if (d.negative && d.units != 0) *p++ = '-';
    if (integer.empty()) *p++ = '0';
    for (char c : integer)
        *p++ = c;
    *p++ = '.';
    for (char c : d.fraction)
        *p++ = c;
    for (size_t i = d.fraction.size(); i < decimals; ++i)
        *p++ = '0';
    return static_cast<size_t>(p - out);
}

}  // namespace platform::runtime
