/*
 * Implements plane geometry for the host's drawing records. Small vector helpers in an anonymous
 * namespace feed angle folding, the intersection routines and the per-record queries. Records are
 * read by their id: lines and segments use both end points; circles and arcs use x1, y1 as centre
 * with r and the sdeg/edeg angles; points and texts use only x1, y1. Each public record query
 * first checks drawable and geometry_finite, so values that are not finite give an empty or
 * neutral answer. Clipping cuts a record's parameter range at polygon edge crossings, keeps the
 * pieces whose midpoint is inside, and rebuilds records from them. Transforms map a copy of the
 * record and commit it only when it is still finite.
 */
#include "host/drawing/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace host::geo {

namespace {

// Multiplying degrees by kDegree gives radians, and dividing radians by it gives degrees.
constexpr double kDegree = std::numbers::pi / 180;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

Pt operator+(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
Pt operator-(Pt a, Pt b) {
    return {a.x - b.x, a.y - b.y};
}
Pt operator*(Pt a, double k) {
    return {a.x * k, a.y * k};
}
double cross(Pt a, Pt b) {
    return a.x * b.y - a.y * b.x;
}
double dot(Pt a, Pt b) {
    return a.x * b.x + a.y * b.y;
}
double norm(Pt a) {
    return std::hypot(a.x, a.y);
}

Pt first(const Record& r) {
    return {r.x1, r.y1};
}
Pt second(const Record& r) {
    return {r.x2, r.y2};
}

bool is_line(const Record& r) {
    return r.id == Record::kLine || r.id == Record::kSegment;
}
bool is_round(const Record& r) {
    return r.id == Record::kCircle || r.id == Record::kArc;
}
// Texts count with points, so clip tests them by their insertion point alone.
bool is_point_like(const Record& r) {
    return r.id == Record::kPoint || r.is_text();
}

// The values a record's geometry is made of, by kind.
bool geometry_finite(const Record& r) {
    // Only the fields a kind uses are checked, so a line's radius or a circle's angles may hold
    // anything.
    if (is_line(r)) return finite({r.x1, r.y1, r.x2, r.y2});
    if (r.id == Record::kCircle) return finite({r.x1, r.y1, r.r});
    if (r.id == Record::kArc) return finite({r.x1, r.y1, r.r, r.sdeg, r.edeg});
    // A text also needs its rotation Kaiten and both dbl values to be finite, because scale and
    // rotate rewrite them.
    if (r.is_text()) return finite({r.x1, r.y1, r.Kaiten, r.dbl[0], r.dbl[1]});
    return finite({r.x1, r.y1});
}

// Folds into [0, 360), turning a fold of exactly 360 into 0 and a non-finite angle into 0. For
// example, 720 folds to 360 and then gives 0, and -90 gives 270.
double fold_or_zero(double degrees) {
    const auto f = fold_degrees(degrees);
    return f && *f < 360 ? *f : 0;
}

// Projects p onto the segment's line and clamps t to [0, 1], so points beyond an end measure to
// that end. For example, a (0,0), b (2,0) and p (3,1) give t 1.5, clamped to 1, and the distance
// is √2. A zero-length segment measures to a.
double segment_distance(Pt p, Pt a, Pt b) {
    const Pt d = b - a;
    const double len2 = dot(d, d);
    if (len2 == 0) return norm(p - a);
    const double t = std::clamp(dot(p - a, d) / len2, 0.0, 1.0);
    return norm(p - (a + d * t));
}

// The start angle and sweep of a circle (a whole turn) or an arc.
std::pair<double, double> span_of(const Record& r) {
    // A circle spans a whole turn from 0, so clipping treats it like an arc from 0 to 360.
    if (r.id == Record::kCircle) return {0, 360};
    // The start is folded into [0, 360) and the sweep lies in (0, 360], so start + u for u in
    // 0..sweep walks the arc counter-clockwise.
    return {fold_or_zero(r.sdeg), sweep(r.sdeg, r.edeg)};
}

// Keeps the pieces [cuts[i], cuts[i + 1]] whose middle `keep` accepts, adjacent pieces
// joined.
template <class Keep>
std::vector<std::pair<double, double>> kept_pieces(std::vector<double> cuts, Keep keep) {
    // Cuts arrive unordered from the polygon edges, so they are sorted before neighbours are
    // paired. Duplicate cuts give zero-width pieces that the width test drops.
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double a = cuts[i], b = cuts[i + 1];
        // Drops pieces no wider than 1e-12, and a NaN width, which the negated test also catches.
        // Each remaining piece is judged by its midpoint only.
        if (!(b - a > 1e-12) || !keep((a + b) / 2)) continue;
        // A kept piece that starts where the last kept one ended extends it. For example, cuts 0,
        // 0.3 and 1 with both pieces inside give the single piece [0, 1].
        if (!out.empty() && out.back().second == a) {
            out.back().second = b;
        } else {
            out.emplace_back(a, b);
        }
    }
    return out;
}

std::vector<Record> clip_line(const Record& r, const std::vector<Pt>& polygon, bool cut) {
    // The record is parameterised as p + d·t, with t 0 at its first point and 1 at its second.
    const Pt p = first(r), q = second(r), d = q - p;
    std::vector<double> cuts = {0, 1};
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Pt a = polygon[i], e = polygon[(i + 1) % polygon.size()] - a;
        const double denom = cross(d, e);
        // Edges parallel to the record add no cut. Zero-length edges also land here, since their
        // cross product is 0.
        if (denom == 0) continue;
        // Solving p + d·t = a + e·u with cross products gives t along the record and u along the
        // edge.
        const double t = cross(a - p, e) / denom, u = cross(a - p, d) / denom;
        // The record's own ends are already the cuts 0 and 1, so only interior t are added. The
        // range for u includes the edge's ends, so a crossing through a vertex still counts.
        if (u >= 0 && u <= 1 && t > 0 && t < 1) cuts.push_back(t);
    }
    const auto pieces = kept_pieces(cuts, [&](double t) { return inside(polygon, p + d * t); });
    if (pieces.empty()) return {};
    // Without cut, any inside piece keeps the record whole and unchanged.
    if (!cut) return {r};
    std::vector<Record> out;
    for (auto [a, b] : pieces) {
        Record piece = r;
        // Each piece's ends are computed from the original p and d. Every other field, id
        // included, is copied from r.
        const Pt s = p + d * a, e = p + d * b;
        piece.x1 = s.x, piece.y1 = s.y, piece.x2 = e.x, piece.y2 = e.y;
        out.push_back(std::move(piece));
    }
    return out;
}

std::vector<Record> clip_round(const Record& r, const std::vector<Pt>& polygon, bool cut) {
    const Pt c = first(r);
    // The radius is used by magnitude, so a negative r clips the same circle.
    const double radius = std::fabs(r.r);
    const auto [start, turn] = span_of(r);
    std::vector<double> cuts = {0, turn};
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Hits h = circle_segment(c, radius, polygon[i], polygon[(i + 1) % polygon.size()]);
        for (int k = 0; k < h.count; ++k) {
            const Pt at = k == 0 ? h.a : h.b;
            // Each hit's direction from the centre becomes an offset from the start. For example,
            // start 350 and a hit at 10 degrees give fold(-340) = 20.
            double u = fold_or_zero(direction_degrees(at.x - c.x, at.y - c.y) - start);
            // An offset of 0, or one at or past the sweep, is the start, the end or off the arc,
            // so it adds no cut.
            if (u > 0 && u < turn) cuts.push_back(u);
        }
    }
    auto pieces = kept_pieces(cuts, [&, start = start](double u) {
        // Each piece's midpoint is tested at its actual point on the circle, start + u degrees.
        return inside(polygon, arc_point(c, radius, start + u));
    });
    if (pieces.empty()) return {};
    // A record with cut off, or lying wholly inside (one piece over 0..turn), comes back
    // unchanged, so a circle that is fully inside stays a circle.
    if (!cut || (pieces.size() == 1 && pieces[0].first == 0 && pieces[0].second == turn)) {
        return {r};
    }
    // A circle's pieces at both ends of the turn are one arc through 0.
    if (r.id == Record::kCircle && pieces.size() > 1 && pieces.front().first == 0 &&
        pieces.back().second == turn) {
        // The last piece's start is made negative so the joined piece runs through 0. For example,
        // with turn 360 the pieces [0, 40] and [300, 360] become [-60, 40], which is an arc from
        // 300 to 40 after folding.
        pieces.front().first = pieces.back().first - turn;
        pieces.pop_back();
    }
    std::vector<Record> out;
    for (auto [a, b] : pieces) {
        Record piece = r;
        // Every piece becomes an arc, even when it comes from a circle.
        piece.id = Record::kArc;
        // Ends are folded into [0, 360), so a piece end at exactly a whole turn becomes 0.
        piece.sdeg = fold_or_zero(start + a);
        piece.edeg = fold_or_zero(start + b);
        out.push_back(std::move(piece));
    }
    return out;
}

}  // namespace

void Box::add(Pt p) {
    // Starting from the default box, whose minimums are +∞ and maximums -∞, the first point added
    // sets both corners.
    x1 = std::min(x1, p.x);
    y1 = std::min(y1, p.y);
    x2 = std::max(x2, p.x);
    y2 = std::max(y2, p.y);
}

void Box::add(const Box& b) {
    // An empty box holds infinities, and adding its corners would stretch this box to infinity, so
    // it is skipped.
    if (b.empty()) return;
    add(Pt{b.x1, b.y1});
    add(Pt{b.x2, b.y2});
}

bool Box::within(const Box& outer) const {
    // An empty box lies within nothing.
    return !empty() && x1 >= outer.x1 && x2 <= outer.x2 && y1 >= outer.y1 && y2 <= outer.y2;
}

bool finite(std::initializer_list<double> values) {
    // An empty list counts as finite.
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

std::optional<double> fold_degrees(double degrees) {
    if (!std::isfinite(degrees)) return std::nullopt;
    if (degrees < 0) {
        // fmod keeps the sign of the dividend, so a negative rest is shifted up one turn. For
        // example, -450 gives -90 and then 270.
        double f = std::fmod(degrees, 360.0);
        if (f < 0) f += 360;
        // Adding 0.0 turns a -0 result, such as the one -360 gives, into +0.
        return f + 0.0;
    }
    if (degrees > 360) {
        const double f = std::fmod(degrees, 360.0);
        // A positive multiple of 360 folds to 360, not 0. So 720 gives 360, and 450 gives 90.
        return f == 0 ? 360 : f;
    }
    // Angles already in 0..360 pass unchanged, with both 0 and 360 kept.
    return degrees;
}

double direction(double dx, double dy) {
    if (dx == 0 && dy == 0) return 0;
    const double a = std::atan2(dy, dx);
    // atan2 returns a value in (-π, π], and negative results are moved up one turn into [0, 2π).
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

double direction_degrees(double dx, double dy) {
    if (dx == 0 && dy == 0) return 0;
    return fold_degrees(std::atan2(dy, dx) / kDegree).value_or(0);
}

bool on_arc(double start, double end, double angle) {
    const auto s = fold_degrees(start), e = fold_degrees(end), a = fold_degrees(angle);
    if (!s || !e || !a) return false;
    // When the start lies below the end, the arc does not pass 0, so the angle must lie strictly
    // between them. For example, 30 to 90 holds 60 but not 30.
    if (*s < *e) return *s < *a && *a < *e;
    // Otherwise the arc wraps through 0, so 300 to 40 holds 350 and 10. When the ends are equal,
    // every angle except that one passes.
    return *a < *e || *a > *s;
}

Pt arc_point(Pt centre, double r, double degrees) {
    return {centre.x + r * std::cos(degrees * kDegree), centre.y + r * std::sin(degrees * kDegree)};
}

double sweep(double start, double end) {
    // Both ends are folded into [0, 360) first, and a difference at or below 0 is wrapped by one
    // turn. For example, 300 to 40 gives -260 + 360 = 100, and equal ends give 360.
    const double d = fold_or_zero(end) - fold_or_zero(start);
    return d > 0 ? d : d + 360;
}

bool parallel(Pt p1, Pt p2, Pt p3, Pt p4) {
    // The test is an exact zero cross product of the two directions, with no tolerance.
    return cross(p4 - p3, p2 - p1) == 0;
}

std::optional<Pt> foot(Pt p, Pt a, Pt b) {
    const Pt d = b - a;
    if (d.x == 0 && d.y == 0) return std::nullopt;
    // For axis-aligned lines the foot is read off directly, without the projection's arithmetic.
    if (d.x == 0) return Pt{a.x, p.y};
    if (d.y == 0) return Pt{p.x, a.y};
    const double t = dot(p - a, d) / dot(d, d);
    // t is p's projection along a to b and is not clamped, so the foot may lie beyond either end.
    return a * (1 - t) + b * t;
}

int crossing(Pt p1, Pt p2, Pt p3, Pt p4, Pt& at) {
    const Pt d1 = p2 - p1, d2 = p4 - p3;
    const double u = cross(d2, d1);
    if (u == 0) return 0;
    // Cramer's rule with u as determinant gives s, the crossing's place along P1P2, and t, its
    // place along P3P4.
    const double s = cross(d2, p3 - p1) / u, t = cross(d1, p3 - p1) / u;
    // at is written even when the crossing misses a segment, so a result of -1 still carries the
    // point where the lines meet.
    at = p1 + d1 * s;
    return s >= 0 && s <= 1 && t >= 0 && t <= 1 ? 1 : -1;
}

Hits circle_line(Pt c, double r, Pt p1, Pt p2) {
    const Pt d = p2 - p1, w = c - p1;
    const double o = dot(d, d);
    if (o == 0) return {};
    const double u = cross(d, w);
    // disc equals o·(r² − h²), where h is the centre's distance from the line. For example, c
    // (0,0), r 5, p1 (-10,3) and p2 (10,3) give o 400, u -60 and disc 6400.
    const double disc = r * r * o - u * u;
    // The test is written negated so that a NaN also gives no hits.
    if (!(disc >= 0)) return {};
    // t/o is the parameter of the foot from c, and the hits lie √disc/o on either side of it. In
    // the example, (200 ∓ 80)/400 gives 0.3 and 0.7, which are the points (-4,3) and (4,3).
    const double t = dot(w, d);
    // A tangent is reported only when disc is exactly zero.
    if (disc == 0) return {1, p1 + d * (t / o), {}};
    const double q = std::sqrt(disc);
    return {2, p1 + d * ((t - q) / o), p1 + d * ((t + q) / o)};
}

Hits circle_segment(Pt c, double r, Pt p1, Pt p2) {
    const Pt d = p2 - p1;
    if (d.x == 0 && d.y == 0) return {};
    const double rr = std::fabs(r);
    Box circle, segment;
    circle.add(Pt{c.x - rr, c.y - rr});
    circle.add(Pt{c.x + rr, c.y + rr});
    segment.add(p1);
    segment.add(p2);
    // Comparing bounding boxes first lets a segment far from the circle skip the solve.
    if (circle.x1 > segment.x2 || segment.x1 > circle.x2 || circle.y1 > segment.y2 ||
        segment.y1 > circle.y2) {
        return {};
    }
    Hits h = circle_line(c, r, p1, p2);
    if (h.count <= 0) return {};
    const auto on_segment = [&](Pt p) {
        // The parameter is recovered from the larger component of d, which avoids dividing by a
        // tiny or zero one.
        const double t = std::fabs(d.y) >= std::fabs(d.x) ? (p.y - p1.y) / d.y : (p.x - p1.x) / d.x;
        return t >= 0 && t <= 1;
    };
    Hits out;
    out.a = h.a;
    // If h.a misses the segment, h.b is moved into a, so a single survivor always sits in a. When
    // both survive, a holds h.a and b holds h.b.
    if (on_segment(h.a)) {
        out.count = 1;
    } else {
        out.a = h.b;
    }
    if (h.count == 2 && on_segment(h.b)) {
        if (out.count == 1) out.b = h.b;
        ++out.count;
    }
    return out;
}

Hits circle_circle(Pt c1, double r1, Pt c2, double r2) {
    // Equal centres give no hits, and that includes coincident circles.
    if (c1.x == c2.x && c1.y == c2.y) return {};
    const Pt d = c2 - c1;
    const double o = dot(d, d), big = r2 * r2, small = r1 * r1;
    // u equals 4·o·h², where h is half the common chord. A negative u means the circles are apart
    // or one lies inside the other.
    const double u = 2 * o * (big + small) - o * o - (big - small) * (big - small);
    if (!(u >= 0)) return {};
    // m is where the chord crosses the line of centres, at (o + r1² − r2²)/(2o) of the way from c1
    // to c2.
    const Pt m = c1 + d * (0.5 - 0.5 * (big - small) / o);
    if (u == 0) return {1, m, {}};
    const double q = 0.5 * std::sqrt(u) / o;
    // The hits lie h either side of m along (−d.y, d.x), whose length √o makes q = h/√o. For
    // example, c1 (0,0) and c2 (8,0), both with r 5, give u 2304, m (4,0), q 0.375 and the hits
    // (4,3) and (4,-3).
    return {2, {m.x - d.y * q, m.y + d.x * q}, {m.x + d.y * q, m.y - d.x * q}};
}

Hits on_arc_only(Hits h, Pt c, double start, double end) {
    const auto keep = [&](Pt p) {
        // on_arc is strict, so hits exactly at the arc's ends are dropped.
        return on_arc(start, end, direction_degrees(p.x - c.x, p.y - c.y));
    };
    Hits out;
    if (h.count >= 1 && keep(h.a)) out.a = h.a, out.count = 1;
    if (h.count == 2 && keep(h.b)) {
        (out.count == 1 ? out.b : out.a) = h.b;
        ++out.count;
    }
    return out;
}

int clip_code(Pt p, double xmin, double xmax, double ymin, double ymax) {
    // The tests are strict, so a point on the rectangle's edge gets code 0.
    return (p.x < xmin ? 1 : 0) | (p.x > xmax ? 2 : 0) | (p.y < ymin ? 4 : 0) |
           (p.y > ymax ? 8 : 0);
}

bool inside(const std::vector<Pt>& polygon, Pt p) {
    if (polygon.size() < 3) return false;
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Pt a = polygon[i], b = polygon[j];
        // Counts the edges that straddle the horizontal through p and cross it to the right of p.
        // The half-open comparison counts a vertex on that line once and keeps horizontal edges
        // out, so the division never sees a zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            in = !in;
        }
    }
    return in;
}

std::vector<Pt> rectangle(double x1, double y1, double x2, double y2) {
    const double l = std::min(x1, x2), r = std::max(x1, x2);
    const double b = std::min(y1, y2), t = std::max(y1, y2);
    // The corners come out counter-clockwise from the lower left, whichever two corners were
    // given.
    return {{l, b}, {r, b}, {r, t}, {l, t}};
}

bool drawable(const Record& r) {
    return r.id == Record::kPoint || is_line(r) || is_round(r) || r.is_text();
}

std::optional<Box> box_of(const Record& r, bool arc_centre) {
    if (!drawable(r) || !geometry_finite(r)) return std::nullopt;
    Box b;
    // Points and texts stop at this first point, lines add their second point, and circles add
    // their corners.
    b.add(first(r));
    const double radius = std::fabs(r.r);
    if (is_line(r)) b.add(second(r));
    if (r.id == Record::kCircle) {
        b.add(Pt{r.x1 - radius, r.y1 - radius});
        b.add(Pt{r.x1 + radius, r.y1 + radius});
    }
    if (r.id == Record::kArc) {
        // An arc's box is rebuilt without the centre unless arc_centre asks for it. It holds both
        // ends and each axis extreme the arc passes; for example, 45 to 135 at radius 1 reaches y
        // = 1 at 90.
        b = Box{};
        if (arc_centre) b.add(first(r));
        b.add(arc_point(first(r), radius, r.sdeg));
        b.add(arc_point(first(r), radius, r.edeg));
        for (double quarter : {0.0, 90.0, 180.0, 270.0}) {
            if (on_arc(r.sdeg, r.edeg, quarter)) b.add(arc_point(first(r), radius, quarter));
        }
    }
    return b;
}

double distance(const Record& r, Pt p) {
    if (!drawable(r) || !geometry_finite(r) || !finite({p.x, p.y})) return kInfinity;
    const double radius = std::fabs(r.r);
    if (is_line(r)) return segment_distance(p, first(r), second(r));
    if (r.id == Record::kCircle) return std::fabs(norm(p - first(r)) - radius);
    if (r.id == Record::kArc) {
        const Pt rel = p - first(r);
        // When p's direction lies strictly within the arc, the nearest point is on the arc;
        // otherwise the nearer end is used.
        if (on_arc(r.sdeg, r.edeg, direction_degrees(rel.x, rel.y))) {
            return std::fabs(norm(rel) - radius);
        }
        return std::min(norm(p - arc_point(first(r), radius, r.sdeg)),
                        norm(p - arc_point(first(r), radius, r.edeg)));
    }
    // Points and texts measure to their insertion point.
    return norm(p - first(r));
}

std::vector<Pt> end_points(const Record& r) {
    if (!drawable(r) || !geometry_finite(r)) return {};
    if (is_line(r)) return {first(r), second(r)};
    if (r.id == Record::kArc) {
        const double radius = std::fabs(r.r);
        // An arc gives its start, end and centre, in that order. A circle, a point and a text give
        // only their first point.
        return {arc_point(first(r), radius, r.sdeg), arc_point(first(r), radius, r.edeg), first(r)};
    }
    return {first(r)};
}

bool crosses(const Record& r, Pt a, Pt b) {
    if (!drawable(r) || !geometry_finite(r)) return false;
    if (is_line(r)) {
        Pt at;
        // Only a crossing that lies on both segments counts; parallel lines and misses give false.
        return crossing(first(r), second(r), a, b, at) == 1;
    }
    if (!is_round(r)) return false;
    Hits h = circle_segment(first(r), r.r, a, b);
    // For an arc, only hits strictly inside its angular span count.
    if (r.id == Record::kArc) h = on_arc_only(h, first(r), r.sdeg, r.edeg);
    return h.count > 0;
}

namespace {

// Applies a map to a copy of the record's points; the record takes the copy when it is
// still finite.
template <class Map, class Extra>
bool transform(Record& r, Map map, Extra extra) {
    if (!drawable(r) || !geometry_finite(r)) return false;
    Record out = r;
    // Only the first point, and the second point for lines, are mapped. extra adjusts the kind's
    // other fields on the copy and may refuse the change.
    const Pt p1 = map(first(r));
    out.x1 = p1.x, out.y1 = p1.y;
    if (is_line(r)) {
        const Pt p2 = map(second(r));
        out.x2 = p2.x, out.y2 = p2.y;
    }
    // A refusal, or a result that is not finite, leaves r untouched.
    if (!extra(out) || !geometry_finite(out)) return false;
    r = std::move(out);
    return true;
}

}  // namespace

bool move(Record& r, double dx, double dy) {
    if (!finite({dx, dy})) return false;
    // Translation needs no change to radii, angles or text sizes, so extra always accepts.
    return transform(
        r,
        [&](Pt p) {
            return Pt{p.x + dx, p.y + dy};
        },
        [](Record&) { return true; });
}

bool scale(Record& r, Pt o, double sx, double sy) {
    // Zero factors and non-finite values are refused before anything is mapped.
    if (!finite({o.x, o.y, sx, sy}) || sx == 0 || sy == 0) return false;
    const auto map = [&](Pt p) { return Pt{o.x + (p.x - o.x) * sx, o.y + (p.y - o.y) * sy}; };
    return transform(r, map, [&](Record& out) {
        if (is_round(out)) {
            // Circles and arcs need |sx| and |sy| to match within a relative 1e-12. The radius
            // then scales by |sx|.
            if (std::fabs(std::fabs(sx) - std::fabs(sy)) > 1e-12 * std::fabs(sx)) return false;
            out.r *= std::fabs(sx);
            double s = out.sdeg, e = out.edeg;
            // A mirror in x maps angles to 180 − θ and swaps the ends to keep the arc
            // counter-clockwise, so 0 to 90 becomes 90 to 180.
            if (sx < 0) std::tie(s, e) = std::pair{180 - e, 180 - s};
            // A mirror in y maps θ to −θ in the same way, so 0 to 90 becomes -90 to 0, which folds
            // to 270 to 0.
            if (sy < 0) std::tie(s, e) = std::pair{-e, -s};
            // Only an arc stores its new angles; a circle keeps its old ones.
            if (out.id == Record::kArc) out.sdeg = fold_or_zero(s), out.edeg = fold_or_zero(e);
        }
        if (out.is_text()) {
            // dbl[0] follows the vertical factor and dbl[1] the horizontal one.
            out.dbl[0] *= std::fabs(sy);
            out.dbl[1] *= std::fabs(sx);
            const double k = out.Kaiten * kDegree;
            // The rotation is recomputed as the direction of its scaled unit vector, so a mirror
            // in x turns 30 into 150.
            out.Kaiten = direction_degrees(std::cos(k) * sx, std::sin(k) * sy);
        }
        return true;
    });
}

bool rotate(Record& r, Pt o, double cs, double ss) {
    // cs and ss must form a cosine and sine pair, with cs² + ss² within 1e-9 of 1.
    if (!finite({o.x, o.y, cs, ss}) || std::fabs(cs * cs + ss * ss - 1) > 1e-9) return false;
    const auto map = [&](Pt p) {
        const Pt d = p - o;
        return Pt{o.x + d.x * cs - d.y * ss, o.y + d.x * ss + d.y * cs};
    };
    // This is the turn in degrees added to arc ends and text rotation; for example, cs 0 and ss 1
    // give 90. Circles keep their angles.
    const double angle = direction_degrees(cs, ss);
    return transform(r, map, [&](Record& out) {
        if (out.id == Record::kArc) {
            out.sdeg = fold_or_zero(out.sdeg + angle);
            out.edeg = fold_or_zero(out.edeg + angle);
        }
        if (out.is_text()) out.Kaiten = fold_or_zero(out.Kaiten + angle);
        return true;
    });
}

double length(const Record& r) {
    if (!drawable(r) || !geometry_finite(r)) return 0;
    if (is_line(r)) return norm(second(r) - first(r));
    if (r.id == Record::kCircle) return 2 * std::numbers::pi * std::fabs(r.r);
    // An arc's length is r times its sweep in radians, so r 2 from 0 to 90 gives π.
    if (r.id == Record::kArc) return std::fabs(r.r) * sweep(r.sdeg, r.edeg) * kDegree;
    return 0;
}

double area(const Record& r) {
    if (!is_round(r) || !geometry_finite(r)) return 0;
    // The sector area is r²·θ/2 with θ the sweep in radians, so a circle's 360 gives π·r².
    return r.r * r.r * span_of(r).second * kDegree / 2;
}

double polygon_area(const std::vector<Pt>& polygon) {
    double twice = 0;
    for (size_t i = 0; i < polygon.size(); ++i)
        twice += cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return std::fabs(twice) / 2;
}

std::optional<Pt> start_point(const Record& r) {
    if (!drawable(r) || !geometry_finite(r)) return std::nullopt;
    if (r.id == Record::kArc) return arc_point(first(r), std::fabs(r.r), r.sdeg);
    // A circle starts at its point at angle 0, to the right of its centre.
    if (r.id == Record::kCircle) return Pt{r.x1 + std::fabs(r.r), r.y1};
    return first(r);
}

std::vector<Record> clip(const Record& r, const std::vector<Pt>& polygon, bool cut) {
    // A polygon of fewer than three vertices clips everything away.
    if (polygon.size() < 3 || !drawable(r) || !geometry_finite(r)) return {};
    if (is_point_like(r))
        return inside(polygon, first(r)) ? std::vector<Record>{r} : std::vector<Record>{};
    if (is_line(r)) return clip_line(r, polygon, cut);
    // Only circles and arcs are left at this point.
    return clip_round(r, polygon, cut);
}

}  // namespace host::geo
