// The expression evaluator: values, statuses and the edges of its alphabet.
#include <gtest/gtest.h>

#include <string>

#include "murvel/include/murvel.h"

namespace {

// One expectation: the text passed to ParseString, the status it must return and the exact double
// it must leave in the result.
struct Case {
    std::string text;
    int status;
    double value;
};

// The result starts at 12345, which no case expects, so every expected value, the 0 of the error
// cases included, shows that ParseString wrote the result rather than left it alone.
void check(const Case& c) {
    double result = 12345;
    EXPECT_EQ(ParseString(c.text.c_str(), &result), c.status) << '"' << c.text << '"';
    // Doubles are compared exactly, so a case must give the nearest double, as 1.4142135623730951
    // does for 2^0.5.
    EXPECT_EQ(result, c.value) << '"' << c.text << '"';
}

// "2^3^2" is 512, so the power groups from the right (3^2 = 9, then 2^9). "-2^2" is -4, so unary
// minus binds looser than the power. "-7%3" is -1, so a remainder keeps the sign of its left
// operand.
TEST(ParseString, EvaluatesWithPrecedenceAndAssociativity) {
    const Case cases[] = {
        {"1+2*3", 0, 7},   {"(1+2)*3", 0, 9},
        {"2^3^2", 0, 512}, {"7%3", 0, 1},
        {"-7%3", 0, -1},   {"10/4", 0, 2.5},
        {"10-4-3", 0, 3},  {"64/4/2", 0, 8},
        {"-2^2", 0, -4},   {"+5", 0, 5},
        {"2*(-3)", 0, -6}, {"12.5*2+(3-1)/4", 0, 25.5},
        {"1 +\t2", 0, 3},  {"(((((1)))))", 0, 1},
        {"0^0", 0, 1},     {"2^0.5", 0, 1.4142135623730951},
    };
    for (const auto& c : cases)
        check(c);
}

// "1+2\r3" gives 3 rather than 1+23 = 24, so a carriage return ends the text, as a newline and "="
// do. Commas inside a number are skipped, so "1,000" reads as 1000.
TEST(ParseString, ReadsNumbersDigitByDigit) {
    const Case cases[] = {
        {"1,000+1", 0, 1001},
        {"12,345.5", 0, 12345.5},
        {".5", 0, 0.5},
        {"0.3", 0, 0.30000000000000004},  // 3 x 0.1
        {"1.2.3", 0, 0},                  // the text ends before 1.2 is kept
        {"(1),2", 0, 1},                  // a comma outside a number ends the text
        {"3=", 0, 3},
        {"3=\x82\xA0 anything", 0, 3},  // nothing after the end is looked at
        {"1+1\nmore text", 0, 2},
        {"1+2\r3", 0, 3},
        {"sin(0)", 0, 0},  // letters are skipped
        {"", 0, 0},
        {"abc", 0, 0},
        {"=", 0, 0},
    };
    for (const auto& c : cases)
        check(c);
}

// Status 1 comes from a zero divisor, and also from 0.00000000000001 and from a remainder by 0.5.
// Status 2 comes from 0 to a negative power. 0x8000 marks a syntax error. "0^-1" and "2*-3" are
// syntax errors while "0^(-1)" is not, so a sign may not follow a binary operator directly.
TEST(ParseString, ReportsErrorsWithAZeroResult) {
    const Case cases[] = {
        {"1/0", 1, 0},          {"1/0.00000000000001", 1, 0},
        {"5%0.5", 1, 0},        {"0^(-1)", 2, 0},
        {"0^-1", 0x8000, 0},    {"2*-3", 0x8000, 0},
        {"2^-1", 0x8000, 0},    {"2x3", 0x8000, 0},
        {"1 2", 0x8000, 0},     {"2+", 0x8000, 0},
        {"2*1.2.3", 0x8000, 0}, {"2+3)", 0x8000, 0},
        {"()", 0x8000, 0},      {"*", 0x8000, 0},
    };
    for (const auto& c : cases)
        check(c);
}

// Parentheses still open at the end are closed, so "2*(3+(4" is 2*(3+4) = 14. A parenthesis with
// nothing inside it stays a syntax error.
TEST(ParseString, ClosesParenthesesLeftOpenAtTheEnd) {
    const Case cases[] = {
        {"(2+3", 0, 5},    {"2*(3", 0, 6},     {"(2+3)*(4", 0, 20},
        {"((1+1", 0, 2},   {"2*(3+(4", 0, 14}, {"(", 0x8000, 0},
        {"((", 0x8000, 0}, {"2*(", 0x8000, 0}, {"(1.2.3", 0x8000, 0},
    };
    for (const auto& c : cases)
        check(c);
}

TEST(ParseString, CharactersOutsideTheAlphabetAreSyntaxErrors) {
    const Case cases[] = {
        {"1+\x82\x50", 0x8000, 0},  // a full-width digit
        {"\xB1", 0x8000, 0},       {"1#", 0x8000, 0}, {"1;2", 0x8000, 0},  {"[1]", 0x8000, 0},
        {"1\x01", 0x8000, 0},      {"$", 0x8000, 0},  {"1+2_", 0x8000, 0},
    };
    for (const auto& c : cases)
        check(c);
}

// Both operands are truncated and held to the 32-bit range before the remainder is taken. For
// example, -10000000000 is held at -2147483648, and -2147483648 = 3 x -715827882 - 2, which gives
// -2.
TEST(ParseString, RemainderSaturatesBeyondThirtyTwoBits) {
    const Case cases[] = {
        {"2147483648%10", 0, 7},  // held at 2147483647
        {"10000000000%3", 0, 1},
        {"-10000000000%3", 0, -1},  // unary minus binds looser: -(2147483647 % 3)
        {"(-10000000000)%3", 0, -2},
        {"(-2147483648)%(-1)", 0, 0},  // the one remainder whose quotient overflows
        {"(-10000000000)%(-1)", 0, 0},
        {"7%(-1)", 0, 0},
        {"7.9%2.9", 0, 1},  // truncated to 7 % 2
        {"1%10000000000", 0, 1},
    };
    for (const auto& c : cases)
        check(c);
}

// 100000 terms, 100000 nested parentheses and a chain of 50000 powers, which groups from the
// right, must all evaluate without running out of stack.
TEST(ParseString, LongAndDeepExpressions) {
    std::string sum = "1";
    for (int i = 0; i < 100000; ++i)
        sum += "+1";
    check({sum, 0, 100001});
    const std::string deep = std::string(100000, '(') + "7" + std::string(100000, ')');
    check({deep, 0, 7});
    check({std::string(100000, '('), 0x8000, 0});
    check({std::string(100000, '('), 0x8000, 0});
    std::string power = "1";
    for (int i = 0; i < 50000; ++i)
        power += "^1";
    check({power, 0, 1});
}

}  // namespace
