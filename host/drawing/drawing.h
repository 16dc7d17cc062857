#pragma once
// The reference host's document: an in-memory CAD drawing as the host's answers keep it.
// Entities are the records as the record events deliver them (the 58 values of the record
// block) with the host's own bookkeeping, kept compactly in a Store (host/drawing/entity_store.h:
// read as whole copies, written whole); beside them the paper, plot scale and origin, view
// window, layer, colour, line-type and width tables, text style and current attributes,
// the work buffer and the drag data a CAD keeps per document, and the settings the host
// keeps for itself (environment, numbered settings, profile, printing), which outlive a
// document. A plain struct: the answers read and write it directly, tests set it up and
// look at it. Writers and windows read the drawing through for_each_entity, which hands
// out each entity with its attributes resolved (EntityView).
//
// Conventions of this host:
// - Positions are indices into `entities` (the work buffer: into `work`), from 0.
// - Kinds (`id`): 1 point, 2 line, 3 circle, 4 arc, 5 and 20 text, 10 segment of a complex
//   entity (drawn like a line). An arc fills two slots: its record and a continuation slot
//   of kind 254 that the host adds after it, so that a complex entity's slot count holds
//   for its arcs. Other kinds are kept and read back but not drawn or edited.
// - Flag bits: 1 selected; 8 the record belongs to the record before it (a sub-record of a
//   complex entity; the continuation slot of an arc carries it too). A record with the
//   records that follow it carrying bit 8 is one package, which the host moves, scales,
//   rotates, deletes, draws and measures as a whole.
// - Geometry: x1, y1 is the point, the line's start, the centre of a circle or arc, the
//   insertion point of a text; x2, y2 the line's end; r the radius; sdeg and edeg the arc's
//   start and end angle in degrees, counter-clockwise from sdeg to edeg; H and t the
//   elevation and thickness; a text's character height is dbl[0] (paper millimetres), its
//   angle Kaiten (degrees), its reference code genten.
// - Paper types 1..5 are A0..A4; sizes in millimetres, long side first. Direction 0 lays
//   the paper landscape (long side horizontal), direction 1 portrait.
// - The paper origin is the paper's upper-left corner in drawing units; the paper covers
//   origin.x .. origin.x + width / plot_scale horizontally and origin.y - height /
//   plot_scale .. origin.y vertically.
// - Layers are numbered 1..200; a layer's flag bit 1 shows it, bit 2 locks it. A record
//   whose layer is no layer of the table counts as on a shown, unlocked layer. Colours are
//   0..255, line types and widths 1..16; colour values hold red in the low byte, then
//   green, then blue; some entries carry a high byte, as colour references of the host
//   may, so callers that mask it are exercised.
// - Undo: every addition and deletion belongs to the undo step in force; undo takes back
//   the additions and deletions of the latest step (moves and attribute changes stay), redo
//   puts them back, and a new step drops what was undone for good.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/drawing/entity_store.h"

namespace host {

struct PaperSize {
    double width = 0;   // horizontal, millimetres
    double height = 0;  // vertical
};

struct LayerEntry {
    int32_t id = 0, flag = 0, Priority = 0, ColorNo = 0, LTypeNo = 0;
    double Height = 0, Thickness = 0;
    std::string Name;

    static constexpr int32_t kShown = 1, kLocked = 2;
};

struct ColorEntry {
    int32_t id = 0, flag = 0, PenWidth = 0, rgb = 0, rgbOutput = 0;
    std::string Name;
};

struct LineTypeEntry {
    int32_t id = 0, flag = 0, PenStyle = 0;
    std::array<int32_t, 14> Pen{};  // Pen00..Pen13: the dash pattern
    std::string Name;
};

struct WidthEntry {
    int32_t id = 0, flag = 0, PenWidth = 0, PenWidthDot = 0;
    std::string Name;
};

// The text style the host hands out for new texts (the text-style block of its events).
struct TextStyle {
    int16_t style = 0;
    std::array<double, 5> dbl{};     // ts_takasa, ts_haba, ts_kankaku, ts_katamuki, ts_pitch
    std::array<int16_t, 21> ints{};  // ts_fonttype .. ts_nodec
    std::string ts_Fontname;
};

// The current attributes: what new primitives receive.
struct ActiveAttributes {
    int32_t Layer = 1, segment = 0, color = 1, ltype = 1, width = 1, page = 0, group = 0;
    double Height = 0, Thickness = 0;  // elevation and thickness
    int32_t fillcolor = 0, fillrgb = 0;
};

struct Window {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x1 <= x2, y1 <= y2
};

// What the reference host's user answers in the host's own dialogs and inputs.
struct DialogAnswers {
    int32_t colour_pick = 1;        // the colour number picked in the colour dialog
    int32_t text_style_result = 1;  // the text-style dialog's result (1: OK)
    int32_t layer_pick = 1;         // picked in the layer, line-type and width dialogs
    int32_t ltype_pick = 1;
    int32_t width_pick = 1;
    int16_t attribute_result = 1;  // the attribute dialog: 1 accepts what it showed
    // The point the user clicks in a cursor input (drawing coordinates); none: the user
    // cancels the input.
    std::optional<std::pair<double, double>> cursor_point = std::pair<double, double>{0, 0};
    // The rectangle the user drags when asked to select; none: the user cancels.
    std::optional<Window> select_window;
    // The colour dialog's user, when there is one: a person in a real chooser (the runner's
    // --gui installs one) or the runner's script. Called with the dialog's screen position
    // (pixels) and the colour picked last; the number chosen becomes the pick, and a
    // dialog closed without a choice (nullopt) answers kNoColourChosen. Without a chooser,
    // colour_pick is the answer.
    std::function<std::optional<int32_t>(int32_t x, int32_t y, int32_t last)> colour_chooser;
    static constexpr int32_t kNoColourChosen = -1;
};

// The environment settings the host keeps for itself.
struct Environment {
    std::string StartDrv = "C:";
    std::string StartPath = "C:\\ZolWin";
    int32_t BackColor = 0xFFFFFF, HighColor = 0x0000FF, CtrlColor = 0xFF0000,
            CursorColor = 0x000000;
    int32_t SnapMode = 0;
    int32_t SearchDot = 8;  // search distance in screen pixels
    int16_t CtrlBox = 1;
    int32_t ESCCheck = 1;
    int32_t IconSize = 16;
    int16_t FontWidth = 0, IdleSel = 0, RButtonPMenu = 1, MSelectInCmd = 0, KeepSel = 0,
            HighLight = 1;
    std::string InitDrawing;
    int32_t SelectType = 0;
    int32_t SelectKakunin = 0;
    int16_t FillPoly = 0, DrawOR = 0, PaintOR = 0;
    int32_t toolbar_builds = 0, status_updates = 0;
};

// Print settings, as the print events carry them.
struct PrintSettings {
    int32_t ColorMode = 0;
    int16_t nWidthColor = 0;
    int32_t nRoom = 0;
    double dBottom = 10, dLeft = 10, dRight = 10, dTop = 10;
    int32_t ScaleMode = 0;
    double PlotScalePrint = 1;
    int16_t nPrintDivide = 0;
    double OverWrapPrint = 0;
    int16_t nNoPrintLock = 1, nPrintReduce = 0, nPrintQuick = 0, nRotate90 = 0;
    int32_t PositionFlag = 0, nPosition = 0;
    int16_t nPrintArea = 0;
    double dPrintX1 = 0, dPrintY1 = 0, dPrintX2 = 0, dPrintY2 = 0;
    // The print commands received (setup, direct print, preview), counted; nothing prints.
    int32_t setups = 0, prints = 0, previews = 0;
};

// A numbered setting's value: the kind of its events (16-bit, 32-bit, double, string).
using SettingValue = std::variant<int16_t, int32_t, double, std::string>;

// What the host keeps for itself rather than per document.
struct HostSettings {
    Environment env;
    PrintSettings print;
    // Numbered settings by (id, value kind index of SettingValue).
    std::map<std::pair<int32_t, size_t>, SettingValue> numbered;
    // The host's profile: section, then key, then the text.
    std::map<std::string, std::map<std::string, std::string>> profile;
    size_t profile_entries = 0;
    std::vector<std::string> recent_files;  // most recent first
    // Where the print commands write the paper as PDF; empty: they print nothing.
    std::string print_folder;
    // Lines the host wrote to its debug output (the control's debug texts, dumps).
    std::deque<std::string> debug;
};

// The point and selection inputs of the host as a command sees them.
struct InputState {
    enum class Pending { None, Point, Select, FromDrawing };
    Pending pending = Pending::None;
    std::string prompt;
    // The last point input: taken (the user clicked), where, and where after the snap
    // (drawing coordinates).
    bool taken = false;
    double x = 0, y = 0, snapped_x = 0, snapped_y = 0;
    int32_t points_wanted = 0;      // of a pick from the drawing
    double last_x = 0, last_y = 0;  // the last point (ZolSetLP)
    bool mouse_events = false, key_events = false;
    bool wait_cursor = false;
    std::string interrupt_command;  // the last command asked to run in between
    int32_t interrupts = 0;
};

struct ViewState {
    int32_t width_px = 1000, height_px = 700;  // the view's client area
    double grid_x = 10, grid_y = 10, grid_org_x = 0, grid_org_y = 0;
    int32_t grid_color = 0xC0C0C0;
    int16_t grid_disp = 0;
    int16_t draft_enable = 0;
    double draft_angle = 0;
    int32_t draft_object = 0, trans = 0;
    double select_x1 = 0, select_y1 = 0, select_x2 = 0, select_y2 = 0;  // selection rectangle
};

struct Frame {
    int32_t style = 1, width = 1, color = 0x808080;  // the paper frame (Waku)
};

// One entity of the drawing as a writer or a window draws it: its kind and geometry in
// drawing units and its attributes resolved through the drawing's tables. Handed out by
// Drawing::for_each_entity; the string views point into the drawing and hold only while
// the call that hands the view out runs.
struct EntityView {
    int32_t position = 0;  // its position in the drawing (what the record events use)
    // Record::kPoint, kLine, kSegment, kCircle, kArc, kText or kText2.
    int32_t kind = 0;
    // The geometry, as the record holds it (see the conventions above): x1, y1 the point,
    // start, centre or insertion point; x2, y2 a line's end; r the radius (not negative);
    // sdeg, edeg an arc's angles.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0, sdeg = 0, edeg = 0;
    int32_t flag = 0, group = 0, dimension = 0;

    int32_t layer = 0;            // layer number
    std::string_view layer_name;  // its name in the layer table; empty for another number
    bool shown = true;            // the layer is shown
    int32_t color = 0;            // colour number
    int32_t rgb = 0;              // its colour, 24 bits, red in the low byte; 0 (black) for a
                                  // number outside the colour table
    int32_t ltype = 0;            // line-type number
    const LineTypeEntry* line_type = nullptr;  // its table entry; null outside the table
    int32_t width = 0;                         // width number
    double line_width = 0;  // its pen width in paper millimetres; 0 outside the table

    std::string_view text;    // a text's content (UTF-8 as the command sent it)
    double height = 0;        // character height in paper millimetres (not negative)
    double width_factor = 1;  // character width over height; 1 when either is not positive
    double angle = 0;         // the text's angle, degrees counter-clockwise
    std::string_view font;    // font name
    int16_t genten = 0;       // reference point of the text, as the record holds it

    bool is_text() const { return kind == Record::kText || kind == Record::kText2; }
    int red() const { return rgb & 0xFF; }
    int green() const { return (rgb >> 8) & 0xFF; }
    int blue() const { return (rgb >> 16) & 0xFF; }
};

struct Drawing {
    static constexpr int kLayerCount = 200;
    static constexpr int kColorCount = 256;
    static constexpr int kLineTypeCount = 16;
    static constexpr int kWidthCount = 16;
    // Stacks the host keeps for commands (layer states, current attributes), and the list
    // of double values, have these many entries at most.
    static constexpr size_t kStackDepth = 64;
    static constexpr size_t kDoubleListSize = 100000;
    static constexpr size_t kDebugLines = 1000;
    static constexpr size_t kRecentFiles = 8;
    // Texts the host keeps from a command (names, titles, settings) have this many bytes
    // at most; longer ones are refused.
    static constexpr size_t kTextLimit = 4096;

    // A new, empty document with the host's default settings.
    Drawing();

    // Replaces the document by a new, empty one (shown in a view when `view`); what the
    // host keeps for itself and the dialog answers, which are the user's, stay.
    void new_document(bool view);
    // The document that would replace this one: new and empty, with the host's settings,
    // the dialog answers and the refresh listener of this one.
    Drawing next_document(bool view) const;

    // Appends an entity and returns its position (-1 when the drawing is full); an arc
    // gets its continuation slot.
    int32_t add(const Record& rec);
    // The same in another store of the drawing (the work buffer, the drag data); the
    // entity belongs to the undo step in force.
    int32_t add_to(Store& store, const Record& rec);
    // Whether a store has no room for another entity.
    static bool full(const Store& store);
    // Whether a position is one of the store's.
    static bool holds(const Store& store, int32_t position);
    // One past the last slot of the package that starts at `position`.
    static size_t package_end(const Store& store, size_t position);

    // Deletes an entity with its continuation slot, as part of the undo step in force, and
    // stamps its deletion.
    void erase(Store& store, size_t position);
    // Stamps the creation of the entity at a position.
    void stamp_created(Store& store, size_t position);
    // Stamps `field` with the next tick of the clock; the clock run out, it stays as it is.
    void stamp(int32_t& field);
    // Drops deleted entities from a store, renumbering the rest.
    void pack(Store& store);
    bool undo();
    bool redo();
    // Opens a new undo step; what was undone stays undone.
    void next_undo_step();
    // The undo step additions and deletions belong to now.
    int32_t current_step() const { return undo_step - undone; }

    // The paper's size as laid out by its type and direction; nullopt for an unknown type.
    std::optional<PaperSize> paper_size() const;
    static std::optional<PaperSize> paper_of_type(int32_t type, int32_t direction);

    LayerEntry* layer(int32_t number);
    ColorEntry* color(int32_t number);
    const ColorEntry* color(int32_t number) const;
    LineTypeEntry* line_type(int32_t number);
    const LineTypeEntry* line_type(int32_t number) const;
    WidthEntry* width(int32_t number);
    const WidthEntry* width(int32_t number) const;
    const LayerEntry* layer(int32_t number) const;
    // Whether a record's layer is shown / locked.
    bool shown(const Record& rec) const;
    bool locked(const Record& rec) const;
    // A record with the current attributes and the given kind.
    Record new_record(int32_t kind) const;

    // Screen pixels per drawing unit in the view, and the search distance in drawing units.
    double ratio() const;
    double search_distance() const;

    // Names the document by its path: its title becomes the path's last part (after the
    // last / or \), the view's title that and ":1". An empty path leaves it unnamed.
    void name_document(const std::string& path);
    // Puts a path first in the recent files, which keep kRecentFiles paths.
    void add_recent(const std::string& path);

    // Appends a line to the host's debug output, keeping the last kDebugLines.
    void debug_line(std::string line);

    // Calls f for every entity a drawing shows, in drawing order: live entities of the kinds
    // point, line, segment, circle, arc and text, on shown and hidden layers alike (the
    // view says which). Entities whose geometry, text height or angle is not finite are left
    // out: nothing can draw them. With a layer number, only the entities on that layer.
    void for_each_entity(const std::function<void(const EntityView&)>& f,
                         std::optional<int32_t> only_layer = std::nullopt) const;
    // The same for the positions first .. last - 1 only (a window painting the drawing a
    // part at a time); positions run up to position_count().
    void for_each_entity(size_t first, size_t last,
                         const std::function<void(const EntityView&)>& f) const;
    size_t position_count() const { return entities.size(); }

    // Whether a document is shown in a view (what ZolGetView reports).
    bool view_open = false;
    std::string name;  // the document's path; empty for a new, unnamed drawing
    std::string doc_title = "無題", view_title = "無題:1";
    int32_t document = 1;  // the document's handle; a new document gets the next one
    int32_t saves = 0;

    Store entities;
    Store work;  // the host's work buffer
    Store drag;  // the drag data of the point input

    std::vector<int32_t> groups;  // numbers of the groups opened, in order
    int32_t last_group = 0;
    int32_t last_segment = 0;
    int32_t undo_step = 0;  // raised by each new undo step
    int32_t undone = 0;     // latest steps taken back (redo puts them back)
    int32_t clock = 0;      // creation and deletion stamps count up from 1

    int32_t paper_type = 4;       // A3
    int32_t paper_direction = 0;  // landscape
    double paper_org_x = 0, paper_org_y = 297;
    double plot_scale = 1;
    double plot_factor = 1;
    double org_x = 0, org_y = 0;
    Window window{0, 0, 420, 297};
    int32_t refreshes = 0;
    // Heard after each refresh of the view the command asks for: a window that shows the
    // drawing to a person (the runner's --gui) shows it as it is now. The host's, not the
    // document's: a new document keeps it.
    std::function<void()> refreshed;
    Frame frame;
    ViewState view;

    std::array<LayerEntry, kLayerCount> layers;  // layers[i] is layer i + 1
    std::array<ColorEntry, kColorCount> colors;
    std::array<LineTypeEntry, kLineTypeCount> line_types;       // line_types[i] is type i + 1
    std::array<WidthEntry, kWidthCount> widths;                 // widths[i] is width i + 1
    std::vector<std::array<int32_t, kLayerCount>> layer_stack;  // pushed layer flags
    TextStyle text_style;
    ActiveAttributes active;
    std::vector<ActiveAttributes> active_stack;
    std::vector<std::array<double, 6>> doubles;  // the list of double values
    InputState input;

    HostSettings host;
    DialogAnswers dialog;
};

}  // namespace host
