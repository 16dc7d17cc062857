/*
 * Implements checked arithmetic and the survey geometry built on it. Every step goes through
 * arith's add, sub, mul and div, which turn an infinite or NaN result into run-time error 6 and a
 * nonzero value divided by 0 into error 11. ComputeAzimuth takes atan of east over north and folds
 * it into 0 up to 360. TurnAbout adds the turn to that azimuth, keeps the distance, and places the
 * point again with the two polar functions.
 */
#include "command/func_1.h"

#include <cmath>

#include "platform/runtime/error.h"

namespace command {

namespace rt = platform::runtime;

namespace arith {

// Every arith operation ends here, so a caller never gets an infinity or a NaN back.
double checked(double result) {
    if (!std::isfinite(result)) throw rt::RuntimeError(rt::err::kOverflow);
    return result;
}

double add(double a, double b) {
    return checked(a + b);
}
double sub(double a, double b) {
    return checked(a - b);
}
double mul(double a, double b) {
    return checked(a * b);
}

double div(double a, double b) {
    // NaN / 0 and 0 / 0 pass this test and reach checked, whose NaN result gives error 6 rather
    // than 11.
    if (b == 0 && a != 0 && !std::isnan(a)) throw rt::RuntimeError(rt::err::kDivisionByZero);
    return checked(a / b);
}

}  // namespace arith

namespace Func_1 {

using namespace arith;

namespace {
// ComputeAzimuth divides radians by this and the polar functions multiply degrees by it, both with
// the rounded kPi.
double radians_per_degree() {
    return div(kPi, 180);
}
}  // namespace

double ComputeAzimuth(double x0, double y0, double x1, double y1) {
    const double a = sub(x1, x0);  // north difference
    const double b = sub(y1, y0);  // east difference
    // The same point twice yields 0 instead of dividing 0 by 0.
    if (a == 0 && b == 0) return 0;
    if (a > 0 && b == 0) return 0;
    if (a < 0 && b == 0) return 180;
    if (a == 0 && b > 0) return 90;
    if (a == 0 && b < 0) return 270;
    // Example: a = -1, b = -1 gives about 45, then 225 for the south half, then 585, which the
    // check below brings back to 225.
    double t = div(checked(std::atan(div(b, a))), radians_per_degree());
    if (a < 0) t = add(t, 180);
    if (b < 0) t = add(t, 360);
    // A hair west of north rounds to exactly 360 above: that is north, 0.
    if (t >= 360) t = sub(t, 360);
    return t;
}

double ComputeDistance(double x0, double y0, double x1, double y1) {
    const double dx = sub(x1, x0);
    const double dy = sub(y1, y0);
    // The squares go through mul, so differences beyond about 1e154 raise error 6 even where the
    // distance itself would fit.
    return checked(std::sqrt(add(mul(dx, dx), mul(dy, dy))));
}

double ComputePolarX(double x0, double angle, double d) {
    return add(mul(checked(std::cos(mul(radians_per_degree(), angle))), d), x0);
}

double ComputePolarY(double y0, double angle, double d) {
    return add(mul(checked(std::sin(mul(radians_per_degree(), angle))), d), y0);
}

std::array<double, 2> TurnAbout(double x0, double y0, double x1, double y1, double angle) {
    double a = add(ComputeAzimuth(x0, y0, x1, y1), angle);
    // Only one 360 is added or taken away. Example: azimuth 300 turned by 90 gives 390, then 30.
    if (a >= 360) a = sub(a, 360);
    if (a < 0) a = add(a, 360);
    const double d = ComputeDistance(x0, y0, x1, y1);
    return {ComputePolarX(x0, a, d), ComputePolarY(y0, a, d)};
}

}  // namespace Func_1

}  // namespace command
