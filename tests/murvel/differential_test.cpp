// RotateXYZ, Inside and SetMinmaxXYZ against the way they used to compute: the rotation as
// the chain of seven matrices (translation, two turns onto +Z, the turn, two back,
// translation), the polygon test as a sum of atan2 angles, and the widening of a box as six
// tests one after the other. Kept here only as the oracle: on seeded random cases and on
// the edge cases (points on edges and vertices, collinear and degenerate lists, axes along
// the coordinate axes; for boxes NaN, infinities, signed zeros and one double passed for two
// bounds) the library must give the same answers, the rotation the same point and matrix
// within 1e-12 relative, the box the same bits.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "murvel/internal.h"
#include "widening_cases.h"

namespace {

using murvel::Matrix;
using murvel::V3;

// ---------------------------------------------------------------- the oracles

void append(Matrix m) {
    murvel::ConcatTransform(m);
}

V3 oracle_rotate(V3 p, V3 o, V3 a, double angle, Matrix out) {
    const double c = std::cos(angle * murvel::kDegToRad), s = std::sin(angle * murvel::kDegToRad);
    const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const double lyz = std::sqrt(a.y * a.y + a.z * a.z);
    murvel::ResetTransform();
    Matrix m;
    murvel::MakeTranslationMatrix(m, -o.x, -o.y, -o.z);
    append(m);
    if (lyz != 0) {
        murvel::MakeRotationX(m, a.y / lyz, a.z / lyz);
        append(m);
    }
    murvel::MakeRotationY(m, -a.x / l, lyz / l);
    append(m);
    murvel::MakeRotationZ(m, s, c);
    append(m);
    murvel::MakeRotationY(m, a.x / l, lyz / l);
    append(m);
    if (lyz != 0) {
        murvel::MakeRotationX(m, -a.y / lyz, a.z / lyz);
        append(m);
    }
    murvel::MakeTranslationMatrix(m, o.x, o.y, o.z);
    append(m);
    murvel::TransformPoint(&p.x, &p.y, &p.z);
    std::memcpy(out, murvel::gTransform, sizeof(Matrix));
    return p;
}

int oracle_inside(V3 pt, const std::vector<V3>& poly) {
    const int32_t n = static_cast<int32_t>(poly.size());
    std::vector<double> xs, ys, zs;
    for (const V3& v : poly) {
        xs.push_back(v.x);
        ys.push_back(v.y);
        zs.push_back(v.z);
    }
    V3 nv;
    GetNormalVector(n, xs.data(), ys.data(), zs.data(), &nv.x, &nv.y, &nv.z);
    NormalizeVector(&nv.x, &nv.y, &nv.z);
    if (nv.x == 0 && nv.y == 0 && nv.z == 0) return 0;
    const double g = murvel::dot(nv, {xs[0] - pt.x, ys[0] - pt.y, zs[0] - pt.z});
    const V3 p{pt.x + nv.x * g, pt.y + nv.y * g, pt.z + nv.z * g};
    double sum = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const V3 a{xs[i] - p.x, ys[i] - p.y, zs[i] - p.z};
        const V3 b{xs[i + 1] - p.x, ys[i + 1] - p.y, zs[i + 1] - p.z};
        const V3 c = murvel::cross(a, b);
        double s = std::sqrt(murvel::dot(c, c));
        if (murvel::dot(nv, c) < 0) s = -s;
        const double k = murvel::dot(a, b);
        if (s != 0 || k != 0) sum += std::atan2(s, k);
    }
    return std::fabs(sum) > murvel::kPi ? 1 : 0;
}

int library_inside(V3 p, const std::vector<V3>& poly) {
    std::vector<double> xs, ys, zs;
    for (const V3& v : poly) {
        xs.push_back(v.x);
        ys.push_back(v.y);
        zs.push_back(v.z);
    }
    return Inside(p.x, p.y, p.z, static_cast<int32_t>(poly.size()), xs.data(), ys.data(),
                  zs.data());
}

double norm(V3 a) {
    return std::sqrt(murvel::dot(a, a));
}

// ---------------------------------------------------------------- RotateXYZ

void expect_same_rotation(V3 p, V3 o, V3 a, double angle) {
    Matrix want_m;
    const V3 want = oracle_rotate(p, o, a, angle, want_m);
    V3 got = p;
    RotateXYZ(&got.x, &got.y, &got.z, o.x, o.y, o.z, a.x, a.y, a.z, angle);
    const double scale = std::max({1.0, norm(p), norm(o)});
    const V3 d{got.x - want.x, got.y - want.y, got.z - want.z};
    EXPECT_LE(norm(d), 1e-12 * scale)
        << "p (" << p.x << ", " << p.y << ", " << p.z << ") o (" << o.x << ", " << o.y << ", "
        << o.z << ") axis (" << a.x << ", " << a.y << ", " << a.z << ") angle " << angle;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double tol = i == 3 ? 1e-12 * scale : 1e-12;
            EXPECT_NEAR(murvel::gTransform[i][j], want_m[i][j], tol) << i << ", " << j;
        }
    }
}

TEST(RotateXYZDifferential, RandomPointsAxesAndAnglesAsTheMatrixChain) {
    std::mt19937_64 rng(1804);
    std::uniform_real_distribution<double> coord(-1000, 1000), angle(-720, 720);
    std::uniform_int_distribution<int> pick(0, 9);
    for (int i = 0; i < 20000; ++i) {
        const V3 p{coord(rng), coord(rng), coord(rng)}, o{coord(rng), coord(rng), coord(rng)};
        V3 a{coord(rng), coord(rng), coord(rng)};
        // Axes with zero components, along a coordinate axis, tiny and huge ones.
        switch (pick(rng)) {
            case 0:
                a.y = a.z = 0;
                break;
            case 1:
                a.x = 0;
                break;
            case 2:
                a = {a.x * 1e-150, a.y * 1e-150, a.z * 1e-150};
                break;
            case 3:
                a = {a.x * 1e150, a.y * 1e150, a.z * 1e150};
                break;
            default:
                break;
        }
        expect_same_rotation(p, o, a, angle(rng));
    }
}

TEST(RotateXYZDifferential, EdgeCasesAsTheMatrixChain) {
    const V3 axes[] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},  {0, -1, 0},  {0, 0, 1},
                       {0, 0, -1}, {1, 1, 1},  {-3, 0, 4}, {0, 5, -12}, {2, -2, 0}};
    const double angles[] = {0, 90, -90, 180, 270, 360, 45, 30, -0.0, 1e-12, 1e6};
    for (const V3& a : axes) {
        for (double angle : angles) {
            expect_same_rotation({1, 0, 0}, {0, 0, 0}, a, angle);
            expect_same_rotation({0, 1, 0}, {0, 0, 0}, a, angle);
            expect_same_rotation({3, -4, 5}, {1, 1, 0}, a, angle);
            expect_same_rotation({1e6, 2e6, -3e6}, {1e6, 2e6, -3e6}, a, angle);
        }
    }
}

// ---------------------------------------------------------------- Inside

// A polygon of `k` vertices in the plane through `o` spanned by e1 and e2, closed (first
// vertex repeated): a star when `star`, else a convex one, turning either way.
std::vector<V3> polygon(std::mt19937_64& rng, V3 o, V3 e1, V3 e2, int k, bool star,
                        bool clockwise) {
    std::uniform_real_distribution<double> jitter(0.6, 1.0);
    std::vector<V3> out;
    for (int j = 0; j < k; ++j) {
        const double t = (clockwise ? -1 : 1) * 2 * murvel::kPi * j / k;
        const double r = star ? (j % 2 ? 10 : 4) * jitter(rng) : 10;
        const double u = r * std::cos(t), v = r * std::sin(t);
        out.push_back(
            {o.x + u * e1.x + v * e2.x, o.y + u * e1.y + v * e2.y, o.z + u * e1.z + v * e2.z});
    }
    out.push_back(out.front());
    return out;
}

V3 unit(V3 a) {
    const double l = norm(a);
    return {a.x / l, a.y / l, a.z / l};
}

TEST(InsideDifferential, RandomPolygonsInRandomPlanesAsTheAngleSum) {
    std::mt19937_64 rng(2718);
    std::uniform_real_distribution<double> u(-1, 1), far(-12, 12), off(-50, 50);
    std::uniform_int_distribution<int> vertices(3, 60);
    int inside = 0, total = 0;
    for (int round = 0; round < 3000; ++round) {
        // Planes along the coordinate planes and turned at random.
        V3 e1{1, 0, 0}, e2{0, 1, 0};
        switch (round % 4) {
            case 1:
                e1 = {0, 1, 0};
                e2 = {0, 0, 1};
                break;
            case 2:
                e1 = {0, 0, 1};
                e2 = {1, 0, 0};
                break;
            case 3: {
                e1 = unit({u(rng), u(rng), u(rng)});
                const V3 t = unit({u(rng), u(rng), u(rng)});
                e2 = unit(murvel::cross(murvel::cross(e1, t), e1));
                break;
            }
            default:
                break;
        }
        const V3 o{off(rng), off(rng), off(rng)};
        const auto poly = polygon(rng, o, e1, e2, vertices(rng), round % 3 != 0, round % 2 == 0);
        for (int k = 0; k < 40; ++k) {
            const double a = far(rng), b = far(rng), h = far(rng);
            const V3 n = murvel::cross(e1, e2);
            const V3 p{o.x + a * e1.x + b * e2.x + h * n.x, o.y + a * e1.y + b * e2.y + h * n.y,
                       o.z + a * e1.z + b * e2.z + h * n.z};
            const int want = oracle_inside(p, poly);
            ASSERT_EQ(library_inside(p, poly), want) << "round " << round << " point " << k;
            inside += want;
            ++total;
        }
    }
    // Both answers were exercised.
    EXPECT_GT(inside, total / 10);
    EXPECT_LT(inside, total - total / 10);
}

TEST(InsideDifferential, EdgesVerticesAndDegenerateListsAsTheAngleSum) {
    const std::vector<V3> square = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
    const std::vector<V3> square_cw = {{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}, {0, 0, 0}};
    // An L: a reflex vertex at (2, 2).
    const std::vector<V3> ell = {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0},
                                 {2, 4, 0}, {0, 4, 0}, {0, 0, 0}};
    // Upright in the y-z plane, with a vertex in the middle of an edge (collinear).
    const std::vector<V3> wall = {{5, 0, 0}, {5, 2, 0}, {5, 4, 0}, {5, 4, 4}, {5, 0, 4}, {5, 0, 0}};
    // A figure eight: winds once each way.
    const std::vector<V3> eight = {{0, 0, 0}, {2, 2, 0}, {4, 0, 0}, {4, 2, 0},
                                   {2, 0, 0}, {0, 2, 0}, {0, 0, 0}};
    const std::vector<V3> collinear = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {0, 0, 0}};
    const std::vector<V3> one_point = {{1, 1, 1}, {1, 1, 1}};
    const std::vector<V3> empty_list = {};
    const std::vector<std::vector<V3>> polys = {square, square_cw, ell,       wall,
                                                eight,  collinear, one_point, empty_list};
    std::vector<V3> points;
    // Every vertex, every edge's middle and quarter points, and points just off them.
    for (const auto& poly : polys) {
        for (size_t i = 0; i + 1 < poly.size(); ++i) {
            const V3 a = poly[i], b = poly[i + 1];
            for (double t : {0.0, 0.25, 0.5, 1.0 / 3, 0.75}) {
                const V3 q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
                for (double d : {0.0, 1e-300, 1e-12, -1e-12, 1e-6, -1e-6}) {
                    points.push_back({q.x + d, q.y + d, q.z});
                    points.push_back({q.x, q.y - d, q.z + d});
                }
            }
        }
    }
    for (V3 p : std::vector<V3>{{1, 1, 0},
                                {3, 3, 0},
                                {2, 2, 0},
                                {1, 3, 3},
                                {-1, 2, 0},
                                {2, -1, 0},
                                {5, 2, 2},
                                {5, -1, 2},
                                {2, 1, 0},
                                {2, 3, 0}})
        points.push_back(p);
    for (size_t k = 0; k < polys.size(); ++k) {
        for (const V3& p : points) {
            ASSERT_EQ(library_inside(p, polys[k]), oracle_inside(p, polys[k]))
                << "polygon " << k << " point (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
    }
}

// The box widened by a point, each bound tested and written in turn.
void oracle_widen(double x, double y, double z, double* minx, double* miny, double* minz,
                  double* maxx, double* maxy, double* maxz) {
    if (x > *maxx) *maxx = x;
    if (x < *minx) *minx = x;
    if (y > *maxy) *maxy = y;
    if (y < *miny) *miny = y;
    if (z > *maxz) *maxz = z;
    if (z < *minz) *minz = z;
}

TEST(SetMinmaxXYZDifferential, RandomAndOddPointsWidenTheBoxAsStepByStep) {
    widening::expect_same_bits(SetMinmaxXYZ, oracle_widen);
}

}  // namespace
