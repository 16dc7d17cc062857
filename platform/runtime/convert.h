#pragma once
// The run time's number conversions, in one place: the number test, strict conversion of a
// text or a double to 16-bit, 32-bit, single and double values (halves to the even
// neighbour; error 13 on a text that is not a number, error 6 when the value does not fit),
// and conversion between variant kinds. The decimal point is always "."; nothing depends
// on the process locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/variant.h"
#include "platform/runtime/decimal.h"

namespace platform::runtime {

// Reads the whole text as a number: blanks (space, tab) around it are ignored; an optional
// sign, digits with at most one "." (the integer part may hold "," as thousands separators
// after its first digit), at least one digit, then an optional exponent
// ("E" or "e", optional sign, digits). nullopt for anything else, the empty text included.
// A number beyond the range of a double reads as an infinity of its sign. A plain decimal
// (decimal.h), what survey files hold, is read inline; the rest by the general reading.
std::optional<double> parse_number(std::string_view text);

// The number test: true when parse_number reads the text and the value is finite.
bool is_number(std::string_view text);

// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double round_half_even(double v);

// Strict conversions. Texts: error 13 when not a number; error 6 when out of range.
double to_double(std::string_view text);
float to_single(std::string_view text);
int32_t to_long(std::string_view text);
int16_t to_int(std::string_view text);

// Doubles to integers: rounded halves to even; error 6 when out of range or not finite.
int32_t to_long(double v);
int16_t to_int(double v);
// Double to single precision: error 6 when the magnitude exceeds the single range.
float to_single(double v);

// Checked 32-bit arithmetic: error 6 on overflow.
int32_t checked_add(int32_t a, int32_t b);
int32_t checked_mul(int32_t a, int32_t b);

// The text form of a number as the run time writes it: integers without a point, other
// values with up to 15 significant digits, "." as the decimal point ("1.5", "-0.25", "1E+20").
std::string number_text(double v);

// Conversions between variant kinds (references followed). Empty gives 0 or "", a Boolean
// -1 or 0 (its text "True" / "False"), a text is read strictly. Errors 13 and 6 as above;
// an object or an error value gives 13.
int16_t variant_to_i2(const com::Variant& v);
int32_t variant_to_i4(const com::Variant& v);
double variant_to_r8(const com::Variant& v);
std::string variant_to_str(const com::Variant& v);
// A 16-bit Boolean: -1 for any non-zero value, 0 for zero.
int16_t variant_to_bool(const com::Variant& v);

namespace detail {
std::optional<double> parse_general_number(std::string_view text);
double to_double_general(std::string_view text);
}  // namespace detail

inline std::optional<double> parse_number(std::string_view text) {
    if (PlainDecimal d; read_plain_decimal(text, d)) return value_of(d);
    return detail::parse_general_number(text);
}

inline double to_double(std::string_view text) {
    if (PlainDecimal d; read_plain_decimal(text, d)) return value_of(d);
    return detail::to_double_general(text);
}

}  // namespace platform::runtime
