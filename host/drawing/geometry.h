#pragma once
// Plane geometry of the reference host: angles, intersections, the plane-geometry answers
// option commands ask the host for, and the geometry of the drawing's records (boxes,
// distances, transforms, lengths and areas, clipping by a polygon). Angles are degrees,
// counter-clockwise from +x, unless a name says radians. Every function is total: values
// that are not finite give an empty answer (nullopt, 0 points, false), never a hang.
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "host/drawing/drawing.h"

namespace host::geo {

struct Pt {
    double x = 0, y = 0;
};

struct Box {
    static constexpr double kInf = std::numeric_limits<double>::infinity();
    double x1 = kInf, y1 = kInf, x2 = -kInf, y2 = -kInf;
    void add(Pt p);
    void add(const Box& b);
    bool empty() const { return !(x1 <= x2 && y1 <= y2); }
    bool contains(Pt p) const { return p.x >= x1 && p.x <= x2 && p.y >= y1 && p.y <= y2; }
    bool within(const Box& outer) const;
    bool overlaps(const Box& other) const {
        return !empty() && !other.empty() && x1 <= other.x2 && other.x1 <= x2 && y1 <= other.y2 &&
               other.y1 <= y2;
    }
};

bool finite(std::initializer_list<double> values);

// The angle folded into 0..360 by whole turns (0 and 360 both stay); nullopt when it is
// not finite.
std::optional<double> fold_degrees(double degrees);
// The direction of (dx, dy): radians in [0, 2π), degrees in 0..360; 0 for (0, 0).
double direction(double dx, double dy);
double direction_degrees(double dx, double dy);
// Whether an angle lies strictly inside the arc from start to end (counter-clockwise); an
// arc whose ends coincide holds every other angle.
bool on_arc(double start, double end, double angle);
Pt arc_point(Pt centre, double r, double degrees);
// The arc's sweep from start to end, in (0, 360]; 360 when the ends coincide.
double sweep(double start, double end);

// Lines P1P2 and P3P4 parallel (a zero-length one is parallel to everything).
bool parallel(Pt p1, Pt p2, Pt p3, Pt p4);
// The foot of the perpendicular from p onto the line through a and b; none when a = b.
std::optional<Pt> foot(Pt p, Pt a, Pt b);
// The crossing of the lines through two segments: 0 when they are parallel (nothing in
// `at`), 1 when it lies on both segments, -1 when outside one of them.
int crossing(Pt p1, Pt p2, Pt p3, Pt p4, Pt& at);

// Points of an intersection, packed from `a` on.
struct Hits {
    int count = 0;
    Pt a, b;
};
Hits circle_line(Pt c, double r, Pt p1, Pt p2);
Hits circle_segment(Pt c, double r, Pt p1, Pt p2);
Hits circle_circle(Pt c1, double r1, Pt c2, double r2);
// Keeps the points that lie on the arc of centre c from start to end.
Hits on_arc_only(Hits h, Pt c, double start, double end);
// Outcode of a point against a rectangle: 1 left, 2 right, 4 below, 8 above.
int clip_code(Pt p, double xmin, double xmax, double ymin, double ymax);

// Even-odd test of a point against a closed polygon.
bool inside(const std::vector<Pt>& polygon, Pt p);
std::vector<Pt> rectangle(double x1, double y1, double x2, double y2);

// ---- records ----

// Whether the host draws and edits records of this kind.
bool drawable(const Record& r);
// The box a record covers (a text: its insertion point); none for other kinds or values
// that are not finite.
std::optional<Box> box_of(const Record& r, bool arc_centre = false);
// The record's distance from a point; infinity for kinds the host does not draw.
double distance(const Record& r, Pt p);
// End points, centres and insertion points a snap or an end-point window looks at.
std::vector<Pt> end_points(const Record& r);
// Whether the record crosses the segment from a to b.
bool crosses(const Record& r, Pt a, Pt b);

// Transforms; false (the record untouched) when the record's kind is not drawn, a value is
// not finite, or the result would not be a record of its kind (a circle scaled unevenly).
bool move(Record& r, double dx, double dy);
bool scale(Record& r, Pt origin, double sx, double sy);
bool rotate(Record& r, Pt origin, double cs, double ss);

double length(const Record& r);
// A circle's area, an arc's sector; 0 for other kinds.
double area(const Record& r);
// The area of the polygon through the start points of a run of records (a package).
double polygon_area(const std::vector<Pt>& polygon);
std::optional<Pt> start_point(const Record& r);

// The parts of a record inside a polygon: with `cut`, lines, arcs and circles trimmed at
// its edges (a circle cut becomes arcs); without, the whole record when any of it is
// inside. Points and texts are inside by their point.
std::vector<Record> clip(const Record& r, const std::vector<Pt>& polygon, bool cut);

}  // namespace host::geo
