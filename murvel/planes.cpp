// Planes and polygons in space: normals, the point-in-polygon test, projections, the
// transforms into and out of a plane, and the intersections of lines and planes.
#include <algorithm>
#include <cmath>
#include <utility>

#include "murvel/internal.h"

using namespace murvel;

namespace {

double det3(V3 a, V3 b, V3 c) {
    return dot(a, cross(b, c));
}

void append_matrix(void (*make)(Matrix, double, double), double s, double c) {
    Matrix m;
    make(m, s, c);
    ConcatTransform(m);
}

void append_translation(double x, double y, double z) {
    Matrix m;
    MakeTranslationMatrix(m, x, y, z);
    ConcatTransform(m);
}

// Runs one of the plane transforms on a point; a zero normal defines no plane.
int32_t map_point(void (*build)(double, double, double, double, double, double), double* x,
                  double* y, double* z, double ox, double oy, double oz, double nx, double ny,
                  double nz) {
    if (nx == 0 && ny == 0 && nz == 0) return 0;
    build(ox, oy, oz, nx, ny, nz);
    TransformPoint(x, y, z);
    return 1;
}

// The sum of the signed angles under which the edges of the closed list are seen from p
// (signed by the normal nv): 2 pi times the winding number when p lies off the outline. An
// edge through p counts pi, and the two edges at a vertex on p are left out, so there the
// sum says how much of the turn around p the polygon takes.
double angle_sum(V3 nv, V3 p, int32_t n, const double* xs, const double* ys, const double* zs) {
    double sum = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const V3 a{xs[i] - p.x, ys[i] - p.y, zs[i] - p.z};
        const V3 b{xs[i + 1] - p.x, ys[i + 1] - p.y, zs[i + 1] - p.z};
        const V3 c = cross(a, b);
        double s = std::sqrt(dot(c, c));
        if (dot(nv, c) < 0) s = -s;
        const double k = dot(a, b);
        if (s != 0 || k != 0) sum += std::atan2(s, k);
    }
    return sum;
}

struct Winding {
    int32_t turns = 0;   // the winding number of the outline about p
    bool clear = false;  // p lies clearly off the outline, so the angle sum is 2 pi turns
};

// The winding number of the closed list about p, counted in the coordinate plane most nearly
// parallel to the polygon's (normal nv) by the edges that cross the line through p: an edge
// going up with p on its left winds once, one going down with p on its right unwinds once.
// No angle is computed. Where p lies on or within rounding of an edge or a vertex the
// count is not trusted (clear false): the angle sum decides those as it always has.
Winding winding(V3 nv, V3 p, int32_t n, const double* xs, const double* ys, const double* zs) {
    // Relative closeness to the outline below which rounding may decide the angle sum.
    constexpr double kNear = 1e-9;
    const double anx = std::fabs(nv.x), any = std::fabs(nv.y), anz = std::fabs(nv.z);
    const double *us = xs, *vs = ys;
    double pu = p.x, pv = p.y;
    if (anx > anz && anx >= any) {
        us = ys;
        vs = zs;
        pu = p.y;
        pv = p.z;
    } else if (any > anz && any > anx) {
        us = zs;
        vs = xs;
        pu = p.z;
        pv = p.x;
    }
    const double scale = std::fabs(pu) + std::fabs(pv);
    Winding w;
    double au = us[0] - pu, av = vs[0] - pv;
    double a_size = std::fabs(au) + std::fabs(av);
    double nearest = a_size, farthest = a_size;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const double bu = us[i + 1] - pu, bv = vs[i + 1] - pv;
        const double b_size = std::fabs(bu) + std::fabs(bv);
        nearest = std::min(nearest, b_size);
        farthest = std::max(farthest, b_size);
        if ((av <= 0) != (bv <= 0) || av == 0 || bv == 0) {
            const double side = au * bv - av * bu;
            if (std::fabs(side) <= kNear * (a_size + scale) * (b_size + scale)) return w;
            if (av <= 0 && bv > 0 && side > 0) ++w.turns;
            if (av > 0 && bv <= 0 && side < 0) --w.turns;
        }
        au = bu;
        av = bv;
        a_size = b_size;
    }
    w.clear = nearest > kNear * (farthest + scale);
    return w;
}

}  // namespace

namespace murvel {

void BuildWorldToPlaneMatrix(double ox, double oy, double oz, double nx, double ny, double nz) {
    ResetTransform();
    const bool plus_z = nx == 0 && ny == 0 && nz > 0;
    if (plus_z && ox == 0 && oy == 0 && oz == 0) return;
    const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
    const double lyz = std::sqrt(ny * ny + nz * nz);
    append_translation(-ox, -oy, -oz);
    if (plus_z) return;
    if (lyz != 0) append_matrix(MakeRotationX, ny / lyz, nz / lyz);
    append_matrix(MakeRotationY, -nx / l, lyz / l);
}

void BuildPlaneToWorldMatrix(double ox, double oy, double oz, double nx, double ny, double nz) {
    ResetTransform();
    const bool plus_z = nx == 0 && ny == 0 && nz > 0;
    if (plus_z && ox == 0 && oy == 0 && oz == 0) return;
    if (!plus_z) {
        const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
        const double lyz = std::sqrt(ny * ny + nz * nz);
        append_matrix(MakeRotationY, nx / l, lyz / l);
        if (lyz != 0) append_matrix(MakeRotationX, -ny / lyz, nz / lyz);
    }
    append_translation(ox, oy, oz);
}

}  // namespace murvel

extern "C" {

int32_t MURVEL_CALL GetNormalVector(int32_t n, const double* xs, const double* ys, const double* zs,
                                    double* nx, double* ny, double* nz) {
    double a = 0, b = 0, c = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        a += (ys[i] - ys[i + 1]) * (zs[i] + zs[i + 1]);
        b += (zs[i] - zs[i + 1]) * (xs[i] + xs[i + 1]);
        c += (xs[i] - xs[i + 1]) * (ys[i] + ys[i + 1]);
    }
    *nx = a;
    *ny = b;
    *nz = c;
    return 1;
}

int32_t MURVEL_CALL GetNormalVector3(double x1, double y1, double z1, double x2, double y2,
                                     double z2, double x3, double y3, double z3, double* nx,
                                     double* ny, double* nz) {
    const V3 n = cross({x3 - x2, y3 - y2, z3 - z2}, {x1 - x2, y1 - y2, z1 - z2});
    *nx = n.x;
    *ny = n.y;
    *nz = n.z;
    return 1;
}

int32_t MURVEL_CALL ReversePolyline(int32_t n, double* xs, double* ys, double* zs) {
    for (int32_t k = 0; k < n / 2; ++k) {
        std::swap(xs[k], xs[n - 1 - k]);
        std::swap(ys[k], ys[n - 1 - k]);
        std::swap(zs[k], zs[n - 1 - k]);
    }
    return 1;
}

int32_t MURVEL_CALL Inside(double px, double py, double pz, int32_t n, const double* xs,
                           const double* ys, const double* zs) {
    V3 nv;
    GetNormalVector(n, xs, ys, zs, &nv.x, &nv.y, &nv.z);
    NormalizeVector(&nv.x, &nv.y, &nv.z);
    if (nv.x == 0 && nv.y == 0 && nv.z == 0) return 0;
    const double g = dot(nv, {xs[0] - px, ys[0] - py, zs[0] - pz});
    const V3 p{px + nv.x * g, py + nv.y * g, pz + nv.z * g};
    const Winding w = winding(nv, p, n, xs, ys, zs);
    if (w.clear) return w.turns != 0 ? 1 : 0;
    return std::fabs(angle_sum(nv, p, n, xs, ys, zs)) > kPi ? 1 : 0;
}

int32_t MURVEL_CALL ProjectXYZtoPlane(double* x, double* y, double* z, double ox, double oy,
                                      double oz, double nx, double ny, double nz) {
    const double g = dot({nx, ny, nz}, {ox - *x, oy - *y, oz - *z});
    *x += nx * g;
    *y += ny * g;
    *z += nz * g;
    return 1;
}

int32_t MURVEL_CALL RotateXYZtoPlane(double* x, double* y, double* z, double ox, double oy,
                                     double oz, double nx, double ny, double nz) {
    return map_point(BuildWorldToPlaneMatrix, x, y, z, ox, oy, oz, nx, ny, nz);
}

int32_t MURVEL_CALL RevRotateXYZtoPlane(double* x, double* y, double* z, double ox, double oy,
                                        double oz, double nx, double ny, double nz) {
    return map_point(BuildPlaneToWorldMatrix, x, y, z, ox, oy, oz, nx, ny, nz);
}

double MURVEL_CALL GetDistancePointToPlane(double px, double py, double pz, double ox, double oy,
                                           double oz, double nx, double ny, double nz) {
    const V3 n{nx, ny, nz};
    const double t = dot(n, n);
    if (t == 0) return 0;
    return std::fabs(dot(n, {px - ox, py - oy, pz - oz})) / std::sqrt(t);
}

double MURVEL_CALL GetAngleLineToPlane(double, double, double, double dx, double dy, double dz,
                                       double, double, double, double nx, double ny, double nz) {
    const V3 d{dx, dy, dz}, n{nx, ny, nz};
    const double t = dot(d, d) * dot(n, n);
    if (t == 0) return 0;
    return 1.5707963267948966 - std::acos(clamp_cosine(dot(d, n) / std::sqrt(t)));
}

double MURVEL_CALL GetAngle2Planes(double, double, double, double n1x, double n1y, double n1z,
                                   double, double, double, double n2x, double n2y, double n2z) {
    return GetAngle2Vectors(n1x, n1y, n1z, n2x, n2y, n2z);
}

int32_t MURVEL_CALL GetIntersectionPointLineToPlane(double qx, double qy, double qz, double mx,
                                                    double my, double mz, double sx, double sy,
                                                    double sz, double dx, double dy, double dz,
                                                    double* x, double* y, double* z) {
    const V3 m{mx, my, mz};
    const double v = dot(m, {dx, dy, dz});
    if (v == 0) return 0;
    const double t = dot(m, {sx - qx, sy - qy, sz - qz}) / v;
    *x = sx - dx * t;
    *y = sy - dy * t;
    *z = sz - dz * t;
    return 1;
}

int32_t MURVEL_CALL GetIntersectionPoint3Planes(double o1x, double o1y, double o1z, double n1x,
                                                double n1y, double n1z, double o2x, double o2y,
                                                double o2z, double n2x, double n2y, double n2z,
                                                double o3x, double o3y, double o3z, double n3x,
                                                double n3y, double n3z, double* x, double* y,
                                                double* z) {
    // Rows N1, N2, N3 and right-hand side k; Cramer's rule by columns.
    const V3 cx{n1x, n2x, n3x}, cy{n1y, n2y, n3y}, cz{n1z, n2z, n3z};
    const double det = det3(cx, cy, cz);
    if (det == 0) return 0;
    const V3 k{dot({n1x, n1y, n1z}, {o1x, o1y, o1z}), dot({n2x, n2y, n2z}, {o2x, o2y, o2z}),
               dot({n3x, n3y, n3z}, {o3x, o3y, o3z})};
    *x = det3(k, cy, cz) / det;
    *y = det3(cx, k, cz) / det;
    *z = det3(cx, cy, k) / det;
    return 1;
}

int32_t MURVEL_CALL GetIntersectionLine2Planes(double o1x, double o1y, double o1z, double n1x,
                                               double n1y, double n1z, double o2x, double o2y,
                                               double o2z, double n2x, double n2y, double n2z,
                                               double* px, double* py, double* pz, double* dx,
                                               double* dy, double* dz) {
    const V3 n1{n1x, n1y, n1z}, n2{n2x, n2y, n2z};
    const V3 d = cross(n1, n2);
    *dx = d.x;
    *dy = d.y;
    *dz = d.z;
    const double dd = dot(d, d);
    if (d.x == 0 && d.y == 0 && d.z == 0) return 0;
    const double k1 = dot(n1, {o1x, o1y, o1z}), k2 = dot(n2, {o2x, o2y, o2z});
    const V3 a = cross(n2, d), b = cross(d, n1);
    *px = (k1 * a.x + k2 * b.x) / dd;
    *py = (k1 * a.y + k2 * b.y) / dd;
    *pz = (k1 * a.z + k2 * b.z) / dd;
    return 1;
}

}  // extern "C"
