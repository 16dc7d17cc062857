#pragma once
// Func_1: survey angles and polar points. X is north, Y is east, and an azimuth runs in
// degrees from +X toward +Y (clockwise from north with north drawn up). The plot and the
// preview turn points about the plot origin with these four functions.
//
// Arithmetic follows the run time's floating-point rules: a step whose result is not a
// finite double raises the run time's arithmetic failure — error 11 for a division by zero,
// error 6 for an overflow or an invalid operation (0 / 0, for instance). The helpers in
// `arith` do those checked steps; the plot uses them as well.
#include <array>
#include <cstdint>

namespace command {

namespace arith {

// π as the command has always used it, not the full double value.
inline constexpr double kPi = 3.14159265358979;

// The result itself when finite; otherwise error 6.
double checked(double result);
double add(double a, double b);
double sub(double a, double b);
double mul(double a, double b);
// Error 11 when b is 0 and a is not (a / 0); error 6 for 0 / 0 and for an overflow.
double div(double a, double b);

}  // namespace arith

namespace Func_1 {

// Azimuth of the direction from (x0, y0) to (x1, y1): degrees, 0 or more and less than 360.
double ComputeAzimuth(double x0, double y0, double x1, double y1);
// Distance between the two points.
double ComputeDistance(double x0, double y0, double x1, double y1);
// X (north) of the point at distance d and azimuth `angle` (degrees) from a start X.
double ComputePolarX(double x0, double angle, double d);
// Y (east) of the point at distance d and azimuth `angle` (degrees) from a start Y.
double ComputePolarY(double y0, double angle, double d);

// The point (x1, y1) turned clockwise by `angle` degrees about (x0, y0), as {X, Y}: at the
// same distance, its azimuth from the centre plus the angle brought back once into the
// range 0 .. 360. The plot and the preview turn their points with it.
std::array<double, 2> TurnAbout(double x0, double y0, double x1, double y1, double angle);

}  // namespace Func_1

}  // namespace command
