#pragma once
// Operations on the drawing that several families of answers share: what a command may
// pick and edit, the selection, transforms of entities and of whole stores, copies between
// the drawing, the work buffer and the drag data, creation of primitives from coordinates,
// search by position, the view's coordinate conversions, and number texts.
#include <functional>
#include <optional>
#include <string>

#include "host/drawing/drawing.h"
#include "host/drawing/geometry.h"

namespace host::ops {

// ---- coordinates ----
// Screen pixels of the view (from its upper-left corner, y down) for a drawing point.
geo::Pt to_screen(const Drawing& d, geo::Pt w);
geo::Pt from_screen(const Drawing& d, geo::Pt s);
// Paper millimetres (from the paper's lower-left corner) at the plot scale.
geo::Pt to_paper(const Drawing& d, geo::Pt w);
geo::Pt from_paper(const Drawing& d, geo::Pt p);
// The nearest grid point.
geo::Pt on_grid(const Drawing& d, geo::Pt w);

// ---- what a command may touch ----
// Live and on a shown layer: found by searches and selections, drawn.
bool pickable(const Drawing& d, const Entity& e);
// Pickable and, in the drawing, not on a locked layer: moved, changed, deleted.
bool editable(const Drawing& d, const Store& s, const Entity& e);

// ---- selection ----
// Selection modes of the select events: 0 selects, 1 deselects, 2 toggles.
bool select_mode(int32_t mode);
// Applies a mode to the editable entities `hit` accepts; the number of entities changed.
int32_t select_where(Drawing& d, Store& s, int32_t mode,
                     const std::function<bool(const Record&)>& hit);
int32_t count_selected(const Drawing& d, const Store& s);
// The box of the selected entities from `start` on; none when nothing is selected.
std::optional<geo::Box> selected_box(const Drawing& d, const Store& s, int32_t start);

// ---- extents ----
// Widens the box a caller gives (xmin, ymin, xmax, ymax) by the boxes of the live entities
// from `start` on: those on shown layers only when `shown_only`, arcs with their centres
// when `centres`.
void widen_by_entities(const Drawing& d, const Store& s, int32_t start, bool shown_only,
                       bool centres, double& xmin, double& ymin, double& xmax, double& ymax);

// ---- attributes ----
// Attribute fields by their index (0 id .. 11 dimension): whether a command may change
// field i (flag, layer, segment, colour, line type, width, page, group, dimension), and
// whether it may take the value v (an entry of the host's tables; counts not negative).
bool changeable_attribute(int i);
bool attribute_allowed(Drawing& d, int i, int32_t v);

// ---- transforms and deletion ----
using Edit = std::function<bool(Record&)>;
// Applies an edit to every editable entity from `start` on (only the selected ones when
// `selected_only`); the number edited.
int32_t edit_all(Drawing& d, Store& s, int32_t start, bool selected_only, const Edit& edit);
// Applies an edit to the package at a position (all or nothing); false when there is no
// editable entity there or the edit refuses one of its records.
bool edit_package(Drawing& d, Store& s, int32_t position, const Edit& edit);
// Deletes the package at a position; false when there is nothing editable there.
bool delete_package(Drawing& d, Store& s, int32_t position);
// Deletes the selected entities from `start` on; the number deleted.
int32_t delete_selected(Drawing& d, Store& s, int32_t start);
// Counts one drawing of every pickable entity of the package / of the selection.
void draw_package(Drawing& d, Store& s, int32_t position);
void draw_selected(Drawing& d, Store& s, int32_t start);

// A rotation by its cosine and sine when they make one, else by the angle in degrees.
std::optional<std::pair<double, double>> rotation(double angle, double cs, double ss);

// ---- copies ----
// Appends the live entities of `from` (the selected ones only, when asked) to `to`, arcs
// with their continuation slots, deselected; the number of primitives copied.
int32_t copy_into(Drawing& d, const Store& from, Store& to, bool selected_only);
// What of the drawing's entities on shown layers (the selected ones only, when asked) lies
// in a polygon, deselected: trimmed at its edges with `cut` (the pieces separate
// primitives), whole entities that reach into it otherwise.
std::vector<Record> clip_drawing(const Drawing& d, const std::vector<geo::Pt>& polygon,
                                 bool selected_only, bool cut);
// Appends records to a store; the number added (stops when the store is full).
int32_t add_all(Drawing& d, Store& to, const std::vector<Record>& records);

// ---- creation ----
// What the creation events give: kind and geometry; the rest comes from the current
// attributes. Returns the new position, or -1 when the host refuses the values.
struct Shape {
    int32_t kind = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0, s = 0, e = 0;
    double takasa = 0, atumi = 0;
    std::string text;
    double height = 0, angle = 0;
    int32_t genten = 0, item = 0, dimension = 0;
};
int32_t create(Drawing& d, Store& to, const Shape& shape);

// ---- search ----
struct Query {
    geo::Pt at;
    int32_t kind = 0;  // only this kind (0: any)
    int32_t sel = 0;   // 1 only selected, 2 only unselected, else any
    bool skip_locked = false;
    bool within_range = true;  // only within the search distance
    int32_t start = 0;         // the first position looked at
    bool package = false;      // answer the first record of the package
};
// The position of the nearest entity that fits, -1 when none.
int32_t search(const Drawing& d, const Store& s, const Query& q);

// ---- numbering ----
// The first number from `from` on (from 1 when below) and up to `last` that no live entity
// of a store has in `field`; none when every one is taken.
std::optional<int32_t> first_unused(const Store& s, int32_t Record::*field, int32_t from,
                                    int32_t last);

// ---- texts ----
// A number as a CAD writes it in a dimension: `decimals` places (0..10), rounded half away
// from zero or cut, with thousands separators, trailing zeros dropped; none for values
// that are not finite or too large to write.
std::optional<std::string> number_text(double value, int32_t decimals, bool round = true,
                                       bool comma = false, bool hide_zero = false);

}  // namespace host::ops
