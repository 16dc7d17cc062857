// Curves and arcs: B-spline and Bezier segment points, the control frame of a cubic
// B-spline through given points, and arcs from a tangent or through three points.
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "murvel/internal.h"

using namespace murvel;

namespace {

// The frame converges by a constant factor per sweep, so a few hundred sweeps reach the
// rounding limit of any input; the bound keeps a tolerance of 0 or less, or input that is
// not a number, from sweeping for ever.
constexpr int kMaxSweeps = 1000;

}  // namespace

extern "C" {

void MURVEL_CALL GetSpline2Point(double x0, double y0, double x1, double y1, double x2, double y2,
                                 double t, double* x, double* y) {
    // Uniform quadratic B-spline weights that sum to 1. At t = 0 they are 0.5, 0.5, 0, the
    // midpoint of P0P1, and at t = 1 they are 0, 0.5, 0.5, the midpoint of P1P2, so consecutive
    // spans join.
    const double w0 = t * t / 2 - t + 0.5, w1 = t - t * t + 0.5, w2 = t * t / 2;
    *x = w0 * x0 + w1 * x1 + w2 * x2;
    *y = w0 * y0 + w1 * y1 + w2 * y2;
}

void MURVEL_CALL GetSpline3Point(double x0, double y0, double x1, double y1, double x2, double y2,
                                 double x3, double y3, double t, double* x, double* y) {
    const double t2 = t * t, t3 = t2 * t;
    // Uniform cubic B-spline weights: the segment runs from (P0 + 4 P1 + P2) / 6 at t = 0 to (P1 +
    // 4 P2 + P3) / 6 at t = 1 and passes through no control point.
    const double w0 = t2 / 2 - t3 / 6 - t / 2 + 1.0 / 6;
    const double w1 = t3 / 2 - t2 + 2.0 / 3;
    const double w2 = (t + t2) / 2 - t3 / 2 + 1.0 / 6;
    const double w3 = t3 / 6;
    *x = w0 * x0 + w1 * x1 + w2 * x2 + w3 * x3;
    *y = w0 * y0 + w1 * y1 + w2 * y2 + w3 * y3;
}

void MURVEL_CALL GetBezierPoint(double x0, double y0, double x1, double y1, double x2, double y2,
                                double x3, double y3, double t, double* x, double* y) {
    const double t2 = t * t, t3 = t2 * t;
    // The Bernstein weights (1 - t)^3, 3t(1 - t)^2, 3t^2(1 - t) and t^3 written out; t = 0.5 gives
    // 1/8, 3/8, 3/8, 1/8.
    const double w0 = 3 * t2 - t3 - 3 * t + 1;
    const double w1 = 3 * t + 3 * t3 - 6 * t2;
    const double w2 = 3 * t2 - 3 * t3;
    const double w3 = t3;
    *x = w0 * x0 + w1 * x1 + w2 * x2 + w3 * x3;
    *y = w0 * y0 + w1 * y1 + w2 * y2 + w3 * y3;
}

int32_t MURVEL_CALL CalcSpline3Frame(int32_t n, const double* xs, const double* ys, int32_t closed,
                                     int32_t* outN, double* cxs, double* cys, double tol) {
    if (n < 1) {
        *outN = 0;
        return 0;
    }
    const size_t count = static_cast<size_t>(n);
    // Slots 1..n hold the frame, seeded with the given points; slots 0 and n + 1 are guard points,
    // so every point has a neighbour on each side.
    std::unique_ptr<double[]> X(new (std::nothrow) double[count + 2]);
    std::unique_ptr<double[]> Y(new (std::nothrow) double[count + 2]);
    if (!X || !Y) {
        *outN = 0;
        return kOutOfMemory;
    }
    *outN = n;
    for (size_t i = 0; i < count; ++i) {
        X[i + 1] = xs[i];
        Y[i + 1] = ys[i];
    }
    // With one point, the open guards would read slot 2, which is never filled.
    if (n == 1 && !closed) {
        // An open frame of one point is the point itself.
        cxs[0] = xs[0];
        cys[0] = ys[0];
        return 0;
    }
    const auto guards = [&](double* a) {
        if (closed) {
            a[0] = a[count];
            a[count + 1] = a[1];
        } else {
            // Reflecting the neighbour makes the end curve point (a0 + 4 a1 + a2) / 6 equal to a1,
            // so the end control point stays on the given end point. A closed frame wraps round
            // instead.
            a[0] = 2 * a[1] - a[2];
            a[count + 1] = 2 * a[count] - a[count - 1];
        }
    };
    guards(X.get());
    guards(Y.get());
    for (int sweep = 0; sweep < kMaxSweeps; ++sweep) {
        double largest = 0;
        bool settled = true;
        for (size_t i = 1; i <= count; ++i) {
            const double dx = xs[i - 1], dy = ys[i - 1];
            // One Gauss-Seidel step on (X[i-1] + 4 X[i] + X[i+1]) / 6 = d. The change is 1.5 times
            // the miss, which sets X[i] to (6d - X[i-1] - X[i+1]) / 4. X[i-1] was already updated
            // in this sweep, while the guards are refreshed only after it.
            const double ex = (dx - (X[i - 1] + X[i + 1]) / 2) / 2 + (dx - X[i]);
            const double ey = (dy - (Y[i - 1] + Y[i + 1]) / 2) / 2 + (dy - Y[i]);
            X[i] += ex;
            Y[i] += ey;
            const double step = std::sqrt(ex * ex + ey * ey);
            // The test is written negated so that a NaN step keeps the sweep unsettled.
            if (!(step <= tol)) settled = false;
            if (step > largest) largest = step;
        }
        guards(X.get());
        guards(Y.get());
        if (settled) break;
    }
    for (size_t i = 0; i < count; ++i) {
        cxs[i] = X[i + 1];
        cys[i] = Y[i + 1];
    }
    return 0;
}

int32_t MURVEL_CALL CalcCenterArc(double x1, double y1, double tx, double ty, double x2, double y2,
                                  double* cx, double* cy, double* r, double* sa, double* ea,
                                  int32_t* reversed) {
    const double dx = x2 - x1, dy = y2 - y1;
    // m is the cross product t x (P2 - P1). It is positive when P2 lies left of the tangent, and
    // the arc then turns counter-clockwise. The 1e-9 bound is absolute, so it scales with the
    // lengths of t and of the chord.
    const double m = tx * dy - ty * dx;
    if (std::fabs(m) < 1e-9) return 0;
    // The centre lies on the normal (-ty, tx) through P1, and an equal distance to P2 gives k =
    // |d|^2 / (2m). Example: P1 (0, 0), t (1, 0) and P2 (1, 1) give m 1, k 1, centre (0, 1), r 1,
    // sa 270 and ea 0.
    const double k = (dx * dx + dy * dy) / (2 * m);
    const double kx = x1 - k * ty, ky = y1 + k * tx;
    *cx = kx;
    *cy = ky;
    *r = std::sqrt((x1 - kx) * (x1 - kx) + (y1 - ky) * (y1 - ky));
    *sa = SubKakudoD(x1 - kx, y1 - ky);
    *ea = SubKakudoD(x2 - kx, y2 - ky);
    *reversed = 0;
    // A clockwise arc is kept counter-clockwise from P2 to P1, and reversed records the swap.
    if (m < 0) {
        std::swap(*sa, *ea);
        *reversed = 1;
    }
    return 1;
}

int32_t MURVEL_CALL GetArcVal2(double x1, double y1, double x2, double y2, double x3, double y3,
                               double* cx, double* cy, double* r, double* sa, double* ea,
                               int32_t* reversed) {
    const double t = (x1 - x3) * (y1 - y2) - (y1 - y3) * (x1 - x2);
    if (t == 0) return 0;
    const double p1 = x1 * x1 + y1 * y1;
    const double u = p1 - (x3 * x3 + y3 * y3), v = p1 - (x2 * x2 + y2 * y2);
    // The circumcentre, found by Cramer's rule with determinant t from 2K.(P1 - P3) = u and 2K.(P1
    // - P2) = v.
    const double kx = (u * (y1 - y2) - (y1 - y3) * v) / (2 * t);
    const double ky = -(u * (x1 - x2) - (x1 - x3) * v) / (2 * t);
    *cx = kx;
    *cy = ky;
    *r = std::sqrt((x1 - kx) * (x1 - kx) + (y1 - ky) * (y1 - ky));
    *sa = SubKakudoD(x1 - kx, y1 - ky);
    *ea = SubKakudoD(x2 - kx, y2 - ky);
    *reversed = 0;
    // When P3 is not strictly inside the counter-clockwise arc from P1 to P2, the arc through P3
    // runs from P2 to P1. Example: P1 (1, 0), P2 (0, 1) and P3 (-1, 0) give sa 0 and ea 90; 180
    // lies outside, so sa becomes 90, ea 0 and reversed 1.
    if (OnArcCheck(*sa, *ea, SubKakudoD(x3 - kx, y3 - ky)) == 0) {
        std::swap(*sa, *ea);
        *reversed = 1;
    }
    return 1;
}

int32_t MURVEL_CALL GetArcVal(double x1, double y1, double x2, double y2, double x3, double y3,
                              double* cx, double* cy, double* r, double* sa, double* ea) {
    // The flag is discarded, but sa and ea still come back swapped when P3 required it.
    int32_t reversed = 0;
    return GetArcVal2(x1, y1, x2, y2, x3, y3, cx, cy, r, sa, ea, &reversed);
}

void MURVEL_CALL GetAnglePosition(double cx, double cy, double r, double angle, double* x,
                                  double* y) {
    *x = cx + r * std::cos(angle * kDegToRad);
    *y = cy + r * std::sin(angle * kDegToRad);
}

// The same function under its second name.
void MURVEL_CALL GetArcPoint(double cx, double cy, double r, double angle, double* x, double* y)
    __attribute__((alias("GetAnglePosition")));

}  // extern "C"
