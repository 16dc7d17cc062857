#include "platform/text/escape.h"

namespace platform::text {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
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
            const int high = i + 2 < s.size() ? hex_digit(s[i + 1]) : -1;
            const int low = high >= 0 ? hex_digit(s[i + 2]) : -1;
            if (low < 0) return std::nullopt;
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

}  // namespace platform::text
