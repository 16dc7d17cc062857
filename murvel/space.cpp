// Space geometry: vector products and lengths, lines in space, distances, angles and the
// rotation of a point about an axis.
#include <cmath>

#include "murvel/internal.h"

using namespace murvel;

namespace {

double length(V3 a) {
    return std::sqrt(dot(a, a));
}
// The test is exact, so a vector with tiny but nonzero components is not zero.
bool is_zero(V3 a) {
    return a.x == 0 && a.y == 0 && a.z == 0;
}

}  // namespace

extern "C" {

// Scales the vector to unit length in place; a zero vector is left as it is instead of being
// divided by zero.
void MURVEL_CALL NormalizeVector(double* x, double* y, double* z) {
    const double l = std::sqrt(*x * *x + *y * *y + *z * *z);
    if (l == 0) return;
    *x /= l;
    *y /= l;
    *z /= l;
}

double MURVEL_CALL InnerProduct2(double ax, double ay, double bx, double by) {
    return ax * bx + ay * by;
}

// Gives the z component of the 3D cross product, positive when b turns counterclockwise from a:
// (1, 0) and (0, 1) give 1.
double MURVEL_CALL OuterProduct2(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

double MURVEL_CALL InnerProduct3(double ax, double ay, double az, double bx, double by, double bz) {
    return ax * bx + ay * by + az * bz;
}

void MURVEL_CALL OuterProduct3(double* x, double* y, double* z, double ax, double ay, double az,
                               double bx, double by, double bz) {
    const V3 c = cross({ax, ay, az}, {bx, by, bz});
    *x = c.x;
    *y = c.y;
    *z = c.z;
}

double MURVEL_CALL GetVectorLength2(double x, double y) {
    return std::sqrt(x * x + y * y);
}

double MURVEL_CALL GetVectorLength3(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

// Unlike Parallel, a zero-length segment gives 0 here. Antiparallel directions count, and |cos|
// within 1e-7 of 1, an angle of about 0.026 degrees or less, is accepted.
int32_t MURVEL_CALL Parallel3(double x1, double y1, double z1, double x2, double y2, double z2,
                              double x3, double y3, double z3, double x4, double y4, double z4) {
    V3 d1{x2 - x1, y2 - y1, z2 - z1}, d2{x4 - x3, y4 - y3, z4 - z3};
    if (is_zero(d1) || is_zero(d2)) return 0;
    NormalizeVector(&d1.x, &d1.y, &d1.z);
    NormalizeVector(&d2.x, &d2.y, &d2.z);
    return std::fabs(1 - std::fabs(dot(d1, d2))) < 1e-7 ? 1 : 0;
}

int32_t MURVEL_CALL GetPerpend3(double px, double py, double pz, double x1, double y1, double z1,
                                double x2, double y2, double z2, double* fx, double* fy,
                                double* fz) {
    const V3 d{x2 - x1, y2 - y1, z2 - z1};
    if (is_zero(d)) return 0;
    // t is P's projection in units of P1P2, and the foot is not clamped to the segment.
    const double t = dot(d, {px - x1, py - y1, pz - z1}) / dot(d, d);
    *fx = x1 * (1 - t) + x2 * t;
    *fy = y1 * (1 - t) + y2 * t;
    *fz = z1 * (1 - t) + z2 * t;
    return 1;
}

// Returns -1 for a direction shorter than 0.0001, for skew lines or when the normal vanishes.
// Returns 0 for directions parallel within 0.0001 on |cos|, and 1 with the crossing written to ix,
// iy, iz.
int32_t MURVEL_CALL GetIntersection3(double x1, double y1, double z1, double x2, double y2,
                                     double z2, double x3, double y3, double z3, double x4,
                                     double y4, double z4, double* ix, double* iy, double* iz) {
    V3 u{x2 - x1, y2 - y1, z2 - z1}, v{x4 - x3, y4 - y3, z4 - z3};
    if (length(u) < 0.0001 || length(v) < 0.0001) return -1;
    NormalizeVector(&u.x, &u.y, &u.z);
    NormalizeVector(&v.x, &v.y, &v.z);
    if (std::fabs(1 - std::fabs(dot(u, v))) < 0.0001) return 0;

    const auto write = [&](double x, double y, double z) {
        *ix = x;
        *iy = y;
        *iz = z;
    };
    // A shared endpoint is returned exactly, before any other arithmetic.
    const bool p1_is_p3 = x1 == x3 && y1 == y3 && z1 == z3;
    const bool p1_is_p4 = x1 == x4 && y1 == y4 && z1 == z4;
    const bool p2_is_p3 = x2 == x3 && y2 == y3 && z2 == z3;
    const bool p2_is_p4 = x2 == x4 && y2 == y4 && z2 == z4;
    if (p1_is_p3 || p1_is_p4) {
        write(x1, y1, z1);
        return 1;
    }
    if (p2_is_p3 || p2_is_p4) {
        write(x2, y2, z2);
        return 1;
    }

    // The normal of the plane through P3, P1 and P2, with negligible components dropped.
    double nx = (y1 - y3) * (z2 - z3) - (z1 - z3) * (y2 - y3);
    double ny = (z1 - z3) * (x2 - x3) - (x1 - x3) * (z2 - z3);
    double nz = (x1 - x3) * (y2 - y3) - (y1 - y3) * (x2 - x3);
    // When one component outweighs its partner by more than 10000 to 1, the partner becomes 0. The
    // pairs run in a ring, so n = (1, 1e-6, 0) ends as (1, 0, 0) and the plane is treated as x =
    // constant.
    const auto drop = [](double& a, double& b) {  // compares a with b (b not 0)
        if (b == 0) return;
        const double r = std::fabs(a / b);
        if (r > 10000) {
            b = 0;
        } else if (r < 0.00001) {
            a = 0;
        }
    };
    drop(nx, ny);
    drop(ny, nz);
    drop(nz, nx);
    // This is zero when the cross product above is exactly zero, as when P3 lies on the line
    // through P1 and P2; P3 is written and -1 returned.
    if (nx == 0 && ny == 0 && nz == 0) {
        write(x3, y3, z3);
        return -1;
    }
    const V3 n{nx, ny, nz};
    // P4 must lie within 0.001 of the plane through P1, measured with the reduced normal;
    // otherwise the lines count as skew.
    if (std::fabs(dot(n, {x4, y4, z4}) - dot(n, {x1, y1, z1})) / length(n) >= 0.001) return -1;

    double px1 = 0, py1 = 0, py2 = 0, pz2 = 0, pz3 = 0, px3 = 0;
    GetIntersection(x1, y1, x2, y2, x3, y3, x4, y4, &px1, &py1);
    GetIntersection(y1, z1, y2, z2, y3, z3, y4, z4, &py2, &pz2);
    GetIntersection(z1, x1, z2, x2, z3, x3, z4, x4, &pz3, &px3);
    double x = x3, y = y3, z = z3;  // what no projection supplies comes from P3
    // Later projections take precedence. x and y come from xy when nz is nonzero; z comes from zx
    // when ny is nonzero, otherwise from yz when nx is nonzero.
    if (nx != 0) {
        y = py2;
        z = pz2;
    }
    if (ny != 0) {
        x = px3;
        z = pz3;
    }
    if (nz != 0) {
        x = px1;
        y = py1;
    }
    write(x, y, z);
    return 1;
}

// Rotates the point by angle degrees about the axis through O with direction a; a zero axis leaves
// both the point and the shared transform untouched.
void MURVEL_CALL RotateXYZ(double* x, double* y, double* z, double ox, double oy, double oz,
                           double ax, double ay, double az, double angle) {
    const double l = std::sqrt(ax * ax + ay * ay + az * az);
    if (l == 0) return;
    // The composite of moving O to the origin, turning the axis onto +Z, turning about Z,
    // turning back and moving back, written out at once: the rotation about the unit axis
    // u (Rodrigues' form, transposed for row vectors), then the translation that keeps O
    // fixed.
    double s = 0, c = 0;
    ::sincos(angle * kDegToRad, &s, &c);
    const double inv = 1 / l;
    const double ux = ax * inv, uy = ay * inv, uz = az * inv;
    const double t = 1 - c;
    // Writes the matrix into the shared gTransform, replacing what it held, so that afterwards it
    // holds this rotation.
    Matrix& m = gTransform;
    m[0][0] = c + ux * ux * t;
    m[0][1] = ux * uy * t + uz * s;
    m[0][2] = ux * uz * t - uy * s;
    m[1][0] = uy * ux * t - uz * s;
    m[1][1] = c + uy * uy * t;
    m[1][2] = uy * uz * t + ux * s;
    m[2][0] = uz * ux * t + uy * s;
    m[2][1] = uz * uy * t - ux * s;
    m[2][2] = c + uz * uz * t;
    for (int j = 0; j < 3; ++j) {
        m[j][3] = 0;
        // The translation row O - O R keeps O fixed. For example, the z axis through O (1, 0, 0)
        // at 90 degrees gives the row (1, -1, 0), which sends (2, 0, 0) to (1, 1, 0).
        m[3][j] = (j == 0 ? ox : j == 1 ? oy : oz) - (ox * m[0][j] + oy * m[1][j] + oz * m[2][j]);
    }
    m[3][3] = 1;
    // TransformPoint's product, on the matrix at hand (the transform is thread-local, and
    // each reach for it through the shared library's thread storage costs a call).
    const double px = *x, py = *y, pz = *z;
    *x = px * m[0][0] + py * m[1][0] + pz * m[2][0] + m[3][0];
    *y = px * m[0][1] + py * m[1][1] + pz * m[2][1] + m[3][1];
    *z = px * m[0][2] + py * m[1][2] + pz * m[2][2] + m[3][2];
}

// Because d x w is perpendicular to d, |d x (d x w)| = |d| |d x w|, so dividing by d.d leaves |d x
// w| / |d|, the distance. A zero direction returns 0.
double MURVEL_CALL GetDistancePointToLine(double px, double py, double pz, double lx, double ly,
                                          double lz, double dx, double dy, double dz) {
    const V3 d{dx, dy, dz}, w{px - lx, py - ly, pz - lz};
    const double dd = dot(d, d);
    if (dd == 0) return 0;
    return length(cross(d, cross(d, w))) / dd;
}

// For non-parallel lines, the offset between the base points is projected on the common normal.
// Exactly parallel directions fall back to P2's distance from the first line.
double MURVEL_CALL GetDistance2Lines(double p1x, double p1y, double p1z, double d1x, double d1y,
                                     double d1z, double p2x, double p2y, double p2z, double d2x,
                                     double d2y, double d2z) {
    const V3 n = cross({d1x, d1y, d1z}, {d2x, d2y, d2z});
    if (!is_zero(n)) return std::fabs(dot(n, {p2x - p1x, p2y - p1y, p2z - p1z})) / length(n);
    return GetDistancePointToLine(p2x, p2y, p2z, p1x, p1y, p1z, d1x, d1y, d1z);
}

// Gives the angle in radians, in [0, pi], and 0 when either vector is zero: (1, 0, 0) and (0, 2,
// 0) give pi / 2.
double MURVEL_CALL GetAngle2Vectors(double ax, double ay, double az, double bx, double by,
                                    double bz) {
    const V3 a{ax, ay, az}, b{bx, by, bz};
    const double t = dot(a, a) * dot(b, b);
    if (t == 0) return 0;
    return std::acos(clamp_cosine(dot(a, b) / std::sqrt(t)));
}

}  // extern "C"
