// Number and text conversion: number lists, number texts, the four-byte Microsoft Binary
// Format float, line-type lengths and full-width text.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "murvel/internal.h"

using namespace murvel;

namespace {

bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The leading number of a text as the C library's atof reads it in the "C" locale, but
// only in decimal form: blanks, sign, digits with one ".", an exponent after e, E, d or D.
// 0 when no number starts the text; an overflow gives an infinity, an underflow 0.
double leading_number(const char* s, const char* end) {
    while (s < end && is_space(*s))
        ++s;
    bool negative = false;
    if (s < end && (*s == '+' || *s == '-')) negative = *s++ == '-';
    const char* start = s;
    size_t digits = 0;
    while (s < end && is_digit(*s))
        ++s, ++digits;
    if (s < end && *s == '.') {
        ++s;
        while (s < end && is_digit(*s))
            ++s, ++digits;
    }
    if (digits == 0) return 0;
    const char* mantissa_end = s;
    bool tiny = false;
    if (s < end && (*s == 'e' || *s == 'E' || *s == 'd' || *s == 'D')) {
        const char* e = s + 1;
        if (e < end && (*e == '+' || *e == '-')) tiny = *e++ == '-';
        if (e < end && is_digit(*e)) {
            while (e < end && is_digit(*e))
                ++e;
            s = e;
        }
    }
    // The decimal magnitude of the number, only needed when it leaves the range of a double:
    // the place of its first significant digit relative to the point, plus the exponent.
    const auto magnitude = [&] {
        const char* point = std::find(start, mantissa_end, '.');
        const char* first =
            std::find_if(start, mantissa_end, [](char c) { return c >= '1' && c <= '9'; });
        int64_t m = first < point ? point - first : -(first - point - 1);
        int64_t e = 0;
        for (const char* p = mantissa_end + 1; p < s; ++p)
            if (is_digit(*p)) e = std::min<int64_t>(e * 10 + (*p - '0'), 1'000'000'000);
        return m + (tiny ? -e : e);
    };
    double v = 0;
    std::from_chars_result r{};
    if (s != mantissa_end && *mantissa_end != 'e' && *mantissa_end != 'E') {
        // from_chars knows the exponent only after "e".
        std::string text(start, s);
        text[static_cast<size_t>(mantissa_end - start)] = 'e';
        r = std::from_chars(text.data(), text.data() + text.size(), v);
    } else {
        r = std::from_chars(start, s, v);
    }
    // On a range error from_chars leaves v alone: the magnitude tells overflow from underflow.
    if (r.ec == std::errc::result_out_of_range)
        v = magnitude() > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -v : v;
}

// The 14 significant digits of a non-zero finite value, rounded, and the position of the
// decimal point relative to them (the classic ecvt conversion).
void significant_digits(double v, char (&digits)[14], int& point) {
    char buf[40];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 13);
    digits[0] = buf[0];
    std::memcpy(digits + 1, buf + 2, 13);
    // buf: "d.ddddddddddddde+XX"
    int exp = 0;
    std::from_chars(buf + 17, r.ptr, exp);
    point = (buf[16] == '-' ? -exp : exp) + 1;
}

// The full-width forms, code page 932, of the single-byte characters 0x20..0x7E and
// 0xA1..0xDF, high byte first.
constexpr uint16_t kFullWidthAscii[] = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B,
    0x8143, 0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,
    0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262,
    0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,
    0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279, 0x816D,
    0x818F, 0x816E, 0x814F, 0x8151, 0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,
    0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293,
    0x8294, 0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,
};
constexpr uint16_t kFullWidthKana[] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};
static_assert(sizeof kFullWidthAscii / sizeof kFullWidthAscii[0] == 0x7F - 0x20);
static_assert(sizeof kFullWidthKana / sizeof kFullWidthKana[0] == 0xE0 - 0xA1);

// The full-width form of a single byte, 0 when it has none.
uint16_t full_width(unsigned char c) {
    if (c >= 0x20 && c <= 0x7E) return kFullWidthAscii[c - 0x20];
    if (c >= 0xA1 && c <= 0xDF) return kFullWidthKana[c - 0xA1];
    return 0;
}

// Value of a Microsoft Binary Format single: (1 + m / 2^23) 2^(e - 129), e the exponent.
double mbf_value(const unsigned char b[4]) {
    const uint32_t m = (uint32_t{b[2] & 0x7Fu} << 16) | (uint32_t{b[1]} << 8) | b[0];
    const double v = std::ldexp(1.0 + m / 8388608.0, int{b[3]} - 129);
    return (b[2] & 0x80) ? -v : v;
}

void store_float(float f, unsigned char dst[4]) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i)
        dst[i] = static_cast<unsigned char>(u >> (8 * i));
}

int32_t double_to_string(double value, char* out, int32_t decimals);

}  // namespace

extern "C" {

void MURVEL_CALL GetVal(const char* text, double* values, int32_t count) {
    if (values == nullptr || text == nullptr) return;
    guarded(0, [&] {
        const char* piece = text;
        for (int32_t i = 0;;) {
            const char* comma = std::strchr(piece, ',');
            const char* end = comma != nullptr ? comma : piece + std::strlen(piece);
            values[i++] = leading_number(piece, end);
            if (i >= count || comma == nullptr) return 0;
            piece = comma + 1;
        }
    });
}

int32_t MURVEL_CALL DoubleToString(double value, char* out, int32_t decimals) {
    return double_to_string(value, out, decimals);
}

}  // extern "C"

namespace {

int32_t double_to_string(double value, char* out, int32_t decimals) {
    if (std::isnan(value)) {
        std::strcpy(out, "NaN");
        return 0;
    }
    if (std::isinf(value)) {
        std::strcpy(out, value < 0 ? "-Infinity" : "Infinity");
        return 0;
    }
    char digits[14];
    std::memset(digits, '0', sizeof digits);
    int point = 0;
    if (value != 0) significant_digits(value, digits, point);

    // The number with all 14 digits; where that would not fit in the 128 bytes, the digits
    // with an exponent.
    char text[160];
    size_t n = 0;
    const auto put = [&](const char* p, size_t k) {
        std::memcpy(text + n, p, k);
        n += k;
    };
    const auto zeros = [&](size_t k) {
        std::memset(text + n, '0', k);
        n += k;
    };
    if (value < 0) text[n++] = '-';
    const size_t fixed_length = n + (point > 14  ? static_cast<size_t>(point) + 1
                                     : point > 0 ? 15
                                                 : 16 + static_cast<size_t>(-point));
    const bool scientific = fixed_length >= 128;
    if (scientific) {
        put(digits, 1);
        put(".", 1);
        put(digits + 1, 13);
    } else if (point > 14) {
        put(digits, 14);
        zeros(static_cast<size_t>(point - 14));
        put(".", 1);
    } else if (point > 0) {
        put(digits, static_cast<size_t>(point));
        put(".", 1);
        put(digits + point, static_cast<size_t>(14 - point));
    } else {
        put("0.", 2);
        zeros(static_cast<size_t>(-point));
        put(digits, 14);
    }

    const size_t dot = static_cast<size_t>(std::find(text, text + n, '.') - text);
    if (decimals >= 0) {
        n = std::min(n, dot + 1 + static_cast<size_t>(decimals));
    } else if (decimals == -1) {
        n = dot;
    } else {
        while (text[n - 1] == '0')
            --n;
        if (decimals == -3 && text[n - 1] == '.') --n;
    }
    if (scientific) {
        const auto r = std::to_chars(text + n + 2, text + sizeof text, std::abs(point - 1));
        text[n] = 'E';
        text[n + 1] = point - 1 < 0 ? '-' : '+';
        n = static_cast<size_t>(r.ptr - text);
    }
    text[n] = '\0';
    std::memcpy(out, text, n + 1);
    return 0;
}

}  // namespace

extern "C" {

void MURVEL_CALL MSBinToIEEE(const unsigned char src[4], unsigned char dst[4]) {
    unsigned char b[4];
    std::memcpy(b, src, 4);
    if (b[3] == 0) {
        std::memset(dst, 0, 4);
        return;
    }
    if (b[3] <= 2) {
        // Below the normal range of the IEEE single: its denormal (rounded) value.
        store_float(static_cast<float>(mbf_value(b)), dst);
        return;
    }
    const auto e = static_cast<unsigned char>(b[3] - 2);
    dst[3] = static_cast<unsigned char>((b[2] & 0x80) | ((e >> 1) & 0x7F));
    dst[2] = static_cast<unsigned char>(((e & 1) << 7) | (b[2] & 0x7F));
    dst[1] = b[1];
    dst[0] = b[0];
}

void MURVEL_CALL IEEEToMSBin(const unsigned char src[4], unsigned char dst[4]) {
    unsigned char b[4];
    std::memcpy(b, src, 4);
    const unsigned sign = b[3] & 0x80;
    const unsigned e = ((b[3] & 0x7Fu) << 1) | (b[2] >> 7);
    const bool mantissa = (b[2] & 0x7F) != 0 || b[1] != 0 || b[0] != 0;
    if (e == 0 && !mantissa) {  // +0 and -0
        std::memset(dst, 0, 4);
        return;
    }
    if ((e == 255 && mantissa)) {  // NaN
        std::memset(dst, 0, 4);
        return;
    }
    if (e >= 254) {  // 2^127 and above, infinities: the largest magnitude
        dst[0] = dst[1] = 0xFF;
        dst[2] = static_cast<unsigned char>(sign | 0x7F);
        dst[3] = 0xFF;
        return;
    }
    if (e == 0) {
        // A denormal: exact in the two lowest exponents of the format, below them zero.
        uint32_t u;
        std::memcpy(&u, b, 4);
        float f;
        std::memcpy(&f, &u, 4);
        int exp = 0;
        const double frac = std::frexp(std::fabs(static_cast<double>(f)), &exp);  // [0.5, 1)
        const int mbf_exp = exp + 128;
        if (mbf_exp < 1) {
            std::memset(dst, 0, 4);
            return;
        }
        const auto m = static_cast<uint32_t>(std::ldexp(frac, 24)) & 0x7FFFFFu;
        dst[0] = static_cast<unsigned char>(m);
        dst[1] = static_cast<unsigned char>(m >> 8);
        dst[2] = static_cast<unsigned char>(sign | (m >> 16));
        dst[3] = static_cast<unsigned char>(mbf_exp);
        return;
    }
    dst[2] = static_cast<unsigned char>(sign | (b[2] & 0x7F));
    dst[3] = static_cast<unsigned char>(e + 2);
    dst[1] = b[1];
    dst[0] = b[0];
}

double MURVEL_CALL GetLTypeDefLength(const uint16_t* def) {
    double sum = 0;
    for (; *def != 0; ++def)
        sum += *def * 0.01;
    return sum;
}

int32_t MURVEL_CALL HanToZen(const char* src, char* dst) {
    int32_t n = 0;
    for (size_t i = 0; src[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(src[i]);
        if (is_lead_byte(c)) {
            if (src[i + 1] == '\0') break;  // a lead byte without its second byte
            dst[n++] = src[i];
            dst[n++] = src[++i];
        } else if (uint16_t f = full_width(c); f != 0) {
            dst[n++] = static_cast<char>(f >> 8);
            dst[n++] = static_cast<char>(f & 0xFF);
        } else {
            dst[n++] = src[i];
        }
    }
    dst[n] = '\0';
    return n;
}

}  // extern "C"
