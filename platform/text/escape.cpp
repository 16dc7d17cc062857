/*
 * Escapes are read one at a time: decode_escape turns the letter after a backslash into a byte and
 * moves i past it. visible_text walks the text one UTF-8 character at a time with utf8_decode and
 * writes each control character or non-UTF-8 byte as a hex escape, copying everything else
 * unchanged. visible_excerpt counts the characters first, then cuts only when there are more than
 * max_chars.
 */
#include "platform/text/escape.h"

#include "platform/text/utf8.h"

namespace platform::text {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr char kHex[] = "0123456789ABCDEF";

// Writes `digits` hex digits, most significant first; any bits of value above them are dropped.
void append_hex(std::string& out, const char* prefix, unsigned value, int digits) {
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xF];
}

}  // namespace

std::optional<char> decode_escape(std::string_view s, size_t& i) {
    char byte = 0;
    size_t length = 1;
    switch (s[i]) {
        case '\\':
        case '"':
            byte = s[i];
            break;
        case 'n':
            byte = '\n';
            break;
        case 'r':
            byte = '\r';
            break;
        case 't':
            byte = '\t';
            break;
        case 'x': {
            // i + 2 < s.size() makes sure both digits exist: for "x4" at i = 0 the size is 2, so
            // the result is nullopt.
            const int high = i + 2 < s.size() ? hex_digit(s[i + 1]) : -1;
            const int low = high >= 0 ? hex_digit(s[i + 2]) : -1;
            if (low < 0) return std::nullopt;
            // For "x4A", 4 * 16 + 10 = 74.
            byte = static_cast<char>(high * 16 + low);
            length = 3;
            break;
        }
        default:
            return std::nullopt;
    }
    i += length;
    return byte;
}

std::string visible_text(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const Utf8Char ch = utf8_decode(s, i);
        if (ch.code < 0x20 || ch.code == 0x7F) {
            append_hex(out, "\\x", static_cast<unsigned>(ch.code), 2);
        } else if (ch.code >= kRawByteBase) {
            // utf8_decode reports a byte that is not UTF-8 as kRawByteBase plus the byte.
            append_hex(out, "\\x", static_cast<unsigned>(ch.code - kRawByteBase), 2);
        } else if (ch.code >= 0x80 && ch.code <= 0x9F) {
            append_hex(out, "\\u", static_cast<unsigned>(ch.code), 4);
        } else {
            out.append(s.substr(i, ch.size));
        }
        i += ch.size;
    }
    return out;
}

std::string visible_excerpt(std::string_view s, size_t max_chars) {
    size_t cut = 0;
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); i += utf8_decode(s, i).size) {
        // cut becomes the offset where character max_chars + 1 starts. For "abcd" with max_chars =
        // 2, cut is 2 and chars reaches 4.
        if (chars == max_chars) cut = i;
        ++chars;
    }
    if (chars <= max_chars) return visible_text(s);
    return visible_text(s.substr(0, cut)) + "…（全 " + std::to_string(chars) + " 文字）";
}

}  // namespace platform::text
