// The run time's number test and strict conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"

using namespace platform::runtime;
using platform::com::Variant;

namespace {
// Returns the number of the RuntimeError that f raises, or 0 when f returns normally; any other
// exception passes on to GoogleTest and fails the test.
int error_of(auto&& f) {
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}
}  // namespace

// Blanks and tabs may surround the number but not split it; "1,000" passes while ",1" fails, and
// hex, a full-width digit and 1e400, beyond the range of double, are not numbers.
TEST(NumberTest, AcceptsWholeNumbersWithBlanksAround) {
    struct Case {
        const char* text;
        bool number;
    } cases[] = {{"0", true},     {" 0", true},  {"12 ", true},   {"\t-1.5\t", true},
                 {"+3", true},    {".5", true},  {"5.", true},    {"1e3", true},
                 {"1E-3", true},  {"", false},   {" ", false},    {"-", false},
                 {".", false},    {"1e", false}, {"1 2", false},  {"abc", false},
                 {"1,000", true}, {",1", false}, {"0x10", false}, {"1e400", false},
                 {"１", false}};
    for (const auto& c : cases)
        EXPECT_EQ(is_number(c.text), c.number) << '"' << c.text << '"';
}

// Exact halves go to the even neighbour (2.5 to 2, 3.5 to 4, -0.5 to 0), while 2.4999 rounds to
// the nearest value, 2.
TEST(StrictConversion, RoundsHalvesToEven) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"2.5", 2}, {"3.5", 4},      {"-2.5", -2},  {"0.5", 0},  {"1.5", 2},
        {" 7 ", 7}, {"1,000", 1000}, {"2.4999", 2}, {"-0.5", 0}, {"2147483647", 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(to_long(std::string_view(c.text)), c.value) << c.text;
}

// Rounding comes before the range check: -2147483648.5 rounds to even -2147483648 and fits, while
// 32767.5 rounds to 32768, one past 32767, and gives 6.
TEST(StrictConversion, ReportsTypeMismatchAndOverflow) {
    EXPECT_EQ(error_of([] { to_long(std::string_view("")); }), 13);
    EXPECT_EQ(error_of([] { to_long(std::string_view("x1")); }), 13);
    EXPECT_EQ(error_of([] { to_long(std::string_view("2147483648")); }), 6);
    EXPECT_EQ(error_of([] { to_long(std::string_view("-2147483649")); }), 6);
    EXPECT_EQ(error_of([] { to_long(std::string_view("-2147483648.5")); }), 0);
    EXPECT_EQ(error_of([] { to_int(std::string_view("32767.5")); }), 6);
    EXPECT_EQ(error_of([] { to_int(std::string_view("-32768.5")); }), 0);
    EXPECT_EQ(error_of([] { to_double(std::string_view("1e999")); }), 6);
    EXPECT_EQ(error_of([] { to_single(std::string_view("1e39")); }), 6);
    EXPECT_EQ(error_of([] { to_long(std::nan("")); }), 6);
}

// 3000 * 1000000 is 3e9, above 2147483647, so it raises 6, as 2147483647 + 1 does.
TEST(CheckedArithmetic, DetectsOverflow) {
    EXPECT_EQ(checked_mul(2, 1000000), 2000000);
    EXPECT_EQ(error_of([] { checked_mul(3000, 1000000); }), 6);
    EXPECT_EQ(error_of([] { checked_add(2147483647, 1); }), 6);
}

// 0.1 + 0.2 is not exactly 0.3 in binary, so "0.3" shows that the text keeps fewer digits than an
// exact round trip needs.
TEST(NumberText, WritesNumbersAsTheRunTimeDoes) {
    EXPECT_EQ(number_text(1.5), "1.5");
    EXPECT_EQ(number_text(-0.25), "-0.25");
    EXPECT_EQ(number_text(100), "100");
    EXPECT_EQ(number_text(0.1 + 0.2), "0.3");
    EXPECT_EQ(number_text(1e20), "1E+20");
}

// Text is trimmed, 2.5 rounds to even 2, an empty Variant reads as 0, a nonzero number is true as
// -1, and a reference is read through.
TEST(VariantCoercion, ConvertsBetweenKinds) {
    EXPECT_EQ(variant_to_i4(Variant::bstr(" 42 ")), 42);
    EXPECT_EQ(variant_to_i2(Variant::r8(2.5)), 2);
    EXPECT_EQ(variant_to_i4(Variant()), 0);
    EXPECT_EQ(variant_to_str(Variant::boolean(true)), "True");
    EXPECT_EQ(variant_to_bool(Variant::i4(2)), -1);
    EXPECT_EQ(variant_to_bool(Variant::bstr("false")), 0);
    EXPECT_EQ(error_of([] { variant_to_i2(Variant::i4(40000)); }), 6);
    EXPECT_EQ(error_of([] { variant_to_r8(Variant::bstr("x")); }), 13);
    int32_t n = 5;
    EXPECT_EQ(variant_to_r8(Variant::ref(n)), 5.0);
}
