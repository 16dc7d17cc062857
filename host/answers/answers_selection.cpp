// Answers to the selection, attribute-search, snap, dump, path-name, dimension-text and
// last-point events.
// - Selection by rectangle: ZolSelectObject and ZolSelectWindow take what lies wholly inside
//   it, ZolSelectCross what lies inside or crosses it, ZolSelectCrossLine what crosses the
//   segment from the first corner to the second, ZolSelectWindowEndPoint (of the newest
//   hosts) what has an end point, centre or insertion point inside. Mode 0 selects, 1 deselects, 2
//   toggles; any other mode changes nothing. Only entities a command may edit are touched (shown,
//   unlocked layers); result 1 when any entity changed, Draw 1 redraws.
// - Attributes are numbered by their place in the record, 1 id .. 12 dimension. Selection
//   and search by one attribute compare it for equality; the search by several attributes
//   takes id, flag, layer, segment, colour, line type, width, page, group and dimension, in
//   that order, where 0 matches anything and the flag matches when it has every bit asked.
//   Searches answer the first position from nStart on, -1 when none. Changing an
//   attribute of the selection accepts the changeable attributes only, with values of the
//   host's tables.
// - The snap point is the nearest end point, centre or insertion point of a shown entity
//   within the search distance, or a paper corner (unless WakuIgnore is 1); else the grid
//   point when the grid is shown; else the point itself.
// - A dump writes a line with the counts of the drawing (target 0), the work buffer (1) or
//   the drag data (2) to the host's debug output.
// - The path name names the document (Drawing::name_document); AddToMRU 1 puts it first in
//   the recent files. Paths longer than Drawing::kTextLimit are refused.
// - A dimension text is the value with nodec decimals (0..10; others are not answered),
//   rounded (nRound 1) or cut, with thousands separators (nComma 1), trailing zeros dropped
//   (nHideZero 1), and its unit: 0 none, 1 "mm", 2 metres (the value divided by 1000, "m"),
//   3 degrees ("°"); other units none.
// - The last point (ZolSetLP) is kept when finite.
// - The host's window messages and the popup menu choose nothing; they are not answered.
#include <cmath>

#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/answers/answers_shared.h"
#include "host/drawing/drawing_ops.h"

namespace host {

namespace {

// x1, y1, x2, y2, Mode[, Draw, result]: selects what `hit` accepts of the corners.
using Hit =
    std::function<bool(const Record&, const std::vector<geo::Pt>& rect, geo::Pt a, geo::Pt b)>;
void install_select(EventSink& sink, Drawing& d, platform::com::DispId id, bool with_result,
                    Hit hit) {
    sink.set_default(id, [&d, with_result, hit](EventArgs a) {
        const bool ok = with_result ? a.shaped({VT_R8, VT_R8, VT_R8, VT_R8, VT_I4, VT_I4, VT_I4})
                                    : a.shaped({VT_R8, VT_R8, VT_R8, VT_R8, VT_I4});
        if (!ok || !geo::finite({a.r8(0), a.r8(1), a.r8(2), a.r8(3)})) return;
        const geo::Pt p1{a.r8(0), a.r8(1)}, p2{a.r8(2), a.r8(3)};
        const auto rect = geo::rectangle(p1.x, p1.y, p2.x, p2.y);
        const int32_t changed = ops::select_where(
            d, d.entities, a.i4(4), [&](const Record& r) { return hit(r, rect, p1, p2); });
        if (!with_result) return;
        answer::redraw(d, a.i4(5));
        a.i4(6) = answer::flag(changed > 0);
    });
}

bool wholly_inside(const Record& r, const std::vector<geo::Pt>& rect, geo::Pt, geo::Pt) {
    const auto b = geo::box_of(r);
    return b && b->within(geo::Box{rect[0].x, rect[0].y, rect[2].x, rect[2].y});
}

// Whether attribute `mode` (1..12) of a record is `value`.
bool has_attribute(const Record& r, int32_t mode, int32_t value) {
    if (mode < 1) return false;
    const int32_t* field = r.attribute(mode - 1);
    return field && *field == value;
}

// The first live entity from nStart on that `match` accepts; -1 when none.
template <class Match>
int32_t first_match(const Store& s, int32_t start, Match match) {
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < s.size(); ++i) {
        if (s.live(i) && match(s[i].rec)) return static_cast<int32_t>(i);
    }
    return -1;
}

void install_selections(EventSink& sink, Drawing& d) {
    install_select(sink, d, ev::ZolSelectObject, false, wholly_inside);
    install_select(sink, d, ev::ZolSelectWindow, true, wholly_inside);
    install_select(sink, d, ev::ZolSelectCross, true,
                   [](const Record& r, const std::vector<geo::Pt>& rect, geo::Pt, geo::Pt) {
                       return !geo::clip(r, rect, false).empty();
                   });
    install_select(sink, d, ev::ZolSelectCrossLine, true,
                   [](const Record& r, const std::vector<geo::Pt>&, geo::Pt p1, geo::Pt p2) {
                       return geo::crosses(r, p1, p2);
                   });
    install_select(sink, d, ev::ZolSelectWindowEndPoint, true,
                   [](const Record& r, const std::vector<geo::Pt>& rect, geo::Pt, geo::Pt) {
                       for (geo::Pt p : geo::end_points(r)) {
                           if (geo::inside(rect, p)) return true;
                       }
                       return false;
                   });
    sink.set_default(ev::ZolSetSelectFlagByAttrib, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4, VT_I4, VT_I4})) return;
        const int32_t mode = a.i4(0), value = a.i4(1);
        ops::select_where(d, d.entities, a.i4(2),
                          [&](const Record& r) { return has_attribute(r, mode, value); });
        answer::redraw(d, a.i4(3));
    });
}

void install_attribute_searches(EventSink& sink, Drawing& d) {
    for (auto [text, id] :
         {std::pair{true, ev::ZolSearchTextDimAtr}, std::pair{false, ev::ZolSearchEntityDimAtr}}) {
        sink.set_default(id, [&d, text = text](EventArgs a) {
            if (!a.shaped({VT_I4, VT_I4, VT_I4})) return;
            const int32_t dim = a.i4(0);
            a.i4(2) = first_match(d.entities, a.i4(1), [&](const Record& r) {
                return r.is_text() == text && r.dimension == dim;
            });
        });
    }
    for (auto [id, store] : {std::pair{ev::ZolSearchByAttrib, &d.entities},
                             std::pair{ev::ZolSearchByAttribWBZ, &d.work}}) {
        sink.set_default(id, [store = store](EventArgs a) {
            if (!a.shaped({VT_I4, VT_I4, VT_I4, VT_I4})) return;
            const int32_t mode = a.i4(0), value = a.i4(1);
            a.i4(3) = first_match(*store, a.i4(2),
                                  [&](const Record& r) { return has_attribute(r, mode, value); });
        });
    }
    for (auto [id, store] : {std::pair{ev::ZolSearchByMultiAttrib, &d.entities},
                             std::pair{ev::ZolSearchByMultiAttribWBZ, &d.work}}) {
        sink.set_default(id, [store = store](EventArgs a) {
            if (a.size() != 12 || !a.all_of(0, 12, VT_I4)) return;
            // The attribute index of each value from the second argument on.
            constexpr int kFields[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 11};
            a.i4(11) = first_match(*store, a.i4(0), [&](const Record& r) {
                for (size_t k = 0; k < std::size(kFields); ++k) {
                    const int32_t want = a.i4(1 + k), have = *r.attribute(kFields[k]);
                    const bool ok =
                        want == 0 || (kFields[k] == 1 ? (have & want) == want : have == want);
                    if (!ok) return false;
                }
                return true;
            });
        });
    }
    for (auto [id, store] : {std::pair{ev::ZolChangeSelectedAtr, &d.entities},
                             std::pair{ev::ZolChangeSelectedAtrWBZ, &d.work}}) {
        sink.set_default(id, [&d, store = store](EventArgs a) {
            if (!a.shaped({VT_I4, VT_I4})) return;
            // The attribute's place counts from 1; any other mode names no attribute.
            const int index = a.i4(0) > 0 ? a.i4(0) - 1 : -1;
            const int32_t value = a.i4(1);
            if (!ops::changeable_attribute(index) || !ops::attribute_allowed(d, index, value))
                return;
            ops::edit_all(d, *store, 0, true, [&](Record& r) {
                *r.attribute(index) = value;
                return true;
            });
        });
    }
}

void snap(const Drawing& d, const EventArgs& a) {
    const geo::Pt at{a.r8(0), a.r8(1)};
    if (!geo::finite({at.x, at.y})) return;
    std::vector<geo::Pt> candidates;
    for (size_t i = 0; i < d.entities.size(); ++i) {
        if (!ops::pickable(d, d.entities.shared(i))) continue;
        for (geo::Pt p : geo::end_points(d.entities[i].rec))
            candidates.push_back(p);
    }
    const auto size = d.paper_size();
    if (a.i2(5) != 1 && size && std::isfinite(d.plot_scale) && d.plot_scale > 0) {
        const double w = size->width / d.plot_scale, h = size->height / d.plot_scale;
        for (geo::Pt p :
             geo::rectangle(d.paper_org_x, d.paper_org_y - h, d.paper_org_x + w, d.paper_org_y)) {
            candidates.push_back(p);
        }
    }
    geo::Pt found = d.view.grid_disp == 1 ? ops::on_grid(d, at) : at;
    double best = d.search_distance();
    for (geo::Pt p : candidates) {
        const double dist = std::hypot(p.x - at.x, p.y - at.y);
        if (dist <= best) best = dist, found = p;
    }
    a.r8(2) = found.x;
    a.r8(3) = found.y;
    a.r8(4) = 0;
}

void dump(Drawing& d, int32_t target) {
    const Store* s = target == 0   ? &d.entities
                     : target == 1 ? &d.work
                     : target == 2 ? &d.drag
                                   : nullptr;
    if (!s) return;
    int32_t live = 0, selected = 0;
    for (size_t i = 0; i < s->size(); ++i) {
        const Entity& e = s->shared(i);
        if (!e.live()) continue;
        ++live;
        if (e.rec.selected()) ++selected;
    }
    const char* names[] = {"drawing", "work buffer", "drag data"};
    d.debug_line(std::string(names[target]) + ": " + std::to_string(s->size()) + " slots, " +
                 std::to_string(live) + " primitives, " + std::to_string(selected) + " selected");
}

void dimension_text(const EventArgs& a) {
    double value = a.r8(0);
    const int32_t unit = a.i4(5);
    if (unit == 2) value /= 1000;
    const auto text = ops::number_text(value, a.i4(4), a.i4(1) == 1, a.i4(2) == 1, a.i4(3) == 1);
    if (!text) return;
    const char* suffix = unit == 1 ? "mm" : unit == 2 ? "m" : unit == 3 ? "°" : "";
    a.str(6) = *text + suffix;
}

void install_others(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolSearchSnap, [&d](EventArgs a) {
        if (a.shaped({VT_R8, VT_R8, VT_R8, VT_R8, VT_R8, VT_I2})) snap(d, a);
    });
    sink.set_default(ev::ZolDumpData, [&d](EventArgs a) {
        if (a.shaped({VT_I4})) dump(d, a.i4(0));
    });
    sink.set_default(ev::ZolSetPathName, [&d](EventArgs a) {
        if (!a.shaped({VT_BSTR, VT_I2}) || !answer::bounded_text(a.str(0))) return;
        d.name_document(a.str(0));
        if (a.i2(1) == 1 && !d.name.empty()) d.add_recent(d.name);
    });
    sink.set_default(ev::ZolSetDimentionText, [](EventArgs a) {
        if (a.shaped({VT_R8, VT_I4, VT_I4, VT_I4, VT_I4, VT_I4, VT_BSTR})) dimension_text(a);
    });
    sink.set_default(ev::ZolSetLP, [&d](EventArgs a) {
        if (!a.shaped({VT_R8, VT_R8, VT_R8}) || !geo::finite({a.r8(0), a.r8(1)})) return;
        d.input.last_x = a.r8(0);
        d.input.last_y = a.r8(1);
    });
}

}  // namespace

void install_selection_answers(EventSink& sink, Drawing& d) {
    install_selections(sink, d);
    install_attribute_searches(sink, d);
    install_others(sink, d);
}

}  // namespace host
