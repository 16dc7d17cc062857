// The widening of a box that murvel.h lets an optimizing compiler put in line must give the
// bits the library's SetMinmaxXYZ gives, on the cases of widening_cases.h. Built against the
// shipped library, as a caller would be.
#include <gtest/gtest.h>

#include <murvel.h>

#include "widening_cases.h"

namespace {

// The library's own function: a call through a pointer the compiler cannot see through.
widening::Widen library_widen() {
    static widening::Widen volatile f = &SetMinmaxXYZ;
    return f;
}

TEST(SetMinmaxXYZInline, WidensTheBoxToTheLibrarysBits) {
#ifndef MURVEL_INLINE_SETMINMAXXYZ
    GTEST_SKIP() << "murvel.h widens in line only for optimized GCC or Clang builds";
#endif
    const auto in_line = [](double x, double y, double z, double* minx, double* miny,
                            double* minz, double* maxx, double* maxy, double* maxz) {
        SetMinmaxXYZ(x, y, z, minx, miny, minz, maxx, maxy, maxz);
    };
    widening::expect_same_bits(in_line, library_widen());
}

}  // namespace
