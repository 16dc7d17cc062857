// Murvel's geometry: boxes and text frames, plane angles and intersections, lines and
// rotation in space, planes and polygons, curves and arcs; with the rotation transform.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "murvel/include/murvel.h"
#include "murvel/internal.h"

namespace {

// Absolute tolerance for results that pass through trigonometric functions.
constexpr double kEps = 1e-12;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The six bounds in the order the Minmax functions write them: minimum x, y and z, then maximum x,
// y and z, as the ItemBoxes expectations show.
struct Box {
    double v[6];
};

// The centre defaults to the origin and the radius to 1, so the expected corners are plain cosines
// and sines of the angles.
Box arc_box(double sa, double ea, double cx = 0, double cy = 0, double r = 1) {
    Box b;
    GetMinmaxArc(cx, cy, r, sa, ea, 0, 0, &b.v[0], &b.v[1], &b.v[2], &b.v[3], &b.v[4], &b.v[5]);
    return b;
}

// Only the x and y bounds are compared; v[2] and v[5] are left unchecked.
void expect_box(const Box& b, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(b.v[0], x0, kEps);
    EXPECT_NEAR(b.v[1], y0, kEps);
    EXPECT_NEAR(b.v[3], x1, kEps);
    EXPECT_NEAR(b.v[4], y1, kEps);
}

// ---- Boxes and text frames ------------------------------------------------------------

TEST(MurvelBoxes, ArcBoxesFollowTheArcThroughTheAxes) {
    // Arcs run counter-clockwise from sa to ea. 270..90 crosses 0 degrees and covers the right
    // half, so x spans 0..1 and y spans -1..1. 350..10 reaches x = 1 at 0 degrees, and equal
    // angles (30..30) give a box of a single point.
    struct Case {
        double sa, ea, x0, y0, x1, y1;
    } cases[] = {
        {0, 90, 0, 0, 1, 1},
        {270, 90, 0, -1, 1, 1},  // through 0 degrees
        {90, 270, -1, -1, 0, 1},
        {30, 30, std::cos(M_PI / 6), 0.5, std::cos(M_PI / 6), 0.5},
        {0, 360, -1, -1, 1, 1},
        {350, 10, std::cos(10 * M_PI / 180), -std::sin(10 * M_PI / 180), 1,
         std::sin(10 * M_PI / 180)},
        // Angles outside 0..360 are folded first: the same arcs as above.
        {-90, 90, 0, -1, 1, 1},
        {360 + 90, 720 - 90, -1, -1, 0, 1},
    };
    for (const auto& c : cases) {
        // Labels any failure with the arc's angles, since the loop runs one expect_box per case.
        SCOPED_TRACE(std::to_string(c.sa) + " .. " + std::to_string(c.ea));
        expect_box(arc_box(c.sa, c.ea), c.x0, c.y0, c.x1, c.y1);
    }
}

TEST(MurvelBoxes, ItemBoxes) {
    Box b;
    double* v = b.v;
    GetMinmaxLine(3, 1, -2, 4, 5, -2, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{-2, 1, 3, 3, 4, 5}));
    GetMinmaxCircle(1, 2, 3, 0, 4, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{-2, -1, 0, 4, 5, 4}));
    GetMinmaxRectItem(5, 6, 1, 2, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{1, 2, 0, 5, 6, 0}));
    GetMinmax3DLine(1, 5, 9, 4, 2, -1, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{1, 2, -1, 4, 5, 9}));
    GetMinmaxPoint(7, 8, 9, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{7, 8, 9, 7, 8, 9}));

    // ClearMinmax sets the minimums to the largest double and the maximums to its negation, so the
    // first SetMinmaxXYZ collapses the box onto that point.
    ClearMinmax(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(v[0], 1.7976931348623157e308);
    EXPECT_EQ(v[5], -1.7976931348623157e308);
    SetMinmaxXYZ(1, -2, 3, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{1, -2, 3, 1, -2, 3}));
    // The second point moves only the bounds it passes, min x to -1 and max y to 5; z stays at 3.
    SetMinmaxXYZ(-1, 5, 3, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{-1, -2, 3, 1, 5, 3}));
}

// Five corners, the fifth repeating the first, so the outline is closed.
struct Frame {
    double xs[5], ys[5];
};

Frame corners(const std::string& text, double angle, int16_t align, double x = 10, double y = 20) {
    Frame f;
    GetTextCorner(text.c_str(), x, y, 0, 3, 2, 1, 1, angle, align, f.xs, f.ys);
    return f;
}

void expect_frame(const Frame& f, std::vector<std::pair<double, double>> want) {
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(f.xs[i], want[i].first, 1e-9) << "corner " << i;
        EXPECT_NEAR(f.ys[i], want[i].second, 1e-9) << "corner " << i;
    }
}

// The corners run from P0 at the frame's origin up, across, down and back. With alignment 0, P0
// sits at the reference point, so "AB" gives (10, 20), (10, 23), (15, 23), (15, 20).
TEST(MurvelText, CornersOfTextFrames) {
    // Two letters: W = 2 * (2 + 1) - 1 = 5, H = 3.
    expect_frame(corners("AB", 0, 0), {{10, 20}, {10, 23}, {15, 23}, {15, 20}, {10, 20}});
    // A second line: H = (3 + 1) * 2 - 1 = 7; top right alignment puts P0 at (5, 13).
    expect_frame(corners("AB\rC", 0, 10), {{5, 13}, {5, 20}, {10, 20}, {10, 13}, {5, 13}});
    // Centre alignment and rotation by 90 degrees.
    expect_frame(corners("AB", 90, 5),
                 {{11.5, 17.5}, {8.5, 17.5}, {8.5, 22.5}, {11.5, 22.5}, {11.5, 17.5}});
    // A double-byte character counts as one.
    expect_frame(corners("\x82\xA0\x82\xA2", 0, 0),
                 {{10, 20}, {10, 23}, {15, 23}, {15, 20}, {10, 20}});
    // A trailing line break adds no line; a dangling lead byte ends the text.
    expect_frame(corners("AB\r", 0, 0), {{10, 20}, {10, 23}, {15, 23}, {15, 20}, {10, 20}});
    expect_frame(corners("AB\x82", 0, 0), {{10, 20}, {10, 23}, {15, 23}, {15, 20}, {10, 20}});
    // An empty text leaves every corner at the reference point.
    expect_frame(corners("", 30, 5), {{10, 20}, {10, 20}, {10, 20}, {10, 20}, {10, 20}});
}

// 70000 characters are more than a 16-bit count can hold. A width of 70000 * 3 - 1 shows that
// every character is measured.
TEST(MurvelText, TextsLongerThanSixteenBitIndexesMeasureWhole) {
    const std::string text(70000, 'A');
    Frame f = corners(text, 0, 0, 0, 0);
    EXPECT_NEAR(f.xs[2], 70000 * 3 - 1, 1e-6);
}

// Rotated by 90 degrees about (10, 20), the frame, 5 wide and 3 high, spans x 7..10 and y 20..25.
// The z argument 7 becomes both z bounds exactly.
TEST(MurvelText, TextBoxSpansTheCorners) {
    double v[6];
    GetMinmaxText("AB", 10, 20, 7, 3, 2, 1, 1, 90, 0, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    EXPECT_NEAR(v[0], 7, 1e-9);
    EXPECT_NEAR(v[1], 20, 1e-9);
    EXPECT_EQ(v[2], 7);
    EXPECT_NEAR(v[3], 10, 1e-9);
    EXPECT_NEAR(v[4], 25, 1e-9);
    EXPECT_EQ(v[5], 7);
}

// ---- Plane angles ---------------------------------------------------------------------

TEST(MurvelAngles, DirectionsAndFolding) {
    // Directions are measured counter-clockwise from +x, in [0, 2*pi) radians or in degrees for
    // the D form. (0, -1) gives 3*pi/2 and (1, -1) gives 315, never a negative angle, and the zero
    // vector gives 0.
    EXPECT_DOUBLE_EQ(SubKakudo(0, -1), 3 * M_PI / 2);
    EXPECT_EQ(SubKakudo(0, 0), 0);
    EXPECT_DOUBLE_EQ(SubKakudoD(-1, 0), 180);
    EXPECT_DOUBLE_EQ(SubKakudoD(1, -1), 315);

    struct Case {
        double in, out;
    } cases[] = {{-30, 330},   {725, 5},  {360, 360}, {0, 0},
                 {720, 360},   {-360, 0}, {-720, 0},  {1e9 + 0.5, std::fmod(1e9 + 0.5, 360)},
                 {-1e-20, 360}};
    // NormalizeDegree folds into [0, 360] and keeps both ends: 360 and 720 give 360, but 0, -360
    // and -720 give 0. -1e-20 gives 360 because -1e-20 + 360 rounds to 360 in a double. The result
    // is both returned and written back.
    for (const auto& c : cases) {
        double d = c.in;
        EXPECT_EQ(NormalizeDegree(&d), c.out) << c.in;
        EXPECT_EQ(d, c.out) << c.in;
    }
    // NaN and the infinities have no angle: both the return value and the argument become NaN.
    for (double bad : {kNaN, kInf, -kInf}) {
        double d = bad;
        EXPECT_TRUE(std::isnan(NormalizeDegree(&d)));
        EXPECT_TRUE(std::isnan(d));
    }
}

// The stepwise folding, for comparison on values where it ends quickly.
double fold_by_steps(double d) {
    // Only finite inputs may come here, since NaN fails both comparisons and the loop would never
    // end. A positive multiple of 360 stops at 360, and that is why the closed form must return
    // 360 for those.
    while (!(d >= 0 && d <= 360)) {
        if (d < 0) d += 360;
        if (d > 360) d -= 360;
    }
    return d;
}

TEST(MurvelAngles, ClosedFormFoldsLikeSteps) {
    uint64_t seed = 12345;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        // seed >> 11 keeps 53 bits, and dividing by 2^53 maps them into [0, 1). d therefore falls
        // in [-1e5, 1e5), at most about 278 steps from the range. The fixed seed makes every
        // failure repeat.
        const double d = (static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5) * 2e5;
        double e = d;
        ASSERT_EQ(NormalizeDegree(&e), fold_by_steps(d)) << d;
    }
}

TEST(MurvelAngles, OnArcExcludesTheEnds) {
    // Only points strictly inside the counter-clockwise arc count. 350..10 contains 0 but 10..350
    // does not, and either end, including 360 on 0..360, gives 0. Equal ends (30..30) cover every
    // angle except 30 itself. Angles are folded first, so 365 lies on -10..10.
    EXPECT_EQ(OnArcCheck(350, 10, 0), 1);
    EXPECT_EQ(OnArcCheck(10, 350, 0), 0);
    EXPECT_EQ(OnArcCheck(0, 90, 0), 0);
    EXPECT_EQ(OnArcCheck(0, 90, 90), 0);
    EXPECT_EQ(OnArcCheck(0, 90, 45), 1);
    EXPECT_EQ(OnArcCheck(0, 360, 360), 0);
    EXPECT_EQ(OnArcCheck(30, 30, 200), 1);
    EXPECT_EQ(OnArcCheck(30, 30, 30), 0);
    EXPECT_EQ(OnArcCheck(-10, 10, 365), 1);
}

TEST(MurvelLines, ParallelAndPerpendicular) {
    EXPECT_EQ(Parallel(0, 0, 1, 1, 5, 5, 7, 7), 1);
    EXPECT_EQ(Parallel(0, 0, 1, 1, 5, 5, 7, 8), 0);
    // A zero-length segment counts as parallel here, unlike Parallel3 below.
    EXPECT_EQ(Parallel(0, 0, 0, 0, 5, 5, 7, 8), 1);  // zero length
    double fx = -1, fy = -1;
    // A zero-length line has no foot, so the result is 0 and fx keeps its -1.
    EXPECT_EQ(GetPerpend(3, 4, 1, 1, 1, 1, &fx, &fy), 0);
    EXPECT_EQ(fx, -1);
    EXPECT_EQ(GetPerpend(3, 4, 1, 0, 1, 9, &fx, &fy), 1);
    EXPECT_EQ(fx, 1);
    EXPECT_EQ(fy, 4);
    EXPECT_EQ(GetPerpend(3, 4, 0, 2, 9, 2, &fx, &fy), 1);
    EXPECT_EQ(fx, 3);
    EXPECT_EQ(fy, 2);
    // The foot of (2, 0) on the diagonal through (0, 0) and (2, 2) is (1, 1). It comes from a
    // division, so it is compared with a tolerance.
    EXPECT_EQ(GetPerpend(2, 0, 0, 0, 2, 2, &fx, &fy), 1);
    EXPECT_DOUBLE_EQ(fx, 1);
    EXPECT_DOUBLE_EQ(fy, 1);
}

TEST(MurvelLines, SegmentIntersection) {
    double x = 99, y = 99;
    // The lines meet at (2, 0), beyond the first segment's end at x = 1: the point is written, but
    // the result is -1 instead of 1.
    EXPECT_EQ(GetIntersection(0, 0, 1, 0, 2, -1, 2, 1, &x, &y), -1);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(GetIntersection(0, 0, 2, 0, 1, -1, 1, 1, &x, &y), 1);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(GetIntersection(0, 0, 2, 0, 2, 0, 2, 5, &x, &y), 1);  // ends count as inside
    x = y = 99;
    // Collinear segments have no single crossing; the result is 0 and x, y keep 99.
    EXPECT_EQ(GetIntersection(0, 0, 1, 0, 2, 0, 3, 0, &x, &y), 0);  // collinear
    EXPECT_EQ(x, 99);
    EXPECT_EQ(GetIntersection(0, 0, 0, 0, 1, 1, 2, 3, &x, &y), 0);  // zero length
}

TEST(MurvelLines, ClipCodes) {
    EXPECT_EQ(ClipCode(5, 5, 0, 10, 0, 10), 0);
    // (-1, 11) and (11, -1) lie outside on opposite sides and give codes 9 and 6, with no bit in
    // common; a corner on the boundary gives 0.
    EXPECT_EQ(ClipCode(-1, 11, 0, 10, 0, 10), 9);
    EXPECT_EQ(ClipCode(11, -1, 0, 10, 0, 10), 6);
    EXPECT_EQ(ClipCode(0, 10, 0, 10, 0, 10), 0);
}

// ---- Circles and arcs -----------------------------------------------------------------

struct Hits {
    int n;
    // Starting values 77 and 88 make outputs that a call leaves unwritten visible.
    double ax = 77, ay = 77, bx = 88, by = 88;
};

TEST(MurvelCircles, CircleAndLine) {
    Hits h;
    // The horizontal line through the centre meets the unit circle at x = -1 and x = 1.
    h.n = GetInterCircleLine(0, 0, 1, -2, 0, 2, 0, &h.ax, &h.ay, &h.bx, &h.by);
    EXPECT_EQ(h.n, 2);
    EXPECT_EQ(h.ax, -1);
    EXPECT_EQ(h.bx, 1);
    h.n = GetInterCircleLine(0, 0, 1, 2, 0, -2, 0, &h.ax, &h.ay, &h.bx, &h.by);
    EXPECT_EQ(h.ax, 1);  // A is the one nearer P1
    Hits t;
    // The line y = 1 only touches the circle, at (0, 1). The count is 1 and B keeps 88.
    t.n = GetInterCircleLine(0, 0, 1, -2, 1, 2, 1, &t.ax, &t.ay, &t.bx, &t.by);
    EXPECT_EQ(t.n, 1);  // tangent
    EXPECT_EQ(t.ax, 0);
    EXPECT_EQ(t.ay, 1);
    EXPECT_EQ(t.bx, 88);
    Hits m;
    EXPECT_EQ(GetInterCircleLine(0, 0, 1, -2, 2, 2, 2, &m.ax, &m.ay, &m.bx, &m.by), 0);
    // A zero-length line gives 0, and so does a NaN radius on the next line.
    EXPECT_EQ(GetInterCircleLine(0, 0, 1, 1, 1, 1, 1, &m.ax, &m.ay, &m.bx, &m.by), 0);
    EXPECT_EQ(GetInterCircleLine(0, 0, kNaN, -2, 0, 2, 0, &m.ax, &m.ay, &m.bx, &m.by), 0);
}

TEST(MurvelCircles, CircleAndSegment) {
    Hits h;
    h.n = GetInterCircleSegment(0, 0, 1, 0, 0, 2, 0, &h.ax, &h.ay, &h.bx, &h.by);
    EXPECT_EQ(h.n, 1);
    EXPECT_EQ(h.ax, 1);  // (-1, 0) dropped, B moved up
    EXPECT_EQ(h.ay, 0);
    Hits both;
    both.n = GetInterCircleSegment(0, 0, 1, -3, 0, 3, 0, &both.ax, &both.ay, &both.bx, &both.by);
    EXPECT_EQ(both.n, 2);
    Hits none;
    EXPECT_EQ(GetInterCircleSegment(0, 0, 1, 2, 0, 3, 0, &none.ax, &none.ay, &none.bx, &none.by),
              0);
    EXPECT_EQ(GetInterCircleSegment(0, 0, 1, 5, 5, 5, 5, &none.ax, &none.ay, &none.bx, &none.by),
              0);
    // A tangent point outside the segment: the caller's second pair is not copied up.
    Hits tangent;
    tangent.n = GetInterCircleSegment(0, 0, 1, 0.5, 1, 3, 1, &tangent.ax, &tangent.ay, &tangent.bx,
                                      &tangent.by);
    EXPECT_EQ(tangent.n, 0);
    EXPECT_NE(tangent.ax, 88);
    EXPECT_EQ(tangent.bx, 88);
    // Vertical segment: measured along y.
    Hits v;
    // The segment is vertical, so whether a point lies on it is judged by y: of (0, ±1) only (0,
    // 1) lies within 0.5..3.
    v.n = GetInterCircleSegment(0, 0, 1, 0, 0.5, 0, 3, &v.ax, &v.ay, &v.bx, &v.by);
    EXPECT_EQ(v.n, 1);
    EXPECT_EQ(v.ay, 1);
}

TEST(MurvelCircles, TwoCircles) {
    Hits h;
    // The unit circles about (0, 0) and (1, 0) cross at x = 0.5, y = ±sqrt(3)/2, with the upper
    // point in A.
    h.n = GetInterCircleCircle(0, 0, 1, 1, 0, 1, &h.ax, &h.ay, &h.bx, &h.by);
    EXPECT_EQ(h.n, 2);
    EXPECT_DOUBLE_EQ(h.ax, 0.5);
    EXPECT_DOUBLE_EQ(h.ay, std::sqrt(3) / 2);
    EXPECT_DOUBLE_EQ(h.bx, 0.5);
    EXPECT_DOUBLE_EQ(h.by, -std::sqrt(3) / 2);
    Hits t;
    // Circles whose centres lie 2 apart with radii 1 and 1 touch once, at (1, 0).
    t.n = GetInterCircleCircle(0, 0, 1, 2, 0, 1, &t.ax, &t.ay, &t.bx, &t.by);
    EXPECT_EQ(t.n, 1);  // touching
    EXPECT_EQ(t.ax, 1);
    EXPECT_EQ(t.ay, 0);
    Hits m;
    EXPECT_EQ(GetInterCircleCircle(0, 0, 1, 0, 0, 1, &m.ax, &m.ay, &m.bx, &m.by), 0);  // same
    EXPECT_EQ(GetInterCircleCircle(0, 0, 1, 0, 0, 2, &m.ax, &m.ay, &m.bx, &m.by), 0);  // concentric
    EXPECT_EQ(GetInterCircleCircle(0, 0, 1, 5, 0, 1, &m.ax, &m.ay, &m.bx, &m.by), 0);  // apart
    EXPECT_EQ(GetInterCircleCircle(0, 0, 5, 1, 0, 1, &m.ax, &m.ay, &m.bx, &m.by), 0);  // inside
    Hits neg;
    // Radii of -1 still give two points, as radius 1 does.
    neg.n = GetInterCircleCircle(0, 0, -1, 1, 0, -1, &neg.ax, &neg.ay, &neg.bx, &neg.by);
    EXPECT_EQ(neg.n, 2);
}

TEST(MurvelCircles, ArcsKeepOnlyPointsOnTheArc) {
    // The upper half of the unit circle (0..180) and the x axis: both points are arc ends.
    Hits h;
    EXPECT_EQ(GetInterArcLine(0, 0, 1, 0, 180, -2, 0, 2, 0, &h.ax, &h.ay, &h.bx, &h.by), 0);
    // The line y = 0.5 meets the upper half twice, the lower half never.
    h.n = GetInterArcLine(0, 0, 1, 0, 180, -2, 0.5, 2, 0.5, &h.ax, &h.ay, &h.bx, &h.by);
    EXPECT_EQ(h.n, 2);
    EXPECT_EQ(GetInterArcLine(0, 0, 1, 180, 360, -2, 0.5, 2, 0.5, &h.ax, &h.ay, &h.bx, &h.by), 0);
    // Only B on the right quarter: B moves to A.
    h.n = GetInterArcLine(0, 0, 1, 270, 90, -2, 0.5, 2, 0.5, &h.ax, &h.ay, &h.bx, &h.by);
    EXPECT_EQ(h.n, 1);
    EXPECT_DOUBLE_EQ(h.ax, std::sqrt(0.75));
    // Segment: only the half from x = 0 on.
    h.n = GetInterArcSegment(0, 0, 1, 0, 180, 0, 0.5, 2, 0.5, &h.ax, &h.ay, &h.bx, &h.by);
    EXPECT_EQ(h.n, 1);
    EXPECT_DOUBLE_EQ(h.ax, std::sqrt(0.75));

    // Circle and arc: angles about the arc's centre.
    h.n = GetInterCircleArc(0, 0, 1, 1, 0, 1, 90, 270, &h.ax, &h.ay, &h.bx, &h.by);
    EXPECT_EQ(h.n, 2);
    h.n = GetInterCircleArc(0, 0, 1, 1, 0, 1, 180, 270, &h.ax, &h.ay, &h.bx, &h.by);
    EXPECT_EQ(h.n, 1);
    EXPECT_DOUBLE_EQ(h.ay, -std::sqrt(3) / 2);
    // Two arcs: a point must lie on both.
    h.n = GetInterArcArc(0, 0, 1, 0, 90, 1, 0, 1, 90, 270, &h.ax, &h.ay, &h.bx, &h.by);
    EXPECT_EQ(h.n, 1);
    EXPECT_DOUBLE_EQ(h.ay, std::sqrt(3) / 2);
    h.n = GetInterArcArc(0, 0, 1, 270, 360, 1, 0, 1, 90, 270, &h.ax, &h.ay, &h.bx, &h.by);
    EXPECT_EQ(h.n, 1);
    EXPECT_DOUBLE_EQ(h.ay, -std::sqrt(3) / 2);
    h.n = GetInterArcArc(0, 0, 1, 270, 90, 1, 0, 1, 90, 270, &h.ax, &h.ay, &h.bx, &h.by);
    EXPECT_EQ(h.n, 2);
    EXPECT_EQ(GetInterArcArc(0, 0, 1, 100, 200, 1, 0, 1, 90, 270, &h.ax, &h.ay, &h.bx, &h.by), 0);
}

// ---- Space ----------------------------------------------------------------------------

TEST(MurvelSpace, ParallelLines) {
    EXPECT_EQ(Parallel3(0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 1, 5), 1);
    // Opposite directions still count as parallel. A zero-length line, however, gives 0 on the
    // next line, unlike the plane version.
    EXPECT_EQ(Parallel3(0, 0, 0, 0, 0, 1, 1, 1, 5, 1, 1, 0), 1);  // opposite
    EXPECT_EQ(Parallel3(0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0), 0);
    EXPECT_EQ(Parallel3(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0), 0);  // zero length
}

// Coordinates start at 99 so that outputs a call does not write show up.
struct P3 {
    double x = 99, y = 99, z = 99;
};

TEST(MurvelSpace, LineIntersections) {
    P3 p;
    EXPECT_EQ(GetIntersection3(0, 0, 0, 2, 0, 0, 1, -1, 0, 1, 1, 0, &p.x, &p.y, &p.z), 1);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.z, 0);
    // The lines meet at x = 5, beyond the first segment's end at x = 1, and the result is still 1.
    EXPECT_EQ(GetIntersection3(0, 0, 0, 1, 0, 0, 5, -1, 0, 5, 1, 0, &p.x, &p.y, &p.z), 1);
    EXPECT_EQ(p.x, 5);
    // A tilted plane: every coordinate comes from a projection.
    EXPECT_EQ(GetIntersection3(0, 0, 0, 2, 2, 2, 2, 0, 0, 0, 2, 2, &p.x, &p.y, &p.z), 1);
    EXPECT_DOUBLE_EQ(p.x, 1);
    EXPECT_DOUBLE_EQ(p.y, 1);
    EXPECT_DOUBLE_EQ(p.z, 1);
    P3 q;
    // The two lines both run along x, so they are parallel and the result is 0.
    EXPECT_EQ(GetIntersection3(0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, &q.x, &q.y, &q.z), 0);
    // The directions x and y differ, and z = 0 against z = 1 keeps the lines from meeting: the
    // result is -1, and no point is written, as q.x below shows.
    EXPECT_EQ(GetIntersection3(0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 2, 1, &q.x, &q.y, &q.z), -1);
    EXPECT_EQ(GetIntersection3(0, 0, 0, 0, 0, 0.00001, 0, 1, 1, 0, 2, 1, &q.x, &q.y, &q.z), -1);
    EXPECT_EQ(q.x, 99);
    // Shared end point P2 = P3.
    EXPECT_EQ(GetIntersection3(0, 0, 0, 1, 1, 1, 1, 1, 1, 3, 0, 2, &q.x, &q.y, &q.z), 1);
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.z, 1);
    // P3 on the line P1P2: P3 comes back with -1.
    P3 r;
    EXPECT_EQ(GetIntersection3(0, 0, 0, 2, 0, 0, 1, 0, 0, 1, 1, 1, &r.x, &r.y, &r.z), -1);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.z, 0);
}

// A 90-degree turn follows the right-hand rule about the axis: about +z, (1, 0, 0) goes to (0, 1,
// 0). The axis length does not matter, but its sign does, so (0, 0, -5) turns the other way.
TEST(MurvelSpace, RotationAboutAnAxis) {
    struct Case {
        P3 in;
        double ax, ay, az;
        P3 out;
    } cases[] = {
        {{1, 0, 0}, 0, 0, 1, {0, 1, 0}},
        {{0, 1, 0}, 1, 0, 0, {0, 0, 1}},
        {{0, 0, 1}, 0, 1, 0, {1, 0, 0}},
        {{1, 0, 0}, 0, 0, -5, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        P3 p = c.in;
        RotateXYZ(&p.x, &p.y, &p.z, 0, 0, 0, c.ax, c.ay, c.az, 90);
        EXPECT_NEAR(p.x, c.out.x, kEps);
        EXPECT_NEAR(p.y, c.out.y, kEps);
        EXPECT_NEAR(p.z, c.out.z, kEps);
    }
    // About an axis through (1, 1, 0).
    P3 p{2, 1, 5};
    // A half turn about the vertical axis through (1, 1, 0) reflects x about 1, so x goes from 2
    // to 0, while y and z stay.
    RotateXYZ(&p.x, &p.y, &p.z, 1, 1, 0, 0, 0, 1, 180);
    EXPECT_NEAR(p.x, 0, kEps);
    EXPECT_NEAR(p.y, 1, kEps);
    EXPECT_NEAR(p.z, 5, kEps);
}

TEST(MurvelSpace, DistancesAndAngles) {
    // The distance from (0, 3, 4) to the x axis is sqrt(9 + 16) = 5. A zero-length line gives 0 on
    // the next line.
    EXPECT_DOUBLE_EQ(GetDistancePointToLine(0, 3, 4, 0, 0, 0, 2, 0, 0), 5);
    EXPECT_EQ(GetDistancePointToLine(0, 3, 4, 0, 0, 0, 0, 0, 0), 0);
    // The parallel lines are 3 apart in y; the skew lines on the next line are 4 apart in z.
    EXPECT_DOUBLE_EQ(GetDistance2Lines(0, 0, 0, 1, 0, 0, 0, 3, 0, -2, 0, 0), 3);  // parallel
    EXPECT_DOUBLE_EQ(GetDistance2Lines(0, 0, 0, 1, 0, 0, 0, 0, 4, 0, 1, 0), 4);   // skew
    EXPECT_DOUBLE_EQ(GetAngle2Vectors(1, 0, 0, -1, 0, 0), M_PI);
    // A zero vector has no angle and gives 0.
    EXPECT_EQ(GetAngle2Vectors(1, 0, 0, 0, 0, 0), 0);
    EXPECT_DOUBLE_EQ(GetAngle2Vectors(1, 0, 0, 0, 2, 0), M_PI / 2);
    // Parallel vectors whose rounded cosine leaves [-1, 1] still give 0 or pi.
    for (double s : {0.1, 0.3, 0.7, 1.1, 3.3, 1e-5}) {
        // (s, 3s, 7s) and (2s, 6s, 14s) are exactly parallel, so rounding can push the computed
        // cosine just past ±1. acos would then return NaN.
        const double a = GetAngle2Vectors(s, s * 3, s * 7, s * 2, s * 6, s * 14);
        const double b = GetAngle2Vectors(s, s * 3, s * 7, -s * 2, -s * 6, -s * 14);
        EXPECT_FALSE(std::isnan(a));
        EXPECT_FALSE(std::isnan(b));
        EXPECT_NEAR(a, 0, 1e-7);
        EXPECT_NEAR(b, M_PI, 1e-7);
    }
    double x = 3, y = 4, z = 0;
    // 3 / 5 = 0.6; the zero vector stays zero on the next lines.
    NormalizeVector(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 0.6);
    x = y = z = 0;
    NormalizeVector(&x, &y, &z);
    EXPECT_EQ(x, 0);
    // 1*3 + 2*4 = 11 and 1*4 - 2*3 = -2; in space, 4 + 10 + 18 = 32.
    EXPECT_EQ(InnerProduct2(1, 2, 3, 4), 11);
    EXPECT_EQ(OuterProduct2(1, 2, 3, 4), -2);
    EXPECT_EQ(InnerProduct3(1, 2, 3, 4, 5, 6), 32);
    OuterProduct3(&x, &y, &z, 1, 0, 0, 0, 1, 0);
    EXPECT_EQ(z, 1);
    EXPECT_EQ(GetVectorLength2(3, 4), 5);
    EXPECT_EQ(GetVectorLength3(2, 3, 6), 7);
    P3 f;
    // A zero-length line gives 0. The next call drops (1, 5, 7) onto the x axis, at (1, 0, 0).
    EXPECT_EQ(GetPerpend3(1, 1, 1, 0, 0, 0, 0, 0, 0, &f.x, &f.y, &f.z), 0);
    EXPECT_EQ(GetPerpend3(1, 5, 7, 0, 0, 0, 2, 0, 0, &f.x, &f.y, &f.z), 1);
    EXPECT_EQ(f.x, 1);
    EXPECT_EQ(f.y, 0);
}

// ---- Planes and polygons --------------------------------------------------------------

const double kSqX[] = {0, 1, 1, 0, 0}, kSqY[] = {0, 0, 1, 1, 0}, kSqZ[] = {0, 0, 0, 0, 0};

TEST(MurvelPlanes, NormalsAndReversal) {
    P3 n;
    EXPECT_EQ(GetNormalVector(5, kSqX, kSqY, kSqZ, &n.x, &n.y, &n.z), 1);
    // The normal is not unit length: for the unit square it comes out as 2, twice the area.
    EXPECT_EQ(n.z, 2);
    std::vector<double> x(kSqX, kSqX + 5), y(kSqY, kSqY + 5), z(kSqZ, kSqZ + 5);
    // The reversal happens in place and returns 1; the normal computed afterwards flips to -2.
    EXPECT_EQ(ReversePolyline(5, x.data(), y.data(), z.data()), 1);
    EXPECT_EQ(x, (std::vector<double>{0, 0, 1, 1, 0}));
    GetNormalVector(5, x.data(), y.data(), z.data(), &n.x, &n.y, &n.z);
    EXPECT_EQ(n.z, -2);
    // A single vertex spans no plane, so the normal is zero.
    GetNormalVector(1, kSqX, kSqY, kSqZ, &n.x, &n.y, &n.z);
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.z, 0);
    GetNormalVector3(0, 0, 0, 1, 0, 0, 1, 1, 0, &n.x, &n.y, &n.z);  // (P3 - P2) x (P1 - P2)
    EXPECT_EQ(n.z, 1);
    std::vector<double> one{5};
    // The same one-element array serves as x, y and z, and reversing one point leaves it as it is.
    ReversePolyline(1, one.data(), one.data(), one.data());
    EXPECT_EQ(one[0], 5);
}

TEST(MurvelPlanes, PointInPolygon) {
    // The point is 3 above the square but still counts as inside: it is judged in the polygon's
    // plane.
    EXPECT_EQ(Inside(0.5, 0.5, 3, 5, kSqX, kSqY, kSqZ), 1);
    EXPECT_EQ(Inside(2, 0.5, 0, 5, kSqX, kSqY, kSqZ), 0);
    const double lx[] = {0, 1, 2, 0}, ly[] = {0, 1, 2, 0}, lz[] = {0, 0, 0, 0};
    EXPECT_EQ(Inside(0.5, 0.5, 0, 4, lx, ly, lz), 0);  // collinear
    // An L shape in the x-z plane, the notch outside.
    const double ex[] = {0, 2, 2, 1, 1, 0, 0}, ey[] = {0, 0, 0, 0, 0, 0, 0},
                 ez[] = {0, 0, 1, 1, 2, 2, 0};
    // The L runs (0, 0), (2, 0), (2, 1), (1, 1), (1, 2), (0, 2) in x-z. (0.5, 1.5) lies in its
    // upper arm, and (1.5, 1.5) lies in the notch on the next line. The y values 7 and -1 lie off
    // the plane and do not matter.
    EXPECT_EQ(Inside(0.5, 7, 1.5, 7, ex, ey, ez), 1);
    EXPECT_EQ(Inside(1.5, -1, 1.5, 7, ex, ey, ez), 0);
}

TEST(MurvelPlanes, TransformsIntoAndOutOfAPlane) {
    P3 p{1, 5, 7};
    // (1, 5, 7) lies in the plane x = 1 through (1, 2, 3). Its offset (0, 3, 4) comes out as (-4,
    // 3) in plane coordinates with z = 0, and RevRotateXYZtoPlane brings back the original point.
    EXPECT_EQ(RotateXYZtoPlane(&p.x, &p.y, &p.z, 1, 2, 3, 1, 0, 0), 1);
    EXPECT_NEAR(p.x, -4, kEps);
    EXPECT_NEAR(p.y, 3, kEps);
    EXPECT_NEAR(p.z, 0, kEps);
    EXPECT_EQ(RevRotateXYZtoPlane(&p.x, &p.y, &p.z, 1, 2, 3, 1, 0, 0), 1);
    EXPECT_NEAR(p.x, 1, kEps);
    EXPECT_NEAR(p.y, 5, kEps);
    EXPECT_NEAR(p.z, 7, kEps);

    P3 q{3, -2, 9};
    RotateXYZtoPlane(&q.x, &q.y, &q.z, 0, 0, 0, 0, 0, 5);
    // A +z normal through the origin leaves x and z as they were.
    EXPECT_EQ(q.x, 3);
    EXPECT_EQ(q.z, 9);
    P3 a{1, 0, 0}, b{0, 0, -1};
    RotateXYZtoPlane(&a.x, &a.y, &a.z, 0, 0, 0, 0, 0, -1);
    RotateXYZtoPlane(&b.x, &b.y, &b.z, 0, 0, 0, 0, 0, -1);
    // A -z normal turns the plane over: x of (1, 0, 0) stays 1, and (0, 0, -1) goes to z = +1.
    EXPECT_NEAR(a.x, 1, kEps);
    EXPECT_NEAR(b.z, 1, kEps);
    // +z normal away from the origin: translation only, both ways.
    P3 c{1, 1, 1};
    RotateXYZtoPlane(&c.x, &c.y, &c.z, 0, 0, 2, 0, 0, 1);
    EXPECT_EQ(c.z, -1);
    RevRotateXYZtoPlane(&c.x, &c.y, &c.z, 0, 0, 2, 0, 0, 1);
    EXPECT_EQ(c.z, 1);

    // A zero normal defines no plane: the point stays and the result is 0.
    P3 z{1, 2, 3};
    EXPECT_EQ(RotateXYZtoPlane(&z.x, &z.y, &z.z, 1, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(RevRotateXYZtoPlane(&z.x, &z.y, &z.z, 1, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(z.x, 1);
    EXPECT_EQ(z.y, 2);
    EXPECT_EQ(z.z, 3);

    P3 pr{1, 2, 3};
    ProjectXYZtoPlane(&pr.x, &pr.y, &pr.z, 0, 0, 1, 0, 0, 1);
    // Projected onto the plane z = 1, the point's z becomes 1.
    EXPECT_EQ(pr.z, 1);
    // The normal is not normalised: a normal of length 2 moves four times as far.
    P3 p2{0, 0, 1};
    ProjectXYZtoPlane(&p2.x, &p2.y, &p2.z, 0, 0, 0, 0, 0, 2);
    EXPECT_EQ(p2.z, -3);
}

TEST(MurvelPlanes, DistancesAnglesAndIntersections) {
    // 7 is the gap between z = -5 and the plane z = 2. It is positive although the point lies
    // against the normal's direction. A zero normal gives 0.
    EXPECT_EQ(GetDistancePointToPlane(1, 1, -5, 0, 0, 2, 0, 0, 3), 7);
    EXPECT_EQ(GetDistancePointToPlane(1, 1, -5, 0, 0, 2, 0, 0, 0), 0);
    // A direction against the normal gives -pi/2 and one along it gives +pi/2, so the angle is
    // signed. A zero direction gives 0.
    EXPECT_DOUBLE_EQ(GetAngleLineToPlane(9, 9, 9, 0, 0, -1, 9, 9, 9, 0, 0, 1), -M_PI / 2);
    EXPECT_DOUBLE_EQ(GetAngleLineToPlane(0, 0, 0, 3, 3, 3, 0, 0, 0, 1, 1, 1), M_PI / 2);
    EXPECT_EQ(GetAngleLineToPlane(0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1), 0);
    EXPECT_DOUBLE_EQ(GetAngle2Planes(0, 0, 0, 0, 0, 1, 5, 5, 5, 0, 1, 0), M_PI / 2);

    P3 p;
    // The plane z = 2, given by a point and then a normal, meets the vertical line through (1, 1,
    // 0) at (1, 1, 2). A direction along x on the next call never meets it, so the result is 0 and
    // nothing is written.
    EXPECT_EQ(GetIntersectionPointLineToPlane(0, 0, 2, 0, 0, 1, 1, 1, 0, 0, 0, 1, &p.x, &p.y, &p.z),
              1);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 1);
    EXPECT_EQ(p.z, 2);
    P3 q;
    EXPECT_EQ(GetIntersectionPointLineToPlane(0, 0, 2, 0, 0, 1, 1, 1, 0, 1, 0, 0, &q.x, &q.y, &q.z),
              0);
    EXPECT_EQ(q.x, 99);

    // The planes x = 1, y = 2 and z = 3 meet at (1, 2, 3). On the next call the second normal is
    // parallel to the first, so the result is 0 and nothing is written.
    EXPECT_EQ(GetIntersectionPoint3Planes(1, 0, 0, 1, 0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 3, 0, 0, 1,
                                          &p.x, &p.y, &p.z),
              1);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
    EXPECT_EQ(p.z, 3);
    EXPECT_EQ(GetIntersectionPoint3Planes(1, 0, 0, 1, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 3, 0, 0, 1,
                                          &q.x, &q.y, &q.z),
              0);
    EXPECT_EQ(q.x, 99);

    P3 lp, ld;
    // The planes z = 2 and x = 3 meet in a line along y. The point returned, (3, 0, 2), is the
    // line's point nearest the origin, as (1/3, 1/3, 1/3) is in the next case.
    EXPECT_EQ(GetIntersectionLine2Planes(0, 0, 2, 0, 0, 1, 3, 0, 0, 1, 0, 0, &lp.x, &lp.y, &lp.z,
                                         &ld.x, &ld.y, &ld.z),
              1);
    EXPECT_EQ(ld.x, 0);
    EXPECT_EQ(ld.y, 1);
    EXPECT_EQ(ld.z, 0);
    EXPECT_EQ(lp.x, 3);
    EXPECT_EQ(lp.y, 0);
    EXPECT_EQ(lp.z, 2);
    EXPECT_EQ(GetIntersectionLine2Planes(1, 0, 0, 1, 1, 1, 0, 0, 0, 1, -1, 0, &lp.x, &lp.y, &lp.z,
                                         &ld.x, &ld.y, &ld.z),
              1);
    EXPECT_NEAR(lp.x, 1.0 / 3, kEps);
    EXPECT_NEAR(lp.y, 1.0 / 3, kEps);
    EXPECT_NEAR(lp.z, 1.0 / 3, kEps);
    P3 pp, pd;
    EXPECT_EQ(GetIntersectionLine2Planes(0, 0, 0, 0, 0, 1, 0, 0, 5, 0, 0, -2, &pp.x, &pp.y, &pp.z,
                                         &pd.x, &pd.y, &pd.z),
              0);
    EXPECT_EQ(pd.z, 0);   // the direction is written
    EXPECT_EQ(pp.x, 99);  // the point is not
}

// ---- The transform --------------------------------------------------------------------

TEST(MurvelTransform, MatrixOperations) {
    murvel::Matrix m;
    // The arguments are sine and then cosine, so (1, 0) is a 90-degree turn: (0, 1, 0) goes to (0,
    // 0, 1).
    murvel::MakeRotationX(m, 1, 0);
    // Setting gTransform to identity directly has the same effect as ResetTransform, used next.
    murvel::SetIdentityMatrix(murvel::gTransform);
    murvel::ConcatTransform(m);
    double x = 0, y = 1, z = 0;
    murvel::TransformPoint(&x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 1);
    murvel::MakeRotationZ(m, 1, 0);
    murvel::ResetTransform();
    murvel::ConcatTransform(m);
    x = 1, y = 0, z = 0;
    murvel::TransformPoint(&x, &y, &z);
    EXPECT_EQ(y, 1);
    // Concatenation applies the new matrix after the old one: translate, then rotate.
    murvel::Matrix t;
    murvel::MakeTranslationMatrix(t, 1, 0, 0);
    murvel::ResetTransform();
    murvel::ConcatTransform(t);
    murvel::ConcatTransform(m);
    x = y = z = 0;
    murvel::TransformPoint(&x, &y, &z);
    // The translation to (1, 0, 0) is applied first, then the 90-degree turn about z, so the
    // origin ends at (0, 1, 0).
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 1);
}

TEST(MurvelTransform, KeepsTheLastRotationPerThread) {
    double x = 1, y = 0, z = 0;
    // RotateXYZ leaves its matrix in the transform, which TransformPoint then reuses on another
    // point.
    RotateXYZ(&x, &y, &z, 0, 0, 0, 0, 0, 1, 90);
    // The transform still holds the rotation: apply it to another point.
    double a = 0, b = 1, c = 0;
    murvel::TransformPoint(&a, &b, &c);
    EXPECT_NEAR(a, -1, kEps);
    EXPECT_NEAR(b, 0, kEps);
    // A zero axis leaves the point and the transform alone.
    double p = 3, q = 4, r = 5;
    // A zero axis returns at once, without touching the point or the transform.
    RotateXYZ(&p, &q, &r, 0, 0, 0, 0, 0, 0, 90);
    EXPECT_EQ(p, 3);
    a = 0, b = 1, c = 0;
    murvel::TransformPoint(&a, &b, &c);
    EXPECT_NEAR(a, -1, kEps);
    // The plane functions start from the identity, not from the rotation above.
    double u = 1, v = 5, w = 7;
    RotateXYZtoPlane(&u, &v, &w, 1, 2, 3, 1, 0, 0);
    EXPECT_NEAR(u, -4, kEps);

    // Each thread has its own transform: rotations on four threads give exact results.
    std::vector<std::thread> threads;
    // One counter per thread, written only by its own thread, so no counter is shared.
    std::vector<int> bad(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &bad] {
            for (int i = 0; i < 20000; ++i) {
                // Each thread uses its own angle (30, 60, 90 or 120 degrees). Any mixing of
                // transforms between threads would show up as a wrong cosine.
                const double angle = (t + 1) * 30.0;
                double x1 = 1, y1 = 0, z1 = 0;
                RotateXYZ(&x1, &y1, &z1, 0, 0, 0, 0, 0, 1, angle);
                if (std::fabs(x1 - std::cos(angle * M_PI / 180)) > 1e-12) ++bad[t];
                double x2 = 1, y2 = 5, z2 = 7;
                RotateXYZtoPlane(&x2, &y2, &z2, 1, 2, 3, 1, 0, 0);
                if (std::fabs(x2 + 4) > 1e-12) ++bad[t];
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(bad, (std::vector<int>{0, 0, 0, 0}));
}

// ---- Curves and arcs ------------------------------------------------------------------

TEST(MurvelCurves, SegmentPoints) {
    double x, y;
    GetBezierPoint(0, 0, 1, 2, 3, 2, 4, 0, 0, &x, &y);
    EXPECT_EQ(x, 0);
    GetBezierPoint(0, 0, 1, 2, 3, 2, 4, 0, 1, &x, &y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 0);
    GetBezierPoint(0, 0, 1, 2, 3, 2, 4, 0, 0.5, &x, &y);
    // At t = 0.5: x = (0 + 3*1 + 3*3 + 4) / 8 = 2 and y = (0 + 3*2 + 3*2 + 0) / 8 = 1.5.
    EXPECT_DOUBLE_EQ(x, 2);
    EXPECT_DOUBLE_EQ(y, 1.5);
    // At t = 0 the point is (P0 + 4 P1 + P2) / 6 of the first three control points.
    GetSpline3Point(0, 0, 6, 6, 12, 0, 18, 6, 0, &x, &y);
    EXPECT_DOUBLE_EQ(x, (0 + 4 * 6 + 12) / 6.0);
    EXPECT_DOUBLE_EQ(y, (0 + 4 * 6 + 0) / 6.0);
    GetSpline2Point(0, 0, 2, 2, 4, 0, 0, &x, &y);
    // At t = 0 the point is the midpoint of the first two points, (1, 1); at t = 1 it is the
    // midpoint of the last two, x = 3.
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 1);
    GetSpline2Point(0, 0, 2, 2, 4, 0, 1, &x, &y);
    EXPECT_DOUBLE_EQ(x, 3);
}

TEST(MurvelCurves, SplineFrame) {
    const double xs[] = {0, 1, 2}, ys[] = {0, 0, 0};
    double cx[3], cy[3];
    int32_t n = -1;
    // Evenly spaced points on a line are their own frame. The result is 0, and n is set to 3.
    EXPECT_EQ(CalcSpline3Frame(3, xs, ys, 0, &n, cx, cy, 1e-9), 0);
    EXPECT_EQ(n, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(cx[i], xs[i], 1e-9);

    // The spline through the frame passes the given points (open and closed).
    const double px[] = {0, 3, 5, 9, 4}, py[] = {0, 4, -1, 2, 7};
    for (int closed : {0, 1}) {
        double fx[5], fy[5];
        CalcSpline3Frame(5, px, py, closed, &n, fx, fy, 1e-12);
        for (int i = 0; i < 5; ++i) {
            // Each frame point must satisfy (left + 4 * own + right) / 6 = given point. Closed
            // lists wrap around, and open ends use the reflected neighbour 2 f[0] - f[1].
            const int a = closed ? (i + 4) % 5 : std::max(i - 1, 0);
            const int b = closed ? (i + 1) % 5 : std::min(i + 1, 4);
            double lx = fx[a], ly = fy[a], rx = fx[b], ry = fy[b];
            if (!closed && i == 0) lx = 2 * fx[0] - fx[1], ly = 2 * fy[0] - fy[1];
            if (!closed && i == 4) rx = 2 * fx[4] - fx[3], ry = 2 * fy[4] - fy[3];
            EXPECT_NEAR((lx + 4 * fx[i] + rx) / 6, px[i], 1e-9);
            EXPECT_NEAR((ly + 4 * fy[i] + ry) / 6, py[i], 1e-9);
        }
        if (!closed) {
            // With that reflection the open ends reduce to (6 f[0]) / 6, so the end frame points
            // equal the given end points, 0 and 4.
            EXPECT_NEAR(fx[0], 0, 1e-9);
            EXPECT_NEAR(fx[4], 4, 1e-9);
        }
    }

    // Degenerate input: nothing to sweep, a single point, and sweeps that cannot settle.
    double keep[2] = {42, 42};
    n = -1;
    // A count of zero or below writes no frame points, so keep stays 42, and n is 0.
    EXPECT_EQ(CalcSpline3Frame(0, xs, ys, 0, &n, keep, keep, 1e-9), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(keep[0], 42);
    EXPECT_EQ(CalcSpline3Frame(-5, xs, ys, 1, &n, keep, keep, 1e-9), 0);
    EXPECT_EQ(n, 0);
    for (int closed : {0, 1}) {
        const double one_x[] = {7}, one_y[] = {8};
        double ox[1], oy[1];
        // A single point is copied to the frame unchanged, open or closed, and n is 1.
        EXPECT_EQ(CalcSpline3Frame(1, one_x, one_y, closed, &n, ox, oy, 1e-9), 0);
        EXPECT_EQ(n, 1);
        EXPECT_EQ(ox[0], 7);
        EXPECT_EQ(oy[0], 8);
    }
    const double bad_x[] = {0, kNaN, 2}, inf_y[] = {0, kInf, 0};
    double bx[3], by[3];
    // Non-finite input and a tolerance of zero, below zero or NaN still return 0.
    EXPECT_EQ(CalcSpline3Frame(3, bad_x, inf_y, 0, &n, bx, by, 1e-9), 0);
    EXPECT_EQ(CalcSpline3Frame(3, px, py, 0, &n, bx, by, 0), 0);
    EXPECT_EQ(CalcSpline3Frame(3, px, py, 1, &n, bx, by, -1), 0);
    EXPECT_EQ(CalcSpline3Frame(3, px, py, 1, &n, bx, by, kNaN), 0);
    // Even with a NaN tolerance, the closed frame satisfies the equation for px[1] = 3: 4 * bx[1]
    // = 18 - bx[0] - bx[2].
    EXPECT_NEAR(bx[1], 3 * 1.5 - (bx[0] + bx[2]) / 4, 1e-9);
}

TEST(MurvelCurves, ArcFromATangent) {
    double cx, cy, r, sa, ea;
    int32_t rev = -1;
    EXPECT_EQ(CalcCenterArc(1, 0, 0, 1, 0, 1, &cx, &cy, &r, &sa, &ea, &rev), 1);
    EXPECT_NEAR(cx, 0, kEps);
    EXPECT_NEAR(cy, 0, kEps);
    EXPECT_NEAR(r, 1, kEps);
    EXPECT_NEAR(sa, 0, kEps);
    EXPECT_NEAR(ea, 90, kEps);
    // rev is 0 for this counter-clockwise arc from 0 to 90 degrees.
    EXPECT_EQ(rev, 0);
    EXPECT_EQ(CalcCenterArc(1, 0, 0, -1, 0, 1, &cx, &cy, &r, &sa, &ea, &rev), 1);
    EXPECT_NEAR(sa, 90, kEps);
    EXPECT_NEAR(ea, 0, kEps);
    // The same circle, with sa and ea swapped and rev set to 1.
    EXPECT_EQ(rev, 1);
    rev = -1;
    EXPECT_EQ(CalcCenterArc(1, 0, -1, 1, 0, 1, &cx, &cy, &r, &sa, &ea, &rev), 0);
    // A failed call returns 0 and leaves rev at -1.
    EXPECT_EQ(rev, -1);
}

TEST(MurvelCurves, ArcThroughThreePoints) {
    double cx, cy, r, sa, ea;
    int32_t rev = -1;
    // Through (0, 1) the arc from (1, 0) to (-1, 0) is the upper half: sa = 0 and ea = 180.
    EXPECT_EQ(GetArcVal(1, 0, -1, 0, 0, 1, &cx, &cy, &r, &sa, &ea), 1);
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 0);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(sa, 0);
    EXPECT_EQ(ea, 180);
    EXPECT_EQ(GetArcVal(1, 0, -1, 0, 0, -1, &cx, &cy, &r, &sa, &ea), 1);
    // Through (0, -1) the angles are swapped, so the counter-clockwise arc from 180 to 0 covers
    // the lower half.
    EXPECT_EQ(sa, 180);
    EXPECT_EQ(ea, 0);
    EXPECT_EQ(GetArcVal2(1, 0, -1, 0, 0, -1, &cx, &cy, &r, &sa, &ea, &rev), 1);
    // GetArcVal2 gives the same angles and also reports rev = 1 when the three points run
    // clockwise.
    EXPECT_EQ(rev, 1);
    EXPECT_EQ(GetArcVal2(1, 0, -1, 0, 0, 1, &cx, &cy, &r, &sa, &ea, &rev), 1);
    EXPECT_EQ(rev, 0);
    // A third point on an end point makes the three collinear.
    EXPECT_EQ(GetArcVal2(1, 0, 0, 1, 0, 1, &cx, &cy, &r, &sa, &ea, &rev), 0);
    // Three points on a line define no circle, so the result is 0.
    EXPECT_EQ(GetArcVal(0, 0, 1, 1, 2, 2, &cx, &cy, &r, &sa, &ea), 0);
}

TEST(MurvelCurves, PointAtAnAngleUnderBothNames) {
    double x1, y1, x2, y2;
    GetArcPoint(0, 0, 2, 90, &x1, &y1);
    GetAnglePosition(0, 0, 2, 90, &x2, &y2);
    EXPECT_NEAR(x1, 0, kEps);
    EXPECT_EQ(y1, 2);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
    // Both names resolve to the same function address, not to two copies.
    EXPECT_EQ(reinterpret_cast<void*>(&GetArcPoint), reinterpret_cast<void*>(&GetAnglePosition));
}

}  // namespace
