// The name-pattern operator: wildcards, lists and ranges, characters rather than bytes,
// invalid patterns found before any name is matched, and no exponential backtracking.
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/like.h"
#include "test_support.h"

using namespace platform::runtime;
using test_support::error_of;

TEST(Like, MatchesWholeNamesAgainstWholePatterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"A*", "A", true},
        {"A*", "A1", true},
        {"A*", "AB-3", true},
        {"A*", "a1", false},
        {"T?", "T1", true},
        {"T?", "TA", true},
        {"T?", "T10", false},
        {"No#", "No5", true},
        {"No#", "No12", false},
        {"[!A-C]*", "D1", true},
        {"[!A-C]*", "B1", false},
        {"[!A-C]*", "", false},
        {"", "", true},
        {"", "a", false},
        {"abc", "abc", true},
        {"abc", "abcd", false},
        {"abc", "ab", false},
        {"*", "", true},
        {"*", "測点1", true},
        {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "abc", true},
        {"a*b*c", "acb", false},
        {"*a", "banana", true},
        {"*ab*ab", "xabyabab", true},
        {"[*]", "*", true},
        {"[*]", "a", false},
        {"[?#[]", "[", true},
        {"[?#[]", "#", true},
        {"[?#[]", "1", false},
        {"[-a]", "-", true},
        {"[a-]", "-", true},
        {"[-a]", "b", false},
        {"[!-a]", "b", true},
        {"[!-a]", "-", false},
        {"]!", "]!", true},
        {"a[]b", "ab", true},
        {"[!]", "x", true},
        {"[!]", "", false},
        {"[a-cx]", "x", true},
        {"[a-cx]", "d", false},
        {"K*", "k1", false},
        // Characters, not bytes; full-width and half-width differ.
        {"測点#", "測点1", true},
        {"測点#", "測点１", false},
        {"?", "測", true},
        {"??", "測", false},
        {"[あ-ん]*", "かな", true},
        {"[あ-ん]*", "カナ", false},
        {"A", "Ａ", false},
        {"ｱ?", "ｱｲ", true},
        // A byte that is not UTF-8 is one character.
        {"a?", "a\xff", true},
        {"a?", "a\xe3\x81", false},
        {"a??", "a\xe3\x81", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(like(c.name, c.pattern), c.match) << c.name << " Like " << c.pattern;
    }
}

TEST(Like, InvalidPatternsAreError93BeforeAnyNameIsLookedAt) {
    for (const char* p : {"[A", "[", "A[!", "[z-a]", "[!b-a]", "x*[ab"}) {
        EXPECT_EQ(error_of([&] { check_pattern(p); }), 93) << p;
        EXPECT_FALSE(is_valid_pattern(p)) << p;
        // Also when the name would fail before the bad part is reached.
        EXPECT_EQ(error_of([&] { like("B", p); }), 93) << p;
    }
    for (const char* p : {"", "A*", "[a-a]", "[]", "]", "[!]"})
        EXPECT_TRUE(is_valid_pattern(p));
}

TEST(Like, BacktrackingStaysPolynomial) {
    // With one backtracking point per "*" tried in turn this would take about n^10 steps.
    const std::string name(20000, 'a');
    EXPECT_FALSE(like(name, "*a*a*a*a*a*a*a*a*a*a*b"));
    EXPECT_TRUE(like(name + "b", "*a*a*a*a*a*a*a*a*a*a*b"));
    const NamePattern compiled("*a?a#*");
    EXPECT_TRUE(compiled.matches("xxaba1"));
    EXPECT_FALSE(compiled.matches(name));
}
