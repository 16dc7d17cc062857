/*
 * Holds the reference host's in-memory drawing. The constructor fills the layer and colour tables
 * and the text style with defaults, and new_document swaps in such a fresh drawing. add and append
 * grow the entity list, tagging each entity with the undo step in force. Lookups by position,
 * layer number and colour number check their range and give null outside it, and paper sizes come
 * from a fixed A0..A4 table turned by the direction.
 */
#include "host/drawing.h"

#include <limits>

namespace host {

namespace {

// Paper types 1..5: A0..A4, long side first.
constexpr std::array<PaperSize, 5> kPapers = {
    {{1189, 841}, {841, 594}, {594, 420}, {420, 297}, {297, 210}}};

// The first colours of the table; the rest are a generated spread of darker colours.
struct NamedColor {
    const char* name;
    int red, green, blue;
};
constexpr std::array<NamedColor, 9> kBaseColors = {{{"黒", 0, 0, 0},
                                                    {"前景", 0, 0, 0},
                                                    {"赤", 255, 0, 0},
                                                    {"緑", 0, 160, 0},
                                                    {"青", 0, 0, 255},
                                                    {"黄", 200, 160, 0},
                                                    {"紫", 200, 0, 200},
                                                    {"水色", 0, 160, 200},
                                                    {"灰", 128, 128, 128}}};

// Colour references of the host may carry a flag byte above the colour; every fourth entry
// from 2 on has one.
constexpr int32_t kFlagByte = 0x02000000;

// Red lands in the low byte, green in the next and blue in the third: 200, 160, 0 gives 0x00A0C8.
int32_t rgb_of(int red, int green, int blue) {
    return red | (green << 8) | (blue << 16);
}

}  // namespace

Drawing::Drawing() {
    for (int i = 0; i < kLayerCount; ++i) {
        LayerEntry& l = layers[static_cast<size_t>(i)];
        l.id = i + 1;
        l.flag = 1;
        l.ColorNo = 1;
        l.LTypeNo = 1;
        l.Name = "レイヤ" + std::to_string(i + 1);
    }
    // Colours 0..8 take the named base entries; from 9 on each component is the number times a
    // factor modulo 200, so it stays below 200: colour 9 gets red 333 % 200 = 133, green 603 % 200
    // = 3, blue 873 % 200 = 73.
    for (int n = 0; n < kColorCount; ++n) {
        ColorEntry& c = colors[static_cast<size_t>(n)];
        c.id = n;
        c.flag = 1;
        c.PenWidth = 1;
        if (n < static_cast<int>(kBaseColors.size())) {
            const NamedColor& b = kBaseColors[static_cast<size_t>(n)];
            c.rgb = rgb_of(b.red, b.green, b.blue);
            c.Name = b.name;
        } else {
            c.rgb = rgb_of(n * 37 % 200, n * 67 % 200, n * 97 % 200);
            c.Name = "色" + std::to_string(n);
        }
        // Entries 2, 6, 10 and so on get the flag byte ORed in before rgbOutput is copied, so both
        // values carry it.
        if (n % 4 == 2) c.rgb |= kFlagByte;
        c.rgbOutput = c.rgb;
    }
    text_style.dbl = {2.5, 2.5, 0, 0, 0};
    text_style.ts_Fontname = "ゴシック";
}

// Everything is reset (entities, work buffer, tables, paper, counters); only the dialog answers
// are copied across, and view_open takes the argument.
void Drawing::new_document(bool view) {
    Drawing fresh;
    fresh.dialog = dialog;
    fresh.view_open = view;
    *this = std::move(fresh);
}

int32_t Drawing::add(Record rec) {
    Entity* e = append();
    if (!e) return -1;
    e->rec = std::move(rec);
    return static_cast<int32_t>(entities.size() - 1);
}

// Capping the count at INT32_MAX keeps size() - 1 within the int32_t position that add returns;
// emplace_back may reallocate, so Entity pointers taken earlier can dangle.
Entity* Drawing::append() {
    // Positions are 32-bit: the drawing is full before they run out.
    if (entities.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        return nullptr;
    }
    Entity& e = entities.emplace_back();
    e.undo_step = undo_step;
    return &e;
}

Entity* Drawing::at(int32_t position) {
    if (position < 0 || static_cast<size_t>(position) >= entities.size()) return nullptr;
    return &entities[static_cast<size_t>(position)];
}

const Entity* Drawing::at(int32_t position) const {
    return const_cast<Drawing*>(this)->at(position);
}

// Direction 1 swaps the sides, so type 4 (420 × 297) becomes 297 × 420; any other direction keeps
// the long side first.
std::optional<PaperSize> Drawing::paper_of_type(int32_t type, int32_t direction) {
    if (type < 1 || type > static_cast<int32_t>(kPapers.size())) return std::nullopt;
    const PaperSize p = kPapers[static_cast<size_t>(type - 1)];
    if (direction == 1) return PaperSize{p.height, p.width};
    return p;
}

std::optional<PaperSize> Drawing::paper_size() const {
    return paper_of_type(paper_type, paper_direction);
}

LayerEntry* Drawing::layer(int32_t number) {
    if (number < 1 || number > kLayerCount) return nullptr;
    return &layers[static_cast<size_t>(number - 1)];
}

ColorEntry* Drawing::color(int32_t number) {
    if (number < 0 || number >= kColorCount) return nullptr;
    return &colors[static_cast<size_t>(number)];
}

const ColorEntry* Drawing::color(int32_t number) const {
    return const_cast<Drawing*>(this)->color(number);
}

}  // namespace host
