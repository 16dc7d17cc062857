/*
 * Operations the host's answers build on over a Drawing and its Stores: converting points between
 * drawing, screen and paper coordinates and snapping them to the grid; selecting, counting,
 * editing, deleting, drawing and copying entities, either one package at a time or over positions
 * from a start on; building records from shapes; finding the nearest entity to a point; and
 * turning numbers into text. Loops test entities through s.shared(i) first and copy a whole entity
 * with s[i] only when they need its geometry or a copy to change, writing it back with s.set. Most
 * loops pass only entities that pickable (live, on a shown layer) or editable (also unlocked, in
 * the main entity store) accept. Additions and deletions go through Drawing::add_to and
 * Drawing::erase, so they join the undo step in force.
 */
#include "host/drawing/drawing_ops.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "host/drawing/sheet.h"

namespace host::ops {

namespace {

// The paper's vertical size in millimetres; 0 for an unknown paper type, which to_paper and
// from_paper then treat as a paper without height.
double paper_height(const Drawing& d) {
    const auto size = d.paper_size();
    return size ? size->height : 0;
}

// Whether a value fits the 16-bit fields a text record keeps genten and the item in.
bool fits_i2(int32_t v) {
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

// Checks a shape's values for its kind and builds its record; none when the host refuses
// them.
std::optional<Record> shape_record(const Drawing& d, const Shape& sh) {
    // Point, elevation and thickness must be finite and the dimension not negative, whatever the
    // kind.
    if (!geo::finite({sh.x1, sh.y1, sh.takasa, sh.atumi}) || sh.dimension < 0) return std::nullopt;
    Record r = d.new_record(sh.kind);
    r.x1 = sh.x1;
    r.y1 = sh.y1;
    // An elevation or thickness of 0 leaves what new_record took from the current attributes.
    if (sh.takasa != 0) r.H = sh.takasa;
    if (sh.atumi != 0) r.t = sh.atumi;
    r.dimension = sh.dimension;
    switch (sh.kind) {
        case Record::kPoint:
            return r;
        case Record::kLine:
            if (!geo::finite({sh.x2, sh.y2})) return std::nullopt;
            r.x2 = sh.x2;
            r.y2 = sh.y2;
            return r;
        case Record::kCircle:
        case Record::kArc: {
            // A circle or arc needs a positive radius; s and e are checked for both kinds but only
            // an arc stores them, folded by geo::fold_degrees.
            if (!geo::finite({sh.r, sh.s, sh.e}) || !(sh.r > 0)) return std::nullopt;
            r.r = sh.r;
            if (sh.kind == Record::kArc) {
                r.sdeg = *geo::fold_degrees(sh.s);
                r.edeg = *geo::fold_degrees(sh.e);
            }
            return r;
        }
        case Record::kText: {
            // A text needs a finite angle, a finite height that is not negative, content of
            // 1..kTextLimit bytes, and genten and item that fit 16 bits.
            if (!geo::finite({sh.height, sh.angle}) || sh.height < 0 || sh.text.empty() ||
                sh.text.size() > Drawing::kTextLimit || !fits_i2(sh.genten) || !fits_i2(sh.item)) {
                return std::nullopt;
            }
            const TextStyle& ts = d.text_style;
            r.text = sh.text;
            r.style = ts.style;
            r.dbl = ts.dbl;
            // A height of 0 keeps the text style's character height.
            if (sh.height > 0) r.dbl[0] = sh.height;
            r.ints = ts.ints;
            r.ints[Record::kItem] = static_cast<int16_t>(sh.item);
            r.atr01 = ts.ts_Fontname;
            r.genten = static_cast<int16_t>(sh.genten);
            r.Kaiten = *geo::fold_degrees(sh.angle);
            return r;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

// Screen pixels count right from window.x1 and down from window.y2, so y flips; with ratio 2 and
// window 0,0..420,297 the point (10, 297) lands at (20, 0).
geo::Pt to_screen(const Drawing& d, geo::Pt w) {
    const double k = d.ratio();
    return {(w.x - d.window.x1) * k, (d.window.y2 - w.y) * k};
}

// The inverse of to_screen, dividing by the same ratio.
geo::Pt from_screen(const Drawing& d, geo::Pt s) {
    const double k = d.ratio();
    return {d.window.x1 + s.x / k, d.window.y2 - s.y / k};
}

// The paper origin is the upper-left corner, so y is shifted by the paper height to count up from
// the lower edge; with sheet::plot_scale giving 2, an A3 landscape paper (height 297) and origin
// (0, 297), the point (10, 247) maps to (20, 197).
geo::Pt to_paper(const Drawing& d, geo::Pt w) {
    const double k = sheet::plot_scale(d);
    return {(w.x - d.paper_org_x) * k, (w.y - d.paper_org_y) * k + paper_height(d)};
}

geo::Pt from_paper(const Drawing& d, geo::Pt p) {
    const double k = sheet::plot_scale(d);
    return {d.paper_org_x + p.x / k, d.paper_org_y + (p.y - paper_height(d)) / k};
}

// Rounds each coordinate to the nearest grid line counted from the grid origin, e.g. origin 0,
// step 10: 14 gives 10, 15 gives 20; a step that is not positive or not finite, or a result that
// overflows, leaves the coordinate as it is.
geo::Pt on_grid(const Drawing& d, geo::Pt w) {
    const auto snap = [](double v, double origin, double step) {
        if (!(step > 0) || !std::isfinite(step)) return v;
        const double snapped = origin + std::round((v - origin) / step) * step;
        return std::isfinite(snapped) ? snapped : v;
    };
    return {snap(w.x, d.view.grid_org_x, d.view.grid_x),
            snap(w.y, d.view.grid_org_y, d.view.grid_y)};
}

bool pickable(const Drawing& d, const Entity& e) {
    return e.live() && d.shown(e.rec);
}

bool editable(const Drawing& d, const Store& s, const Entity& e) {
    // Locks only hold in the main entity store; the work buffer and drag data ignore them.
    return pickable(d, e) && (&s != &d.entities || !d.locked(e.rec));
}

// Modes: 0 selects, 1 deselects, 2 toggles.
bool select_mode(int32_t mode) {
    return mode >= 0 && mode <= 2;
}

// Returns how many entities changed state; an unknown mode changes none, and entities already in
// the wanted state are not written or counted.
int32_t select_where(Drawing& d, Store& s, int32_t mode,
                     const std::function<bool(const Record&)>& hit) {
    if (!select_mode(mode)) return 0;
    int32_t changed = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // The cheap shared test comes first, so only editable entities are copied for the hit
        // test.
        if (!editable(d, s, s.shared(i))) continue;
        Entity e = s[i];
        if (!hit(e.rec)) continue;
        const bool was = e.rec.selected();
        const bool now = mode == 0 ? true : mode == 1 ? false : !was;
        if (was == now) continue;
        e.rec.flag ^= Record::kSelected;
        s.set(i, e);
        ++changed;
    }
    return changed;
}

int32_t count_selected(const Drawing& d, const Store& s) {
    int32_t n = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const Entity& e = s.shared(i);
        if (pickable(d, e) && e.rec.selected()) ++n;
    }
    return n;
}

// A negative start counts as 0; none when no selected pickable entity has a box.
std::optional<geo::Box> selected_box(const Drawing& d, const Store& s, int32_t start) {
    geo::Box box;
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < s.size(); ++i) {
        const Entity& e = s.shared(i);
        if (!pickable(d, e) || !e.rec.selected()) continue;
        if (const auto b = geo::box_of(s[i].rec)) box.add(*b);
    }
    if (box.empty()) return std::nullopt;
    return box;
}

// std::fmin and std::fmax ignore a NaN operand, so bounds that start as NaN take the first box
// found; entities on hidden layers count unless shown_only.
void widen_by_entities(const Drawing& d, const Store& s, int32_t start, bool shown_only,
                       bool centres, double& xmin, double& ymin, double& xmax, double& ymax) {
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < s.size(); ++i) {
        const Entity& e = s.shared(i);
        if (!e.live() || (shown_only && !d.shown(e.rec))) continue;
        const auto b = geo::box_of(s[i].rec, centres);
        if (!b) continue;
        xmin = std::fmin(xmin, b->x1);
        ymin = std::fmin(ymin, b->y1);
        xmax = std::fmax(xmax, b->x2);
        ymax = std::fmax(ymax, b->y2);
    }
}

namespace {
// The record-block attribute indices that attribute edits accept.
constexpr int kFlag = 1, kLayer = 2, kSegment = 3, kColor = 4, kLtype = 5, kWidth = 6, kPage = 7,
              kGroup = 9, kDimension = 11;
}  // namespace

bool changeable_attribute(int i) {
    switch (i) {
        case kFlag:
        case kLayer:
        case kSegment:
        case kColor:
        case kLtype:
        case kWidth:
        case kPage:
        case kGroup:
        case kDimension:
            return true;
        default:
            return false;
    }
}

// Layer, colour, line type and width must name a table entry; the flag takes any value, the other
// changeable attributes any value not negative, and an index not listed none.
bool attribute_allowed(Drawing& d, int i, int32_t v) {
    switch (i) {
        case kLayer:
            return d.layer(v) != nullptr;
        case kColor:
            return d.color(v) != nullptr;
        case kLtype:
            return d.line_type(v) != nullptr;
        case kWidth:
            return d.width(v) != nullptr;
        case kFlag:
            return true;
        default:
            return changeable_attribute(i) && v >= 0;
    }
}

// Only entities the edit accepts (returns true for) are written back and counted.
int32_t edit_all(Drawing& d, Store& s, int32_t start, bool selected_only, const Edit& edit) {
    int32_t n = 0;
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < s.size(); ++i) {
        const Entity& shared = s.shared(i);
        if (!editable(d, s, shared) || (selected_only && !shared.rec.selected())) continue;
        Entity e = s[i];
        if (!edit(e.rec)) continue;
        s.set(i, e);
        ++n;
    }
    return n;
}

// All or nothing: copies of the whole package are edited first and written back only when the edit
// accepts every live slot, so one refusal leaves the store untouched; only the first slot is
// checked for being editable.
bool edit_package(Drawing& d, Store& s, int32_t position, const Edit& edit) {
    if (!Drawing::holds(s, position) || !editable(d, s, s.shared(static_cast<size_t>(position)))) {
        return false;
    }
    const size_t first = static_cast<size_t>(position), end = Drawing::package_end(s, first);
    std::vector<Entity> edited;
    for (size_t i = first; i < end; ++i) {
        edited.push_back(s[i]);
        if (s.live(i) && !edit(edited.back().rec)) return false;
    }
    for (size_t i = first; i < end; ++i)
        s.set(i, edited[i - first]);
    return true;
}

// Erases every slot from position to the package's end, sub-records included; only the first slot
// is checked for being editable.
bool delete_package(Drawing& d, Store& s, int32_t position) {
    if (!Drawing::holds(s, position) || !editable(d, s, s.shared(static_cast<size_t>(position)))) {
        return false;
    }
    const size_t first = static_cast<size_t>(position), end = Drawing::package_end(s, first);
    for (size_t i = first; i < end; ++i)
        d.erase(s, i);
    return true;
}

// Each selected editable entity is erased on its own, in position order.
int32_t delete_selected(Drawing& d, Store& s, int32_t start) {
    int32_t n = 0;
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < s.size(); ++i) {
        if (!editable(d, s, s.shared(i)) || !s.shared(i).rec.selected()) continue;
        d.erase(s, i);
        ++n;
    }
    return n;
}

// Calls count_draw for each pickable slot of the package, provided its first slot is pickable.
void draw_package(Drawing& d, Store& s, int32_t position) {
    if (!Drawing::holds(s, position) || !pickable(d, s.shared(static_cast<size_t>(position)))) {
        return;
    }
    const size_t first = static_cast<size_t>(position), end = Drawing::package_end(s, first);
    for (size_t i = first; i < end; ++i) {
        if (pickable(d, s.shared(i))) s.count_draw(i);
    }
}

void draw_selected(Drawing& d, Store& s, int32_t start) {
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < s.size(); ++i) {
        if (pickable(d, s.shared(i)) && s.shared(i).rec.selected()) s.count_draw(i);
    }
}

// Takes the given cosine and sine when they are finite and lie on the unit circle within 1e-9;
// otherwise derives them from the angle in degrees, e.g. 90 gives about (0, 1); none when neither
// is usable.
std::optional<std::pair<double, double>> rotation(double angle, double cs, double ss) {
    if (geo::finite({cs, ss}) && std::fabs(cs * cs + ss * ss - 1) <= 1e-9) return std::pair{cs, ss};
    if (!std::isfinite(angle)) return std::nullopt;
    const double a = angle * std::numbers::pi / 180;
    return std::pair{std::cos(a), std::sin(a)};
}

// Copies pickable entities with their selection cleared; stops at the first add that fails and
// returns how many were added, and a store copied into itself adds nothing.
int32_t copy_into(Drawing& d, const Store& from, Store& to, bool selected_only) {
    if (&from == &to) return 0;
    int32_t n = 0;
    for (size_t i = 0; i < from.size(); ++i) {
        const Entity& shared = from.shared(i);
        if (!pickable(d, shared) || (selected_only && !shared.rec.selected())) continue;
        Record r = from[i].rec;
        r.flag &= ~Record::kSelected;
        if (d.add_to(to, std::move(r)) < 0) break;
        ++n;
    }
    return n;
}

std::vector<Record> clip_drawing(const Drawing& d, const std::vector<geo::Pt>& polygon,
                                 bool selected_only, bool cut) {
    std::vector<Record> pieces;
    // Clipping costs a pass over the polygon's edges: entities whose box misses the
    // polygon's box are passed over at once.
    geo::Box area;
    for (geo::Pt p : polygon)
        area.add(p);
    for (size_t i = 0; i < d.entities.size(); ++i) {
        const Entity& shared = d.entities.shared(i);
        if (!pickable(d, shared) || (selected_only && !shared.rec.selected())) continue;
        const Entity e = d.entities[i];
        const auto box = geo::box_of(e.rec);
        if (!box || !box->overlaps(area)) continue;
        // Cut pieces lose bit 8, so each one stands as a record of its own.
        for (Record& r : geo::clip(e.rec, polygon, cut)) {
            r.flag &= ~Record::kSelected;
            if (cut) r.flag &= ~Record::kPackaged;
            pieces.push_back(std::move(r));
        }
    }
    return pieces;
}

// Adds in order until an add fails; returns how many were added.
int32_t add_all(Drawing& d, Store& to, const std::vector<Record>& records) {
    int32_t n = 0;
    for (const Record& r : records) {
        if (d.add_to(to, r) < 0) break;
        ++n;
    }
    return n;
}

// -1 when the shape is refused or the store has no room.
int32_t create(Drawing& d, Store& to, const Shape& shape) {
    auto rec = shape_record(d, shape);
    if (!rec) return -1;
    return d.add_to(to, std::move(*rec));
}

// Returns the nearest matching entity from q.start on, with the strict comparison keeping the
// earlier position on ties; kind 0 matches any kind, a text query matches both text kinds, sel 1
// takes only selected and sel 2 only unselected entities, and within_range drops entities beyond
// search_distance.
int32_t search(const Drawing& d, const Store& s, const Query& q) {
    if (!geo::finite({q.at.x, q.at.y})) return -1;
    const double range = d.search_distance();
    int32_t found = -1;
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = static_cast<size_t>(std::max(q.start, 0)); i < s.size(); ++i) {
        const Record& r = s.shared(i).rec;
        if (!pickable(d, s.shared(i)) || (q.skip_locked && d.locked(r))) continue;
        if (q.kind != 0 && r.id != q.kind && !(q.kind == Record::kText && r.is_text())) continue;
        if ((q.sel == 1 && !r.selected()) || (q.sel == 2 && r.selected())) continue;
        const double dist = geo::distance(s[i].rec, q.at);
        if ((q.within_range && dist > range) || !(dist < best)) continue;
        best = dist;
        found = static_cast<int32_t>(i);
    }
    // Walks back from the hit over slots carrying bit 8 to the record the package starts with;
    // position 0 ends the walk.
    if (q.package) {
        while (found > 0 && s.shared(static_cast<size_t>(found)).rec.packaged())
            --found;
    }
    return found;
}

// The smallest number from max(from, 1) through last that no live entity uses; none when every one
// is taken or last is below that start.
std::optional<int32_t> first_unused(const Store& s, int32_t Record::*field, int32_t from,
                                    int32_t last) {
    std::set<int32_t> used;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!s.live(i)) continue;
        // The group is the entity's own; the other numbers lie in the part it shares.
        used.insert(field == &Record::group ? s.slot(i).group : s.shared(i).rec.*field);
    }
    // At most used.size() numbers are taken, so this ends within that many steps.
    for (int32_t n = std::max(from, 1); n <= last; ++n) {
        if (!used.count(n)) return n;
        // Leaving here keeps ++n from overflowing when last is the largest int32_t.
        if (n == last) break;
    }
    return std::nullopt;
}

std::optional<std::string> number_text(double value, int32_t decimals, bool round, bool comma,
                                       bool hide_zero) {
    // For example 1234.5 with 2 decimals, comma and hide_zero: units 123450, whole "1234" becomes
    // "1,234", fraction "50" becomes "5", giving "1,234.5"; decimals outside 0..10 or a value that
    // is not finite give none.
    if (!std::isfinite(value) || decimals < 0 || decimals > 10) return std::nullopt;
    const double scaled = value * std::pow(10.0, decimals);
    // Beyond 2^53 the digits are no longer the value's own.
    if (!(std::fabs(scaled) < 9007199254740992.0)) return std::nullopt;
    const auto units = static_cast<int64_t>(round ? std::round(scaled) : std::trunc(scaled));
    std::string digits = std::to_string(units < 0 ? -units : units);
    // Pads with zeros so at least one whole digit remains: 0.05 with 2 decimals gives "5", padded
    // to "005", split into "0" and "05".
    if (digits.size() <= static_cast<size_t>(decimals)) {
        digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    }
    std::string whole = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    std::string fraction = digits.substr(whole.size());
    if (comma) {
        for (size_t i = whole.size(); i > 3; i -= 3)
            whole.insert(i - 3, ",");
    }
    if (hide_zero) {
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
    }
    // The sign follows units, so a value that rounds or truncates to 0 prints without a minus.
    std::string out = units < 0 ? "-" : "";
    out += whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

}  // namespace host::ops
