// The expression evaluator: a tokenizer and an operator-precedence parser on a stack.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "murvel/internal.h"

namespace murvel {

namespace {

// Statuses ParseString returns besides 0 for success and kOutOfMemory.
constexpr int32_t kSyntaxError = 0x8000;
constexpr int32_t kDivideByZero = 1;
constexpr int32_t kZeroToNegative = 2;

// Serves both as tokenizer output and as a parse-stack record, where 'E' holds the value of an
// already reduced subexpression.
struct Token {
    char kind = 0;  // 'i' number, an operator, '$' end, 'E' reduced, 0 none
    double value = 0;
};

bool is_operator(char c) {
    // strchr also finds the terminator of its search string, so a NUL would match without the
    // second test.
    return std::strchr("%()*+-/^", c) != nullptr && c != '\0';
}
bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Truncates toward zero into 32 bits, holding values beyond them at the nearest end.
int32_t saturate(double v) {
    // Example: 3.9 gives 3, -3.9 gives -3, 1e10 gives the int32_t maximum and NaN gives 0. The
    // ends are tested before the cast, which could not hold them.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

// Splits the text into tokens. False for a character outside the evaluator's alphabet.
bool TokenizeExpression(const char* text, std::vector<Token>& tokens) {
    tokens.clear();
    bool ended = false;
    for (size_t i = 0; text[i] != '\0' && !ended;) {
        const char c = text[i];
        // Letters, spaces and tabs are skipped, so a number stops at a letter.
        if (is_letter(c) || c == ' ' || c == '\t') {
            ++i;
        } else if (c == ',') {
            // A comma outside a number ends the text without a token.
            ended = true;
        } else if (c == '\n' || c == '\r' || c == '=') {
            tokens.push_back({'$', 0});
            ended = true;
        } else if (is_operator(c)) {
            tokens.push_back({c, 0});
            ++i;
        } else if (is_digit(c) || c == '.') {
            // Digits are read by hand: before the point value = value * 10 + d, and after it each
            // digit adds d times a scale shrinking by tenths. So ".5" gives 0.5 and "1,234.5"
            // gives 1234.5.
            bool fraction = c == '.';
            double value = fraction ? 0 : c - '0';
            double scale = 1;
            for (++i;; ++i) {
                const char d = text[i];
                if (is_digit(d)) {
                    if (fraction) {
                        scale *= 0.1;
                        value += (d - '0') * scale;
                    } else {
                        value = value * 10 + (d - '0');
                    }
                } else if (d == ',' && !fraction) {
                    // digit grouping
                } else if (d == '.' && !fraction) {
                    fraction = true;
                    scale = 1;
                } else if (d == ',' || d == '.') {
                    // A second point, or a comma after the point: the text ends here and the
                    // number being read is dropped.
                    ended = true;
                    break;
                } else {
                    tokens.push_back({'i', value});
                    // The number ends at the first other character, which the outer loop then
                    // reads again from the same index.
                    if (d == '\0') ended = true;
                    break;
                }
            }
        } else {
            return false;
        }
    }
    // Parentheses still open at the end are closed there.
    int open = 0;
    // Counts each '(' not yet closed; a ')' with none open changes nothing. Example: "(2+3" leaves
    // one open, and the tokens become ( 2 + 3 ) $.
    for (const Token& t : tokens) {
        if (t.kind == '(') ++open;
        if (t.kind == ')' && open > 0) --open;
    }
    // Any end token is dropped and one is appended after the added closing parentheses, but only
    // when a token exists, so text of letters alone yields no tokens at all.
    if (!tokens.empty() && tokens.back().kind == '$') tokens.pop_back();
    const bool any = !tokens.empty();
    tokens.insert(tokens.end(), static_cast<size_t>(open), Token{')', 0});
    if (any) tokens.push_back({'$', 0});
    return true;
}

// Stack precedence f of the top terminal; the parser shifts when f <= g of the input and reduces
// otherwise. Operators of one level reduce first (f 4 > g 3, f 2 > g 1), so they are
// left-associative, while '^' has f 5 < g 6, so 2^3^2 evaluates as 2^9.
int StackPrecedence(char kind) {
    switch (kind) {
        case '%':
        case '*':
        case '/':
            return 4;
        case '(':
            return 0;
        case ')':
            return 11;
        case 'i':
            return 11;
        case '+':
        case '-':
            return 2;
        case '^':
            return 5;
        case '$':
            return 0;
        default:
            // Unknown kinds, including 0 for the end of input, give -1, which stops ParseString.
            return -1;
    }
}

// Input precedence g: '(' and a number rank above every stack value, so they always shift. ')' and
// '$' at 0 force reductions down to a matching '(' or the bottom '$'.
int InputPrecedence(char kind) {
    switch (kind) {
        case '%':
        case '*':
        case '/':
            return 3;
        case '(':
            return 10;
        case ')':
            return 0;
        case 'i':
            return 10;
        case '+':
        case '-':
            return 1;
        case '^':
            return 6;
        case '$':
            return 0;
        default:
            return -1;
    }
}

// Index of the topmost record at or below from that is not an 'E' (the bottom is '$').
size_t FindTopTerminal(const std::vector<Token>& stack, size_t from) {
    size_t i = from;
    // The loop never goes below index 0, so the bottom '$' is returned when everything above from
    // is reduced.
    while (i > 0 && stack[i].kind == 'E')
        --i;
    return i;
}

// Reduces the records above index u, in place; the status of the reduction.
int32_t ReduceHandle(std::vector<Token>& stack, size_t u) {
    const size_t end = stack.size();
    const auto kind = [&](size_t k) { return k < end ? stack[k].kind : char{0}; };
    // Each pattern matched from i is replaced by one 'E' at w. Patterns take one to three records,
    // so w stays at or behind i and the stack shrinks.
    size_t i = u + 1, w = u + 1;  // read and write positions; w never passes i
    while (i < end) {
        const char a = kind(i), b = kind(i + 1), c = kind(i + 2);
        double v = 0;
        // A number is reduced as soon as anything follows it, so here it is always the last
        // record.
        if (a == 'i' && i + 1 == end) {
            v = stack[i].value;
            i += 1;
        } else if ((a == '-' || a == '+') && b == 'E') {
            v = a == '-' ? -stack[i + 1].value : stack[i + 1].value;
            i += 2;
        } else if (a == '(' && b == 'E' && c == ')') {
            v = stack[i + 1].value;
            i += 3;
        } else if (a == 'E' && c == 'E' && b != 0 && std::strchr("+-*/%^", b) != nullptr) {
            const double l = stack[i].value, r = stack[i + 2].value;
            switch (b) {
                case '+':
                    v = l + r;
                    break;
                case '-':
                    v = l - r;
                    break;
                case '*':
                    v = l * r;
                    break;
                case '/':
                    // Divisors of magnitude below 5e-14 count as zero.
                    if (std::fabs(r) < 5e-14) return kDivideByZero;
                    v = l / r;
                    break;
                case '%': {
                    // The remainder works on both operands truncated to 32 bits: 7.9 % 3 gives 1
                    // and -7 % 3 gives -1, since C++ keeps the dividend's sign.
                    const int32_t li = saturate(l), ri = saturate(r);
                    if (ri == 0) return kDivideByZero;
                    // The one quotient beyond 32 bits, minimum % -1, has remainder 0.
                    v = ri == -1 ? 0.0 : static_cast<double>(li % ri);
                    break;
                }
                default:  // '^'
                    // Zero to a negative power is refused. A negative base with a fractional
                    // exponent still reaches pow, which gives NaN.
                    if (l == 0 && r < 0) return kZeroToNegative;
                    v = std::pow(l, r);
            }
            i += 3;
        } else {
            // Any other arrangement, such as two values side by side, is a syntax error.
            return kSyntaxError;
        }
        stack[w++] = {'E', v};
    }
    stack.resize(w);
    return 0;
}

}  // namespace murvel

using namespace murvel;

extern "C" int32_t MURVEL_CALL ParseString(const char* expression, double* result) {
    *result = 0;
    // An empty expression succeeds with result 0.
    if (expression[0] == '\0') return 0;
    try {
        std::vector<Token> tokens;
        if (!TokenizeExpression(expression, tokens)) return kSyntaxError;
        std::vector<Token> stack;
        // Each token is shifted at most once and reductions only shrink the stack, so it never
        // outgrows the tokens plus the bottom '$'.
        stack.reserve(tokens.size() + 1);
        stack.push_back({'$', 0});
        size_t next = 0;
        for (;;) {
            const size_t top = FindTopTerminal(stack, stack.size() - 1);
            const char a = stack[top].kind;
            const char b = next < tokens.size() ? tokens[next].kind : char{0};
            // Done when only reduced values sit above the bottom '$' and the input is at its end
            // token.
            if (a == '$' && b == '$') break;
            const int f = StackPrecedence(a), g = InputPrecedence(b);
            // Stops with status 0 on an unknown kind or at the end of input without a '$', as for
            // text that gave no tokens. result then stays 0 or takes the first reduced value.
            if (f == -1 || g == -1) break;
            if (f <= g) {
                stack.push_back(tokens[next++]);
                continue;
            }
            // Walks down the terminals from the top until one, u, has a lower stack precedence
            // than the input precedence of the terminal above it. Everything above u is the handle
            // to reduce.
            size_t t = top;
            for (;;) {
                const size_t u = FindTopTerminal(stack, t - 1);
                if (StackPrecedence(stack[u].kind) < InputPrecedence(stack[t].kind)) {
                    if (int32_t status = ReduceHandle(stack, u); status != 0) return status;
                    break;
                }
                // Reaching the bottom without that drop means no handle exists. This check also
                // keeps t - 1 from wrapping below 0.
                if (u == 0) return kSyntaxError;
                t = u;
            }
        }
        // The first reduced value above the bottom is the result; for a well-formed expression it
        // is the only one.
        for (const Token& r : stack) {
            if (r.kind == 'E') {
                *result = r.value;
                break;
            }
        }
        return 0;
    } catch (const std::bad_alloc&) {
        // A failed allocation of the token list or the stack ends here instead of leaving the C
        // function as an exception.
        return kOutOfMemory;
    }
}
