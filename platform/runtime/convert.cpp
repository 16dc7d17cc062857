/*
 * Implements the run time's number conversions. parse_number checks the whole grammar itself,
 * reads a short plain decimal with one division and hands anything longer or with an exponent to
 * std::from_chars. The strict to_* conversions build on it, turning a non-number into error 13 and
 * an infinite or out-of-range value into error 6. Doubles become integers by rounding with
 * nearbyint and then checking the target range. The variant_to_* functions dispatch on the
 * variant's kind, send texts and doubles through these conversions, and raise error 13 for every
 * kind they do not list.
 */
#include "platform/runtime/convert.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/runtime/error.h"

namespace platform::runtime {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Only spaces and tabs are stripped, at both ends; any other whitespace, a newline for instance,
// is left in place and makes the text fail the grammar.
std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Both helpers throw and never return, so a switch may end in one of them with no return after it.
[[noreturn]] void overflow() {
    throw RuntimeError(err::kOverflow);
}
[[noreturn]] void type_mismatch() {
    throw RuntimeError(err::kTypeMismatch);
}

}  // namespace

std::optional<double> parse_number(std::string_view text) {
    std::string_view s = trim_blanks(text);
    size_t i = 0;
    bool negative = false;
    // At most one sign, read before the digits; negation is applied only at the end, so "-0" gives
    // negative zero.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const size_t mantissa_start = i;
    size_t digits = 0;
    size_t decimals = 0;
    uint64_t mantissa = 0;  // the digits as an integer, while there are at most 15 of them
    // Records whether any separator was seen, so the general path knows it must strip them before
    // calling from_chars.
    bool grouped = false;
    // The integer part may carry thousands separators after its first digit ("1,000").
    while (i < s.size() && (is_digit(s[i]) || (s[i] == ',' && digits > 0))) {
        if (s[i] == ',') {
            grouped = true;
        } else {
            ++digits;
            mantissa = mantissa * 10 + static_cast<uint64_t>(s[i] - '0');
        }
        ++i;
    }
    // A fraction may follow with no integer digits (".5" is 0.5) or be empty ("5." is 5); its
    // digits join the mantissa and are counted in decimals.
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(s[i] - '0');
            ++i, ++digits, ++decimals;
        }
    }
    // The empty text, a lone sign and a lone point all have no digit and are refused.
    if (digits == 0) return std::nullopt;
    // Example: "-1,234.50" gives mantissa 123450, 6 digits and 2 decimals, so 123450 / 1e2 =
    // 1234.5, then negated. Past 15 digits the integer may not be an exact double, or may have
    // wrapped, so such texts take the general path.
    if (i == s.size() && digits <= 15) {
        // Plain decimals of at most 15 digits: the digits and the power of ten are exact
        // doubles, so one division rounds as correctly as the general reading below.
        static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double value = static_cast<double>(mantissa) / kPow10[decimals];
        return negative ? -value : value;
    }
    // Reaching here means an exponent follows or there are more than 15 digits. The exponent needs
    // at least one digit, so "1e" and "1e+" are refused.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        size_t exp_digits = 0;
        while (j < s.size() && is_digit(s[j]))
            ++j, ++exp_digits;
        if (exp_digits == 0) return std::nullopt;
        i = j;
    }
    // Anything left over, such as a second point or a letter, refuses the text.
    if (i != s.size()) return std::nullopt;

    // from_chars takes no leading '+' and reads the same grammar as above.
    std::string ungrouped;
    // The body starts after the sign, which is applied again at the end.
    std::string_view body = s.substr(mantissa_start);
    if (grouped) {
        for (char c : body) {
            if (c != ',') ungrouped.push_back(c);
        }
        body = ungrouped;
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large reads as infinity; too small (underflow) as zero.
        bool huge = false;
        // The exponent's sign decides the direction: no exponent means a huge digit string,
        // "1e400" reads as infinity, and "1e-400" has "-" after the E and reads as 0.
        size_t e = body.find_first_of("Ee");
        if (e == std::string_view::npos) {
            huge = true;
        } else {
            huge = body.size() > e + 1 && body[e + 1] != '-';
        }
        value = huge ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// A text too large for a double reads as infinity in parse_number but is not a number here.
bool is_number(std::string_view text) {
    auto v = parse_number(text);
    return v && std::isfinite(*v);
}

// nearbyint rounds in the current rounding mode, which by default sends halves to the even
// neighbour.
double round_half_even(double v) {
    return std::nearbyint(v);
}

// A text that is not a number is error 13 before any range check; "1e400" reads as infinity and so
// gives error 6.
double to_double(std::string_view text) {
    auto v = parse_number(text);
    if (!v) type_mismatch();
    if (!std::isfinite(*v)) overflow();
    return *v;
}

// Each text form reads a double first and then applies the double form's range check, so "40000"
// converted by to_int is error 6 and "abc" is error 13.
float to_single(std::string_view text) {
    return to_single(to_double(text));
}
int32_t to_long(std::string_view text) {
    return to_long(to_double(text));
}
int16_t to_int(std::string_view text) {
    return to_int(to_double(text));
}

int32_t to_long(double v) {
    if (!std::isfinite(v)) overflow();
    // Rounds before checking: 2147483647.4 becomes 2147483647 and fits, while 2147483647.5 becomes
    // 2147483648 and is error 6.
    double r = std::nearbyint(v);
    if (r < -2147483648.0 || r > 2147483647.0) overflow();
    return static_cast<int32_t>(r);
}

int16_t to_int(double v) {
    if (!std::isfinite(v)) overflow();
    // The 16-bit range works the same way: 32767.5 rounds to 32768 and is error 6, and -32768.4
    // rounds to -32768 and fits.
    double r = std::nearbyint(v);
    if (r < -32768.0 || r > 32767.0) overflow();
    return static_cast<int16_t>(r);
}

float to_single(double v) {
    // A NaN passes through as a single-precision NaN; an infinity exceeds float's maximum and
    // gives error 6. Only the magnitude is checked, so precision may still be lost.
    if (std::isnan(v)) return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) overflow();
    return static_cast<float>(v);
}

int32_t checked_add(int32_t a, int32_t b) {
    int32_t r;
    // GCC and Clang builtins compute the wrapped result and report overflow, so INT32_MAX + 1
    // becomes error 6 instead of undefined behaviour.
    if (__builtin_add_overflow(a, b, &r)) overflow();
    return r;
}

int32_t checked_mul(int32_t a, int32_t b) {
    int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) overflow();
    return r;
}

std::string number_text(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
    // Zero, negative zero included, is written as "0".
    if (v == 0) return "0";
    char buf[40];
    // %.15G gives at most 15 significant digits and switches to exponent form when the exponent is
    // below -4 or at least 15, so 1e15 prints as "1E+15".
    std::snprintf(buf, sizeof buf, "%.15G", v);
    std::string s = buf;
    // Drop trailing zeros of the fraction and a bare point; keep the exponent form.
    size_t e = s.find('E');
    std::string mantissa = e == std::string::npos ? s : s.substr(0, e);
    std::string exponent = e == std::string::npos ? "" : s.substr(e);
    // Zeros are stripped only when there is a point, so "100" keeps its zeros.
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    }
    if (!exponent.empty()) {
        // "E+20" stays; "E+05" becomes "E+5" as the run time writes it.
        std::string sign = exponent.substr(1, 1);
        std::string digits = exponent.substr(2);
        while (digits.size() > 1 && digits.front() == '0')
            digits.erase(0, 1);
        exponent = "E" + sign + digits;
    }
    return mantissa + exponent;
}

// VT_BOOL is read from the same 16-bit field as VT_I2, so a Boolean converts as its stored number.
// 32-bit values and doubles are range-checked into 16 bits, and texts are read strictly.
int16_t variant_to_i2(const com::Variant& v) {
    switch (v.type()) {
        case com::VT_EMPTY:
            return 0;
        case com::VT_I2:
        case com::VT_BOOL:
            return v.i2_value();
        case com::VT_I4:
            return to_int(static_cast<double>(v.i4_value()));
        case com::VT_R8:
            return to_int(v.r8_value());
        case com::VT_BSTR:
            return to_int(v.str_value());
        default:
            type_mismatch();
    }
}

// Every kind not listed, objects and error values among them, gives error 13.
int32_t variant_to_i4(const com::Variant& v) {
    switch (v.type()) {
        case com::VT_EMPTY:
            return 0;
        case com::VT_I2:
        case com::VT_BOOL:
            return v.i2_value();
        case com::VT_I4:
            return v.i4_value();
        case com::VT_R8:
            return to_long(v.r8_value());
        case com::VT_BSTR:
            return to_long(v.str_value());
        default:
            type_mismatch();
    }
}

double variant_to_r8(const com::Variant& v) {
    switch (v.type()) {
        case com::VT_EMPTY:
            return 0;
        case com::VT_I2:
        case com::VT_BOOL:
            return v.i2_value();
        case com::VT_I4:
            return v.i4_value();
        case com::VT_R8:
            return v.r8_value();
        case com::VT_BSTR:
            return to_double(v.str_value());
        default:
            type_mismatch();
    }
}

std::string variant_to_str(const com::Variant& v) {
    switch (v.type()) {
        case com::VT_EMPTY:
            return "";
        case com::VT_BOOL:
            return v.i2_value() ? "True" : "False";
        case com::VT_I2:
            return std::to_string(v.i2_value());
        case com::VT_I4:
            return std::to_string(v.i4_value());
        case com::VT_R8:
            return number_text(v.r8_value());
        case com::VT_BSTR:
            return v.str_value();
        default:
            type_mismatch();
    }
}

// "true" and "false" match ignoring ASCII case and surrounding blanks, so " TRUE " is true. Any
// other text, and every other kind, is read as a number: "0" is false and "abc" raises error 13.
int16_t variant_to_bool(const com::Variant& v) {
    if (v.type() == com::VT_BSTR) {
        const std::string& s = v.str_value();
        std::string_view t = trim_blanks(s);
        // w is always lowercase, so only t needs folding.
        auto eq = [&](std::string_view w) {
            if (t.size() != w.size()) return false;
            for (size_t i = 0; i < t.size(); ++i) {
                char c = t[i];
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                if (c != w[i]) return false;
            }
            return true;
        };
        if (eq("true")) return com::kTrue;
        if (eq("false")) return com::kFalse;
    }
    return variant_to_r8(v) != 0 ? com::kTrue : com::kFalse;
}

}  // namespace platform::runtime
