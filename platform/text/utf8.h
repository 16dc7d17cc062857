#pragma once
// Stepping through UTF-8 text one character at a time, for the functions that count
// characters rather than bytes (length, left, mid, the name-pattern operator). Texts in the
// process are UTF-8, but one may still carry bytes that are not (a damaged file, a value
// typed through a broken channel): every such byte counts as one character of its own and
// is never dropped or merged, so cutting a text into characters and joining them again gives
// back every byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// The code given to a byte that does not start a well-formed sequence: kRawByteBase plus the
// byte. It lies beyond every Unicode code point, so it equals no decoded character.
constexpr char32_t kRawByteBase = 0x110000;

struct Utf8Char {
    char32_t code;  // the code point, or kRawByteBase + byte
    size_t size;    // bytes taken: 1 to 4
};

// The character that starts at s[i]; i must be less than s.size(). Well-formed means the
// shortest form of a code point other than a surrogate, as the Unicode standard has it.
inline Utf8Char utf8_decode(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    if (c < 0x80) return {c, 1};
    const size_t left = s.size() - i;
    const auto cont = [&](size_t k) { return k < left && (b(k) & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF && cont(1)) {
        return {static_cast<char32_t>(((c & 0x1F) << 6) | (b(1) & 0x3F)), 2};
    }
    if (c >= 0xE0 && c <= 0xEF && cont(1) && cont(2)) {
        const unsigned char c1 = b(1);
        const bool shortest = c != 0xE0 || c1 >= 0xA0;
        const bool surrogate = c == 0xED && c1 >= 0xA0;
        if (shortest && !surrogate) {
            return {static_cast<char32_t>(((c & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (b(2) & 0x3F)),
                    3};
        }
    }
    if (c >= 0xF0 && c <= 0xF4 && cont(1) && cont(2) && cont(3)) {
        const unsigned char c1 = b(1);
        const bool in_range = (c != 0xF0 || c1 >= 0x90) && (c != 0xF4 || c1 < 0x90);
        if (in_range) {
            return {static_cast<char32_t>(((c & 0x07) << 18) | ((c1 & 0x3F) << 12) |
                                          ((b(2) & 0x3F) << 6) | (b(3) & 0x3F)),
                    4};
        }
    }
    return {kRawByteBase + c, 1};
}

// Appends the UTF-8 form of a code point (below 0x110000) to `out`.
inline void utf8_append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

inline std::string utf8_encode(char32_t c) {
    std::string out;
    utf8_append(out, c);
    return out;
}

// Size in bytes of the character that starts at s[i].
inline size_t utf8_char_size(std::string_view s, size_t i) {
    return static_cast<unsigned char>(s[i]) < 0x80 ? 1 : utf8_decode(s, i).size;
}

// True when every byte of s belongs to a well-formed character.
inline bool is_valid_utf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const Utf8Char ch = utf8_decode(s, i);
        if (ch.code >= kRawByteBase) return false;
        i += ch.size;
    }
    return true;
}

}  // namespace platform::text
