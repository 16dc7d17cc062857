#pragma once
// What the DXF writer and reader share besides the mapping of the host's numbers
// (dxf_mapping.h): the colour index palette, names the tables may hold, and the notations
// of a text value.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/files/text_out.h"

namespace host::dxf::detail {

// Colour index 7 is the foreground colour (black on paper); 256 means the layer's colour,
// 0 the block's.
constexpr int kForeground = 7;
constexpr int kByLayer = 256;
constexpr int kByBlock = 0;

// The 24-bit colour of a colour index 1..255 (red in the low byte, as the host keeps
// colours); black for the foreground colour and for other numbers.
int32_t index_rgb(int index);
// The colour index nearest to a colour (black is the foreground colour).
int nearest_index(int32_t rgb);
// How far apart two 24-bit colours are: the sum of the squares of their components'
// differences.
int64_t colour_distance(int32_t a, int32_t b);

// The host's colours (red in the low byte) and a DXF true colour (red in the high byte).
inline int32_t to_true_color(int32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
inline int32_t from_true_color(int32_t value) {
    return to_true_color(value & 0xFFFFFF);
}

// A name a layer, line type or style may have: characters such names may not hold
// (<>/\":;?*|=` and controls) become "_", bytes that are no UTF-8 become U+FFFD, blanks
// at either end go; empty when nothing is left.
std::string table_name(std::string_view name);
// Names compared as DXF compares them: ASCII letters in either case alike.
std::string name_key(std::string_view name);

// A text value: UTF-8 (bytes that are not become U+FFFD), control characters in caret
// notation (^J), a caret as "^ ", a % before another % as "%%%", so no reader takes the
// text for one of the %% codes, and a backslash and DEL as \U+005C and \U+007F, so no reader
// takes the text for an escape.
void put_text(TextOut& out, std::string_view text);
// The text of a text value of any version: the notations above, the %%d, %%p, %%c codes,
// \U+XXXX escapes; underline and overline switches (%%u, %%o) are dropped; bytes that are
// no UTF-8 become U+FFFD.
std::string decode_text(std::string_view value);

}  // namespace host::dxf::detail
