#pragma once
// The host's numbers in DXF's standard groups and back: an entity's kind as its type, its
// line type by name, its colour as a colour index and a true colour, its width as a
// lineweight, a text's reference point as its alignment. One mapping serves both ways: the
// reader takes the host's numbers from the groups with it, and the writer writes the groups
// with it and asks it what a reader would take back, so that extended data carries exactly
// the numbers the groups do not give back.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "host/drawing/drawing.h"

namespace host::dxf::detail {

// What an entity's standard groups say of the host's numbers; a group the entity does not
// carry is empty (the layer's line type and colour, no lineweight, no alignment).
struct StandardGroups {
    std::string_view type;              // 0: POINT, LINE, CIRCLE, ARC, TEXT
    std::string_view line_type;         // 6: a line type's name
    std::optional<int64_t> index;       // 62: colour index
    std::optional<int64_t> true_color;  // 420: 24-bit colour, red in the high byte
    std::optional<int64_t> lineweight;  // 370: hundredths of a millimetre
    int64_t horizontal = 0;             // 72: text alignment, horizontal
    int64_t vertical = 0;               // 73: text alignment, vertical
};

// The host's numbers of an entity.
struct HostNumbers {
    int32_t kind = 0, color = 1, ltype = 1, width = 1;
    int16_t genten = 0;

    bool operator==(const HostNumbers&) const = default;
};

class Mapping {
  public:
    // By the drawing's tables: its colours, line types and pen widths.
    explicit Mapping(const Drawing& d);

    // ---- kinds ----
    // The entity type of a kind: texts are TEXT, lines and segments LINE.
    static std::string_view type_of(int32_t kind);
    // The kind of an entity type; 0 for a type the host does not keep.
    static int32_t kind_of(std::string_view type);

    // ---- colours ----
    // The colour index of a colour number: the standard colour of the same name for the
    // host's named colours (red 1, yellow 2, green 3, light blue 4, blue 5, purple 6, the
    // foreground 7, grey 8) while the table still gives them a colour of that name, else the
    // index nearest to its colour.
    int index_of(int32_t color) const;
    // The 24-bit colour of a colour number as a true colour (0 for a number outside the
    // table).
    int32_t true_color_of(int32_t color) const;
    // The colour number of a colour index or a true colour (which wins); none for the
    // layer's colour (no group, or 256).
    std::optional<int32_t> color(std::optional<int64_t> index,
                                 std::optional<int64_t> true_color) const;
    // The first colour number of the table with this 24-bit colour (red in the low byte;
    // entries 1..255 before 0, so black is the foreground entry 1), else the nearest.
    int32_t color_of_rgb(int32_t rgb) const;

    // ---- widths ----
    // The lineweight (hundredths of a millimetre, one of the values DXF allows) nearest to
    // a pen width; a width above the largest takes the largest.
    static int lineweight_of(int32_t pen_hundredths);
    // The first width whose pen width has this lineweight, else the nearest.
    int32_t width(int lineweight) const;

    // ---- line types ----
    // A line type of the file's table and the host's number it stands for.
    void add_line_type(std::string_view name, int32_t number);
    // The line type of a name: the file's table, then the host's own names, then the
    // standard names (CONTINUOUS, DASHED, HIDDEN, DOT, CENTER, DASHDOT, PHANTOM, DIVIDE and
    // their "2" and "X2" scales) as the host's line types of that pattern; 1 (solid) for a
    // name none of them knows. Empty and BYLAYER name the layer's.
    int32_t ltype(std::string_view name, int32_t layer_ltype) const;

    // ---- text reference points ----
    // Alignment groups 72 and 73 of a reference point code: horizontal 0 left, 1 centre,
    // 2 right; vertical 0 baseline, 2 middle, 3 top. None for a code outside the nine places.
    static std::optional<std::pair<int, int>> alignment(int16_t genten);
    // The reference point code of alignment groups 72 and 73.
    static int16_t genten(int64_t horizontal, int64_t vertical);

    // The host's numbers the standard groups give, for an entity on a layer of this colour
    // and line type.
    HostNumbers read(const StandardGroups& g, int32_t layer_color, int32_t layer_ltype) const;

  private:
    std::unordered_map<int32_t, int32_t> colors_;  // 24-bit colour -> first number
    std::array<int32_t, Drawing::kColorCount> table_rgb_{};
    // The colour index of each colour number, found when first asked for.
    mutable std::array<int16_t, Drawing::kColorCount> indices_{};
    std::array<int32_t, Drawing::kWidthCount> pens_{};
    // Line types by name_key: the file's table, the host's own names, the standard names.
    std::unordered_map<std::string, int32_t> file_line_types_, host_line_types_,
        standard_line_types_;
};

}  // namespace host::dxf::detail
