// Answers to the search and geometry events.
// - Search by position: install_search (host/answers/answers_shared.h); both search events with and
//   without the package flag.
// - Plane geometry: the host's geometry (host/drawing/geometry.h) with the results option commands
//   get from the geometry library of the same names: angles in radians or degrees, folding,
//   parallelism (1/0), the perpendicular foot (1, or 0 for a line of no length), crossings
//   (1 on both segments, -1 outside one, 0 parallel) and intersection counts with the points
//   packed from the first output pair, the outcode of a point, a point on an arc. A value
//   that is not finite makes the host answer nothing.
// - Measures of the package at n (drawing or work buffer): its length is the sum of its
//   records' lengths; its area is a circle's or an arc's sector's when it is one round
//   record, else the area of the polygon through its records' start points and the last
//   one's end; a point is in it when inside that circle or polygon.
// - A new dimension number is the first from nStart on (from 1 when below) that no live
//   entity uses.
// - The dimension-draft and edit-check states are not answered: the command reads false.
#include <cmath>

#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/answers/answers_shared.h"
#include "host/drawing/drawing_ops.h"

namespace host {

namespace {

// `inputs` finite doubles, `outputs` doubles, then a result of `result` kind (VT_EMPTY: no
// result).
bool geometry_shaped(const EventArgs& a, size_t inputs, size_t outputs,
                     platform::com::VarType result) {
    const size_t count = inputs + outputs + (result == platform::com::VT_EMPTY ? 0 : 1);
    if (a.size() != count || !a.all_of(0, inputs + outputs, VT_R8)) return false;
    if (count > inputs + outputs && a[count - 1].type() != result) return false;
    for (size_t i = 0; i < inputs; ++i) {
        if (!std::isfinite(a.r8(i))) return false;
    }
    return true;
}

geo::Pt pt(const EventArgs& a, size_t i) {
    return {a.r8(i), a.r8(i + 1)};
}

// Writes the points of an intersection from `out` on and the count after them.
void answer_hits(const EventArgs& a, size_t out, const geo::Hits& h) {
    if (h.count >= 1) a.r8(out) = h.a.x, a.r8(out + 1) = h.a.y;
    if (h.count == 2) a.r8(out + 2) = h.b.x, a.r8(out + 3) = h.b.y;
    a.i4(out + 4) = h.count;
}

void install_angles(EventSink& sink) {
    sink.set_default(ev::ZolSubKakudo, [](EventArgs a) {
        if (geometry_shaped(a, 2, 1, platform::com::VT_EMPTY))
            a.r8(2) = geo::direction(a.r8(0), a.r8(1));
    });
    sink.set_default(ev::ZolSubKakudoD, [](EventArgs a) {
        if (geometry_shaped(a, 2, 1, platform::com::VT_EMPTY)) {
            a.r8(2) = geo::direction_degrees(a.r8(0), a.r8(1));
        }
    });
    sink.set_default(ev::ZolNormalizeDegree, [](EventArgs a) {
        if (!geometry_shaped(a, 1, 1, platform::com::VT_EMPTY)) return;
        a.r8(0) = a.r8(1) = *geo::fold_degrees(a.r8(0));
    });
    sink.set_default(ev::ZolOnArcCheck, [](EventArgs a) {
        if (geometry_shaped(a, 3, 0, VT_I2))
            a.i2(3) = answer::flag(geo::on_arc(a.r8(0), a.r8(1), a.r8(2)));
    });
    sink.set_default(ev::ZolGetArcPoint, [](EventArgs a) {
        if (!geometry_shaped(a, 4, 2, platform::com::VT_EMPTY)) return;
        const geo::Pt p = geo::arc_point(pt(a, 0), a.r8(2), a.r8(3));
        a.r8(4) = p.x, a.r8(5) = p.y;
    });
    sink.set_default(ev::ZolClipCode, [](EventArgs a) {
        if (geometry_shaped(a, 6, 0, VT_I4)) {
            a.i4(6) = geo::clip_code(pt(a, 0), a.r8(2), a.r8(3), a.r8(4), a.r8(5));
        }
    });
}

void install_lines(EventSink& sink) {
    sink.set_default(ev::ZolParallel, [](EventArgs a) {
        if (geometry_shaped(a, 8, 0, VT_I2)) {
            a.i2(8) = answer::flag(geo::parallel(pt(a, 0), pt(a, 2), pt(a, 4), pt(a, 6)));
        }
    });
    sink.set_default(ev::ZolGetPerpend, [](EventArgs a) {
        if (!geometry_shaped(a, 6, 2, VT_I2)) return;
        const auto f = geo::foot(pt(a, 0), pt(a, 2), pt(a, 4));
        if (f) a.r8(6) = f->x, a.r8(7) = f->y;
        a.i2(8) = answer::flag(f.has_value());
    });
    sink.set_default(ev::ZolGetIntersection, [](EventArgs a) {
        if (!geometry_shaped(a, 8, 2, VT_I4)) return;
        geo::Pt at;
        const int result = geo::crossing(pt(a, 0), pt(a, 2), pt(a, 4), pt(a, 6), at);
        if (result != 0) a.r8(8) = at.x, a.r8(9) = at.y;
        a.i4(10) = result;
    });
}

// Intersections: circle or arc (c, r[, s, e]) with a line, segment, circle or arc.
void install_intersections(EventSink& sink) {
    for (auto [id, segment] : {std::pair{ev::ZolGetInterCircleLine, false},
                               std::pair{ev::ZolGetInterCircleSegment, true}}) {
        sink.set_default(id, [segment = segment](EventArgs a) {
            if (!geometry_shaped(a, 7, 4, VT_I4)) return;
            const auto f = segment ? geo::circle_segment : geo::circle_line;
            answer_hits(a, 7, f(pt(a, 0), a.r8(2), pt(a, 3), pt(a, 5)));
        });
    }
    for (auto [id, segment] :
         {std::pair{ev::ZolGetInterArcLine, false}, std::pair{ev::ZolGetInterArcSegment, true}}) {
        sink.set_default(id, [segment = segment](EventArgs a) {
            if (!geometry_shaped(a, 9, 4, VT_I4)) return;
            const auto f = segment ? geo::circle_segment : geo::circle_line;
            const geo::Hits h = f(pt(a, 0), a.r8(2), pt(a, 5), pt(a, 7));
            answer_hits(a, 9, geo::on_arc_only(h, pt(a, 0), a.r8(3), a.r8(4)));
        });
    }
    sink.set_default(ev::ZolGetInterCircleCircle, [](EventArgs a) {
        if (!geometry_shaped(a, 6, 4, VT_I4)) return;
        answer_hits(a, 6, geo::circle_circle(pt(a, 0), a.r8(2), pt(a, 3), a.r8(5)));
    });
    sink.set_default(ev::ZolGetInterCircleArc, [](EventArgs a) {
        if (!geometry_shaped(a, 8, 4, VT_I4)) return;
        const geo::Hits h = geo::circle_circle(pt(a, 0), a.r8(2), pt(a, 3), a.r8(5));
        answer_hits(a, 8, geo::on_arc_only(h, pt(a, 3), a.r8(6), a.r8(7)));
    });
    sink.set_default(ev::ZolGetInterArcArc, [](EventArgs a) {
        if (!geometry_shaped(a, 10, 4, VT_I4)) return;
        geo::Hits h = geo::circle_circle(pt(a, 0), a.r8(2), pt(a, 5), a.r8(7));
        h = geo::on_arc_only(h, pt(a, 0), a.r8(3), a.r8(4));
        answer_hits(a, 10, geo::on_arc_only(h, pt(a, 5), a.r8(8), a.r8(9)));
    });
}

// The live drawn records of the package at n; empty when there is none.
std::vector<Record> package_records(const Store& s, int32_t n) {
    std::vector<Record> out;
    if (!Drawing::holds(s, n) || !s.live(static_cast<size_t>(n))) return out;
    const size_t end = Drawing::package_end(s, static_cast<size_t>(n));
    for (size_t i = static_cast<size_t>(n); i < end; ++i) {
        if (s.live(i) && geo::drawable(s.shared(i).rec)) out.push_back(s[i].rec);
    }
    return out;
}

bool single_round(const std::vector<Record>& records) {
    return records.size() == 1 &&
           (records[0].id == Record::kCircle || records[0].id == Record::kArc);
}

std::vector<geo::Pt> outline(const std::vector<Record>& records) {
    std::vector<geo::Pt> points;
    for (const Record& r : records) {
        if (const auto p = geo::start_point(r)) points.push_back(*p);
    }
    if (!records.empty()) {
        const auto ends = geo::end_points(records.back());
        const Record& last = records.back();
        if ((last.id == Record::kLine || last.id == Record::kSegment || last.id == Record::kArc) &&
            !points.empty()) {
            const geo::Pt end = ends[1];
            if (end.x != points.front().x || end.y != points.front().y) points.push_back(end);
        }
    }
    return points;
}

void install_measures(EventSink& sink, Drawing& d) {
    for (auto [area_id, length_id, inside_id, store] :
         {std::tuple{ev::ZolGetAreaPrimitive, ev::ZolGetLengthPrimitive, ev::ZolPtInPolyline,
                     &d.entities},
          std::tuple{ev::ZolGetAreaPrimitiveWBZ, ev::ZolGetLengthPrimitiveWBZ,
                     ev::ZolPtInPolylineWBZ, &d.work}}) {
        sink.set_default(area_id, [store = store](EventArgs a) {
            if (!a.shaped({VT_I4, VT_R8})) return;
            const auto records = package_records(*store, a.i4(0));
            if (records.empty()) return;
            a.r8(1) =
                single_round(records) ? geo::area(records[0]) : geo::polygon_area(outline(records));
        });
        sink.set_default(length_id, [store = store](EventArgs a) {
            if (!a.shaped({VT_I4, VT_R8})) return;
            const auto records = package_records(*store, a.i4(0));
            if (records.empty()) return;
            double total = 0;
            for (const Record& r : records)
                total += geo::length(r);
            a.r8(1) = total;
        });
        sink.set_default(inside_id, [store = store](EventArgs a) {
            if (!a.shaped({VT_I4, VT_R8, VT_R8, VT_I2})) return;
            const auto records = package_records(*store, a.i4(0));
            const geo::Pt p = pt(a, 1);
            bool in = false;
            if (records.size() == 1 && records[0].id == Record::kCircle) {
                in = std::hypot(p.x - records[0].x1, p.y - records[0].y1) < std::fabs(records[0].r);
            } else {
                in = geo::inside(outline(records), p);
            }
            a.i2(3) = answer::flag(in);
        });
    }
}

void install_dimension_numbers(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolSearchNewDimNo, [&d](EventArgs a) {
        if (!a.shaped({VT_I4, VT_I4})) return;
        const auto n = ops::first_unused(d.entities, &Record::dimension, a.i4(0), INT32_MAX);
        if (n) a.i4(1) = *n;
    });
}

}  // namespace

void install_search_answers(EventSink& sink, Drawing& d) {
    install_search(sink, d, d.entities, ev::ZolSearchPrimitive, false, false);
    install_search(sink, d, d.entities, ev::ZolSearchPrimitiveMode, true, false);
    install_search(sink, d, d.entities, ev::ZolSearchPrimitivePackage, false, true);
    install_search(sink, d, d.entities, ev::ZolSearchPrimitiveModePackage, true, true);
    install_angles(sink);
    install_lines(sink);
    install_intersections(sink);
    install_measures(sink, d);
    install_dimension_numbers(sink, d);
}

}  // namespace host
