#pragma once
// Murvel's internals shared by its source files: the rotation transform and its matrix
// operations, the beep counter, and small vector helpers. Nothing here is exported.
#include <atomic>
#include <cstdint>

#include "murvel/include/murvel.h"

namespace murvel {

using Matrix = double[4][4];

// The transform of the rotation functions, row-vector convention: a point (x, y, z) maps
// to (x, y, z, 1) x gTransform. Each thread has its own, so rotations on several threads do
// not disturb each other; after a rotation it holds the transform just applied.
extern thread_local Matrix gTransform;
// The counter of ZolBeep.
extern std::atomic<int32_t> gBeepCount;

void SetIdentityMatrix(Matrix m);
void ResetTransform();
void MultiplyMatrix(const Matrix a, const Matrix b, Matrix out);
// gTransform := gTransform x m.
void ConcatTransform(const Matrix m);
void TransformPoint(double* x, double* y, double* z);
void MakeTranslationMatrix(Matrix m, double tx, double ty, double tz);
void MakeRotationX(Matrix m, double s, double c);
void MakeRotationY(Matrix m, double s, double c);
void MakeRotationZ(Matrix m, double s, double c);
// The transforms into and out of a plane's own coordinates (O the origin, N along +z).
void BuildWorldToPlaneMatrix(double ox, double oy, double oz, double nx, double ny, double nz);
void BuildPlaneToWorldMatrix(double ox, double oy, double oz, double nx, double ny, double nz);

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;

// A lead byte of a double-byte character of code page 932.
inline bool is_lead_byte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The cosine for acos, held within [-1, 1] so that rounding cannot make it undefined.
inline double clamp_cosine(double c) {
    return c > 1.0 ? 1.0 : (c < -1.0 ? -1.0 : c);
}

// A vector of three doubles for the space functions.
struct V3 {
    double x, y, z;
};
inline V3 cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Runs the body of an export that allocates: a failed allocation gives the fallback
// result instead of an exception crossing the C boundary.
template <typename R, typename F>
R guarded(R fallback, F body) noexcept {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

// Status of a failed work-buffer allocation.
constexpr int32_t kOutOfMemory = 0x101;

}  // namespace murvel
