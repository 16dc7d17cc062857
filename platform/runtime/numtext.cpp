#include "platform/runtime/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"

namespace platform::runtime {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a text character by character, passing over blanks, tabs and line feeds wherever
// they stand.
class Cursor {
  public:
    explicit Cursor(std::string_view s) : s_(s) {}
    // The next character that counts, or '\0' at the end.
    char peek() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n'))
            ++i_;
        return i_ < s_.size() ? s_[i_] : '\0';
    }
    void take() { ++i_; }
    size_t mark() const { return i_; }
    void reset(size_t mark) { i_ = mark; }

  private:
    std::string_view s_;
    size_t i_ = 0;
};

int digit_value(char c, int base) {
    int d = -1;
    if (is_digit(c)) {
        d = c - '0';
    } else if (c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
    }
    return d < base ? d : -1;
}

// Digits after "&H" or "&O".
double radix_value(Cursor& in, int base) {
    uint64_t v = 0;
    double wide = 0;
    bool overflowed = false;
    bool any = false;
    for (int d; (d = digit_value(in.peek(), base)) >= 0; in.take()) {
        any = true;
        if (!overflowed && v > (std::numeric_limits<uint64_t>::max() - d) / base) {
            overflowed = true;
            wide = static_cast<double>(v);
        }
        if (overflowed) {
            wide = wide * base + d;
        } else {
            v = v * base + static_cast<uint64_t>(d);
        }
    }
    if (!any) return 0;
    if (overflowed) return wide;
    if (v <= 0xFFFF) return static_cast<int16_t>(static_cast<uint16_t>(v));
    if (v <= 0xFFFFFFFF) return static_cast<int32_t>(static_cast<uint32_t>(v));
    return static_cast<double>(v);
}

}  // namespace

double leading_number(std::string_view text) {
    Cursor in(text);
    if (in.peek() == '&') {
        in.take();
        const char c = in.peek();
        if (c != 'H' && c != 'h' && c != 'O' && c != 'o') return 0;
        in.take();
        return radix_value(in, c == 'H' || c == 'h' ? 16 : 8);
    }
    bool negative = false;
    if (in.peek() == '+' || in.peek() == '-') {
        negative = in.peek() == '-';
        in.take();
    }
    // The number is gathered without the skipped characters, in the form from_chars reads.
    std::string number;
    size_t int_digits = 0;
    size_t frac_digits = 0;
    for (; is_digit(in.peek()); in.take())
        number += in.peek(), ++int_digits;
    if (in.peek() == '.') {
        in.take();
        number += '.';
        for (; is_digit(in.peek()); in.take())
            number += in.peek(), ++frac_digits;
    }
    if (int_digits + frac_digits == 0) return 0;

    int64_t exponent = 0;
    const size_t before_exponent = in.mark();
    if (const char e = in.peek(); e == 'E' || e == 'e' || e == 'D' || e == 'd') {
        in.take();
        std::string digits;
        bool exp_negative = false;
        if (in.peek() == '+' || in.peek() == '-') {
            exp_negative = in.peek() == '-';
            in.take();
        }
        for (; is_digit(in.peek()); in.take()) {
            digits += in.peek();
            exponent = std::min<int64_t>(exponent * 10 + (digits.back() - '0'), 1'000'000'000);
        }
        if (digits.empty()) {
            in.reset(before_exponent);  // "1e" is the number 1 followed by a letter
            exponent = 0;
        } else {
            number += exp_negative ? "e-" : "e";
            number += digits;
            if (exp_negative) exponent = -exponent;
        }
    }

    double value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: which one follows from the position of the
        // first significant digit.
        const std::string_view mantissa = std::string_view(number).substr(0, number.find('e'));
        const size_t first = mantissa.find_first_of("123456789");
        const auto point = static_cast<int64_t>(int_digits);  // where "." stands, or would
        const auto at = static_cast<int64_t>(first);
        const int64_t magnitude = exponent + (at < point ? point - at - 1 : point - at);
        const bool huge = first != std::string_view::npos && magnitude > 0;
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (value == 0) return 0.0;  // no negative zero
    return negative ? -value : value;
}

namespace {

struct PatternShape {
    size_t min_int = 0;  // integer digits always written
    size_t max_dec = 0;  // decimals rounded to
    size_t min_dec = 0;  // decimals always written
    bool point = false;
};

PatternShape parse_pattern(std::string_view pattern) {
    const size_t dot = pattern.find('.');
    if (pattern.find_first_not_of("0#.") != std::string_view::npos ||
        (dot != std::string_view::npos && pattern.find('.', dot + 1) != std::string_view::npos)) {
        throw RuntimeError(err::kInvalidCall);
    }
    PatternShape shape;
    const std::string_view int_part = pattern.substr(0, dot);
    if (const size_t z = int_part.find('0'); z != std::string_view::npos) {
        shape.min_int = int_part.size() - z;
    }
    if (dot != std::string_view::npos) {
        shape.point = true;
        const std::string_view frac = pattern.substr(dot + 1);
        shape.max_dec = frac.size();
        if (const size_t z = frac.rfind('0'); z != std::string_view::npos) shape.min_dec = z + 1;
    }
    return shape;
}

}  // namespace

std::string format_number(double value, std::string_view pattern) {
    const PatternShape shape = parse_pattern(pattern);
    if (!std::isfinite(value) || pattern.empty()) return number_text(value);

    // The shortest decimal digits that read back as the value (at most 17, and one more
    // when rounding carries), and how many of them stand before the point. The grid fills
    // a cell per coordinate with this, so it works in fixed buffers.
    char digits[24];
    size_t n = 0;
    int64_t point = 0;
    if (value != 0) {
        char buf[64];
        const auto res =
            std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
        const char* p = buf;
        for (; p < res.ptr && *p != 'e'; ++p) {
            if (*p != '.') digits[n++] = *p;
        }
        int exp = 0;
        if (p < res.ptr) ++p;  // the 'e'
        if (p < res.ptr && *p == '+') ++p;
        std::from_chars(p, res.ptr, exp);
        point = exp + 1;
    }

    // Round half away from zero to max_dec decimals.
    const int64_t keep = point + static_cast<int64_t>(shape.max_dec);
    if (keep < 0) {
        n = 0;
    } else if (keep < static_cast<int64_t>(n)) {
        const bool up = digits[keep] >= '5';
        n = static_cast<size_t>(keep);
        if (up) {
            size_t k = n;
            while (k > 0 && digits[k - 1] == '9')
                digits[--k] = '0';
            if (k > 0) {
                ++digits[k - 1];
            } else {
                std::memmove(digits + 1, digits, n);
                digits[0] = '1';
                ++n;
                ++point;
            }
        }
    }

    // Digit k of the rounded value, the point standing after `point` digits; zeros beyond.
    const auto digit = [&](int64_t k) {
        return k >= 0 && k < static_cast<int64_t>(n) ? digits[k] : '0';
    };
    const size_t int_len = point > 0 ? static_cast<size_t>(point) : 0;
    size_t frac_len = shape.max_dec;
    while (frac_len > shape.min_dec && digit(point + static_cast<int64_t>(frac_len) - 1) == '0')
        --frac_len;

    // Every rounded digit is shown, and the first is never 0: the text shows a value (and
    // so its sign) exactly when a digit is left.
    std::string out;
    out.reserve(1 + std::max(int_len, shape.min_int) + 1 + frac_len);
    if (std::signbit(value) && n > 0) out += '-';
    if (int_len < shape.min_int) out.append(shape.min_int - int_len, '0');
    for (size_t k = 0; k < int_len; ++k)
        out += digit(static_cast<int64_t>(k));
    if (shape.point) out += '.';
    for (size_t i = 0; i < frac_len; ++i)
        out += digit(point + static_cast<int64_t>(i));
    return out;
}

std::string format_text(std::string_view text, std::string_view pattern) {
    parse_pattern(pattern);  // a bad pattern is an error whatever the text
    const std::optional<double> v = parse_number(text);
    if (v && std::isfinite(*v)) return format_number(*v, pattern);
    return std::string(text);
}

}  // namespace platform::runtime
