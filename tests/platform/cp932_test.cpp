// Code page 932 at the file boundary: the vendor table (not plain Shift-JIS), replacement of
// broken input without losing the rest, the strict variants, and use from several threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/text/cp932.h"

using namespace platform::text;

namespace {
const std::string kFffd = "\xEF\xBF\xBD";
}

TEST(Cp932, DecodesTheVendorTable) {
    struct Case {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"Pmark_1=1.2 \\ ~", "Pmark_1=1.2 \\ ~"},                    // 0x5C stays a backslash
        {"\x95\x57\x8d\x82\x95\xb6\x8e\x9a\x8d\x82", "標高文字高"},  //
        {"\x91\xaa\x93\x5f", "測点"},                                // trail byte 0x5F
        {"\xb1", "ｱ"},                                               // half-width kana
        {"\x87\x40\xfa\x40", "①ⅰ"},                                  // vendor extensions
        {"\x81\x60", "～"},                                          // full-width tilde
        {std::string("a\0b", 3), std::string("a\0b", 3)},            // NUL survives
        {"", ""},
    };
    for (const auto& c : cases) {
        const Conversion d = cp932_decode(c.bytes);
        EXPECT_EQ(d.text, c.text);
        EXPECT_TRUE(d.exact()) << c.text;
        EXPECT_EQ(cp932_encode(c.text).text, c.bytes) << c.text;
    }
}

TEST(Cp932, ReplacesBrokenInputAndKeepsTheRest) {
    struct Case {
        std::string bytes;
        std::string text;
        size_t replaced;
        size_t first_bad;
    } cases[] = {
        {"\x80", kFffd, 1, 0},                                // no such single byte
        {"a\x81\nb", "a" + kFffd + "\nb", 1, 1},              // bad trail: the LF is kept
        {"ab\x82", "ab" + kFffd, 1, 2},                       // lead byte cut off at the end
        {"\xfd\xfe\xff", kFffd + kFffd + kFffd, 3, 0},        //
        {"\x82\xa0\xa0\x82\xa0", "あ" + kFffd + "あ", 1, 2},  //
    };
    for (const auto& c : cases) {
        const Conversion d = cp932_decode(c.bytes);
        EXPECT_EQ(d.text, c.text);
        EXPECT_EQ(d.replaced, c.replaced);
        EXPECT_EQ(d.first_bad, c.first_bad);
        size_t offset = 99;
        EXPECT_FALSE(cp932_to_utf8_strict(c.bytes, &offset));
        EXPECT_EQ(offset, c.first_bad);
    }
    EXPECT_EQ(cp932_to_utf8_strict("\x91\xaa\x93\x5f"), "測点");
}

TEST(Cp932, EncodingMarksWhatCodePage932CannotHold) {
    struct Case {
        std::string text;
        std::string bytes;
        size_t first_bad;
    } cases[] = {
        {"1€", "1?", 1},                 // no form in code page 932
        {"\xF0\x9F\x98\x80x", "?x", 0},  // a four-byte character is one "?"
        {"測\xff", "\x91\xaa?", 3},      // not UTF-8 at all
        {"a\xe3\x81", "a??", 1},         // a character cut off
    };
    for (const auto& c : cases) {
        const Conversion e = cp932_encode(c.text);
        EXPECT_EQ(e.text, c.bytes) << c.text;
        EXPECT_EQ(e.first_bad, c.first_bad) << c.text;
        size_t offset = 99;
        EXPECT_FALSE(utf8_to_cp932_strict(c.text, &offset));
        EXPECT_EQ(offset, c.first_bad);
    }
}

TEST(Cp932, LargeBuffersConvertWhole) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "測点" + std::to_string(i) + ",ｱ①\r\n";
    const std::string bytes = utf8_to_cp932(text);
    EXPECT_LT(bytes.size(), text.size());
    EXPECT_EQ(cp932_to_utf8(bytes), text);
}

TEST(Cp932, ThreadsConvertIndependently) {
    const std::string bytes = "\x95\x57\x8d\x82\x80" + std::string(1000, 'x') + "\x91\xaa\x93\x5f";
    const Conversion expected = cp932_decode(bytes);
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                const Conversion d = cp932_decode(bytes);
                if (d.text != expected.text || d.replaced != 1) ++mismatches[t];
                if (cp932_encode(d.text).text.size() != bytes.size()) ++mismatches[t];
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}
