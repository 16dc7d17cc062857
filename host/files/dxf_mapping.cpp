/*
 * Translates the host's kind, colour, line type, width and text reference point numbers to DXF
 * standard group values and back. The constructor takes the drawing's colour table, pen widths and
 * line-type names. Each backward lookup first tries the number its forward lookup would give, so
 * values written with index_of, lineweight_of and alignment read back through color, width and
 * genten. read combines the backward lookups for one entity, falling back to the layer's colour
 * and line type where groups are empty.
 */
#include "host/files/dxf_mapping.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "host/files/dxf_common.h"

namespace host::dxf::detail {

namespace {

// The entity types and the kinds they stand for; the first of a kind is the one written.
constexpr std::pair<std::string_view, int32_t> kTypes[] = {
    {"POINT", Record::kPoint}, {"LINE", Record::kLine}, {"CIRCLE", Record::kCircle},
    {"ARC", Record::kArc},     {"TEXT", Record::kText}, {"LINE", Record::kSegment},
    {"TEXT", Record::kText2},
};

// The host's named colours and the standard colour index of each name: the foreground,
// red, green, blue, yellow, purple, light blue, grey.
constexpr std::pair<int32_t, int> kNamedColors[] = {
    {1, kForeground}, {2, 1}, {3, 3}, {4, 5}, {5, 2}, {6, 6}, {7, 4}, {8, 8},
};
// The standard colours are the indices 1..9.
constexpr int kStandardColors = 9;

// The standard colour nearest to a colour.
int nearest_standard(int32_t rgb) {
    // Index 7 counts as black here, since index_rgb returns 0 for it; ties keep the lower index.
    int best = 1;
    int64_t best_d = std::numeric_limits<int64_t>::max();
    for (int i = 1; i <= kStandardColors; ++i) {
        const int64_t d = colour_distance(rgb, index_rgb(i));
        if (d < best_d) {
            best_d = d;
            best = i;
        }
    }
    return best;
}

// The lineweights DXF allows, hundredths of a millimetre.
constexpr std::array<int, 24> kLineweights = {0,  5,   9,   13,  15,  18,  20,  25,
                                              30, 35,  40,  50,  53,  60,  70,  80,
                                              90, 100, 106, 120, 140, 158, 200, 211};

// The standard line types and the host's names of the same pattern.
constexpr std::pair<std::string_view, std::string_view> kStandardLineTypes[] = {
    {"CONTINUOUS", "実線"},  {"DASHED", "破線"},     {"HIDDEN", "破線"},
    {"DOT", "点線"},         {"CENTER", "一点鎖線"}, {"DASHDOT", "一点鎖線"},
    {"PHANTOM", "二点鎖線"}, {"DIVIDE", "二点鎖線"},
};

// A standard line type's name without its scale ("DASHED2", "DASHEDX2": "DASHED").
std::string_view without_scale(std::string_view key) {
    // X2 is checked first, because stripping only the 2 from "DASHEDX2" would leave "DASHEDX",
    // which no standard name matches.
    if (key.ends_with("X2")) return key.substr(0, key.size() - 2);
    if (key.ends_with("2")) return key.substr(0, key.size() - 1);
    return key;
}

}  // namespace

Mapping::Mapping(const Drawing& d) {
    for (int n = 0; n < Drawing::kColorCount; ++n)
        table_rgb_[static_cast<size_t>(n)] = d.colors[static_cast<size_t>(n)].rgb & 0xFFFFFF;
    // Entries from 1 up come first and entry 0 last, and try_emplace keeps the first. An exact
    // colour therefore maps to the lowest number from 1, and to 0 only when no other entry has it.
    for (int n = 1; n < Drawing::kColorCount; ++n)
        colors_.try_emplace(table_rgb_[static_cast<size_t>(n)], n);
    colors_.try_emplace(table_rgb_[0], 0);
    // -1 marks an index not yet computed; index_of fills it on first use.
    indices_.fill(-1);
    for (int i = 0; i < Drawing::kWidthCount; ++i)
        pens_[static_cast<size_t>(i)] = d.widths[static_cast<size_t>(i)].PenWidth;
    for (const LineTypeEntry& e : d.line_types)
        host_line_types_.try_emplace(name_key(e.Name), e.id);
    // A standard name is offered only when the host has a line type under that pattern's name.
    // Otherwise ltype gives 1 for it.
    for (const auto& [standard, host_name] : kStandardLineTypes) {
        if (const auto it = host_line_types_.find(std::string(host_name));
            it != host_line_types_.end()) {
            standard_line_types_.emplace(standard, it->second);
        }
    }
}

std::string_view Mapping::type_of(int32_t kind) {
    // The first entry of a kind wins. A segment is written as LINE, and kind_of reads LINE back as
    // a plain line.
    for (const auto& [type, k] : kTypes) {
        if (k == kind) return type;
    }
    return "POINT";
}

int32_t Mapping::kind_of(std::string_view type) {
    for (const auto& [t, kind] : kTypes) {
        if (t == type) return kind;
    }
    return 0;
}

int Mapping::index_of(int32_t color) const {
    if (color < 0 || color >= Drawing::kColorCount) return kForeground;  // black
    int16_t& index = indices_[static_cast<size_t>(color)];
    if (index < 0) {
        const int32_t rgb = table_rgb_[static_cast<size_t>(color)];
        // Computed once per number and kept in the mutable cache, so a const Mapping still fills
        // it.
        index = static_cast<int16_t>(nearest_index(rgb));
        // A named colour keeps its standard index only while its table colour is still nearest
        // that standard colour. Host red (2) at pure red gives 1, but repainted blue it gives
        // nearest_standard 5, so the nearest index stands.
        for (const auto& [number, standard] : kNamedColors) {
            if (number == color && nearest_standard(rgb) == standard) index = standard;
        }
    }
    return index;
}

int32_t Mapping::true_color_of(int32_t color) const {
    if (color < 0 || color >= Drawing::kColorCount) return 0;
    return to_true_color(table_rgb_[static_cast<size_t>(color)]);
}

std::optional<int32_t> Mapping::color(std::optional<int64_t> index,
                                      std::optional<int64_t> true_color) const {
    // A true colour beats the index. It holds red in the high byte, so it is swapped to the host's
    // order first.
    if (true_color) return color_of_rgb(from_true_color(static_cast<int32_t>(*true_color)));
    if (!index || *index == kByLayer) return std::nullopt;
    // The absolute value reads a hidden layer's negative index as its colour.
    const int i = static_cast<int>(std::abs(*index));
    if (i == kForeground || i == kByBlock) return 1;
    // This is the reverse of index_of: index 1 comes back as host 2 while index_of(2) still gives
    // 1, so a named colour returns as the same number.
    for (const auto& [number, standard] : kNamedColors) {
        if (standard == i && index_of(number) == i) return number;
    }
    return color_of_rgb(index_rgb(i));
}

int32_t Mapping::color_of_rgb(int32_t rgb) const {
    rgb &= 0xFFFFFF;
    if (const auto it = colors_.find(rgb); it != colors_.end()) return it->second;
    int32_t best = 1;
    int64_t best_d = std::numeric_limits<int64_t>::max();
    // Entry 0 is never chosen as nearest; ties keep the lower number.
    for (int n = 1; n < Drawing::kColorCount; ++n) {
        const int64_t d = colour_distance(rgb, table_rgb_[static_cast<size_t>(n)]);
        if (d < best_d) {
            best_d = d;
            best = n;
        }
    }
    return best;
}

int Mapping::lineweight_of(int32_t pen) {
    int best = kLineweights[0];
    for (int w : kLineweights) {
        // Strict comparison keeps the smaller lineweight on a tie. Pen 7 lies 2 from both 5 and 9
        // and gets 5; pen 300 gets 211.
        if (std::abs(w - pen) < std::abs(best - pen)) best = w;
    }
    return best;
}

int32_t Mapping::width(int lineweight) const {
    int32_t best = 1;
    int64_t best_d = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < pens_.size(); ++i) {
        // Width number i + 1 has pen pens_[i]. The first width whose pen rounds to this lineweight
        // returns at once, and the nearest pen is used only when none does.
        if (lineweight_of(pens_[i]) == lineweight) return static_cast<int32_t>(i + 1);
        const int64_t d = std::abs(int64_t{pens_[i]} - lineweight);
        if (d < best_d) {
            best_d = d;
            best = static_cast<int32_t>(i + 1);
        }
    }
    return best;
}

void Mapping::add_line_type(std::string_view name, int32_t number) {
    file_line_types_[name_key(name)] = number;
}

int32_t Mapping::ltype(std::string_view name, int32_t layer_ltype) const {
    const std::string key = name_key(name);
    if (key.empty() || key == "BYLAYER") return layer_ltype;
    // The file's table is searched before the host's names, so a file's own line type wins over a
    // host type of the same key.
    for (const auto* names : {&file_line_types_, &host_line_types_}) {
        if (const auto it = names->find(key); it != names->end()) return it->second;
    }
    const auto standard = standard_line_types_.find(std::string(without_scale(key)));
    return standard == standard_line_types_.end() ? 1 : standard->second;
}

std::optional<std::pair<int, int>> Mapping::alignment(int16_t genten) {
    // A code is vertical * 4 + horizontal, each 0..2. Code 6 is (2, 2): right, middle.
    if (genten < 0 || genten % 4 > 2 || genten / 4 > 2) return std::nullopt;
    static constexpr int kVertical[3] = {0, 2, 3};
    return std::pair{genten % 4, kVertical[genten / 4]};
}

int16_t Mapping::genten(int64_t h, int64_t v) {
    // Aligned (3) and fit (5) texts are left aligned on the baseline; middle (4) is the
    // centre of both; bottom (1) counts as the baseline.
    const int horizontal = h == 1 || h == 4 ? 1 : h == 2 ? 2 : 0;
    // Group 72 value 4 (middle) sets both directions. h 2 and v 3 give 2 * 4 + 2 = 10, and
    // alignment(10) gives (2, 3) back.
    const int vertical = h == 4 || v == 2 ? 1 : v == 3 ? 2 : 0;
    return static_cast<int16_t>(vertical * 4 + horizontal);
}

HostNumbers Mapping::read(const StandardGroups& g, int32_t layer_color, int32_t layer_ltype) const {
    HostNumbers n;
    n.kind = kind_of(g.type);
    n.color = color(g.index, g.true_color).value_or(layer_color);
    n.ltype = ltype(g.line_type, layer_ltype);
    // An absent or negative lineweight, such as DXF's by-layer code, reads as width 1.
    n.width = g.lineweight && *g.lineweight >= 0 ? width(static_cast<int>(*g.lineweight)) : 1;
    // Only kText takes a reference point, and kind_of gives kText for every TEXT.
    if (n.kind == Record::kText) n.genten = genten(g.horizontal, g.vertical);
    return n;
}

}  // namespace host::dxf::detail
