/*
 * Builds the 256-entry colour index palette once and matches 24-bit colours to it by squared
 * component distance. It also cleans names for the DXF tables, and writes and reads text values in
 * caret, percent and \U+ notation. decode_text reads back each escape put_text writes. Bytes that
 * are no UTF-8 become U+FFFD on both sides.
 */
#include "host/files/dxf_common.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/text/utf8.h"

namespace host::dxf::detail {

namespace {

// Packs the components with red in the low byte, as the host keeps colours: rgb_of(255, 0, 0) is
// 0xFF.
int32_t rgb_of(int red, int green, int blue) {
    return red | (green << 8) | (blue << 16);
}

// The colour index palette: the seven named colours, two greys, 24 hues in steps of 15
// degrees at five brightnesses each full and pale, and six greys.
std::array<int32_t, 256> make_palette() {
    std::array<int32_t, 256> p{};
    // Entries 0 and 7 are never read, because index_rgb and nearest_index both skip them.
    const int named[10][3] = {{0, 0, 0},       {255, 0, 0},    {255, 255, 0}, {0, 255, 0},
                              {0, 255, 255},   {0, 0, 255},    {255, 0, 255}, {255, 255, 255},
                              {128, 128, 128}, {192, 192, 192}};
    for (int i = 0; i < 10; ++i)
        p[static_cast<size_t>(i)] = rgb_of(named[i][0], named[i][1], named[i][2]);
    const int levels[5] = {255, 165, 127, 76, 38};
    for (int i = 10; i < 250; ++i) {
        // Each hue takes ten indices. Shade pairs step down the five brightness levels, and the
        // odd one of each pair is paled. Index 11 is hue 0, shade 1, v 255: (255, 0, 0) paled to
        // (255, 127, 127).
        const int hue = (i - 10) / 10 * 15, shade = (i - 10) % 10;
        const int v = levels[shade / 2];
        // Full colour at this hue: one component at v, one rising or falling, one at 0.
        const int sector = hue / 60, part = hue % 60;
        // up grows with the angle inside the 60-degree sector, and down is what remains of v. Hue
        // 15 at v 255 gives part 15 and up 63, so index 20 is (255, 63, 0).
        const int up = v * part / 60, down = v - up;
        // Per sector: the component at full brightness, and the one rising or falling.
        static constexpr int kFull[6] = {0, 1, 1, 2, 2, 0};
        static constexpr int kMoving[6] = {1, 0, 2, 1, 0, 2};
        int c[3] = {0, 0, 0};
        // Index 50 (hue 60, sector 1) puts v in green and down, 255, in red, which makes yellow.
        c[kFull[sector]] = v;
        c[kMoving[sector]] = sector % 2 == 0 ? up : down;
        // Paling moves each component halfway to v, so the zero component rises to v/2.
        if (shade % 2 == 1) {
            for (int& x : c)
                x = (v + x) / 2;
        }
        p[static_cast<size_t>(i)] = rgb_of(c[0], c[1], c[2]);
    }
    const int greys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i)
        p[static_cast<size_t>(250 + i)] = rgb_of(greys[i], greys[i], greys[i]);
    return p;
}

const std::array<int32_t, 256>& palette() {
    static const auto p = make_palette();
    return p;
}

}  // namespace

// Only the low 24 bits count. Pure red against black gives 255 squared, 65025.
int64_t colour_distance(int32_t a, int32_t b) {
    int64_t sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int64_t d = ((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

int32_t index_rgb(int index) {
    if (index < 1 || index > 255 || index == kForeground) return 0;
    return palette()[static_cast<size_t>(index)];
}

int nearest_index(int32_t rgb) {
    rgb &= 0xFFFFFF;
    // Black goes straight to the foreground index. Entry 7 is skipped in the search below, so
    // without this line black would land on the nearest dark hue.
    if (rgb == 0) return kForeground;
    int best = 1;
    int64_t best_d = std::numeric_limits<int64_t>::max();
    for (int i = 1; i < 256; ++i) {
        if (i == kForeground) continue;
        const int64_t d = colour_distance(rgb, palette()[static_cast<size_t>(i)]);
        // Strict comparison keeps the lowest index on a tie.
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

namespace {

// The characters a table name may not hold besides the controls.
bool forbidden(char32_t c) {
    return std::string_view("<>/\\\":;?*|=`").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string table_name(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size();) {
        // Walks by code point so that a multi-byte character is copied whole. Codes from
        // kRawByteBase up stand for bytes that are no UTF-8.
        const auto ch = platform::text::utf8_decode(name, i);
        if (ch.code >= platform::text::kRawByteBase) {
            out += "\xEF\xBF\xBD";
        } else if (ch.code < 0x20 || ch.code == 0x7F || (ch.code < 0x80 && forbidden(ch.code))) {
            out += '_';
        } else {
            out.append(name.substr(i, ch.size));
        }
        i += ch.size;
    }
    // Only spaces are trimmed; tabs and other controls are already "_". "  A:B " gives "A_B", and
    // a name of only spaces gives an empty name.
    const size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string name_key(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        // Only ASCII letters are folded, so "Dashed" and "DASHED" share a key while bytes of
        // multi-byte characters stay as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

void put_text(TextOut& out, std::string_view text) {
    size_t plain = 0;  // the start of the run of bytes that go out as they are
    // Runs of printable ASCII and valid UTF-8 go out in one write each; the run is flushed before
    // each escaped byte.
    const auto flush = [&](size_t end) { out << text.substr(plain, end - plain); };
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '^' && c != '%' && c != '\\') {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const auto ch = platform::text::utf8_decode(text, i);
            if (ch.code < platform::text::kRawByteBase) {
                i += ch.size;
                continue;
            }
        }
        flush(i);
        if (c >= 0x80) {
            out << "\xEF\xBF\xBD";
        } else if (c == '^') {
            out << "^ ";
        } else if (c == '%') {
            // Text "%%d" goes out as "%%%%d": the first % becomes "%%%" and the second "%".
            // decode_text reads "%%%" as one %, then "%d" as it stands.
            out << (i + 1 < text.size() && text[i + 1] == '%' ? "%%%" : "%");
        } else if (c == '\\') {
            out << "\\U+005C";  // so that no reader takes it for the start of an escape
        } else if (c == 0x7F) {
            out << "\\U+007F";
        } else {
            // Controls below 0x20 take caret notation: a line feed (0x0A) becomes ^J, which
            // decode_text turns back by subtracting '@'.
            out << '^' << static_cast<char>(c + 0x40);
        }
        // Each escape consumes a single byte, so after an invalid UTF-8 byte the next byte is
        // looked at afresh.
        plain = ++i;
    }
    flush(text.size());
}

namespace {

// The code point of a \U+XXXX escape at value[i] ("\U+" and four hexadecimal digits).
std::optional<char32_t> unicode_escape(std::string_view value, size_t i) {
    // Fewer than seven bytes left from i cannot be an escape.
    if (value.size() - i < 7 || value.compare(i, 3, "\\U+") != 0) return std::nullopt;
    unsigned code = 0;
    const char* first = value.data() + i + 3;
    const auto [end, ec] = std::from_chars(first, first + 4, code, 16);
    if (ec != std::errc() || end != first + 4) return std::nullopt;
    // Surrogates are refused, so the backslash is then kept as a literal.
    if (code >= 0xD800 && code <= 0xDFFF) return std::nullopt;
    return static_cast<char32_t>(code);
}

}  // namespace

std::string decode_text(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size();) {
        const char c = v[i];
        // A caret at the end, or before a character that is neither a space nor in '@'..'_', is
        // kept as a literal, and only the caret is consumed.
        if (c == '^' && i + 1 < v.size()) {
            const char next = v[i + 1];
            if (next == ' ') {
                out += '^';
            } else if (next >= '@' && next <= '_') {
                out += static_cast<char>(next - '@');
            } else {
                out += '^';
                ++i;
                continue;
            }
            i += 2;
            continue;
        }
        // A %% code needs a third character. An unknown one, such as %%x, is not consumed here,
        // and its bytes fall through as plain text.
        if (c == '%' && v.substr(i, 2) == "%%" && i + 2 < v.size()) {
            const char code = v[i + 2];
            const char* sign = nullptr;
            switch (code) {
                case '%':
                    sign = "%";
                    break;
                case 'd':
                case 'D':
                    sign = "\xC2\xB0";
                    break;  // degree sign
                case 'p':
                case 'P':
                    sign = "\xC2\xB1";
                    break;  // plus-minus
                case 'c':
                case 'C':
                    sign = "\xE2\x8C\x80";
                    break;  // diameter
                case 'u':
                case 'U':
                case 'o':
                case 'O':
                    // Underline and overline switches have no text of their own, so they drop out.
                    sign = "";
                    break;
                default:
                    break;
            }
            if (sign) {
                out += sign;
                i += 3;
                continue;
            }
        }
        if (c == '\\') {
            if (const auto code = unicode_escape(v, i)) {
                platform::text::utf8_append(out, *code);
                i += 7;
                continue;
            }
        }
        // Invalid UTF-8 becomes U+FFFD just as put_text makes it, so the result is UTF-8 whatever
        // the file held.
        if (static_cast<unsigned char>(c) >= 0x80) {
            const auto ch = platform::text::utf8_decode(v, i);
            if (ch.code >= platform::text::kRawByteBase) {
                out += "\xEF\xBF\xBD";
            } else {
                out.append(v.substr(i, ch.size));
            }
            i += ch.size;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace host::dxf::detail
