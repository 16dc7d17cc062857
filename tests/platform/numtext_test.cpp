// The leading-number value and the formatting patterns as the command uses them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/runtime/numtext.h"
#include "test_support.h"

using namespace platform::runtime;
using test_support::error_of;

// Spaces, tabs and line feeds inside the digits are skipped (" 1 2 " is 12) but a CR ends the
// number ("1\r2" is 1); a sign may be followed by a space, a second sign gives 0. An exponent
// takes e, E, d or D and is dropped when it has no digits ("1e" is 1). &H and &O values that fit
// in 16 bits wrap to signed 16-bit ("&H8000" is -32768), up to 32 bits to signed 32-bit
// ("&HFFFFFFFF" is -1), and larger ones stay unsigned.
TEST(LeadingNumber, ReadsAsFarAsANumberGoes) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string text;
        double value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"12.5m", 12.5},
        {"0.00", 0},
        {" 1 2 ", 12},
        {"1\t2\n3", 123},
        {"1\r2", 1},
        {"-3.5", -3.5},
        {"+4", 4},
        {"- 5", -5},
        {"--5", 0},
        {".5", 0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"1,000", 1},
        {"１２", 0},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"1d2", 100},
        {"1D+2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"2e3x", 2000},
        {"1 e 2", 100},
        {"&H1F", 31},
        {"&hff", 255},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H100000000", 4294967296.0},
        {"&O17", 15},
        {"&o177777", -1},
        {"&O8", 0},
        {"&H", 0},
        {"&X1", 0},
        {"-&H10", 0},
        {"1e400", inf},
        {"-1e400", -inf},
        {"1e-400", 0},
        {"0e999999999", 0},
        {std::string(400, '9'), inf},
        {"0." + std::string(400, '0') + "1", 0},
        {"1e99999999999999999999", inf},
    };
    // Doubles are compared exactly, so overflow must give infinity itself and underflow exactly 0.
    for (const auto& c : cases)
        EXPECT_EQ(leading_number(c.text), c.value) << c.text;
    // EXPECT_EQ holds -0 equal to 0, so only signbit shows that "-0" reads as plus zero.
    EXPECT_FALSE(std::signbit(leading_number("-0")));
}

// Halves round away from zero (2.5 to "3", -2.5 to "-3"), and 1.005 gives "1.01" although its
// double lies just below. A result that rounds to zero loses its sign ("-0.4" gives "0"). Zeros
// force digits, # adds them only when needed, and more integer digits than the pattern has are all
// written (1234 with "000").
TEST(FormatNumber, WritesThePatternsOfTheCommand) {
    struct Case {
        double value;
        const char* pattern;
        const char* text;
    } cases[] = {
        {1.2, "#0.0", "1.2"},
        {0, "#0.0", "0.0"},
        {12, "#0.0", "12.0"},
        {1.26, "#0.0", "1.3"},
        {9.96, "#0.0", "10.0"},
        {100, "#0", "100"},
        {85, "#0", "85"},
        {2.5, "#0", "3"},
        {-2.5, "#0", "-3"},
        {-0.4, "#0", "0"},
        {2.345, "0.00", "2.35"},
        {1.005, "0.00", "1.01"},
        {7, "0.00", "7.00"},
        {12.3, "0.00", "12.30"},
        {-0.5, "0.00", "-0.50"},
        {-0.001, "0.00", "0.00"},
        {-0.0, "0.00", "0.00"},
        {0.05, "0.0", "0.1"},
        {7, "000", "007"},
        {200, "000", "200"},
        {1234, "000", "1234"},
        {0, "000", "000"},
        {100.5, "#0.000000", "100.500000"},
        {-1.23456789, "#0.000000", "-1.234568"},
        {5e-7, "#0.000000", "0.000001"},
        {1e-7, "#0.000000", "0.000000"},
        {10, "#0.000", "10.000"},
        {123456789.125, "#0.00", "123456789.13"},
        {1e20, "#0", "100000000000000000000"},
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {5, "0.", "5."},
        {1.5, "0.0#", "1.5"},
        {1.256, "0.0#", "1.26"},
        {3, "0##", "003"},
        {std::numeric_limits<double>::infinity(), "0.00", "Inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_number(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
    }
}

// Thousands commas, a second point, letters, exponents and percent are each refused with error 5,
// by both functions.
TEST(FormatNumber, RefusesPatternsItDoesNotKnow) {
    for (const char* p : {"0,000", "0.0.0", "#0.0m", "0E+00", "0%"}) {
        EXPECT_EQ(error_of([&] { format_number(1, p); }), 5) << p;
        EXPECT_EQ(error_of([&] { format_text("abc", p); }), 5) << p;
    }
}

// Only text that reads wholly as a number, spaces around it allowed, is formatted: "12.5m" stays
// as it is, the comma in "1,000" is dropped, and "1e999", too large to format, is left alone.
TEST(FormatText, FormatsNumbersAndLeavesOtherTextAlone) {
    struct Case {
        const char* text;
        const char* formatted;
    } cases[] = {{"7", "7.00"},    {" 12.3 ", "12.30"}, {"-0.5", "-0.50"},    {"12.5m", "12.5m"},
                 {"", ""},         {"abc", "abc"},      {"1,000", "1000.00"}, {"1e999", "1e999"},
                 {"2.345", "2.35"}};
    for (const auto& c : cases)
        EXPECT_EQ(format_text(c.text, "0.00"), c.formatted) << c.text;
}
