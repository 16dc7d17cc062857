#pragma once
// What the DXF writer and reader share: the colour index palette, lineweights, names the
// tables may hold, the notations of a text value, and the rules that turn the standard
// groups back into the host's colour and width numbers (the writer adds extended data
// exactly where these rules would not give the entity's own numbers back).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/drawing/drawing.h"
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

// The host's colours (red in the low byte) and a DXF true colour (red in the high byte).
inline int32_t to_true_color(int32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
inline int32_t from_true_color(int32_t value) {
    return to_true_color(value & 0xFFFFFF);
}

// The lineweight (hundredths of a millimetre, one of the values DXF allows) nearest to a
// pen width; a width above the largest takes the largest.
int lineweight_of(int32_t pen_hundredths);

// The host's numbers that the standard groups give back, by the drawing's tables.
class Numbers {
  public:
    explicit Numbers(const Drawing& d);
    // The first colour of the table with this 24-bit colour (entries 1..255 before 0, so
    // black is the foreground entry 1), else the nearest.
    int32_t color(int32_t rgb) const;
    // The first width whose pen width has this lineweight, else the nearest; 1 for none.
    int32_t width(int lineweight) const;

  private:
    std::unordered_map<int32_t, int32_t> colors_;
    std::array<int32_t, Drawing::kColorCount> table_rgb_{};
    std::array<int32_t, Drawing::kWidthCount> pens_{};
};

// A name a layer, line type or style may have: characters such names may not hold
// (<>/\":;?*|=` and controls) become "_", bytes that are no UTF-8 become U+FFFD, blanks
// at either end go; empty when nothing is left.
std::string table_name(std::string_view name);
// Names compared as DXF compares them: ASCII letters in either case alike.
std::string name_key(std::string_view name);

// A text value: UTF-8 (bytes that are not become U+FFFD), control characters in caret
// notation (^J), a caret as "^ ", and a % before another % as "%%%", so no reader takes
// the text for one of the %% codes.
void put_text(TextOut& out, std::string_view text);
// The text of a text value of any version: the notations above, the %%d, %%p, %%c codes,
// \U+XXXX escapes; underline and overline switches (%%u, %%o) are dropped.
std::string decode_text(std::string_view value);

}  // namespace host::dxf::detail
