/*
 * Converts a Guid to and from its 36-character text. parse checks the dash positions and then
 * reads each field as hex, from throws std::logic_error on any text that parse rejects, and str
 * prints the braced upper-case form.
 */
#include "platform/com/guid.h"

#include <cstdio>
#include <stdexcept>

namespace platform::com {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits at `pos`; false when any is not a hex digit.
bool read_hex(std::string_view s, size_t pos, int digits, uint64_t& out) {
    out = 0;
    for (int i = 0; i < digits; ++i) {
        int v = hex_value(s[pos + i]);
        if (v < 0) return false;
        out = (out << 4) | static_cast<uint64_t>(v);
    }
    return true;
}

}  // namespace

std::optional<Guid> Guid::parse(std::string_view text) {
    // Braces are stripped only as a pair around exactly 36 characters. A single brace, or braces
    // around another length, fails the size check that follows.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, 36);
    }
    if (text.size() != 36) return std::nullopt;
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
        return std::nullopt;
    }
    Guid g;
    uint64_t v = 0;
    // Fields are read in text order: 8 digits, then 4, then 4, then 2 bytes before the last dash
    // and 6 after it, all 8 bytes going into data4. "{00020400-0000-0000-C000-000000000046}" gives
    // data1 0x00020400 and data4 starting C0 00.
    if (!read_hex(text, 0, 8, v)) return std::nullopt;
    g.data1 = static_cast<uint32_t>(v);
    if (!read_hex(text, 9, 4, v)) return std::nullopt;
    g.data2 = static_cast<uint16_t>(v);
    if (!read_hex(text, 14, 4, v)) return std::nullopt;
    g.data3 = static_cast<uint16_t>(v);
    for (int i = 0; i < 2; ++i) {
        if (!read_hex(text, 19 + 2 * i, 2, v)) return std::nullopt;
        g.data4[i] = static_cast<uint8_t>(v);
    }
    for (int i = 0; i < 6; ++i) {
        if (!read_hex(text, 24 + 2 * i, 2, v)) return std::nullopt;
        g.data4[2 + i] = static_cast<uint8_t>(v);
    }
    return g;
}

Guid Guid::from(std::string_view text) {
    auto g = parse(text);
    if (!g) throw std::logic_error("malformed GUID constant: " + std::string(text));
    return *g;
}

std::string Guid::str() const {
    // The braced text is 38 characters plus the terminator, so 40 bytes are enough.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(data1), data2, data3, data4[0], data4[1], data4[2],
                  data4[3], data4[4], data4[5], data4[6], data4[7]);
    return buf;
}

}  // namespace platform::com
