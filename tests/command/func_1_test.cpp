// The survey functions: azimuth quadrants and axes, the rounding at north, distance, polar
// points, and the arithmetic failures of the run time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "command/func_1.h"
#include "tests/platform/test_support.h"

using namespace command;
using test_support::error_of;

namespace {

TEST(Func1, AzimuthAxesAndQuadrants) {
    struct Case {
        double x0, y0, x1, y1, azimuth;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0},    {0, 0, 5, 0, 0},      {0, 0, -5, 0, 180},  {0, 0, 0, 5, 90},
        {0, 0, 0, -5, 270}, {0, 0, 1, 1, 45},     {0, 0, -1, 1, 135},  {0, 0, -1, -1, 225},
        {0, 0, 1, -1, 315}, {10, 20, 11, 21, 45}, {-3, -4, -3, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1);
        EXPECT_NEAR(Func_1::ComputeAzimuth(c.x0, c.y0, c.x1, c.y1), c.azimuth, 1e-9);
    }
}

TEST(Func1, AHairWestOfNorthIsZeroNever360) {
    // So close to north that adding 360 rounds to 360: that is north, 0.
    for (double b : {-1e-17, -1e-300, -4.9e-324}) {
        EXPECT_EQ(Func_1::ComputeAzimuth(0, 0, 1, b), 0) << b;
    }
    // A little farther west stays just below 360.
    const double az = Func_1::ComputeAzimuth(0, 0, 1, -1e-13);
    EXPECT_LT(az, 360);
    EXPECT_GT(az, 359.9999);
}

TEST(Func1, DistanceAndPolarPoints) {
    EXPECT_EQ(Func_1::ComputeDistance(1, 2, 4, 6), 5);
    EXPECT_EQ(Func_1::ComputeDistance(3, 3, 3, 3), 0);
    // The command's π is not the double nearest π: cos 90° is a tiny value, not 0.
    const double x = Func_1::ComputePolarX(0, 90, 10);
    EXPECT_NE(x, 0);
    EXPECT_EQ(x, std::cos(90 * (arith::kPi / 180)) * 10);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(Func_1::ComputePolarY(0, 90, 10), 10, 1e-12);
    EXPECT_NEAR(Func_1::ComputePolarX(100, 180, 10), 90, 1e-12);
    EXPECT_NEAR(Func_1::ComputePolarY(100, 270, 10), 90, 1e-12);
    // Any angle works, unnormalised.
    EXPECT_NEAR(Func_1::ComputePolarY(0, 720 + 30, 2), 1, 1e-12);
}

TEST(Func1, TurningByItsOwnAzimuthGivesThePointBack) {
    const double points[][2] = {
        {3, 4}, {-3, 4}, {-3, -4}, {3, -4}, {0.001, 1e6}, {-12345.678, 23456.789}, {1e-9, -1e-9}};
    for (const auto& p : points) {
        const double az = Func_1::ComputeAzimuth(0, 0, p[0], p[1]);
        const double d = Func_1::ComputeDistance(0, 0, p[0], p[1]);
        const double tolerance = 1e-9 * std::max(1.0, d);
        EXPECT_NEAR(Func_1::ComputePolarX(0, az, d), p[0], tolerance);
        EXPECT_NEAR(Func_1::ComputePolarY(0, az, d), p[1], tolerance);
    }
}

TEST(Func1, ArithmeticFailuresRaiseRunTimeErrors) {
    const double huge = std::numeric_limits<double>::max();
    // The quotient b / a beyond the range of a double.
    EXPECT_EQ(error_of([&] { Func_1::ComputeAzimuth(0, 0, 1e-300, 1e300); }), 6);
    EXPECT_EQ(error_of([&] { Func_1::ComputeDistance(0, 0, huge, huge); }), 6);
    EXPECT_EQ(error_of([&] { Func_1::ComputeAzimuth(-huge, 0, huge, 1); }), 6);
    EXPECT_EQ(error_of([&] { Func_1::ComputePolarX(huge, 0, huge); }), 6);
    EXPECT_EQ(error_of([&] { Func_1::ComputePolarY(0, std::nan(""), 1); }), 6);

    EXPECT_EQ(error_of([] { arith::div(1, 0); }), 11);
    EXPECT_EQ(error_of([] { arith::div(-1, -0.0); }), 11);
    EXPECT_EQ(error_of([] { arith::div(0, 0); }), 6);
    EXPECT_EQ(error_of([] { arith::mul(1e200, 1e200); }), 6);
    EXPECT_EQ(arith::div(1, 4), 0.25);
}

}  // namespace
