// The rotation transform and its matrix operations.
#include <cstring>

#include "murvel/internal.h"

namespace murvel {

// The transform that TransformPoint applies. It is thread_local, so each thread builds its own. A
// thread that never calls ResetTransform starts from the all-zero matrix, which sends every point
// to the origin.
thread_local Matrix gTransform = {};

void SetIdentityMatrix(Matrix m) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
}

void ResetTransform() {
    SetIdentityMatrix(gTransform);
}

// Row-major product a×b. out must not alias a or b, because entries of out are written while a and
// b are still being read; ConcatTransform passes a temporary for that reason.
void MultiplyMatrix(const Matrix a, const Matrix b, Matrix out) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[i][k] * b[k][j];
            out[i][j] = s;
        }
}

// Points are row vectors, so gTransform×m applies the transform built so far first and m after it.
void ConcatTransform(const Matrix m) {
    Matrix t;
    MultiplyMatrix(gTransform, m, t);
    std::memcpy(gTransform, t, sizeof t);
}

// The point is taken as the row vector (x, y, z, 1), so row 3 adds the translation: after
// MakeTranslationMatrix(m, 2, 0, 0), the point (1, 1, 1) becomes (3, 1, 1).
void TransformPoint(double* x, double* y, double* z) {
    const double px = *x, py = *y, pz = *z;
    const Matrix& m = gTransform;
    *x = px * m[0][0] + py * m[1][0] + pz * m[2][0] + m[3][0];
    *y = px * m[0][1] + py * m[1][1] + pz * m[2][1] + m[3][1];
    *z = px * m[0][2] + py * m[1][2] + pz * m[2][2] + m[3][2];
}

void MakeTranslationMatrix(Matrix m, double tx, double ty, double tz) {
    SetIdentityMatrix(m);
    m[3][0] = tx;
    m[3][1] = ty;
    m[3][2] = tz;
}

// s and c are used as given and nothing checks that s²+c² is 1. With s=1 and c=0, the point (0, 1,
// 0) maps to (0, 0, 1).
void MakeRotationX(Matrix m, double s, double c) {
    SetIdentityMatrix(m);
    m[1][1] = c;
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
}

void MakeRotationY(Matrix m, double s, double c) {
    SetIdentityMatrix(m);
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
}

void MakeRotationZ(Matrix m, double s, double c) {
    SetIdentityMatrix(m);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
}

}  // namespace murvel
