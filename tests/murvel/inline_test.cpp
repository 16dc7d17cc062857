// The widening of a box that murvel.h lets an optimizing compiler put in line must give the
// bits the library's SetMinmaxXYZ gives, on random points and on the odd ones (NaN,
// infinities, signed zeros, denormals), for boxes cleared, of zeros and holding NaN, and
// with one double passed for two or for all six bounds, also across axes. Built against the shipped library,
// as a caller would be.
#include <gtest/gtest.h>

#include <murvel.h>

#include <array>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using Doubles = std::array<double, 6>;
using Widen = void (*)(double, double, double, double*, double*, double*, double*, double*,
                       double*);

// The library's own function: a call through a pointer the compiler cannot see through.
Widen library_widen() {
    static Widen volatile f = &SetMinmaxXYZ;
    return f;
}

// Widens two copies of `box` by each point, one in line and one through the library, the
// bounds at the places `at` names, and compares the bits after every point.
void expect_inline_as_library(const std::vector<std::array<double, 3>>& points, Doubles box,
                              std::array<int, 6> at) {
    Doubles in_line = box, library = box;
    const Widen call = library_widen();
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        SetMinmaxXYZ(p[0], p[1], p[2], &in_line[at[0]], &in_line[at[1]], &in_line[at[2]],
                     &in_line[at[3]], &in_line[at[4]], &in_line[at[5]]);
        call(p[0], p[1], p[2], &library[at[0]], &library[at[1]], &library[at[2]],
             &library[at[3]], &library[at[4]], &library[at[5]]);
        ASSERT_EQ(std::memcmp(in_line.data(), library.data(), sizeof in_line), 0)
            << "point " << i << " (" << p[0] << ", " << p[1] << ", " << p[2] << ")";
    }
}

TEST(SetMinmaxXYZInline, WidensTheBoxToTheLibrarysBits) {
#ifndef MURVEL_INLINE_SETMINMAXXYZ
    GTEST_SKIP() << "murvel.h widens in line only for optimized GCC or Clang builds";
#endif
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(-10, 10);
    std::vector<std::array<double, 3>> points;
    for (int i = 0; i < 2000; ++i)
        points.push_back({u(rng), u(rng), u(rng)});
    const double odd[] = {0.0, -0.0, nan, kInf, -kInf, 1e308, -1e308, 5e-324, 10, -10};
    for (double a : odd)
        for (double b : odd)
            for (double c : {odd[0], odd[2], odd[3], odd[9]})
                points.push_back({a, b, c});
    const double big = 1.7976931348623157e308;
    const Doubles cleared = {big, big, big, -big, -big, -big};
    const Doubles zeros = {0.0, -0.0, 0.0, -0.0, 0.0, -0.0};
    const Doubles with_nan = {nan, 0.0, -1, nan, 0.0, 1};
    for (const Doubles& box : {cleared, zeros, with_nan}) {
        expect_inline_as_library(points, box, {0, 1, 2, 3, 4, 5});
        expect_inline_as_library(points, box, {0, 1, 2, 0, 1, 2});
        expect_inline_as_library(points, box, {3, 4, 5, 3, 4, 5});
        expect_inline_as_library(points, box, {0, 0, 0, 0, 0, 0});
        // Each max one double with the next axis's min: the order of the writes shows.
        expect_inline_as_library(points, box, {2, 0, 1, 0, 1, 2});
    }
}

}  // namespace
