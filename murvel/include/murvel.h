/* Murvel: computing services for option commands of the CAD host. Plane and space geometry,
 * intersections, bounding boxes, curves, number and text conversion, an arithmetic
 * expression evaluator, palette colours, registry clean-up, file version texts and a
 * counting beep, as 75 C functions of libmurvel.so.
 *
 * Conventions
 * - Numbers are doubles by value; counts, flags and statuses 32-bit signed. Functions
 *   declared to return int16_t give a 16-bit result.
 * - Results of more than one value are written through pointers to caller-owned storage, in
 *   the order of the parameters. Pointers are not tested: a null pointer or a short buffer is
 *   the caller's fault (except where a function says otherwise).
 * - Point lists are three parallel arrays x, y, z with a count. Bounding boxes are six
 *   pointers: min x, min y, min z, max x, max y, max z.
 * - Angles: the arc and text functions take degrees, counter-clockwise from +x; SubKakudo and
 *   the space-angle functions return radians.
 * - Texts are NUL-terminated code page 932 byte strings. Colours are 0x00BBGGRR.
 * - Nothing is shown, logged or thrown; failures are told by the results.
 * - The rotation functions keep their transform per thread; everything else keeps no state
 *   apart from the beep counter, and all functions may be called from several threads.
 *
 * Binding is by name. The ordinal of each function (for reference):
 *   1 ParseString            26 GetInterCircleLine      51 GetVectorLength3
 *   2 CalcCenterArc          27 GetInterCircleSegment   52 GrayScaleRGB
 *   3 CalcSpline3Frame       28 GetIntersection3        53 HanToZen
 *   4 ClearMinmax            29 GetIntersection         54 IEEEToMSBin
 *   5 ClipCode               30 GetIntersectionLine2Planes  55 InnerProduct2
 *   6 DeleteRegistry         31 GetIntersectionPoint3Planes 56 InnerProduct3
 *   7 DeleteRegistrySub      32 GetIntersectionPointLineToPlane 57 Inside
 *   8 DoubleToString         33 GetLTypeDefLength       58 MSBinToIEEE
 *   9 ZolBeep                34 GetMinmax3DLine         59 MakePALETTERGB
 *  10 GetAngle2Planes        35 GetMinmaxArc            60 NormalizeDegree
 *  11 GetAngle2Vectors       36 GetMinmaxCircle         61 NormalizeVector
 *  12 GetAngleLineToPlane    37 GetMinmaxLine           62 OnArcCheck
 *  13 GetAnglePosition       38 GetMinmaxPoint          63 OuterProduct2
 *  14 GetArcPoint            39 GetMinmaxRectItem       64 OuterProduct3
 *  15 GetArcVal2             40 GetMinmaxText           65 Parallel3
 *  16 GetArcVal              41 GetNormalVector3        66 Parallel
 *  17 GetBezierPoint         42 GetNormalVector         67 ProjectXYZtoPlane
 *  18 GetDistance2Lines      43 GetPerpend3             68 RevRotateXYZtoPlane
 *  19 GetDistancePointToLine 44 GetPerpend              69 ReversePolyline
 *  20 GetDistancePointToPlane 45 GetProductVersion      70 RotateXYZ
 *  21 GetInterArcArc         46 GetSpline2Point         71 RotateXYZtoPlane
 *  22 GetInterArcLine        47 GetSpline3Point         72 SetMinmaxXYZ
 *  23 GetInterArcSegment     48 GetTextCorner           73 SubKakudo
 *  24 GetInterCircleArc      49 GetVal                  74 SubKakudoD
 *  25 GetInterCircleCircle   50 GetVectorLength2        75 XorPALETTERGB
 */
#ifndef MURVEL_H
#define MURVEL_H

#include <stdint.h>

/* The calling convention: stdcall on 32-bit x86 (names stay undecorated), the platform's
 * own convention elsewhere. */
#if defined(__i386__)
#define MURVEL_CALL __attribute__((stdcall))
#else
#define MURVEL_CALL
#endif

#if defined(MURVEL_BUILD)
#define MURVEL_API __attribute__((visibility("default")))
#else
#define MURVEL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A registry key handle: a predefined root or an open key. */
typedef struct MurvelKey_* MURVEL_HKEY;
#define MURVEL_HKEY_CLASSES_ROOT ((MURVEL_HKEY)(uintptr_t)0x80000000u)
#define MURVEL_HKEY_CURRENT_USER ((MURVEL_HKEY)(uintptr_t)0x80000001u)
#define MURVEL_HKEY_LOCAL_MACHINE ((MURVEL_HKEY)(uintptr_t)0x80000002u)
#define MURVEL_HKEY_USERS ((MURVEL_HKEY)(uintptr_t)0x80000003u)

/* ---- Bounding boxes and text frames ------------------------------------------------- */

/* Makes the box empty: mins the largest double, maxes its negative. */
MURVEL_API void MURVEL_CALL ClearMinmax(double* minx, double* miny, double* minz, double* maxx,
                                        double* maxy, double* maxz);
/* Widens the box to hold the point. */
MURVEL_API void MURVEL_CALL SetMinmaxXYZ(double x, double y, double z, double* minx, double* miny,
                                         double* minz, double* maxx, double* maxy, double* maxz);
#if defined(__GNUC__) && \
    (defined(MURVEL_BUILD) || (defined(__OPTIMIZE__) && !defined(MURVEL_NO_INLINE)))
/* The widening itself, SetMinmaxXYZ's body in the library and, below, in line. Most points
 * lie inside the box: the six bounds are tested at once, two by two, and nothing is written.
 * Otherwise each max is raised and each min lowered in turn, each bound read after the ones
 * before it were written, as one double may be passed for two bounds. */
extern __inline __attribute__((__gnu_inline__, __always_inline__)) void murvel_widen_box_(
    double x, double y, double z, double* minx, double* miny, double* minz, double* maxx,
    double* maxy, double* maxz) {
    __extension__ typedef double murvel_pair_ __attribute__((__vector_size__(16)));
    __extension__ typedef int64_t murvel_mask_ __attribute__((__vector_size__(16)));
    __extension__ const murvel_pair_ xy = {x, y};
    __extension__ const murvel_pair_ max_xy = {*maxx, *maxy};
    __extension__ const murvel_pair_ min_xy = {*minx, *miny};
    __extension__ const murvel_pair_ z_minz = {z, *minz};
    __extension__ const murvel_pair_ maxz_z = {*maxz, z};
    const murvel_mask_ out = (xy > max_xy) | (min_xy > xy) | (z_minz > maxz_z);
    if (__builtin_expect((out[0] | out[1]) != 0, 0)) {
        if (x > *maxx) *maxx = x;
        if (x < *minx) *minx = x;
        if (y > *maxy) *maxy = y;
        if (y < *miny) *miny = y;
        if (z > *maxz) *maxz = z;
        if (z < *minz) *minz = z;
    }
}
#endif
#if defined(__GNUC__) && defined(__OPTIMIZE__) && !defined(MURVEL_BUILD) && \
    !defined(MURVEL_NO_INLINE)
/* Widening a box costs less than the call into the library, so a caller compiled with
 * optimization by GCC or Clang widens in line: this definition is used only where the
 * compiler inlines it. The address of SetMinmaxXYZ, and any call not inlined, is the
 * library's. MURVEL_NO_INLINE before the include calls the library always. */
#define MURVEL_INLINE_SETMINMAXXYZ 1
extern __inline __attribute__((__gnu_inline__, __always_inline__)) void MURVEL_CALL
SetMinmaxXYZ(double x, double y, double z, double* minx, double* miny, double* minz,
             double* maxx, double* maxy, double* maxz) {
    murvel_widen_box_(x, y, z, minx, miny, minz, maxx, maxy, maxz);
}
#endif
MURVEL_API void MURVEL_CALL GetMinmaxPoint(double x, double y, double z, double* minx, double* miny,
                                           double* minz, double* maxx, double* maxy, double* maxz);
/* z range: min(z, z + h) .. max(z, z + h). */
MURVEL_API void MURVEL_CALL GetMinmaxLine(double x1, double y1, double x2, double y2, double z,
                                          double h, double* minx, double* miny, double* minz,
                                          double* maxx, double* maxy, double* maxz);
MURVEL_API void MURVEL_CALL GetMinmaxCircle(double cx, double cy, double r, double z, double h,
                                            double* minx, double* miny, double* minz, double* maxx,
                                            double* maxy, double* maxz);
/* The arc from sa to ea (degrees, counter-clockwise; folded into 0..360 first). */
MURVEL_API void MURVEL_CALL GetMinmaxArc(double cx, double cy, double r, double sa, double ea,
                                         double z, double h, double* minx, double* miny,
                                         double* minz, double* maxx, double* maxy, double* maxz);
/* The box of the text frame of GetTextCorner; z range z .. z. */
MURVEL_API void MURVEL_CALL GetMinmaxText(const char* text, double x, double y, double z,
                                          double height, double width, double spacing,
                                          double linespace, double angle, int16_t align,
                                          double* minx, double* miny, double* minz, double* maxx,
                                          double* maxy, double* maxz);
/* z range 0 .. 0. */
MURVEL_API void MURVEL_CALL GetMinmaxRectItem(double x1, double y1, double x2, double y2,
                                              double* minx, double* miny, double* minz,
                                              double* maxx, double* maxy, double* maxz);
MURVEL_API void MURVEL_CALL GetMinmax3DLine(double x1, double y1, double z1, double x2, double y2,
                                            double z2, double* minx, double* miny, double* minz,
                                            double* maxx, double* maxy, double* maxz);
/* The five corners (the first repeated last) of the frame of a text block: characters of
 * width + spacing, lines of height + linespace, rotated by angle (degrees) about the
 * reference point; align = 4 * vertical (0 bottom, 1 middle, 2 top) + horizontal (0 left,
 * 1 centre, 2 right). z is not used. */
MURVEL_API void MURVEL_CALL GetTextCorner(const char* text, double x, double y, double z,
                                          double height, double width, double spacing,
                                          double linespace, double angle, int16_t align, double* xs,
                                          double* ys);

/* ---- Plane angles and intersections -------------------------------------------------- */

/* Direction of (dx, dy): radians 0 .. 2 pi, or degrees 0 .. 360; 0 for (0, 0). */
MURVEL_API double MURVEL_CALL SubKakudo(double dx, double dy);
MURVEL_API double MURVEL_CALL SubKakudoD(double dx, double dy);
/* Folds *deg into 0 .. 360 (0 and 360 stay) and returns it; NaN for NaN and infinities. */
MURVEL_API double MURVEL_CALL NormalizeDegree(double* deg);
/* 1 when angle lies strictly inside the arc from sa to ea (counter-clockwise). */
MURVEL_API int32_t MURVEL_CALL OnArcCheck(double sa, double ea, double angle);
/* 1 when P1P2 and P3P4 are parallel (exactly; a zero-length segment is parallel). */
MURVEL_API int32_t MURVEL_CALL Parallel(double x1, double y1, double x2, double y2, double x3,
                                        double y3, double x4, double y4);
/* Foot of the perpendicular from P onto the line P1P2; 0 when P1 = P2. */
MURVEL_API int32_t MURVEL_CALL GetPerpend(double px, double py, double x1, double y1, double x2,
                                          double y2, double* fx, double* fy);
/* Crossing of the lines P1P2 and P3P4: 0 parallel (nothing written), 1 within both
 * segments, -1 outside at least one (the crossing is written). */
MURVEL_API int16_t MURVEL_CALL GetIntersection(double x1, double y1, double x2, double y2,
                                               double x3, double y3, double x4, double y4,
                                               double* ix, double* iy);
/* Intersections with circles and arcs: the number of points 0, 1 or 2, packed from (ax, ay)
 * on. Output pairs beyond the number may hold anything. */
MURVEL_API int16_t MURVEL_CALL GetInterCircleLine(double cx, double cy, double r, double x1,
                                                  double y1, double x2, double y2, double* ax,
                                                  double* ay, double* bx, double* by);
MURVEL_API int16_t MURVEL_CALL GetInterCircleSegment(double cx, double cy, double r, double x1,
                                                     double y1, double x2, double y2, double* ax,
                                                     double* ay, double* bx, double* by);
MURVEL_API int16_t MURVEL_CALL GetInterArcLine(double cx, double cy, double r, double sa, double ea,
                                               double x1, double y1, double x2, double y2,
                                               double* ax, double* ay, double* bx, double* by);
MURVEL_API int16_t MURVEL_CALL GetInterArcSegment(double cx, double cy, double r, double sa,
                                                  double ea, double x1, double y1, double x2,
                                                  double y2, double* ax, double* ay, double* bx,
                                                  double* by);
MURVEL_API int16_t MURVEL_CALL GetInterCircleCircle(double cx1, double cy1, double r1, double cx2,
                                                    double cy2, double r2, double* ax, double* ay,
                                                    double* bx, double* by);
MURVEL_API int16_t MURVEL_CALL GetInterCircleArc(double cx1, double cy1, double r1, double cx2,
                                                 double cy2, double r2, double sa, double ea,
                                                 double* ax, double* ay, double* bx, double* by);
MURVEL_API int16_t MURVEL_CALL GetInterArcArc(double cx1, double cy1, double r1, double sa1,
                                              double ea1, double cx2, double cy2, double r2,
                                              double sa2, double ea2, double* ax, double* ay,
                                              double* bx, double* by);
/* Outcode: 1 x < xmin, 2 x > xmax, 4 y < ymin, 8 y > ymax. */
MURVEL_API int16_t MURVEL_CALL ClipCode(double x, double y, double xmin, double xmax, double ymin,
                                        double ymax);

/* ---- Space vectors, lines and rotation ----------------------------------------------- */

MURVEL_API void MURVEL_CALL NormalizeVector(double* x, double* y, double* z);
MURVEL_API double MURVEL_CALL InnerProduct2(double ax, double ay, double bx, double by);
MURVEL_API double MURVEL_CALL OuterProduct2(double ax, double ay, double bx, double by);
MURVEL_API double MURVEL_CALL InnerProduct3(double ax, double ay, double az, double bx, double by,
                                            double bz);
/* (x, y, z) := a x b. */
MURVEL_API void MURVEL_CALL OuterProduct3(double* x, double* y, double* z, double ax, double ay,
                                          double az, double bx, double by, double bz);
MURVEL_API double MURVEL_CALL GetVectorLength2(double x, double y);
MURVEL_API double MURVEL_CALL GetVectorLength3(double x, double y, double z);
MURVEL_API int32_t MURVEL_CALL Parallel3(double x1, double y1, double z1, double x2, double y2,
                                         double z2, double x3, double y3, double z3, double x4,
                                         double y4, double z4);
MURVEL_API int32_t MURVEL_CALL GetPerpend3(double px, double py, double pz, double x1, double y1,
                                           double z1, double x2, double y2, double z2, double* fx,
                                           double* fy, double* fz);
/* Meeting point of the lines P1P2 and P3P4: 1 found, 0 parallel, -1 skew, too short, or
 * P3 on the line P1P2 (then P3 is written). */
MURVEL_API int32_t MURVEL_CALL GetIntersection3(double x1, double y1, double z1, double x2,
                                                double y2, double z2, double x3, double y3,
                                                double z3, double x4, double y4, double z4,
                                                double* ix, double* iy, double* iz);
/* Rotates the point by angle (degrees, right-handed) about the axis through O along a. */
MURVEL_API void MURVEL_CALL RotateXYZ(double* x, double* y, double* z, double ox, double oy,
                                      double oz, double ax, double ay, double az, double angle);
MURVEL_API double MURVEL_CALL GetDistancePointToLine(double px, double py, double pz, double lx,
                                                     double ly, double lz, double dx, double dy,
                                                     double dz);
MURVEL_API double MURVEL_CALL GetDistance2Lines(double p1x, double p1y, double p1z, double d1x,
                                                double d1y, double d1z, double p2x, double p2y,
                                                double p2z, double d2x, double d2y, double d2z);
/* Radians 0 .. pi; 0 when either vector is zero. */
MURVEL_API double MURVEL_CALL GetAngle2Vectors(double ax, double ay, double az, double bx,
                                               double by, double bz);

/* ---- Planes and polygons in space (a plane: point O, normal N) ----------------------- */

/* Newell normal of the open list (repeat the first point to close a polygon). */
MURVEL_API int32_t MURVEL_CALL GetNormalVector(int32_t n, const double* xs, const double* ys,
                                               const double* zs, double* nx, double* ny,
                                               double* nz);
MURVEL_API int32_t MURVEL_CALL GetNormalVector3(double x1, double y1, double z1, double x2,
                                                double y2, double z2, double x3, double y3,
                                                double z3, double* nx, double* ny, double* nz);
MURVEL_API int32_t MURVEL_CALL ReversePolyline(int32_t n, double* xs, double* ys, double* zs);
/* 1 when P, projected into the polygon's plane, lies inside the closed polygon. */
MURVEL_API int32_t MURVEL_CALL Inside(double px, double py, double pz, int32_t n, const double* xs,
                                      const double* ys, const double* zs);
MURVEL_API int32_t MURVEL_CALL ProjectXYZtoPlane(double* x, double* y, double* z, double ox,
                                                 double oy, double oz, double nx, double ny,
                                                 double nz);
/* Into and out of the plane's own coordinates (O the origin, N along +z). A zero normal
 * leaves the point unchanged and gives 0. */
MURVEL_API int32_t MURVEL_CALL RotateXYZtoPlane(double* x, double* y, double* z, double ox,
                                                double oy, double oz, double nx, double ny,
                                                double nz);
MURVEL_API int32_t MURVEL_CALL RevRotateXYZtoPlane(double* x, double* y, double* z, double ox,
                                                   double oy, double oz, double nx, double ny,
                                                   double nz);
MURVEL_API double MURVEL_CALL GetDistancePointToPlane(double px, double py, double pz, double ox,
                                                      double oy, double oz, double nx, double ny,
                                                      double nz);
MURVEL_API double MURVEL_CALL GetAngleLineToPlane(double lx, double ly, double lz, double dx,
                                                  double dy, double dz, double ox, double oy,
                                                  double oz, double nx, double ny, double nz);
MURVEL_API double MURVEL_CALL GetAngle2Planes(double o1x, double o1y, double o1z, double n1x,
                                              double n1y, double n1z, double o2x, double o2y,
                                              double o2z, double n2x, double n2y, double n2z);
MURVEL_API int32_t MURVEL_CALL GetIntersectionPointLineToPlane(double qx, double qy, double qz,
                                                               double mx, double my, double mz,
                                                               double sx, double sy, double sz,
                                                               double dx, double dy, double dz,
                                                               double* x, double* y, double* z);
MURVEL_API int32_t MURVEL_CALL GetIntersectionPoint3Planes(
    double o1x, double o1y, double o1z, double n1x, double n1y, double n1z, double o2x, double o2y,
    double o2z, double n2x, double n2y, double n2z, double o3x, double o3y, double o3z, double n3x,
    double n3y, double n3z, double* x, double* y, double* z);
MURVEL_API int32_t MURVEL_CALL GetIntersectionLine2Planes(double o1x, double o1y, double o1z,
                                                          double n1x, double n1y, double n1z,
                                                          double o2x, double o2y, double o2z,
                                                          double n2x, double n2y, double n2z,
                                                          double* px, double* py, double* pz,
                                                          double* dx, double* dy, double* dz);

/* ---- Curves and arcs ----------------------------------------------------------------- */

MURVEL_API void MURVEL_CALL GetSpline2Point(double x0, double y0, double x1, double y1, double x2,
                                            double y2, double t, double* x, double* y);
MURVEL_API void MURVEL_CALL GetSpline3Point(double x0, double y0, double x1, double y1, double x2,
                                            double y2, double x3, double y3, double t, double* x,
                                            double* y);
MURVEL_API void MURVEL_CALL GetBezierPoint(double x0, double y0, double x1, double y1, double x2,
                                           double y2, double x3, double y3, double t, double* x,
                                           double* y);
/* Control points (cxs, cys, *outN of them) of the uniform cubic B-spline through the n given
 * points, refined until a sweep moves no point by more than tol (at most a fixed number of
 * sweeps). n < 1 gives *outN = 0. Result 0; 0x101 when a work buffer cannot be allocated
 * (then *outN = 0 and nothing else is written). */
MURVEL_API int32_t MURVEL_CALL CalcSpline3Frame(int32_t n, const double* xs, const double* ys,
                                                int32_t closed, int32_t* outN, double* cxs,
                                                double* cys, double tol);
/* Arc from P1 with tangent t to P2; 0 when the tangent runs along the chord. */
MURVEL_API int32_t MURVEL_CALL CalcCenterArc(double x1, double y1, double tx, double ty, double x2,
                                             double y2, double* cx, double* cy, double* r,
                                             double* sa, double* ea, int32_t* reversed);
/* Arc from P1 to P2 through P3; 0 when the points are collinear. */
MURVEL_API int32_t MURVEL_CALL GetArcVal(double x1, double y1, double x2, double y2, double x3,
                                         double y3, double* cx, double* cy, double* r, double* sa,
                                         double* ea);
MURVEL_API int32_t MURVEL_CALL GetArcVal2(double x1, double y1, double x2, double y2, double x3,
                                          double y3, double* cx, double* cy, double* r, double* sa,
                                          double* ea, int32_t* reversed);
/* The point of the circle at angle (degrees). Both names are one function. */
MURVEL_API void MURVEL_CALL GetAnglePosition(double cx, double cy, double r, double angle,
                                             double* x, double* y);
MURVEL_API void MURVEL_CALL GetArcPoint(double cx, double cy, double r, double angle, double* x,
                                        double* y);

/* ---- Number and text conversion ------------------------------------------------------ */

/* Reads comma-separated numbers ("." decimal point, exponent e/E/d/D) into values[0..]:
 * always the first, at most count in all. A null values writes nothing. */
MURVEL_API void MURVEL_CALL GetVal(const char* text, double* values, int32_t count);
/* The value with 14 significant digits; decimals >= 0 keeps that many digits after the
 * point, -1 drops the point, -2 drops trailing zeros, -3 drops them and a bare point. Writes
 * at most 128 bytes including the terminator. Result 0. */
MURVEL_API int32_t MURVEL_CALL DoubleToString(double value, char* out, int32_t decimals);
/* Four-byte Microsoft Binary Format single to and from the IEEE single (bytes in memory
 * order). */
MURVEL_API void MURVEL_CALL MSBinToIEEE(const unsigned char src[4], unsigned char dst[4]);
MURVEL_API void MURVEL_CALL IEEEToMSBin(const unsigned char src[4], unsigned char dst[4]);
/* Sum of the elements up to the terminating 0, each times 0.01. */
MURVEL_API double MURVEL_CALL GetLTypeDefLength(const uint16_t* def);
/* Converts each single-byte character to its two-byte full-width form; double-byte
 * characters and bytes without a full-width form are copied. dst needs 2 * strlen(src) + 1
 * bytes. Result: the bytes written, without the terminator. */
MURVEL_API int32_t MURVEL_CALL HanToZen(const char* src, char* dst);

/* ---- Colour, registry, version and beep ---------------------------------------------- */

/* Beeps and returns the beep count 1, 2, 3, 4, 5, 1, 2, ... of the process. */
MURVEL_API int32_t MURVEL_CALL ZolBeep(int32_t unused);
MURVEL_API uint32_t MURVEL_CALL XorPALETTERGB(uint32_t a, uint32_t b);
MURVEL_API uint32_t MURVEL_CALL MakePALETTERGB(uint32_t c);
MURVEL_API uint32_t MURVEL_CALL GrayScaleRGB(uint32_t c);
/* Deletes root\subkey with every key below it: 1 deleted, 0 not. */
MURVEL_API int32_t MURVEL_CALL DeleteRegistry(MURVEL_HKEY root, const char* subkey);
/* One pass: deletes the deepest key of the first-sub-key chain below key\subkey; 1 when that
 * was key\subkey itself. */
MURVEL_API int32_t MURVEL_CALL DeleteRegistrySub(MURVEL_HKEY key, const char* subkey);
/* The file version (or else the product version) of the file into out, at most 260 bytes
 * including the terminator: 1 found, 0 not. */
MURVEL_API int32_t MURVEL_CALL GetProductVersion(const char* file, char* out);

/* ---- Expression evaluator ------------------------------------------------------------ */

/* Evaluates an arithmetic expression (+ - * / % ^, parentheses). Status: 0 evaluated,
 * 1 division or modulo by zero, 2 zero to a negative power, 0x8000 syntax error, 0x101 out
 * of memory. *result is 0 unless the status is 0. */
MURVEL_API int32_t MURVEL_CALL ParseString(const char* expression, double* result);

#ifdef __cplusplus
}
#endif

#endif /* MURVEL_H */
