// Plain decimals, the numbers survey files hold: read without the general reading and
// written for the grid from their own digits. Held against the general routines on one
// generator of texts — survey-like numbers, every edge the strict rule has (signs, blanks,
// points at either end, thousands separators, exponents, 16 digits and more, values beyond
// a double) and random bytes of those kinds: the strict conversion reads every text as an
// independent reading of its grammar does, bit for bit, and a coordinate written from its
// digits is what the general formatting writes and reads back as the number kept.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/runtime/convert.h"
#include "platform/runtime/decimal.h"
#include "platform/runtime/numtext.h"

using namespace platform::runtime;

namespace {

// The strict rule read independently of the routines under test: blanks around, a sign,
// digits with "," after the first digit of the integer part, at most one point, at least one
// digit, an exponent; the value by from_chars on what is left (infinity beyond a double,
// zero below).
std::optional<double> reference_number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string body;
    bool negative = false;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t digits = 0;
    for (; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            body += text[i];
            ++digits;
        } else if (!(text[i] == ',' && digits > 0)) {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        body += text[i++];
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i, ++digits)
            body += text[i];
    }
    if (digits == 0) return std::nullopt;
    bool exponent_down = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        body += text[i++];
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exponent_down = text[i] == '-';
            body += text[i++];
        }
        size_t exp_digits = 0;
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
             ++i, ++exp_digits)
            body += text[i];
        if (exp_digits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    if (ec == std::errc::result_out_of_range) {
        v = exponent_down ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc() || ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The texts: edge cases, then survey-like numbers and random mixtures, the same every run.
std::vector<std::string> texts() {
    std::vector<std::string> t = {
        "",
        "-",
        "+",
        ".",
        "-.",
        "+.",
        "0",
        "-0",
        "+0",
        "-0.0",
        "-.0",
        "0.",
        ".5",
        "5.",
        "-.5",
        "+5.",
        "00012.3400",
        "-00.000",
        "123456789012345",
        "-123456789012345",
        "1234567890123456",
        "0.000000000000001",
        "0.00000000000001",
        "99999999999999.9",
        "999999999999999",
        "9007199254740993",
        "4503599627370497",
        "0.1",
        "0.3",
        "1.005",
        "2.345",
        "2.5",
        "-0.0000001",
        "0.0000005",
        "0.0005",
        "-0.0005",
        "99999999.9999995",
        "1e5",
        "1E+5",
        "1e-5",
        "1e",
        "1e+",
        "1e400",
        "-1e400",
        "1e-400",
        "1,000",
        "1,000.5",
        "1,,000",
        ",5",
        "1,",
        "-1,234,567.891",
        " 12.5 ",
        "\t-3\t",
        " ",
        "12 .5",
        "1.2.3",
        "1..2",
        "--1",
        "+-1",
        "１２",
        "0x10",
        "inf",
        "nan",
        "12a",
        "a12",
        "1 2",
        "-12345.6780",
        "23456.7890",
        "10.000",
        "-12345.678000",
        "100000000",
        "100000000.000001",
        "-100000000.5",
        "123456789.123456",
        "0.000001",
        "0.0000001",
        "1234567.1234567",
    };
    std::mt19937 gen(20240611);
    const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    const auto digits = [&](int n) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += static_cast<char>('0' + pick(10));
        return s;
    };
    static const char kOdd[] = " ,eE+-.x\t0";
    for (int n = 0; n < 40000; ++n) {
        std::string s;
        const int sign = pick(4);
        if (sign == 1) s += '-';
        if (sign == 2) s += '+';
        s += digits(pick(4) == 0 ? pick(19) : pick(9));
        if (pick(3) != 0) s += '.' + digits(pick(4) == 0 ? pick(19) : pick(8));
        if (pick(10) == 0)
            s += (pick(2) ? "e" : "E") + std::string(pick(2) ? "-" : "") + digits(1 + pick(3));
        if (pick(8) == 0 && !s.empty()) {
            s.insert(static_cast<size_t>(pick(static_cast<int>(s.size()) + 1)), 1,
                     kOdd[pick(static_cast<int>(sizeof kOdd) - 1)]);
        }
        t.push_back(s);
    }
    return t;
}

TEST(PlainDecimal, TheStrictConversionReadsEveryTextAsItsGrammarSays) {
    size_t plain = 0;
    for (const std::string& text : texts()) {
        SCOPED_TRACE("text \"" + text + "\"");
        const std::optional<double> expected = reference_number(text);
        const std::optional<double> got = parse_number(text);
        ASSERT_EQ(got.has_value(), expected.has_value());
        if (got) {
            ASSERT_TRUE(same_bits(*got, *expected)) << *got << " vs " << *expected;
        }
        PlainDecimal d;
        if (read_plain_decimal(text, d)) {
            ++plain;
            ASSERT_TRUE(expected.has_value());
            ASSERT_TRUE(same_bits(value_of(d), *expected));
            ASSERT_LE(d.integer.size() + d.fraction.size(), kPlainDigits);
        }
    }
    // The generator reaches both roads.
    EXPECT_GT(plain, 10000u);
}

TEST(PlainDecimal, WrittenFromItsDigitsAsTheGeneralFormattingWritesIt) {
    size_t written = 0;
    for (const std::string& text : texts()) {
        SCOPED_TRACE("text \"" + text + "\"");
        PlainDecimal d;
        if (!read_plain_decimal(text, d)) continue;
        for (size_t decimals : {size_t{3}, size_t{6}}) {
            const std::string pattern = "#0." + std::string(decimals, '0');
            char out[fixed_text_size(6)];
            const size_t size = write_fixed(d, decimals, out);
            if (d.fraction.size() > decimals) {
                EXPECT_EQ(size, 0u);
                continue;
            }
            ++written;
            const std::string mine(out, size);
            ASSERT_EQ(mine, format_number(value_of(d), pattern));
            // The text reads back as the value (plus zero for a zero, written unsigned).
            const double back = to_double(mine);
            ASSERT_TRUE(same_bits(back, d.units == 0 ? 0.0 : value_of(d)));
        }
    }
    EXPECT_GT(written, 10000u);
}

TEST(PlainDecimal, WhatIsAndIsNotOne) {
    struct Case {
        const char* text;
        bool plain;
        const char* integer;
        const char* fraction;
    };
    const Case cases[] = {
        {"-12345.6780", true, "12345", "6780"},
        {"+.5", true, "", "5"},
        {"5.", true, "5", ""},
        {"007", true, "007", ""},
        {"", false, "", ""},
        {".", false, "", ""},
        {" 1", false, "", ""},
        {"1 ", false, "", ""},
        {"1e5", false, "", ""},
        {"1,000", false, "", ""},
        {"1234567890123456", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlainDecimal d;
        ASSERT_EQ(read_plain_decimal(c.text, d), c.plain);
        if (!c.plain) continue;
        EXPECT_EQ(d.integer, c.integer);
        EXPECT_EQ(d.fraction, c.fraction);
    }
}

}  // namespace
