#pragma once
// The reference host's document: an in-memory CAD drawing as the host's answers keep it.
// Entities are stored as the record events deliver them (the 58 values of the record
// block) with the host's own bookkeeping; beside them the paper, plot scale and origin,
// view window, layer and colour tables, text style and active attributes a CAD keeps per
// document. A plain struct: the answers read and write it directly, tests set it up and
// look at it, and new request families add the state they need.
//
// Conventions of this host:
// - Positions are indices into `entities` (the work buffer: into `work`), from 0.
// - Paper types 1..5 are A0..A4; sizes in millimetres, long side first. Direction 0 lays
//   the paper landscape (long side horizontal), direction 1 portrait.
// - The paper origin is the paper's upper-left corner in drawing units; the paper covers
//   origin.x .. origin.x + width / plot_scale horizontally and origin.y - height /
//   plot_scale .. origin.y vertically.
// - Layers are numbered 1..200, colours 0..255; colour values hold red in the low byte,
//   then green, then blue; some entries carry a high byte, as colour references of the
//   host may, so callers that mask it are exercised.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// One record as the record events carry it, parameters named as in the events.
struct Record {
    int32_t id = 0, flag = 0, Layer = 0, segment = 0, color = 0, ltype = 0, width = 0, page = 0,
            ndata = 0, group = 0, undo = 0, dimension = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, H = 0, t = 0, r = 0, sdeg = 0, edeg = 0;
    int32_t fillcolor = 0, fillrgb = 0;
    std::string text;
    int16_t style = 0, genten = 0;
    double cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0, Kaiten = 0;
    std::array<double, 5> dbl{};     // dbl01..dbl05: a text's height, width, spacing ...
    std::array<int16_t, 21> ints{};  // int01..int21
    std::string atr01;               // a text's font name

    static constexpr int32_t kPoint = 1, kLine = 2, kCircle = 3, kText = 5, kText2 = 20;
    bool is_text() const { return id == kText || id == kText2; }
    // The character height of a text, in paper millimetres.
    double text_height() const { return dbl[0]; }
};

// An entity of the drawing: the record and what the host noted about it.
struct Entity {
    Record rec;
    int32_t created = 0;    // creation stamp (Drawing::clock when stamped), 0 until stamped
    int32_t undo_step = 0;  // the undo step in force when it was added
    int32_t draws = 0;      // how often it was drawn
    bool deleted = false;
};

struct PaperSize {
    double width = 0;   // horizontal, millimetres
    double height = 0;  // vertical
};

struct LayerEntry {
    int32_t id = 0, flag = 0, Priority = 0, ColorNo = 0, LTypeNo = 0;
    double Height = 0, Thickness = 0;
    std::string Name;
};

struct ColorEntry {
    int32_t id = 0, flag = 0, PenWidth = 0, rgb = 0, rgbOutput = 0;
    std::string Name;
};

// The text style the host hands out for new texts (the text-style block of its events).
struct TextStyle {
    int16_t style = 0;
    std::array<double, 5> dbl{};     // ts_takasa, ts_haba, ts_kankaku, ts_katamuki, ts_pitch
    std::array<int16_t, 21> ints{};  // ts_fonttype .. ts_nodec
    std::string ts_Fontname;
};

// Attributes new entities take in the host's own commands.
struct ActiveAttributes {
    int32_t Layer = 1, segment = 0, color = 1, ltype = 1, width = 1, page = 0, group = 0;
};

struct Window {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x1 <= x2, y1 <= y2
};

// What the reference host's user answers in the host's own dialogs.
struct DialogAnswers {
    int32_t colour_pick = 1;        // the colour number picked in the colour dialog
    int32_t text_style_result = 1;  // the text-style dialog's result (1: OK)
};

struct Drawing {
    static constexpr int kLayerCount = 200;
    static constexpr int kColorCount = 256;

    // A new, empty document with the host's default settings.
    Drawing();

    // Replaces the document by a new, empty one (shown in a view when `view`); the
    // dialog answers, which are the user's, stay.
    void new_document(bool view);

    // Appends an entity and returns its position (-1 when the drawing is full).
    int32_t add(Record rec);
    // Appends an empty entity to fill in place; null when the drawing is full.
    Entity* append();
    // The entity at a position; null when there is none.
    Entity* at(int32_t position);
    const Entity* at(int32_t position) const;

    // The paper's size as laid out by its type and direction; nullopt for an unknown type.
    std::optional<PaperSize> paper_size() const;
    static std::optional<PaperSize> paper_of_type(int32_t type, int32_t direction);

    LayerEntry* layer(int32_t number);
    ColorEntry* color(int32_t number);
    const ColorEntry* color(int32_t number) const;

    // Whether a document is shown in a view (what ZolGetView reports).
    bool view_open = false;
    std::string name;  // empty for a new, unnamed drawing

    std::vector<Entity> entities;
    std::vector<Entity> work;  // the host's work buffer

    std::vector<int32_t> groups;  // numbers of the groups opened, in order
    int32_t last_group = 0;
    int32_t undo_step = 0;  // raised by each new undo step
    int32_t clock = 0;      // creation stamps count up from 1

    int32_t paper_type = 4;       // A3
    int32_t paper_direction = 0;  // landscape
    double paper_org_x = 0, paper_org_y = 297;
    double plot_scale = 1;
    double plot_factor = 1;
    double org_x = 0, org_y = 0;
    Window window{0, 0, 420, 297};
    int32_t refreshes = 0;

    std::array<LayerEntry, kLayerCount> layers;  // layers[i] is layer i + 1
    std::array<ColorEntry, kColorCount> colors;
    TextStyle text_style;
    ActiveAttributes active;
    DialogAnswers dialog;
};

}  // namespace host
