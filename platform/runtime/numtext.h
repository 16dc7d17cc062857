#pragma once
// Numbers read out of the start of a text and numbers written with a formatting pattern, as
// the command uses them next to the strict conversions of convert.h. Both are locale-free:
// the decimal point is always ".".
#include <string>
#include <string_view>

namespace platform::runtime {

// The leading-number value. Blanks, tabs and line feeds anywhere in the text are skipped
// ("1 2" reads 12). Then an optional sign, digits with at most one ".", and an exponent
// ("E" or "D", either case, optional sign, digits) are read as far as they form a number;
// the first other character ends it ("12.5m" reads 12.5, "1,000" reads 1, "1e" reads 1).
// "&H" and "&O" (either case) introduce hexadecimal and octal digits; such a value that fits
// 16 bits is read as a 16-bit two's-complement integer ("&HFFFF" reads -1), one that fits 32
// bits as a 32-bit one, a larger one as it stands. No number gives 0. Never fails: a value
// beyond the range of a double reads as an infinity of its sign, one too small as 0.
double leading_number(std::string_view text);

// The value written with a formatting pattern: "0" is a digit that is always written, "#" a
// digit written only when it is significant, "." the decimal point ("#0.0", "0.00", "000").
// Integer part: at least as many digits as there are placeholders from the first "0" to the
// point, and every digit the value needs. Decimals: as many as the pattern has placeholders
// after the point, trailing zeros dropped down to its last "0". Rounded half away from zero
// on the shortest decimal form that reads back as the value, so 2.345 gives "2.35" with
// "0.00". A result that shows only zeros has no minus sign. No digit grouping. Infinities
// and NaN are written as number_text writes them. RuntimeError 5 for a pattern with any
// other character or with two points.
std::string format_number(double value, std::string_view pattern);

// A text formatted with a pattern when it passes the number test; any other text unchanged.
std::string format_text(std::string_view text, std::string_view pattern);

}  // namespace platform::runtime
