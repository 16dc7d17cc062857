/*
 * Implements the store-backed drawing: default layer, colour, line-type and width tables; adding
 * records, with an arc followed by a continuation slot; marking deletions; and a clock that stamps
 * creation and deletion. Undo and redo are built on per-entity step numbers: undo_step, undone and
 * current_step() decide which entities a step flips, and every change goes through the store's
 * update(i, f). Live entities with finite geometry are flattened into EntityView values for
 * drawing. The view ratio and search distance are derived from the window, and the recent-file and
 * debug lists are kept bounded.
 */
#include "host/drawing/drawing.h"

#include <algorithm>
#include <cmath>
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

int32_t rgb_of(int red, int green, int blue) {
    return red | (green << 8) | (blue << 16);
}

// The first line types: their names and dash patterns (pen on, pen off, ... in tenths of a
// millimetre); the rest are solid.
struct NamedLineType {
    const char* name;
    std::array<int32_t, 6> pattern;
};
constexpr std::array<NamedLineType, 5> kBaseLineTypes = {{{"実線", {}},
                                                          {"破線", {30, 10}},
                                                          {"点線", {5, 10}},
                                                          {"一点鎖線", {30, 10, 5, 10}},
                                                          {"二点鎖線", {30, 10, 5, 10, 5, 10}}}};

// Pen widths of widths 1..16, in hundredths of a millimetre.
constexpr std::array<int32_t, 16> kPenWidths = {13,  18,  25,  35,  50,  70,  100, 140,
                                                200, 250, 300, 350, 400, 500, 600, 800};

}  // namespace

// The array lists the twelve integer attributes in record order, id first and dimension last, so
// callers can walk them by index; an index outside 0..kAttributeCount - 1 gives null.
int32_t* Record::attribute(int i) {
    std::array<int32_t*, kAttributeCount> fields = {&id,    &flag,  &Layer, &segment,
                                                    &color, &ltype, &width, &page,
                                                    &ndata, &group, &undo,  &dimension};
    if (i < 0 || i >= kAttributeCount) return nullptr;
    return fields[static_cast<size_t>(i)];
}

Drawing::Drawing() {
    for (int i = 0; i < kLayerCount; ++i) {
        LayerEntry& l = layers[static_cast<size_t>(i)];
        l.id = i + 1;
        l.flag = LayerEntry::kShown;
        l.ColorNo = 1;
        l.LTypeNo = 1;
        l.Name = "レイヤ" + std::to_string(i + 1);
    }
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
        if (n % 4 == 2) c.rgb |= kFlagByte;
        c.rgbOutput = c.rgb;
    }
    // Line types 1..5 take PenStyle 0..4 and a named pattern, all six values copied, zeros
    // included, so Pen must hold at least six; the others get only a numbered name.
    for (int i = 0; i < kLineTypeCount; ++i) {
        LineTypeEntry& t = line_types[static_cast<size_t>(i)];
        t.id = i + 1;
        t.flag = 1;
        if (i < static_cast<int>(kBaseLineTypes.size())) {
            const NamedLineType& b = kBaseLineTypes[static_cast<size_t>(i)];
            t.PenStyle = i;
            std::copy(b.pattern.begin(), b.pattern.end(), t.Pen.begin());
            t.Name = b.name;
        } else {
            t.Name = "線種" + std::to_string(i + 1);
        }
    }
    // kWidthCount may not exceed the 16 entries of kPenWidths; the name prints the width in
    // millimetres with two decimals, so 250 gives "2.50" and 100 gives "1." + "0" + "0" = "1.00".
    for (int i = 0; i < kWidthCount; ++i) {
        WidthEntry& w = widths[static_cast<size_t>(i)];
        w.id = i + 1;
        w.flag = 1;
        w.PenWidth = kPenWidths[static_cast<size_t>(i)];
        w.PenWidthDot = i + 1;
        w.Name = std::to_string(w.PenWidth / 100) + "." + (w.PenWidth % 100 < 10 ? "0" : "") +
                 std::to_string(w.PenWidth % 100);
    }
    text_style.dbl = {2.5, 2.5, 0, 0, 0};
    text_style.ts_Fontname = "ゴシック";
}

// Only host, dialog, refreshed and the view flag carry over; document counts up and wraps from
// INT32_MAX to 1, so it stays positive.
Drawing Drawing::next_document(bool view_shown) const {
    Drawing fresh;
    fresh.host = host;
    fresh.dialog = dialog;
    fresh.refreshed = refreshed;
    fresh.view_open = view_shown;
    fresh.document = document == INT32_MAX ? 1 : document + 1;
    return fresh;
}

// next_document reads this drawing before the assignment overwrites it.
void Drawing::new_document(bool view_shown) {
    *this = next_document(view_shown);
}

int32_t Drawing::add(const Record& rec) {
    return add_to(entities, rec);
}

// The limit sits one slot below INT32_MAX: at size INT32_MAX - 2 an arc still fits, landing at
// INT32_MAX - 2 with its continuation at INT32_MAX - 1.
bool Drawing::full(const Store& store) {
    // Positions are 32-bit, and an arc needs a second slot: the store is full before
    // positions run out.
    return store.size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max() - 1);
}

// The arc's own position is returned, not its continuation's, so the next add lands two above it;
// the continuation is a packaged record on the same layer and in the same undo step.
int32_t Drawing::add_to(Store& store, const Record& rec) {
    if (full(store)) return -1;
    store.push_back(rec, current_step());
    const auto position = static_cast<int32_t>(store.size() - 1);
    if (rec.id == Record::kArc) {
        Record next;
        next.id = Record::kContinuation;
        next.flag = Record::kPackaged;
        next.Layer = rec.Layer;
        store.push_back(next, current_step());
    }
    return position;
}

bool Drawing::holds(const Store& store, int32_t position) {
    return position >= 0 && static_cast<size_t>(position) < store.size();
}

// Records whose packaged() is true and that follow position belong to its package; with none the
// result is position + 1.
size_t Drawing::package_end(const Store& store, size_t position) {
    size_t end = position + 1;
    while (end < store.size() && store.shared(end).rec.packaged())
        ++end;
    return end;
}

// Only the record and, when the next slot is its continuation, that slot are marked; slots already
// deleted keep their earlier step and stamp, and nothing leaves the store until pack.
void Drawing::erase(Store& store, size_t position) {
    const size_t end =
        position + 1 < store.size() && store.shared(position + 1).rec.id == Record::kContinuation
            ? position + 2
            : position + 1;
    for (size_t i = position; i < end && i < store.size(); ++i) {
        if (store.shared(i).deleted) continue;
        store.update(i, [&](Entity& e) {
            e.deleted = true;
            e.deleted_step = current_step();
            stamp(e.deleted_at);
        });
    }
}

// The stamp goes through a local copy and set_created; when the clock is at INT32_MAX the old
// value is written back unchanged.
void Drawing::stamp_created(Store& store, size_t position) {
    int32_t created = store.slot(position).created;
    stamp(created);
    store.set_created(position, created);
}

// Stamps count up from 1; once the clock reaches INT32_MAX no new stamp is given and the field
// keeps its value.
void Drawing::stamp(int32_t& field) {
    if (clock < INT32_MAX) field = ++clock;
}

// Dropping deleted entities shifts the positions of all that follow. Entities hidden by undo are
// also deleted, so they go too; that is why, for the main store, undone is reset and redo has
// nothing left to bring back.
void Drawing::pack(Store& store) {
    store.erase_if([](const Entity& e) { return e.deleted; });
    if (&store == &entities) {
        // What was undone is gone for good.
        undo_step = current_step();
        undone = 0;
    }
}

// The revive pass must come first. Take an entity added and deleted in the same step: it is
// revived, then hidden as added in that step. In the other order it would be skipped while deleted
// and then revived, staying visible. A step below 1 means nothing to undo.
bool Drawing::undo() {
    const int32_t step = current_step();
    if (step < 1) return false;
    for (size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities.shared(i);
        if (e.deleted && !e.undone && entities.deleted_step(i) == step) {
            entities.update(i, [](Entity& x) { x.deleted = false; });
        }
    }
    for (size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities.shared(i);
        if (!e.deleted && e.undo_step == step) {
            entities.update(i, [](Entity& x) {
                x.deleted = true;
                x.undone = true;
            });
        }
    }
    ++undone;
    return true;
}

// Reviving before re-deleting matters: an entity added and deleted in step s is shown again by the
// first pass, then deleted again by the second; reversed, it would end up visible.
bool Drawing::redo() {
    if (undone == 0) return false;
    const int32_t step = current_step() + 1;
    for (size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities.shared(i);
        if (e.undone && e.undo_step == step) {
            entities.update(i, [](Entity& x) {
                x.deleted = false;
                x.undone = false;
            });
        }
    }
    for (size_t i = 0; i < entities.size(); ++i) {
        const Entity& e = entities.shared(i);
        if (!e.deleted && entities.deleted_step(i) == step) {
            entities.update(i, [](Entity& x) { x.deleted = true; });
        }
    }
    --undone;
    return true;
}

// After undos, a new step drops the redo history. Entities still hidden get step -1, so no undo or
// redo matches them again. Deletions recorded above the current step are cleared to 0, which undo
// never matches. Numbering then resumes from the current step, and undo_step rises by one,
// stopping at INT32_MAX.
void Drawing::next_undo_step() {
    if (undone > 0) {
        // The steps taken back can no longer come back: their numbers are reused.
        const int32_t top = current_step();
        for (size_t i = 0; i < entities.size(); ++i) {
            const Entity& e = entities.shared(i);
            if (e.undone) {
                entities.update(i, [](Entity& x) {
                    x.undone = false;
                    x.undo_step = -1;
                    x.deleted_step = -1;
                });
            } else if (entities.deleted_step(i) > top) {
                entities.update(i, [](Entity& x) { x.deleted_step = 0; });
            }
        }
        undo_step = top;
        undone = 0;
    }
    if (undo_step < INT32_MAX) ++undo_step;
}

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

const LayerEntry* Drawing::layer(int32_t number) const {
    return const_cast<Drawing*>(this)->layer(number);
}

const LineTypeEntry* Drawing::line_type(int32_t number) const {
    return const_cast<Drawing*>(this)->line_type(number);
}

const WidthEntry* Drawing::width(int32_t number) const {
    return const_cast<Drawing*>(this)->width(number);
}

LineTypeEntry* Drawing::line_type(int32_t number) {
    if (number < 1 || number > kLineTypeCount) return nullptr;
    return &line_types[static_cast<size_t>(number - 1)];
}

WidthEntry* Drawing::width(int32_t number) {
    if (number < 1 || number > kWidthCount) return nullptr;
    return &widths[static_cast<size_t>(number - 1)];
}

namespace {

// An empty list counts as finite.
bool all_finite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// Whether the geometry a kind uses is finite (the text's height and angle count too).
bool drawable_geometry(const Record& r) {
    // Kinds other than those listed count as not drawable, so visit_entities skips them.
    switch (r.id) {
        case Record::kPoint:
            return all_finite({r.x1, r.y1});
        case Record::kLine:
        case Record::kSegment:
            return all_finite({r.x1, r.y1, r.x2, r.y2});
        case Record::kCircle:
            return all_finite({r.x1, r.y1, r.r});
        case Record::kArc:
            return all_finite({r.x1, r.y1, r.r, r.sdeg, r.edeg});
        case Record::kText:
        case Record::kText2:
            return all_finite({r.x1, r.y1, r.text_height(), r.Kaiten});
        default:
            return false;
    }
}

// Calls f for the entities a drawing shows at the positions first .. last - 1.
void visit_entities(const Drawing& d, size_t first, size_t last, std::optional<int32_t> only_layer,
                    const std::function<void(const EntityView&)>& f) {
    // One record is reused for every entity, with its coordinates taken from the slot, so the
    // values checked are the same ones put into the view.
    Record geometry;  // the fields drawable_geometry looks at
    for (size_t i = first; i < last; ++i) {
        const Entity& e = d.entities.shared(i);
        const Record& r = e.rec;
        // Entities that are not live, or not on the wanted layer when one is given, are skipped
        // before any slot is read.
        if (!e.live() || (only_layer && r.Layer != *only_layer)) continue;
        const Store::Slot slot = d.entities.slot(i);
        geometry.id = r.id;
        geometry.x1 = slot.x1;
        geometry.y1 = slot.y1;
        geometry.x2 = slot.x2;
        geometry.y2 = slot.y2;
        geometry.r = r.r;
        geometry.sdeg = r.sdeg;
        geometry.edeg = r.edeg;
        geometry.dbl[0] = r.dbl[0];
        geometry.Kaiten = r.Kaiten;
        if (!drawable_geometry(geometry)) continue;
        EntityView v;
        v.position = static_cast<int32_t>(i);
        v.kind = r.id;
        v.x1 = slot.x1;
        v.y1 = slot.y1;
        v.x2 = slot.x2;
        v.y2 = slot.y2;
        // Radius and text height are made positive; when the layer number is out of range,
        // layer_name and shown keep their defaults.
        v.r = std::fabs(r.r);
        v.sdeg = r.sdeg;
        v.edeg = r.edeg;
        v.flag = r.flag;
        v.group = slot.group;
        v.dimension = r.dimension;
        v.layer = r.Layer;
        if (const LayerEntry* l = d.layer(r.Layer)) {
            v.layer_name = l->Name;
            v.shown = (l->flag & LayerEntry::kShown) != 0;
        }
        v.color = r.color;
        // Masking drops the flag byte that entries 2, 6, 10 and so on carry, leaving only the
        // colour.
        if (const ColorEntry* c = d.color(r.color)) v.rgb = c->rgb & 0xFFFFFF;
        v.ltype = r.ltype;
        v.line_type = d.line_type(r.ltype);
        v.width = r.width;
        // Pen widths are hundredths of a millimetre, so 35 becomes 0.35.
        if (const WidthEntry* w = d.width(r.width)) v.line_width = w->PenWidth / 100.0;
        if (r.is_text()) {
            v.text = slot.text;
            v.height = std::fabs(r.text_height());
            const double character_width = r.dbl[1];
            // The width factor is set only for a positive height and a finite positive width:
            // height 2.5 and width 2.0 give 0.8.
            if (v.height > 0 && std::isfinite(character_width) && character_width > 0) {
                v.width_factor = character_width / v.height;
            }
            v.angle = r.Kaiten;
            v.font = r.atr01;
            v.genten = r.genten;
        }
        f(v);
    }
}

}  // namespace

void Drawing::for_each_entity(const std::function<void(const EntityView&)>& f,
                              std::optional<int32_t> only_layer) const {
    visit_entities(*this, 0, entities.size(), only_layer, f);
}

// last is clamped to the store's size, and a first at or past it visits nothing; this overload
// applies no layer filter.
void Drawing::for_each_entity(size_t first, size_t last,
                              const std::function<void(const EntityView&)>& f) const {
    visit_entities(*this, first, std::min(last, entities.size()), std::nullopt, f);
}

// A layer number outside 1..200 counts as shown here and as unlocked in locked.
bool Drawing::shown(const Record& rec) const {
    const LayerEntry* l = const_cast<Drawing*>(this)->layer(rec.Layer);
    return !l || (l->flag & LayerEntry::kShown) != 0;
}

bool Drawing::locked(const Record& rec) const {
    const LayerEntry* l = const_cast<Drawing*>(this)->layer(rec.Layer);
    return l && (l->flag & LayerEntry::kLocked) != 0;
}

// Every attribute comes from the active set, and undo takes the current step.
Record Drawing::new_record(int32_t kind) const {
    Record r;
    r.id = kind;
    r.Layer = active.Layer;
    r.segment = active.segment;
    r.color = active.color;
    r.ltype = active.ltype;
    r.width = active.width;
    r.page = active.page;
    r.group = active.group;
    r.H = active.Height;
    r.t = active.Thickness;
    r.fillcolor = active.fillcolor;
    r.fillrgb = active.fillrgb;
    r.undo = current_step();
    return r;
}

// The result is pixels per drawing unit, the smaller axis scale so the whole window fits: 840 ×
// 600 pixels on a 420 × 297 window gives min(2, 2.02) = 2. An empty, inverted or non-finite
// window, or a result that is not finite and positive, gives 1.
double Drawing::ratio() const {
    const double w = window.x2 - window.x1, h = window.y2 - window.y1;
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h)) return 1;
    const double r = std::min(view.width_px / w, view.height_px / h);
    return std::isfinite(r) && r > 0 ? r : 1;
}

// SearchDot is in pixels and ratio() is never 0, so SearchDot 8 at ratio 2 gives a distance of 4
// drawing units.
double Drawing::search_distance() const {
    return host.env.SearchDot / ratio();
}

// An empty path clears the name but leaves both titles; otherwise the title is what follows the
// last / or \, so "dir/plan.dat" gives "plan.dat" and the view title "plan.dat:1".
void Drawing::name_document(const std::string& path) {
    name = path;
    if (path.empty()) return;
    const size_t slash = path.find_last_of("/\\");
    doc_title = slash == std::string::npos ? path : path.substr(slash + 1);
    view_title = doc_title + ":1";
}

// Earlier copies of the path are removed before it goes to the front, so it appears once; entries
// past kRecentFiles are dropped from the end.
void Drawing::add_recent(const std::string& path) {
    auto& recent = host.recent_files;
    std::erase(recent, path);
    recent.insert(recent.begin(), path);
    if (recent.size() > kRecentFiles) recent.resize(kRecentFiles);
}

// A line is cut to kTextLimit bytes, and the oldest lines are dropped until at most kDebugLines
// remain.
void Drawing::debug_line(std::string line) {
    if (line.size() > kTextLimit) line.resize(kTextLimit);
    host.debug.push_back(std::move(line));
    while (host.debug.size() > kDebugLines)
        host.debug.pop_front();
}

}  // namespace host
