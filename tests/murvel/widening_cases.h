// The cases on which two ways of widening a box are compared bit for bit: seeded random
// points and the odd ones (NaN, infinities, signed zeros, the smallest denormal, the largest
// doubles), boxes cleared, of zeros and holding NaN, and the places of the six bounds, where
// one double may stand for two bounds or for all six.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace widening {

using Doubles = std::array<double, 6>;
using Point = std::array<double, 3>;
using Widen = void (*)(double, double, double, double*, double*, double*, double*, double*,
                       double*);

inline std::vector<Point> points() {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> u(-10, 10);
    std::vector<Point> points;
    for (int i = 0; i < 2000; ++i)
        points.push_back({u(rng), u(rng), u(rng)});
    const double odd[] = {0.0, -0.0, nan, kInf, -kInf, 1e308, -1e308, 5e-324, 10, -10};
    for (double a : odd)
        for (double b : odd)
            for (double c : {odd[0], odd[2], odd[3], odd[9], u(rng)})
                points.push_back({a, b, c});
    return points;
}

inline std::vector<Doubles> boxes() {
    const double big = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {{big, big, big, -big, -big, -big},
            {0.0, -0.0, 0.0, -0.0, 0.0, -0.0},
            {nan, 0.0, -1, nan, 0.0, 1}};
}

// Where min x, min y, min z, max x, max y, max z lie in the box's six doubles.
inline std::vector<std::array<int, 6>> places() {
    return {{0, 1, 2, 3, 4, 5},
            // One double for the min and the max of each axis, and one for all six.
            {0, 1, 2, 0, 1, 2},
            {3, 4, 5, 3, 4, 5},
            {0, 0, 0, 0, 0, 0},
            // Each max one double with the next axis's min: the order of the writes shows.
            {2, 0, 1, 0, 1, 2}};
}

// Widens a copy of every box by every point with `mine` and with `theirs`, the bounds at
// every set of places, and expects the same bits after each point.
template <class Mine, class Theirs>
void expect_same_bits(Mine mine, Theirs theirs) {
    const std::vector<Point> ps = points();
    for (const Doubles& box : boxes())
        for (const std::array<int, 6>& at : places()) {
            Doubles a = box, b = box;
            for (size_t i = 0; i < ps.size(); ++i) {
                const Point& p = ps[i];
                mine(p[0], p[1], p[2], &a[at[0]], &a[at[1]], &a[at[2]], &a[at[3]], &a[at[4]],
                     &a[at[5]]);
                theirs(p[0], p[1], p[2], &b[at[0]], &b[at[1]], &b[at[2]], &b[at[3]], &b[at[4]],
                       &b[at[5]]);
                ASSERT_EQ(std::memcmp(a.data(), b.data(), sizeof a), 0)
                    << "point " << i << " (" << p[0] << ", " << p[1] << ", " << p[2]
                    << "), places " << at[0] << at[1] << at[2] << at[3] << at[4] << at[5];
            }
        }
}

}  // namespace widening
