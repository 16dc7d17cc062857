// Number and text conversion: number lists, number texts, the Microsoft Binary Format
// float, line-type lengths and full-width text.
#include <gtest/gtest.h>
#include <iconv.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "murvel/include/murvel.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

// Every slot starts as the sentinel -99, so a slot GetVal leaves alone still reads -99 afterwards
// and the result shows exactly how many values were written; count goes through unchanged, zero
// and negative values included.
std::vector<double> get_val(const char* text, int count, size_t slots = 4) {
    std::vector<double> v(slots, -99);
    GetVal(text, v.data(), count);
    return v;
}

TEST(GetVal, ReadsCommaSeparatedNumbers) {
    // The unreadable piece "abc" yields 0 instead of being skipped, so each value stays at the
    // position of its comma-separated piece and 4e2 still lands in the fourth slot.
    EXPECT_EQ(get_val("1.5,2,abc,4e2", 4), (std::vector<double>{1.5, 2, 0, 400}));
    // With count 2 only the first two slots change, although the text holds four pieces.
    EXPECT_EQ(get_val("1.5,2,abc,4e2", 2), (std::vector<double>{1.5, 2, -99, -99}));
    // Fewer pieces than count: only the one piece present is written and the other slots keep -99.
    EXPECT_EQ(get_val("7", 3), (std::vector<double>{7, -99, -99, -99}));
    EXPECT_EQ(get_val("7,8", 0), (std::vector<double>{7, -99, -99, -99}));  // first always
    // A negative count behaves like zero: one value is still read.
    EXPECT_EQ(get_val("7,8", -3), (std::vector<double>{7, -99, -99, -99}));
    // An empty text still produces a single value, 0.
    EXPECT_EQ(get_val("", 2), (std::vector<double>{0, -99, -99, -99}));
    // Empty pieces between commas read as 0, so ",,5" fills three slots with 0, 0 and 5.
    EXPECT_EQ(get_val(",,5", 3), (std::vector<double>{0, 0, 5, -99}));
    GetVal("1,2", nullptr, 2);  // writes nothing
}

TEST(GetVal, ReadsTheLeadingNumberOfEachPiece) {
    // Each text is read with count 1, and the expected value is its leading number. Leading
    // blanks, tabs and newlines are skipped, 'd' and 'D' work as exponent letters, a bare "e" or
    // "e+" keeps the mantissa, and everything after the number is ignored. "0x10", "inf" and "nan"
    // therefore give 0, and a 37-digit string must round to exactly the same double as 0.1.
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {" \t-2.5e-1x", -0.25},
        {"1d3", 1000},
        {"1D-1", 0.1},
        {"+.5E1", 5},
        {"1e", 1},
        {"1e+", 1},
        {".", 0},
        {"-", 0},
        {"12abc", 12},
        {"0x10", 0},
        {"inf", 0},
        {"nan", 0},
        {"1e999", kInf},
        {"-1e999", -kInf},
        {"1e-999", 0},
        {"5.", 5},
        {"00012.50", 12.5},
        {"1 2", 1},
        {"\n3", 3},
        {"0.1000000000000000055511151231257827", 0.1},
    };
    // EXPECT_EQ compares doubles exactly, so every case must hit the precise double, not just a
    // close one.
    for (const auto& c : cases)
        EXPECT_EQ(get_val(c.text, 1)[0], c.value) << c.text;

    // Numbers beyond the range of a double by their digits, not only by their exponent.
    const std::string zeros(400, '0');
    // Here the digit count and the exponent decide the value together. For example, "1" followed
    // by 400 zeros is 10^400, and with "e-500" that becomes 1e-100. "0." followed by 400 zeros and
    // then "1" is 10^-401, which "e+500" lifts to 1e99, while "e+999" overflows to infinity. A
    // ",2" tail ends the piece, and a 20-digit negative exponent gives 0.
    const struct {
        std::string text;
        double value;
    } far[] = {
        {"0." + zeros + "1", 0},
        {"0." + zeros + "1e+50", 0},
        {"-0." + zeros + "1d5", 0},
        {"000." + zeros + "1,2", 0},
        {"1" + zeros, kInf},
        {"-1" + zeros + "e-5", -kInf},
        {"1" + zeros + "e-500", 1e-100},
        {"0." + zeros + "1e+500", 1e99},
        {"0." + zeros + "1e+999", kInf},
        {"1" + zeros + "e-99999999999999999999", 0},
    };
    // The std::string in the array owns the text, so c_str() stays valid for the whole call.
    for (const auto& c : far)
        EXPECT_EQ(get_val(c.text.c_str(), 1)[0], c.value) << c.text;
}

// Each listed locale the system accepts is switched on, and both reading and writing must still
// use '.' as the decimal point. Locales that setlocale rejects are skipped, so on a system with
// none of them this test checks nothing.
TEST(GetVal, IgnoresTheProcessLocale) {
    // The name is copied because the pointer setlocale returns may be overwritten by later
    // setlocale calls. The copy restores the original locale at the end, so tests run afterwards
    // see it again.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) == nullptr) continue;
        EXPECT_EQ(get_val("1.5,2", 2)[0], 1.5) << name;
        char out[128];
        // With two decimals, 1.5 must come out as "1.50" whatever separator the locale prefers.
        DoubleToString(1.5, out, 2);
        EXPECT_STREQ(out, "1.50") << name;
    }
    std::setlocale(LC_ALL, before.c_str());
}

// The 160-byte buffer is filled with 'Z', and every byte from 128 on must still be 'Z' after the
// call while the text ends before byte 128. A write past 128 bytes therefore fails the test even
// when the text itself is right. The return value must be 0.
std::string text_of(double v, int decimals) {
    char out[160];
    std::memset(out, 'Z', sizeof out);
    EXPECT_EQ(DoubleToString(v, out, decimals), 0);
    const size_t n = std::strlen(out);
    EXPECT_LT(n, 128u) << v;
    for (size_t i = 128; i < sizeof out; ++i)
        EXPECT_EQ(out[i], 'Z') << v;
    return out;
}

TEST(DoubleToString, FourteenDigitsAndTheDecimalsRule) {
    // A value with decimals gives its text. A count of 0 or more cuts the digits to that many
    // places: 123.456 with 2 gives "123.45", not rounded up, and 0 gives "123.". Among negative
    // counts, -1 keeps the integer part ("-0" for -0.5). Both -2 and -3 trim trailing zeros, but
    // -2 keeps a bare point on whole numbers ("100.", even "0." for -0.0) and -3 does not ("100").
    struct Case {
        double v;
        int decimals;
        const char* text;
    } cases[] = {
        {123.456, 2, "123.45"},
        {123.456, -1, "123"},
        {123.456, -2, "123.456"},
        {123.456, -3, "123.456"},
        {100, -2, "100."},
        {100, -3, "100"},
        {0.00125, 5, "0.00125"},
        {-0.5, -1, "-0"},
        {0, 3, "0.000"},
        {123.456, 0, "123."},
        {123.456, -4, "123.456"},
        {0.3, 20, "0.30000000000000"},
        {0, -3, "0"},
        {-0.0, -2, "0."},
        {1.0 / 3, 99, "0.33333333333333"},
        {2.0 / 3, -2, "0.66666666666667"},
        {99999999999999.5, -3, "100000000000000"},
        {12345678901234, -2, "12345678901234."},
    };
    // No case ever shows more than 14 significant digits. 1/3 with 99 decimals stops at 14 threes,
    // 2/3 rounds its last digit up to 7, and 99999999999999.5 carries into a 15th place as
    // "100000000000000".
    for (const auto& c : cases)
        EXPECT_EQ(text_of(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
}

TEST(DoubleToString, LargeAndSmallMagnitudesKeepTheirValue) {
    EXPECT_EQ(text_of(1e14, -3), "100000000000000");
    // Digits past the 14th are printed as zeros, so 123456789012345678 becomes 123456789012350000
    // and keeps its magnitude.
    EXPECT_EQ(text_of(123456789012345678.0, -1), "123456789012350000");
    EXPECT_EQ(text_of(-2.5e20, 2), "-250000000000000000000.");
    // Very large and very small magnitudes switch to exponent form ("1E+300", "1.250E-200"). The
    // decimals rule still applies to the mantissa, so -1 prints "1E-200".
    EXPECT_EQ(text_of(1e300, -3), "1E+300");
    EXPECT_EQ(text_of(-1.5e300, -2), "-1.5E+300");
    EXPECT_EQ(text_of(1.25e-200, 3), "1.250E-200");
    EXPECT_EQ(text_of(1.25e-200, -1), "1E-200");
    // 1e-100 is still written out in full: "0.", then 99 zeros, then "1", 102 characters, which
    // fits in 128 bytes.
    EXPECT_EQ(text_of(1e-100, -2), "0." + std::string(99, '0') + "1");
    EXPECT_EQ(text_of(std::nan(""), 2), "NaN");
    EXPECT_EQ(text_of(kInf, 2), "Infinity");
    EXPECT_EQ(text_of(-kInf, -3), "-Infinity");
    // Every magnitude fits in 128 bytes, and the text reads back to the 14-digit value.
    for (int e = -320; e <= 308; ++e) {
        for (double m : {1.0, -9.87654321012345}) {
            const double v = m * std::pow(10.0, e);
            // text_of is called before the skip below, so the 128-byte bound is also checked for
            // values that underflow to zero or overflow to infinity, such as
            // -9.87654321012345e308.
            const std::string t = text_of(v, -2);
            if (v == 0 || !std::isfinite(v)) continue;
            const double back = std::strtod(t.c_str(), nullptr);
            // A relative tolerance of 1e-12 accepts the rounding to 14 significant digits. The
            // mantissa -9.87654321012345 has 15 digits, so rounding really happens.
            EXPECT_NEAR(back / v, 1, 1e-12) << t;
        }
    }
}

// ---- Microsoft Binary Format ----------------------------------------------------------

std::vector<unsigned char> mbf_to_ieee(std::vector<unsigned char> in) {
    // Both outputs start as 0xEE, so any byte the conversion does not write shows up in the
    // comparison.
    std::vector<unsigned char> out(4, 0xEE);
    MSBinToIEEE(in.data(), out.data());
    return out;
}
std::vector<unsigned char> ieee_to_mbf(std::vector<unsigned char> in) {
    std::vector<unsigned char> out(4, 0xEE);
    IEEEToMSBin(in.data(), out.data());
    return out;
}
// memcpy copies the float's bytes in host order. The expectations list the low mantissa byte first
// and the sign and exponent byte last, as 1.0f is {0, 0, 0x80, 0x3F}, which holds on a
// little-endian host.
std::vector<unsigned char> bytes_of(float f) {
    std::vector<unsigned char> b(4);
    std::memcpy(b.data(), &f, 4);
    return b;
}
float float_of(const std::vector<unsigned char>& b) {
    float f;
    std::memcpy(&f, b.data(), 4);
    return f;
}
// The value a Microsoft Binary Format single stands for.
double mbf_value(const std::vector<unsigned char>& b) {
    // An exponent byte of 0 means zero whatever the other three bytes hold.
    if (b[3] == 0) return 0;
    // Bit 7 of byte 2 is the sign. Its low seven bits, followed by bytes 1 and 0, form a 23-bit
    // fraction under an implicit leading 1, so 0x7FFFFF gives 2 - 2^-23.
    const double m = 1 + ((b[2] & 0x7F) * 65536.0 + b[1] * 256.0 + b[0]) / 8388608.0;
    // The exponent byte is biased by 129 against ldexp's power. So {0, 0, 0, 0x81} is 1 *
    // 2^(129-129) = 1.0, and {0, 0, 0x80, 0x84} is -(1 * 2^(132-129)) = -8.
    return std::ldexp((b[2] & 0x80) ? -m : m, b[3] - 129);
}

using Bytes = std::vector<unsigned char>;

TEST(MicrosoftBinaryFormat, Examples) {
    EXPECT_EQ(mbf_to_ieee({0, 0, 0, 0x81}), (Bytes{0, 0, 0x80, 0x3F}));
    EXPECT_EQ(ieee_to_mbf({0, 0, 0x80, 0x3F}), (Bytes{0, 0, 0, 0x81}));
    EXPECT_EQ(mbf_to_ieee({1, 2, 3, 0}), (Bytes{0, 0, 0, 0}));  // exponent 0 is zero
    EXPECT_EQ(ieee_to_mbf({0, 0, 0, 0}), (Bytes{0, 0, 0, 0}));
    // The same -8 in both directions: exponent byte 0x84 with the sign bit set in byte 2.
    EXPECT_EQ(float_of(mbf_to_ieee({0, 0, 0x80, 0x84})), -8.0f);
    EXPECT_EQ(ieee_to_mbf(bytes_of(-8.0f)), (Bytes{0, 0, 0x80, 0x84}));
}

TEST(MicrosoftBinaryFormat, DenseRoundTripOfEveryExponent) {
    // Exponents 3..255 of the format map onto the normal IEEE exponents 1..253 and back
    // bit for bit; the mantissas are sampled densely, both signs.
    for (int e = 3; e <= 255; ++e) {
        // A step of 4099 visits 2047 mantissas for each exponent. Across 253 exponents and two
        // signs that is about a million conversions in each direction.
        for (uint32_t m = 0; m < (1u << 23); m += 4099) {
            for (unsigned sign : {0u, 0x80u}) {
                const unsigned char mbf[4] = {
                    static_cast<unsigned char>(m), static_cast<unsigned char>(m >> 8),
                    static_cast<unsigned char>(sign | (m >> 16)), static_cast<unsigned char>(e)};
                unsigned char ieee[4], back[4];
                MSBinToIEEE(mbf, ieee);
                IEEEToMSBin(ieee, back);
                float f;
                std::memcpy(&f, ieee, 4);
                // The expected value is computed with the same formula as mbf_value. For e = 3 it
                // is 2^-126, the smallest normal float, and for e = 255 it is 2^126.
                const double want = std::ldexp((sign ? -1 : 1) * (1 + m / 8388608.0), e - 129);
                // ASSERT stops at the first mismatch, so one wrong formula does not report a
                // million failures.
                ASSERT_EQ(static_cast<double>(f), want) << e << " " << m;
                ASSERT_EQ(std::memcmp(back, mbf, 4), 0) << e << " " << m;
            }
        }
    }
}

TEST(MicrosoftBinaryFormat, ValuesOutsideTheSharedRange) {
    // The two lowest exponents of the format are IEEE denormals.
    for (Bytes mbf : {Bytes{0, 0, 0, 1}, Bytes{0, 0, 0, 2}, Bytes{0x12, 0x34, 0xD6, 2},
                      Bytes{0xFF, 0xFF, 0x7F, 1}}) {
        // Exponent bytes 1 and 2 give 2^-128 and 2^-127 times the mantissa, which lies below the
        // smallest normal float. The result must equal mbf_value cast to float, so the conversion
        // has to produce the same denormal a float cast does.
        const float f = float_of(mbf_to_ieee(mbf));
        EXPECT_TRUE(std::isfinite(f));
        EXPECT_EQ(f, static_cast<float>(mbf_value(mbf)));
    }
    // IEEE values without a counterpart: zero below, the largest magnitude above, NaN to 0.
    const Bytes largest{0xFF, 0xFF, 0x7F, 0xFF}, largest_neg{0xFF, 0xFF, 0xFF, 0xFF};
    // Negative zero comes out as all zero bytes, with no sign bit, the same as positive zero.
    EXPECT_EQ(ieee_to_mbf(bytes_of(-0.0f)), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(ieee_to_mbf(bytes_of(std::numeric_limits<float>::denorm_min())), (Bytes{0, 0, 0, 0}));
    // 2^-129 is below 2^-128, the smallest value exponent byte 1 can hold, so it becomes zero.
    EXPECT_EQ(ieee_to_mbf(bytes_of(std::ldexp(1.0f, -129))), (Bytes{0, 0, 0, 0}));
    // 1.5 * 2^-128 is a float denormal, yet the format holds it exactly with exponent byte 1.
    EXPECT_EQ(mbf_value(ieee_to_mbf(bytes_of(std::ldexp(1.5f, -128)))), std::ldexp(1.5, -128));
    EXPECT_EQ(mbf_value(ieee_to_mbf(bytes_of(-std::ldexp(1.25f, -127)))), -std::ldexp(1.25, -127));
    // 2^127 is above the format's top value, 2^126 * (2 - 2^-23), so it saturates to the largest
    // pattern. Float max and infinity do the same, and negative infinity keeps its sign.
    EXPECT_EQ(ieee_to_mbf(bytes_of(std::ldexp(1.0f, 127))), largest);
    EXPECT_EQ(ieee_to_mbf(bytes_of(std::numeric_limits<float>::max())), largest);
    EXPECT_EQ(ieee_to_mbf(bytes_of(std::numeric_limits<float>::infinity())), largest);
    EXPECT_EQ(ieee_to_mbf(bytes_of(-std::numeric_limits<float>::infinity())), largest_neg);
    // NaN has no counterpart and becomes zero.
    EXPECT_EQ(ieee_to_mbf(bytes_of(std::numeric_limits<float>::quiet_NaN())), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(ieee_to_mbf(bytes_of(std::ldexp(1.9f, 126))),
              (Bytes{0x33, 0x33, 0x73, 0xFF}));  // the largest shared exponent stays exact
    EXPECT_EQ(mbf_value(largest), std::ldexp(2.0 - std::ldexp(1.0, -23), 126));
}

TEST(LineType, LengthOfADefinition) {
    const uint16_t a[] = {500, 200, 0}, empty[] = {0}, big[] = {65535, 1, 0};
    // 500 + 200 = 700 and 65535 + 1 = 65536 give 7 and 655.36: each expected length is the sum of
    // the entries before the terminating 0, divided by 100. The second case shows the sum is not
    // kept in 16 bits.
    EXPECT_DOUBLE_EQ(GetLTypeDefLength(a), 7);
    EXPECT_EQ(GetLTypeDefLength(empty), 0);
    EXPECT_DOUBLE_EQ(GetLTypeDefLength(big), 655.36);
}

// ---- Full-width text ------------------------------------------------------------------

std::string han_to_zen(const std::string& src, int32_t* n = nullptr) {
    // Two output bytes per input byte plus one for the terminator. The 0x7F fill lets the check
    // below see that a NUL is written right after the returned count, and that count, not strlen,
    // decides the result's length.
    std::string dst(2 * src.size() + 1, '\x7F');
    const int32_t written = HanToZen(src.c_str(), dst.data());
    if (n) *n = written;
    EXPECT_EQ(dst[static_cast<size_t>(written)], '\0');
    return dst.substr(0, static_cast<size_t>(written));
}

// Decodes code page 932 to UTF-16 code units.
std::u16string decode_cp932(const std::string& s) {
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    // Four bytes per input byte leaves room for the UTF-16 output.
    std::string out(s.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(s.data());
    size_t in_left = s.size(), out_left = out.size();
    char* o = out.data();
    iconv(cd, &in, &in_left, &o, &out_left);
    iconv_close(cd);
    std::u16string u;
    // The code units are assembled low byte first, as in UTF-16LE. o has advanced past the last
    // byte iconv wrote, so only converted output is read.
    for (char* p = out.data(); p + 1 < o; p += 2)
        u += static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                   (static_cast<unsigned char>(p[1]) << 8));
    return u;
}

TEST(HanToZen, ConvertsSingleBytesToFullWidth) {
    int32_t n = 0;
    EXPECT_EQ(han_to_zen("A1", &n), "\x82\x60\x82\x50");
    // Two single-byte input characters become four bytes, and the returned count says so.
    EXPECT_EQ(n, 4);
    EXPECT_EQ(han_to_zen("", &n), "");
    EXPECT_EQ(n, 0);
    // Space and the five characters skipped by the loop below each map to two bytes, so seven
    // inputs give fourteen.
    EXPECT_EQ(han_to_zen(" a~\\\"'`"), "\x81\x40\x82\x81\x81\x50\x81\x8F\x81\x68\x81\x66\x81\x65");
    // Voicing marks stay separate; small kana stay small; the long-vowel mark.
    EXPECT_EQ(han_to_zen("\xB6\xDE\xA7\xB0"), "\x83\x4A\x81\x4A\x83\x40\x81\x5B");
    // Double-byte characters are copied.
    EXPECT_EQ(han_to_zen("\x93\xFA\x96\x7B"
                         "x"),
              "\x93\xFA\x96\x7B\x82\x98");

    // Every printable ASCII character becomes its full-width form (U+FF01..U+FF5E), except
    // the space and the five with their own choices.
    for (int c = 0x21; c <= 0x7E; ++c) {
        // The loop starts at 0x21, which leaves out space; these five are checked separately
        // above.
        if (std::strchr("\\~\"'`", c) != nullptr) continue;
        const std::u16string u = decode_cp932(han_to_zen(std::string(1, static_cast<char>(c))));
        ASSERT_EQ(u.size(), 1u) << c;
        // 0xFEE0 + c places ASCII 0x21..0x7E at U+FF01..U+FF5E; for example '!' (0x21) must decode
        // to U+FF01.
        EXPECT_EQ(u[0], static_cast<char16_t>(0xFEE0 + c)) << c;
    }
    // Every half-width katakana becomes a katakana or kana punctuation character.
    for (int c = 0xA1; c <= 0xDF; ++c) {
        const std::u16string u = decode_cp932(han_to_zen(std::string(1, static_cast<char>(c))));
        ASSERT_EQ(u.size(), 1u) << c;
        // U+3000..U+30FF covers CJK punctuation, hiragana and katakana; each single byte
        // 0xA1..0xDF must decode to exactly one character there.
        EXPECT_TRUE((u[0] >= 0x3000 && u[0] <= 0x30FF)) << c;
    }
    EXPECT_EQ(decode_cp932(han_to_zen("\xB1\xDD\xA6")), u"アンヲ");
}

TEST(HanToZen, BytesWithoutFullWidthFormAreCopied) {
    int32_t n = 0;
    // Tab has no wide form and is copied as one byte, so three input bytes give 2 + 1 + 2 = 5.
    EXPECT_EQ(han_to_zen("a\tb", &n), "\x82\x81\t\x82\x82");
    EXPECT_EQ(n, 5);
    // None of these seven bytes has a wide form; all are copied unchanged and counted one each.
    EXPECT_EQ(han_to_zen("\x80\xA0\xFD\xFE\xFF\x7F\x01", &n), "\x80\xA0\xFD\xFE\xFF\x7F\x01");
    EXPECT_EQ(n, 7);
    // A lead byte without its second byte is dropped.
    EXPECT_EQ(han_to_zen("A\x82", &n), "\x82\x60");
    EXPECT_EQ(n, 2);
}

}  // namespace
