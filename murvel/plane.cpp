// Plane geometry: direction angles, the folding of degrees, arcs, perpendiculars and the
// intersections of lines, segments, circles and arcs.
#include <cmath>
#include <limits>

#include "murvel/internal.h"

using namespace murvel;

namespace {

// The points (ax, ay), (bx, by) of a circle intersection that lie on an arc about (cx, cy);
// n is the number the circle gave. Keeps the packing rule: a retained B alone moves to A.
int16_t keep_on_arc(int16_t n, double cx, double cy, double sa, double ea, double* ax, double* ay,
                    double* bx, double* by) {
    // Each candidate is tested by its direction from the arc's centre in degrees, the same measure
    // into which OnArcCheck folds sa and ea.
    const auto on_arc = [&](double x, double y) {
        return OnArcCheck(sa, ea, SubKakudoD(x - cx, y - cy)) != 0;
    };
    // A single tangent point is kept or dropped on its own, and B is not read.
    if (n == 1) return on_arc(*ax, *ay) ? 1 : 0;
    if (n != 2) return 0;
    const bool a = on_arc(*ax, *ay), b = on_arc(*bx, *by);
    if (a) return b ? 2 : 1;
    // Only B lies on the arc, so it is copied into A and a count of 1 refers to A.
    if (!b) return 0;
    *ax = *bx;
    *ay = *by;
    return 1;
}

// Whether a circle-line point lies on the segment P1 + (dx, dy) t, 0 <= t <= 1, measured
// along the axis in which the segment extends more.
bool on_segment(double x, double y, double x1, double y1, double dx, double dy) {
    // Dividing by the larger component keeps an axis-parallel segment from dividing by zero: for
    // P1 (0, 0) and (dx, dy) = (0, 4), the point (0, 2) gives t = 0.5. With both components zero
    // this would divide by zero, which GetInterCircleSegment rules out before calling.
    const double t = std::fabs(dy) >= std::fabs(dx) ? (y - y1) / dy : (x - x1) / dx;
    return t >= 0 && t <= 1;
}

}  // namespace

extern "C" {

// Gives the direction of (dx, dy) in radians, in [0, 2 pi), and 0 for the zero vector.
double MURVEL_CALL SubKakudo(double dx, double dy) {
    if (dx == 0 && dy == 0) return 0;
    double a = std::atan2(dy, dx);
    // atan2 yields (-pi, pi], so (0, -1) gives -pi/2 and is lifted to 3 pi/2.
    if (a < 0) a += kTwoPi;
    return a;
}

// Gives the same direction in degrees: (0, -1) gives -90, which NormalizeDegree turns into 270.
double MURVEL_CALL SubKakudoD(double dx, double dy) {
    if (dx == 0 && dy == 0) return 0;
    double a = std::atan2(dy, dx) * kRadToDeg;
    return NormalizeDegree(&a);
}

// Folding by 360 at once: for every value the stepwise folding (add 360 while below 0,
// subtract it while above 360) brings to an end, fmod gives the same value, because each
// of those steps is exact; values that never fold (NaN, infinities) give NaN.
double MURVEL_CALL NormalizeDegree(double* deg) {
    // Values already in [0, 360] pass through unchanged. The result is also written back through
    // deg, which is how OnArcCheck folds its own copies.
    double d = *deg;
    if (!std::isfinite(d)) {
        d = std::numeric_limits<double>::quiet_NaN();
    } else if (d < 0) {
        const double r = std::fmod(d, 360.0);
        // Below zero the result lands in [0, 360), so -30 gives 330. A multiple of 360 such as
        // -720 gives 0, since adding 360 stepwise stops at 0.
        d = r == 0 ? 0.0 : r + 360.0;
    } else if (d > 360) {
        const double r = std::fmod(d, 360.0);
        // Above 360, a multiple of 360 gives 360 rather than 0, because subtracting stepwise stops
        // once the value is no longer above 360: 720 gives 360 and 370 gives 10.
        d = r == 0 ? 360.0 : r;
    }
    *deg = d;
    return d;
}

// Tests whether angle lies strictly inside the arc that runs counterclockwise from sa to ea, all
// in degrees; an angle equal to either end returns 0.
int32_t MURVEL_CALL OnArcCheck(double sa, double ea, double angle) {
    NormalizeDegree(&sa);
    NormalizeDegree(&ea);
    NormalizeDegree(&angle);
    if (sa < ea) return sa < angle && angle < ea ? 1 : 0;
    // Here the arc passes through 0: with sa = 300 and ea = 60, an angle of 10 is inside and 200
    // is not. When sa equals ea, the arc is the whole circle except that one direction.
    return angle < ea || angle > sa ? 1 : 0;
}

// The cross product of the two directions must be exactly zero, with no tolerance, so a segment of
// zero length counts as parallel to anything.
int32_t MURVEL_CALL Parallel(double x1, double y1, double x2, double y2, double x3, double y3,
                             double x4, double y4) {
    return (y2 - y1) * (x4 - x3) - (x2 - x1) * (y4 - y3) == 0 ? 1 : 0;
}

// Finds the foot of the perpendicular from P on the unbounded line through P1 and P2, so the foot
// may lie beyond either end. Coincident P1 and P2 return 0 and leave fx and fy unwritten.
int32_t MURVEL_CALL GetPerpend(double px, double py, double x1, double y1, double x2, double y2,
                               double* fx, double* fy) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return 0;
    if (x1 == x2) {
        *fx = x1;
        *fy = py;
    } else if (y1 == y2) {
        *fx = px;
        *fy = y1;
    } else {
        // t is P's projection in units of P1P2: P1 (0, 0), P2 (2, 2) and P (2, 0) give t = 4 / 8 =
        // 0.5 and the foot (1, 1).
        const double t = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy);
        *fx = x1 * (1 - t) + x2 * t;
        *fy = y1 * (1 - t) + y2 * t;
    }
    return 1;
}

// Returns 0 for parallel lines and leaves ix, iy unwritten. Returns 1 when the crossing lies on
// both segments, ends included, and -1 when it lies only on their extensions; the point is written
// in both of these cases.
int16_t MURVEL_CALL GetIntersection(double x1, double y1, double x2, double y2, double x3,
                                    double y3, double x4, double y4, double* ix, double* iy) {
    const double u = (y2 - y1) * (x4 - x3) - (x2 - x1) * (y4 - y3);
    if (u == 0) return 0;
    // s is the crossing's parameter along P1P2 and t its parameter along P3P4. For example, P1 (0,
    // 0), P2 (2, 0), P3 (1, -1) and P4 (1, 1) give u = -4, s = t = 0.5 and the point (1, 0).
    const double s = ((x4 - x3) * (y3 - y1) - (y4 - y3) * (x3 - x1)) / u;
    *ix = x1 + (x2 - x1) * s;
    *iy = y1 + (y2 - y1) * s;
    const double t = ((x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1)) / u;
    return s >= 0 && s <= 1 && t >= 0 && t <= 1 ? 1 : -1;
}

// Counts crossings with the unbounded line: 1 only for an exact tangent, with only A written, and
// 2 otherwise, with A met first going from P1 towards P2.
int16_t MURVEL_CALL GetInterCircleLine(double cx, double cy, double r, double x1, double y1,
                                       double x2, double y2, double* ax, double* ay, double* bx,
                                       double* by) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double o = dx * dx + dy * dy;
    if (o == 0) return 0;
    // u / sqrt(o) is the centre's signed distance from the line, so disc = o (r^2 - distance^2).
    // The negated test below also rejects NaN.
    const double u = dx * (cy - y1) - (cx - x1) * dy;
    const double disc = r * r * o - u * u;
    if (!(disc >= 0)) return 0;
    // t / o is the parameter of the centre's foot on the line, and sqrt(disc) / o is the
    // half-chord in the same units. Centre (0, 0), r = 1, P1 (-2, 0) and P2 (2, 0) give o = 16, t
    // = 8 and q = 4, so A = (-1, 0) and B = (1, 0).
    const double t = (cy - y1) * dy + (cx - x1) * dx;
    if (disc == 0) {
        *ax = x1 + dx * (t / o);
        *ay = y1 + dy * (t / o);
        return 1;
    }
    const double q = std::sqrt(disc);
    *ax = x1 + dx * (t - q) / o;
    *ay = y1 + dy * (t - q) / o;
    *bx = x1 + dx * (t + q) / o;
    *by = y1 + dy * (t + q) / o;
    return 2;
}

int16_t MURVEL_CALL GetInterCircleSegment(double cx, double cy, double r, double x1, double y1,
                                          double x2, double y2, double* ax, double* ay, double* bx,
                                          double* by) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return 0;
    double c[6], s[6];
    GetMinmaxCircle(cx, cy, r, 0, 0, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5]);
    GetMinmaxLine(x1, y1, x2, y2, 0, 0, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5]);
    // Returns 0 early when the values filled in by GetMinmaxCircle and GetMinmaxLine fail these
    // overlap comparisons.
    if (!(c[0] <= s[3] && s[0] <= c[3] && c[1] <= s[4] && s[1] <= c[4])) return 0;
    const int16_t n = GetInterCircleLine(cx, cy, r, x1, y1, x2, y2, ax, ay, bx, by);
    if (n <= 0) return 0;
    int16_t count = 1;
    // A line crossing that lies off the segment is dropped. If B exists it moves into A, while B
    // itself stays in place for the test below.
    if (!on_segment(*ax, *ay, x1, y1, dx, dy)) {
        count = 0;
        // Only a second point found here may take the first one's place.
        if (n == 2) {
            *ax = *bx;
            *ay = *by;
        }
    }
    // If both points are on the segment the count is 2. If only A is on it, the count is 1 and B
    // is left holding the off-segment point. If only B is on it, the count is 1 through the copy
    // into A.
    if (n == 2 && on_segment(*bx, *by, x1, y1, dx, dy)) ++count;
    return count;
}

// The arc runs counterclockwise from sa to ea degrees about the centre, with its ends excluded.
int16_t MURVEL_CALL GetInterArcLine(double cx, double cy, double r, double sa, double ea, double x1,
                                    double y1, double x2, double y2, double* ax, double* ay,
                                    double* bx, double* by) {
    const int16_t n = GetInterCircleLine(cx, cy, r, x1, y1, x2, y2, ax, ay, bx, by);
    return keep_on_arc(n, cx, cy, sa, ea, ax, ay, bx, by);
}

int16_t MURVEL_CALL GetInterArcSegment(double cx, double cy, double r, double sa, double ea,
                                       double x1, double y1, double x2, double y2, double* ax,
                                       double* ay, double* bx, double* by) {
    const int16_t n = GetInterCircleSegment(cx, cy, r, x1, y1, x2, y2, ax, ay, bx, by);
    return keep_on_arc(n, cx, cy, sa, ea, ax, ay, bx, by);
}

// Returns 0 for concentric circles, identical ones included, and for circles that miss or where
// one lies inside the other. Returns 1 only for exact touching and 2 otherwise.
int16_t MURVEL_CALL GetInterCircleCircle(double cx1, double cy1, double r1, double cx2, double cy2,
                                         double r2, double* ax, double* ay, double* bx,
                                         double* by) {
    if (cx1 == cx2 && cy1 == cy2) return 0;
    const double dx = cx2 - cx1, dy = cy2 - cy1;
    const double o = dx * dx + dy * dy;
    const double big_r = r2 * r2, t = r1 * r1;
    // u equals 4 o h^2, where h is half the common chord, so it is negative when the circles do
    // not meet; NaN also fails the test below.
    const double u = 2 * o * (big_r + t) - o * o - (big_r - t) * (big_r - t);
    if (!(u >= 0)) return 0;
    // k places the chord midpoint M as a fraction of the way between the centres, and q = h /
    // distance scales the perpendicular (-dy, dx) to length h. Centres (0, 0) and (8, 0), both of
    // radius 5, give o = 64, u = 2304, k = 0.5 and q = 0.375, so A = (4, 3) and B = (4, -3).
    const double k = 0.5 - 0.5 * (big_r - t) / o;
    const double mx = cx1 + k * dx, my = cy1 + k * dy;
    if (u == 0) {
        *ax = mx;
        *ay = my;
        return 1;
    }
    const double q = 0.5 * std::sqrt(u) / o;
    *ax = mx - dy * q;
    *ay = my + dx * q;
    *bx = mx + dy * q;
    *by = my - dx * q;
    return 2;
}

// The arc lies on the second circle, so its angles are measured about (cx2, cy2).
int16_t MURVEL_CALL GetInterCircleArc(double cx1, double cy1, double r1, double cx2, double cy2,
                                      double r2, double sa, double ea, double* ax, double* ay,
                                      double* bx, double* by) {
    const int16_t n = GetInterCircleCircle(cx1, cy1, r1, cx2, cy2, r2, ax, ay, bx, by);
    return keep_on_arc(n, cx2, cy2, sa, ea, ax, ay, bx, by);
}

// A point must lie on both arcs, each measured about its own centre; a point kept only as B moves
// into A, as in keep_on_arc.
int16_t MURVEL_CALL GetInterArcArc(double cx1, double cy1, double r1, double sa1, double ea1,
                                   double cx2, double cy2, double r2, double sa2, double ea2,
                                   double* ax, double* ay, double* bx, double* by) {
    const int16_t n = GetInterCircleCircle(cx1, cy1, r1, cx2, cy2, r2, ax, ay, bx, by);
    const auto on_both = [&](double x, double y) {
        return OnArcCheck(sa1, ea1, SubKakudoD(x - cx1, y - cy1)) != 0 &&
               OnArcCheck(sa2, ea2, SubKakudoD(x - cx2, y - cy2)) != 0;
    };
    if (n == 1) return on_both(*ax, *ay) ? 1 : 0;
    if (n != 2) return 0;
    const bool b = on_both(*bx, *by);
    if (b) {
        if (on_both(*ax, *ay)) return 2;
        *ax = *bx;
        *ay = *by;
        return 1;
    }
    return on_both(*ax, *ay) ? 1 : 0;
}

// Builds the Cohen-Sutherland outcode: 1 left of xmin, 2 right of xmax, 4 below ymin and 8 above
// ymax, with 0 meaning inside or on the border. In the box [0, 10] x [0, 10], the point (-1, 20)
// gives 9.
int16_t MURVEL_CALL ClipCode(double x, double y, double xmin, double xmax, double ymin,
                             double ymax) {
    int16_t code = 0;
    if (x < xmin) code |= 1;
    if (x > xmax) code |= 2;
    if (y < ymin) code |= 4;
    if (y > ymax) code |= 8;
    return code;
}

}  // extern "C"
