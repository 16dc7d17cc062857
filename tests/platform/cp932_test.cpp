// Code page 932 at the file boundary: the vendor table (not plain Shift-JIS), replacement of
// broken input without losing the rest, the strict variants, and use from several threads.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/text/cp932.h"

using namespace platform::text;

namespace {
const std::string kFffd = "\xEF\xBF\xBD";

// Decoding straight through iconv, the way the decoder's table is meant to reproduce: ASCII
// copied; from each byte 0x80 and up, a segment up to the next byte below 0x40 handed to
// iconv; a sequence iconv refuses replaced by U+FFFD and skipped one byte at a time.
class IconvDecoder {
  public:
    IconvDecoder() : cd_(iconv_open("UTF-8", "CP932")) {}
    ~IconvDecoder() { iconv_close(cd_); }
    bool ready() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    Conversion decode(std::string_view in) {
        Conversion out;
        size_t i = 0;
        while (i < in.size()) {
            if (static_cast<unsigned char>(in[i]) < 0x80) {
                out.text += in[i++];
                continue;
            }
            size_t k = i + 1;
            while (k < in.size() && static_cast<unsigned char>(in[k]) >= 0x40)
                ++k;
            segment(in, i, k, out);
            i = k;
        }
        return out;
    }

  private:
    void segment(std::string_view in, size_t begin, size_t end, Conversion& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in_ptr = const_cast<char*>(in.data() + begin);
        size_t in_left = end - begin;
        while (in_left > 0) {
            char buf[64];
            char* out_ptr = buf;
            size_t out_left = sizeof buf;
            const size_t r = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
            out.text.append(buf, sizeof buf - out_left);
            if (r != static_cast<size_t>(-1) || errno == E2BIG) continue;
            if (out.replaced++ == 0) out.first_bad = static_cast<size_t>(in_ptr - in.data());
            out.text += kFffd;
            ++in_ptr;
            --in_left;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
    }

    iconv_t cd_;
};

void expect_same(const Conversion& got, const Conversion& want, std::string_view bytes) {
    std::string hex;
    for (char c : bytes) {
        static const char digits[] = "0123456789ABCDEF";
        hex += digits[static_cast<unsigned char>(c) >> 4];
        hex += digits[static_cast<unsigned char>(c) & 15];
        hex += ' ';
    }
    ASSERT_EQ(got.text, want.text) << hex;
    ASSERT_EQ(got.replaced, want.replaced) << hex;
    ASSERT_EQ(got.first_bad, want.first_bad) << hex;
}

}  // namespace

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
        EXPECT_TRUE(is_cp932_text(c.bytes)) << c.text;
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
        EXPECT_FALSE(is_cp932_text(c.bytes));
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

// The decoder's table against iconv itself: every pair of bytes, alone and between bytes
// that end, continue or start a character, and random runs of high bytes with a little
// ASCII (where lead bytes, cut-off characters and bad trail bytes meet).
TEST(Cp932, DecodesAsIconvDoesEveryByteAndPair) {
    IconvDecoder iconv_decoder;
    ASSERT_TRUE(iconv_decoder.ready());
    const std::string contexts[][2] = {
        {"", ""}, {"a", ","}, {"\x82", "\x40"}, {"\x82\xa0", "\x81"}, {"\xb1", "\xfc"}};
    for (unsigned first = 0; first < 256; ++first) {
        for (unsigned second = 0; second < 256; ++second) {
            const std::string pair = {static_cast<char>(first), static_cast<char>(second)};
            for (const auto& [before, after] : contexts) {
                const std::string bytes = before + pair + after;
                expect_same(cp932_decode(bytes), iconv_decoder.decode(bytes), bytes);
                if (HasFatalFailure()) return;
            }
        }
    }
    // The random runs also go through one Conversion used again and again, as the readers
    // decode line after line: nothing of an earlier text or count may remain.
    std::mt19937 random(932);
    Conversion reused;
    // `size` random bytes, one in `ascii_one_in` of them ASCII, the rest high bytes.
    const auto check_random = [&](size_t size, unsigned ascii_one_in) {
        std::string bytes(size, ' ');
        for (char& c : bytes)
            c = static_cast<char>(random() % ascii_one_in == 0 ? 0x20 + random() % 0x60
                                                               : 0x80 + random() % 0x80);
        const Conversion expected = iconv_decoder.decode(bytes);
        expect_same(cp932_decode(bytes), expected, bytes);
        cp932_decode(bytes, reused);
        expect_same(reused, expected, bytes);
    };
    for (int n = 0; n < 20000 && !HasFatalFailure(); ++n)
        check_random(random() % 12, 4);
    // Long runs that grow far beyond their bytes (half-width kana and replacements make
    // three bytes of one), decoded whole.
    for (int n = 0; n < 20 && !HasFatalFailure(); ++n)
        check_random(5000, 8);
}
