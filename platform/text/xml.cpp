/*
 * Makes text fit for XML. xml_escape decodes each character with utf8_decode and writes the four
 * markup characters as entities. It copies the bytes of every other allowed character, and writes
 * U+FFFD for raw bytes and disallowed characters. xml_plain runs the same tests without building
 * any output.
 */
#include "platform/text/xml.h"

#include "platform/text/utf8.h"

namespace platform::text {

namespace {

// U+FFFD, the replacement character, in UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Raw bytes (codes from kRawByteBase up) fail here. So do control characters other than tab,
// newline and carriage return, and U+FFFE and U+FFFF.
bool allowed_in_xml(char32_t c) {
    if (c >= kRawByteBase) return false;
    if (c < 0x20) return c == '\t' || c == '\n' || c == '\r';
    return c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

std::string xml_escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const Utf8Char ch = utf8_decode(s, i);
        const std::string_view bytes = s.substr(i, ch.size);
        i += ch.size;
        switch (ch.code) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // A character decoded is well-formed UTF-8 already: its bytes stand as they are.
                out += allowed_in_xml(ch.code) ? bytes : kReplacement;
        }
    }
    return out;
}

// ASCII bytes are tested without decoding. The result is true exactly when xml_escape would return
// s unchanged.
bool xml_plain(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            if (c == '&' || c == '<' || c == '>' || c == '"' || !allowed_in_xml(c)) return false;
            ++i;
            continue;
        }
        const Utf8Char ch = utf8_decode(s, i);
        if (!allowed_in_xml(ch.code)) return false;
        i += ch.size;
    }
    return true;
}

}  // namespace platform::text
