// The run time's text functions count characters: Japanese texts, texts with bytes that are
// not UTF-8, the error 5 cases, what trimming leaves alone, and the visible form of a text
// that a message quotes.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/chars.h"
#include "platform/text/escape.h"
#include "test_support.h"

using namespace platform::text;
using test_support::error_of;

TEST(TextFunctions, CountCharactersNotBytes) {
    struct Case {
        std::string s;
        int64_t len;
    } cases[] = {
        {"", 0},      {"abc", 3},      {"標高文字高", 5}, {"ｱｲ", 2},          {"😀a", 2},
        {"a\xff", 2}, {"\xe3\x81", 2}, {"\xc0\x80", 2},   {"\xed\xa0\x80", 3}};  // overlong and
                                                                                 // surrogate forms
                                                                                 // are raw bytes
    for (const auto& c : cases)
        EXPECT_EQ(len(c.s), c.len) << c.s;
}

TEST(TextFunctions, LeftRightMidTakeCharacters) {
    const std::string s = "No.測点12";
    EXPECT_EQ(left(s, 4), "No.測");
    EXPECT_EQ(left(s, 0), "");
    EXPECT_EQ(left(s, 99), s);
    EXPECT_EQ(right(s, 3), "点12");
    EXPECT_EQ(right(s, 99), s);
    EXPECT_EQ(mid(s, 4), "測点12");
    EXPECT_EQ(mid(s, 4, 2), "測点");
    EXPECT_EQ(mid(s, 7, 5), "2");
    EXPECT_EQ(mid(s, 8), "");
    EXPECT_EQ(mid(s, 99, 1), "");
    EXPECT_EQ(mid(s, 1, 0), "");
    // A byte that is not UTF-8 is a character of its own and is kept.
    const std::string broken = "a\xff測\xe3\x81";
    EXPECT_EQ(mid(broken, 2, 2), "\xff測");
    EXPECT_EQ(right(broken, 2), "\xe3\x81");
    EXPECT_EQ(std::string(left(broken, 2)) + std::string(mid(broken, 3)), broken);
}

TEST(TextFunctions, NegativeArgumentsAreError5) {
    const std::string s = "abc";
    EXPECT_EQ(error_of([&] { left(s, -1); }), 5);
    EXPECT_EQ(error_of([&] { right(s, -1); }), 5);
    EXPECT_EQ(error_of([&] { mid(s, 0); }), 5);
    EXPECT_EQ(error_of([&] { mid(s, 1, -1); }), 5);
    EXPECT_EQ(error_of([&] { instr(s, "a", 0); }), 5);
}

TEST(TextFunctions, TrimRemovesTheAsciiSpaceOnly) {
    struct Case {
        std::string s, trimmed, left_trimmed, right_trimmed;
    } cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
        {"　測点　", "　測点　", "　測点　", "　測点　"},  // U+3000 stays
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim(c.s), c.trimmed);
        EXPECT_EQ(ltrim(c.s), c.left_trimmed);
        EXPECT_EQ(rtrim(c.s), c.right_trimmed);
    }
}

TEST(TextFunctions, InstrFindsWholeCharacters) {
    struct Case {
        std::string s, find;
        int64_t start, pos;
    } cases[] = {
        {"abcabc", "c", 1, 3},
        {"abcabc", "c", 4, 6},
        {"abcabc", "x", 1, 0},
        {"標高文字高", "高", 1, 2},
        {"標高文字高", "高", 3, 5},
        {"abc", "", 2, 2},
        {"abc", "", 4, 4},
        {"abc", "", 5, 0},
        {"", "", 1, 0},
        {"abc", "c", 9, 0},
        {"あ", "\x81\x82", 1, 0},    // the tail of a character is not a
                                     // match
        {"\xe3\x81", "\x81", 1, 2},  // a raw byte is a character of its own
        {"bあ", "b\xe3", 1, 0},      // nor is its head
    };
    for (const auto& c : cases) {
        EXPECT_EQ(instr(c.s, c.find, c.start), c.pos) << c.s << " / " << c.find << " @" << c.start;
    }
}

TEST(TextFunctions, CaseConversionTouchesAsciiLettersOnly) {
    EXPECT_EQ(ucase("abcＡｂｃ測z"), "ABCＡｂｃ測Z");
    EXPECT_EQ(trim(" literal "), "literal");
    EXPECT_EQ(lcase("ABCＡｂｃ測Z"), "abcＡｂｃ測z");
}

// The parts are views: they cannot be taken of a temporary string.
template <class T>
concept TakesParts = requires(T&& t) {
    mid(std::forward<T>(t), 1);
};
static_assert(TakesParts<const std::string&>);
static_assert(TakesParts<std::string&>);
static_assert(TakesParts<const char (&)[4]>);
static_assert(!TakesParts<std::string>);

TEST(TextFunctions, VisibleTextShowsWhatABoxCouldNotShow) {
    const struct {
        std::string s;
        std::string shown;
    } cases[] = {
        {"基準点A", "基準点A"},
        {"a\\b", "a\\b"},  // a backslash stays
        {std::string("P\0\x1b\x1a\x7f", 5), "P\\x00\\x1B\\x1A\\x7F"},
        {"a\tb\r\nc", "a\\x09b\\x0D\\x0Ac"},
        {"\xc2\x85x", "\\u0085x"},            // a control of the upper half
        {"\xff\xe3\x81", "\\xFF\\xE3\\x81"},  // bytes that are not UTF-8
        {"\xef\xbf\xbd", "\xef\xbf\xbd"},     // U+FFFD is visible as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(visible_text(c.s), c.shown) << c.s;
}
