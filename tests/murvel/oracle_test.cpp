// The vector, line and plane functions checked against the same computation done with Eigen,
// on seeded random input.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <cmath>
#include <random>

#include "murvel/include/murvel.h"

namespace {

using Eigen::Vector3d;

// Fixture whose generator has a fixed seed, so every run draws the same inputs and a failure
// reproduces. Each TEST_F builds a fresh fixture, so each test restarts the sequence.
class Oracle : public ::testing::Test {
  protected:
    // A braced list is evaluated left to right, so x, y and z take successive draws, each in
    // [-100, 100).
    Vector3d vec() { return {u_(rng_), u_(rng_), u_(rng_)}; }
    double num() { return u_(rng_); }
    std::mt19937_64 rng_{20240611};
    std::uniform_real_distribution<double> u_{-100, 100};
    // Rounds for each randomized loop; the polygon test uses its own count of 300.
    static constexpr int kRounds = 2000;
};

// Relative closeness for values of the inputs' magnitude.
::testing::AssertionResult close(const Vector3d& a, const Vector3d& b, double tol = 1e-9) {
    // Tolerance grows with the larger norm but never drops below 1, so vectors near zero are
    // compared absolutely. For example, norms of 50 and 49 with tol 1e-9 allow a gap of 5e-8.
    const double scale = std::max({1.0, a.norm(), b.norm()});
    if ((a - b).norm() <= tol * scale) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.transpose() << ") vs (" << b.transpose() << ")";
}

TEST_F(Oracle, ProductsLengthsAndAngles) {
    for (int i = 0; i < kRounds; ++i) {
        const Vector3d a = vec(), b = vec();
        // Tolerance scales with the product of the lengths, the size of the dot product's rounding
        // error. Two vectors of length 100 allow 1e-5.
        EXPECT_NEAR(InnerProduct3(a.x(), a.y(), a.z(), b.x(), b.y(), b.z()), a.dot(b),
                    1e-9 * a.norm() * b.norm());
        Vector3d c;
        // Outputs are written through pointers straight into the Eigen vector's coordinates.
        OuterProduct3(&c.x(), &c.y(), &c.z(), a.x(), a.y(), a.z(), b.x(), b.y(), b.z());
        EXPECT_TRUE(close(c, a.cross(b)));
        EXPECT_NEAR(GetVectorLength3(a.x(), a.y(), a.z()), a.norm(), 1e-9 * a.norm());
        Vector3d n = a;
        NormalizeVector(&n.x(), &n.y(), &n.z());
        EXPECT_TRUE(close(n, a.normalized()));
        // atan2 of |a×b| and a·b gives an angle in radians in [0, π] that stays accurate near 0
        // and π. The test expects GetAngle2Vectors in the same unit and range.
        const double angle = std::atan2(a.cross(b).norm(), a.dot(b));
        EXPECT_NEAR(GetAngle2Vectors(a.x(), a.y(), a.z(), b.x(), b.y(), b.z()), angle, 1e-7);
    }
}

TEST_F(Oracle, PerpendicularsAndDistances) {
    for (int i = 0; i < kRounds; ++i) {
        const Vector3d p = vec(), l1 = vec(), l2 = vec(), d2 = vec();
        // Eigen's projection and distance need a unit direction, so the direction toward l2 is
        // normalized.
        const Eigen::ParametrizedLine<double, 3> line(l1, (l2 - l1).normalized());
        Vector3d f;
        ASSERT_EQ(GetPerpend3(p.x(), p.y(), p.z(), l1.x(), l1.y(), l1.z(), l2.x(), l2.y(), l2.z(),
                              &f.x(), &f.y(), &f.z()),
                  1);
        EXPECT_TRUE(close(f, line.projection(p), 1e-8));
        const Vector3d d = l2 - l1;
        // Unlike GetPerpend3, this takes the line as a point and a direction d, not two points.
        EXPECT_NEAR(GetDistancePointToLine(p.x(), p.y(), p.z(), l1.x(), l1.y(), l1.z(), d.x(),
                                           d.y(), d.z()),
                    line.distance(p), 1e-7);
        // Two lines: the distance between their closest points.
        const Vector3d n = d.cross(d2);
        // The distance between the lines l1 + t·d and p + s·d2 is the part of p − l1 along the
        // common normal d×d2. Random d and d2 are almost never parallel, so n can be normalized.
        const double skew = std::abs(n.normalized().dot(p - l1));
        EXPECT_NEAR(GetDistance2Lines(l1.x(), l1.y(), l1.z(), d.x(), d.y(), d.z(), p.x(), p.y(),
                                      p.z(), d2.x(), d2.y(), d2.z()),
                    skew, 1e-7);
    }
}

TEST_F(Oracle, RotationAboutAnAxis) {
    for (int i = 0; i < kRounds; ++i) {
        const Vector3d p = vec(), o = vec(), axis = vec();
        // num() times 3.6 gives an angle in [-360, 360). RotateXYZ takes degrees, which are
        // converted to radians for Eigen.
        const double angle = num() * 3.6;
        const Eigen::AngleAxisd rot(angle * M_PI / 180, axis.normalized());
        // Rotation about an axis through o: rotate the offset p − o, then add o back.
        const Vector3d want = o + rot * (p - o);
        Vector3d got = p;
        RotateXYZ(&got.x(), &got.y(), &got.z(), o.x(), o.y(), o.z(), axis.x(), axis.y(), axis.z(),
                  angle);
        EXPECT_TRUE(close(got, want, 1e-9));
    }
    // Axes along the coordinate axes take the branches without the x rotation.
    for (const Vector3d& axis : {Vector3d(1, 0, 0), Vector3d(-3, 0, 0), Vector3d(0, 0, 2)}) {
        const Vector3d p = vec();
        // 0.7 radians is passed to RotateXYZ as degrees with the origin as center, so the expected
        // value is just rot * p. The axis (-3,0,0) also checks a negative, non-unit axis.
        const Eigen::AngleAxisd rot(0.7, axis.normalized());
        Vector3d got = p;
        RotateXYZ(&got.x(), &got.y(), &got.z(), 0, 0, 0, axis.x(), axis.y(), axis.z(),
                  0.7 * 180 / M_PI);
        EXPECT_TRUE(close(got, rot * p));
    }
}

TEST_F(Oracle, PlaneTransformsProjectionsAndDistances) {
    for (int i = 0; i < kRounds; ++i) {
        const Vector3d p = vec(), o = vec(), n = vec();
        const Eigen::Hyperplane<double, 3> plane(n.normalized(), o);
        // Into the plane's coordinates: the height above the plane is z, distances stay.
        Vector3d q = p;
        // Checks that RotateXYZtoPlane returns 1 and gives coordinates with origin o and z along
        // the normal. z must equal the signed distance, and the distance from o must be kept.
        ASSERT_EQ(
            RotateXYZtoPlane(&q.x(), &q.y(), &q.z(), o.x(), o.y(), o.z(), n.x(), n.y(), n.z()), 1);
        EXPECT_NEAR(q.z(), plane.signedDistance(p), 1e-8);
        EXPECT_NEAR(q.norm(), (p - o).norm(), 1e-8);
        // The reverse transform must undo the forward one, bringing q back to p.
        RevRotateXYZtoPlane(&q.x(), &q.y(), &q.z(), o.x(), o.y(), o.z(), n.x(), n.y(), n.z());
        EXPECT_TRUE(close(q, p, 1e-9));
        // Projection with a unit normal.
        const Vector3d un = n.normalized();
        Vector3d pr = p;
        ProjectXYZtoPlane(&pr.x(), &pr.y(), &pr.z(), o.x(), o.y(), o.z(), un.x(), un.y(), un.z());
        EXPECT_TRUE(close(pr, plane.projection(p), 1e-8));
        EXPECT_NEAR(
            GetDistancePointToPlane(p.x(), p.y(), p.z(), o.x(), o.y(), o.z(), n.x(), n.y(), n.z()),
            plane.absDistance(p), 1e-8);
    }
}

TEST_F(Oracle, IntersectionsOfLinesAndPlanes) {
    for (int i = 0; i < kRounds; ++i) {
        const Vector3d q = vec(), m = vec(), s = vec(), d = vec();
        const Eigen::Hyperplane<double, 3> plane(m.normalized(), q);
        const Eigen::ParametrizedLine<double, 3> line(s, d);
        Vector3d x;
        ASSERT_EQ(
            GetIntersectionPointLineToPlane(q.x(), q.y(), q.z(), m.x(), m.y(), m.z(), s.x(), s.y(),
                                            s.z(), d.x(), d.y(), d.z(), &x.x(), &x.y(), &x.z()),
            1);
        // The looser 1e-6 allows for lines nearly parallel to the plane, where the meeting point
        // is far off and ill-conditioned.
        EXPECT_TRUE(close(x, line.intersectionPoint(plane), 1e-6));

        // Three planes: the solution of the linear system.
        const Vector3d o1 = vec(), n1 = vec(), o2 = vec(), n2 = vec(), o3 = vec(), n3 = vec();
        Eigen::Matrix3d a;
        // Each row is a normal, so plane i reads n_i·y = n_i·o_i, and full-pivot LU solves the
        // system.
        a << n1.transpose(), n2.transpose(), n3.transpose();
        const Vector3d rhs(n1.dot(o1), n2.dot(o2), n3.dot(o3));
        Vector3d y;
        ASSERT_EQ(
            GetIntersectionPoint3Planes(o1.x(), o1.y(), o1.z(), n1.x(), n1.y(), n1.z(), o2.x(),
                                        o2.y(), o2.z(), n2.x(), n2.y(), n2.z(), o3.x(), o3.y(),
                                        o3.z(), n3.x(), n3.y(), n3.z(), &y.x(), &y.y(), &y.z()),
            1);
        EXPECT_TRUE(close(y, a.fullPivLu().solve(rhs), 1e-6));

        // Two planes: the line lies in both and runs along n1 x n2.
        Vector3d lp, ld;
        ASSERT_EQ(GetIntersectionLine2Planes(o1.x(), o1.y(), o1.z(), n1.x(), n1.y(), n1.z(), o2.x(),
                                             o2.y(), o2.z(), n2.x(), n2.y(), n2.z(), &lp.x(),
                                             &lp.y(), &lp.z(), &ld.x(), &ld.y(), &ld.z()),
                  1);
        // The direction must equal n1×n2 in length and sign, not merely be parallel to it.
        EXPECT_TRUE(close(ld, n1.cross(n2)));
        const Eigen::Hyperplane<double, 3> h1(n1.normalized(), o1), h2(n2.normalized(), o2);
        EXPECT_NEAR(h1.signedDistance(lp), 0, 1e-6 * std::max(1.0, lp.norm()));
        EXPECT_NEAR(h2.signedDistance(lp), 0, 1e-6 * std::max(1.0, lp.norm()));
        // A point whose offset is perpendicular to the direction is the line's point nearest the
        // origin.
        EXPECT_NEAR(ld.dot(lp), 0,
                    1e-6 * ld.norm() * std::max(1.0, lp.norm()));  // nearest the origin
    }
}

TEST_F(Oracle, IntersectionOfMeetingLines) {
    for (int i = 0; i < kRounds; ++i) {
        // Two lines through a common point X, in general position.
        const Vector3d x = vec(), u = vec(), v = vec();
        // x lies inside segment p1–p2 (parameters −0.3 and 0.9) and inside segment p3–p4 (−0.6 and
        // 0.4), but is not the midpoint of either.
        const Vector3d p1 = x - 0.3 * u, p2 = x + 0.9 * u, p3 = x - 0.6 * v, p4 = x + 0.4 * v;
        Vector3d got;
        const int r =
            GetIntersection3(p1.x(), p1.y(), p1.z(), p2.x(), p2.y(), p2.z(), p3.x(), p3.y(), p3.z(),
                             p4.x(), p4.y(), p4.z(), &got.x(), &got.y(), &got.z());
        // Nearly parallel pairs (|cos| > 0.999) are skipped after the call. They still run
        // GetIntersection3, but its result isn't checked because the crossing is ill-conditioned.
        if (std::abs(u.normalized().dot(v.normalized())) > 0.999) continue;
        ASSERT_EQ(r, 1);
        EXPECT_TRUE(close(got, x, 1e-6));
    }
}

TEST_F(Oracle, NormalsAndPointInPolygon) {
    for (int i = 0; i < 300; ++i) {
        // A convex polygon in a random plane: a regular k-gon mapped by a random rotation.
        const int k = 3 + i % 8;
        const Eigen::Quaterniond rot = Eigen::Quaterniond::UnitRandom();
        const Vector3d c = vec();
        std::vector<double> xs, ys, zs;
        // j runs up to k and j % k wraps to 0, so the first vertex is repeated to close the ring,
        // and k + 1 points are passed.
        for (int j = 0; j <= k; ++j) {
            const double t = 2 * M_PI * (j % k) / k;
            const Vector3d p = c + rot * Vector3d(10 * std::cos(t), 10 * std::sin(t), 0);
            xs.push_back(p.x());
            ys.push_back(p.y());
            zs.push_back(p.z());
        }
        Vector3d n;
        GetNormalVector(k + 1, xs.data(), ys.data(), zs.data(), &n.x(), &n.y(), &n.z());
        // Area of a regular k-gon of radius 10 is k/2 · 100 · sin(2π/k). For k = 4 that is 200,
        // the square with diagonal 20. The normal is expected to be unnormalized, with length
        // twice the area, along the rotated +z of the counterclockwise vertices.
        const double area = 0.5 * k * 100 * std::sin(2 * M_PI / k);
        EXPECT_TRUE(close(n, 2 * area * (rot * Vector3d(0, 0, 1)), 1e-8));
        // (3,-2) lies within the triangle's inradius of 5, so it is inside every k-gon. Its z of 7
        // puts it off the plane, so Inside must ignore height. (12,0.5) lies beyond radius 10, so
        // it is outside for every k.
        const Vector3d in = c + rot * Vector3d(3, -2, 7), out = c + rot * Vector3d(12, 0.5, -4);
        EXPECT_EQ(Inside(in.x(), in.y(), in.z(), k + 1, xs.data(), ys.data(), zs.data()), 1);
        EXPECT_EQ(Inside(out.x(), out.y(), out.z(), k + 1, xs.data(), ys.data(), zs.data()), 0);
    }
}

}  // namespace
