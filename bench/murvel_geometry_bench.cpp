// Murvel's geometry hot paths, per call, beside the same job done by Boost.Geometry or
// Eigen where one exists. Inputs cycle through prepared tables so nothing folds away. After
// the runs the program prints each pair's ratio, the peer's time over Murvel's (the goal for
// RotateXYZ against Eigen and Inside against Boost.Geometry's within: at least 1.0).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"

#include <Eigen/Geometry>
#include <boost/geometry.hpp>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "murvel.h"

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BSegment = bg::model::segment<BPoint>;
using BPolygon = bg::model::polygon<BPoint>;
using BBox = bg::model::box<BPoint>;
using BPoint3 = bg::model::point<double, 3, bg::cs::cartesian>;
using BBox3 = bg::model::box<BPoint3>;

namespace {

// Times Murvel's geometry calls one call per iteration, next to Boost.Geometry or Eigen doing the
// same job on the same inputs. Eight fixed-seed tables of kN values feed every benchmark, and each
// loop walks one shared index through them so successive calls get different arguments. The Star
// polygon is built once and shared by Inside and Boost's within. RatioReporter prints
// peer-over-Murvel ratios for fixed pairs after the runs.
constexpr size_t kN = 1024;  // table size, a power of two

// The fixed seed makes each table identical on every run, so timings compare across runs; values
// are uniform in [lo, hi).
std::vector<double> table(double lo, double hi, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(lo, hi);
    std::vector<double> v(kN);
    for (double& x : v)
        x = u(rng);
    return v;
}

// Distinct seeds keep the eight arguments of one call from being equal to each other.
const std::vector<double> A = table(-10, 10, 1), B = table(-10, 10, 2), C = table(-10, 10, 3),
                          D = table(-10, 10, 4), E = table(-10, 10, 5), F = table(-10, 10, 6),
                          G = table(-10, 10, 7), H = table(-10, 10, 8);

void BM_ClipCode(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ClipCode(A[i], B[i], -5, 5, -5, 5));
        // Wraps through the mask because kN is a power of two: 1023 + 1 = 1024, and 1024 & 1023 =
        // 0.
        i = (i + 1) & (kN - 1);
    }
}
BENCHMARK(BM_ClipCode);

void BM_GetIntersection(benchmark::State& state) {
    size_t i = 0;
    double x, y;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GetIntersection(A[i], B[i], C[i], D[i], E[i], F[i], G[i], H[i], &x, &y));
        benchmark::DoNotOptimize(x);
        i = (i + 1) & (kN - 1);
    }
}
BENCHMARK(BM_GetIntersection);

void BM_BoostSegmentIntersection(benchmark::State& state) {
    size_t i = 0;
    // Kept outside the loop and cleared each time, so after the first iterations its capacity is
    // reused and no allocation is timed.
    std::vector<BPoint> out;
    for (auto _ : state) {
        out.clear();
        const BSegment s1(BPoint(A[i], B[i]), BPoint(C[i], D[i]));
        const BSegment s2(BPoint(E[i], F[i]), BPoint(G[i], H[i]));
        bg::intersection(s1, s2, out);
        benchmark::DoNotOptimize(out.data());
        i = (i + 1) & (kN - 1);
    }
}
BENCHMARK(BM_BoostSegmentIntersection);

void BM_GetInterCircleLine(benchmark::State& state) {
    size_t i = 0;
    double ax, ay, bx, by;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GetInterCircleLine(A[i], B[i], 6, C[i], D[i], E[i], F[i], &ax, &ay, &bx, &by));
        benchmark::DoNotOptimize(ax);
        i = (i + 1) & (kN - 1);
    }
}
BENCHMARK(BM_GetInterCircleLine);

void BM_SetMinmaxXYZ(benchmark::State& state) {
    size_t i = 0;
    double b[6];
    // The box carries across iterations, so once a full pass over the tables has been seen, no
    // later point widens it.
    ClearMinmax(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    for (auto _ : state) {
        SetMinmaxXYZ(A[i], B[i], C[i], &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
        benchmark::DoNotOptimize(b);
        i = (i + 1) & (kN - 1);
    }
}
BENCHMARK(BM_SetMinmaxXYZ);

void BM_BoostExpandBox(benchmark::State& state) {
    size_t i = 0;
    BBox box;
    // assign_inverse sets the minimum corner above the maximum, so the first expand makes the box
    // exactly that point.
    bg::assign_inverse(box);
    for (auto _ : state) {
        bg::expand(box, BPoint(A[i], B[i]));
        benchmark::DoNotOptimize(box);
        i = (i + 1) & (kN - 1);
    }
}
BENCHMARK(BM_BoostExpandBox);

// The same job as SetMinmaxXYZ's: a box of three axes widened by a point of three.
void BM_BoostExpandBox3(benchmark::State& state) {
    size_t i = 0;
    BBox3 box;
    bg::assign_inverse(box);
    for (auto _ : state) {
        bg::expand(box, BPoint3(A[i], B[i], C[i]));
        benchmark::DoNotOptimize(box);
        i = (i + 1) & (kN - 1);
    }
}
BENCHMARK(BM_BoostExpandBox3);

void BM_RotateXYZ(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        double x = A[i], y = B[i], z = C[i];
        // Same point, centre, axis and angle as the Eigen benchmark below, so the pair does the
        // same rotation.
        RotateXYZ(&x, &y, &z, D[i], E[i], F[i], G[i], H[i], 1.5, A[i] * 18);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        benchmark::DoNotOptimize(z);
        i = (i + 1) & (kN - 1);
    }
}
BENCHMARK(BM_RotateXYZ);

void BM_EigenAngleAxisRotation(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        const Eigen::Vector3d p(A[i], B[i], C[i]), o(D[i], E[i], F[i]);
        // The fixed 1.5 component keeps the axis away from zero length, so normalized never
        // divides by zero.
        const Eigen::Vector3d axis = Eigen::Vector3d(G[i], H[i], 1.5).normalized();
        // A[i] * 18 is treated as degrees, spanning [-180, 180) for A in [-10, 10); the rotation
        // is about o.
        const Eigen::Vector3d r = o + Eigen::AngleAxisd(A[i] * 18 * M_PI / 180, axis) * (p - o);
        benchmark::DoNotOptimize(r.data());
        i = (i + 1) & (kN - 1);
    }
}
BENCHMARK(BM_EigenAngleAxisRotation);

// A star-shaped 100-vertex polygon, closed (first point repeated).
struct Star {
    std::vector<double> xs, ys, zs;
    BPolygon poly;
    Star() {
        for (int j = 0; j <= 100; ++j) {
            // j % 100 makes point 100 equal point 0, closing the ring; odd j get radius 10 and
            // even j radius 6, so the 101 points form 50 spikes.
            const double t = 2 * M_PI * (j % 100) / 100, r = (j % 2) ? 10 : 6;
            xs.push_back(r * std::cos(t));
            ys.push_back(r * std::sin(t));
            zs.push_back(0);
        }
        // Appended in reverse, then bg::correct sets the orientation and closure Boost's polygon
        // type expects.
        for (int j = 100; j >= 0; --j)
            bg::append(poly.outer(), BPoint(xs[j], ys[j]));
        bg::correct(poly);
    }
};
const Star kStar;

void BM_Inside100(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Inside(A[i], B[i], 0, 101, kStar.xs.data(), kStar.ys.data(), kStar.zs.data()));
        i = (i + 1) & (kN - 1);
    }
}
BENCHMARK(BM_Inside100);

void BM_BoostWithin100(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bg::within(BPoint(A[i], B[i]), kStar.poly));
        i = (i + 1) & (kN - 1);
    }
}
BENCHMARK(BM_BoostWithin100);

void BM_GetBezierPoint(benchmark::State& state) {
    size_t i = 0;
    double x, y;
    for (auto _ : state) {
        // (A[i] + 10) / 20 maps A's range [-10, 10) onto a parameter in [0, 1).
        GetBezierPoint(A[i], B[i], C[i], D[i], E[i], F[i], G[i], H[i], (A[i] + 10) / 20, &x, &y);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        i = (i + 1) & (kN - 1);
    }
}
BENCHMARK(BM_GetBezierPoint);

void BM_CalcSpline3Frame1000(benchmark::State& state) {
    // The inputs never change between iterations, so each call does identical work: x runs 0 to
    // 999 and y is a sine of amplitude 50.
    std::vector<double> xs(1000), ys(1000), cx(1000), cy(1000);
    for (int j = 0; j < 1000; ++j) {
        xs[j] = j;
        ys[j] = 50 * std::sin(j * 0.05);
    }
    int32_t n = 0;
    for (auto _ : state) {
        CalcSpline3Frame(1000, xs.data(), ys.data(), 0, &n, cx.data(), cy.data(), 1e-9);
        benchmark::DoNotOptimize(cx.data());
    }
}
BENCHMARK(BM_CalcSpline3Frame1000);

// Prints each pair's ratio after the runs.
class RatioReporter : public bench_support::FigureReporter {
  public:
    RatioReporter() : FigureReporter(true) {}

  protected:
    // Each ratio is at(peer) / at(ours): 20 ns against 10 ns prints 2.00. A pair prints only when
    // both of its runs were recorded, for example when a filter left one out.
    void ratios() override {
        std::printf("\nPeer's time / Murvel's time (at least 1.0: Murvel as fast or faster):\n");
        // SetMinmaxXYZ appears twice, against the two-axis box and against the three-axis box.
        const std::pair<const char*, const char*> pairs[] = {
            {"BM_RotateXYZ", "BM_EigenAngleAxisRotation"},
            {"BM_Inside100", "BM_BoostWithin100"},
            {"BM_GetIntersection", "BM_BoostSegmentIntersection"},
            {"BM_SetMinmaxXYZ", "BM_BoostExpandBox"},
            {"BM_SetMinmaxXYZ", "BM_BoostExpandBox3"},
        };
        for (const auto& [ours, peer] : pairs) {
            if (has(ours) && has(peer))
                std::printf("  %-20s %6.1f ns   %-28s %6.1f ns   ratio %.2f\n", ours, at(ours),
                            peer, at(peer), at(peer) / at(ours));
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    return bench_support::run(argc, argv, reporter);
}
