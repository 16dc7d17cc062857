// The host's search by position with its filters, the plane-geometry answers, measures of
// a primitive or complex entity, and new dimension numbers.
#include <cmath>
#include <numbers>

#include "control/module.h"
#include "tests/host/host_fixture.h"

using namespace host_test;
using host::Record;
using platform::com::Variant;

namespace {

class SearchTest : public HostTest {
  protected:
    // line 0, circle 1, point 2, text 3, arc 4 (with its continuation at 5).
    void SetUp() override {
        HostTest::SetUp();
        request("HostCreateLine", {R(0), R(0), R(10), R(0)});
        request("HostCreateCircle", {R(20), R(0), R(5)});
        request("HostCreatePoint", {R(0), R(3)});
        request("HostCreateText", {S("T"), R(40), R(0), R(2), R(0), I(0)});
        request("HostCreateArc", {R(60), R(0), R(5), R(0), R(90)});
    }
    // The parameter order differs from the request's: locklayer is sent second, after sel, but
    // comes last here so that most calls can leave it out.
    int32_t search(double x, double y, int16_t sel = 0, bool range = true, int32_t start = 0,
                   bool package = false, int16_t locklayer = 0) {
        return request("HostSearchPrimitive",
                       {R(x), R(y), I(sel), I(locklayer), B(range), L(start), B(package)})
            .i4_value();
    }
};

// Turns an answer of any of the three types into a double so that one table can check every
// request's result.
double number(const Variant& v) {
    switch (v.type()) {
        case platform::com::VT_R8:
            return v.r8_value();
        case platform::com::VT_I4:
            return v.i4_value();
        default:
            return v.i2_value();
    }
}

}  // namespace

TEST_F(SearchTest, FindsTheNearestThatFits) {
    struct Case {
        double x, y;
        int16_t sel;
        bool range;
        int32_t start;
        int32_t want;
    };
    const Case cases[] = {
        {5, 0.5, 0, true, 0, 0},     // the line
        {0, 2.5, 0, true, 0, 2},     // the point is nearer than the line
        {25.2, 0, 0, true, 0, 1},    // on the circle
        {65, 0.1, 0, true, 0, 4},    // the arc's start; never its continuation
        {40.5, 0, 0, true, 0, 3},    // the text's insertion point
        {100, 100, 0, true, 0, -1},  // nothing within the search distance
        {100, 100, 0, false, 0, 4},  // the nearest anywhere
        {5, 0.5, 0, false, 1, 2},    // from position 1 on
        {5, 0.5, 1, false, 0, 1},    // selected only: the circle
        {5, 0.5, 2, false, 0, 0},    // unselected only
        {5, 0.5, 0, true, 99, -1},
    };
    // After this call on entity 1, the sel 1 rows find the circle as selected and the sel 2 rows
    // find the line as unselected.
    request("HostSetFlag", {L(1), L(1), B(true)});
    // The last row starts at 99, past every slot, and finds nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(search(c.x, c.y, c.sel, c.range, c.start), c.want)
            << c.x << ", " << c.y << " sel " << c.sel << " start " << c.start;
    }
    // By kind, and with locked layers skipped.
    EXPECT_EQ(request("HostSearchPrimitiveMode",
                      {L(3), R(5), R(0.5), I(0), I(0), B(false), L(0), B(false)})
                  .i4_value(),
              1);
    // Locking layer 1 hides the line only from searches whose locklayer argument is 1.
    request("HostLayerLock", {L(1), L(1), B(false)});
    EXPECT_EQ(search(5, 0.5), 0);
    EXPECT_EQ(search(5, 0.5, 0, true, 0, false, 1), -1);
}

TEST_F(SearchTest, PackageSearchAnswersTheHeadAndOldHostsGetTheOlderEvent) {
    // Two segments with id 10, at x 100..110 and 110..120, go into slots 6 and 7; the second
    // carries flag 8, and a package search then answers 6 for a hit on 7.
    for (int i = 0; i < 2; ++i) {
        rec().ClearRecord();
        rec().id = 10;
        rec().x1 = 100 + 10 * i;
        rec().x2 = 110 + 10 * i;
        rec().flag = i == 0 ? 0 : 8;
        ctl->HostAddData();
    }
    // A plain search at x 115 finds the second segment itself.
    EXPECT_EQ(search(115, 0.1), 7);
    EXPECT_EQ(search(115, 0.1, 0, true, 0, true), 6);
    control::ZolOptModule120::gHostVersion = "2, 0, 2, 5";
    // Cleared so that event_ids lists only the search's own event.
    host.clear_events();
    EXPECT_EQ(search(115, 0.1, 0, true, 0, true), 7);  // no package flag in the older event
    EXPECT_EQ(host.event_ids(), std::vector<platform::com::DispId>{195});
}

TEST_F(SearchTest, PlaneGeometryAnswers) {
    // The y of the points where the unit circles about (0,0) and (1,0) meet, at x 0.5.
    const double half = std::sqrt(3.0) / 2;
    struct Case {
        const char* request;
        std::vector<double> in;
        size_t outputs;
        double result;
        std::vector<double> out;  // NAN: not looked at
    };
    // The in values go as doubles, followed by one reference per output, each starting at -9, so
    // an expected -9 means the output is left alone. For example, HostSubKakudo with 0, -1 answers
    // 1.5π; HostNormalizeDegree folds -30 to 330 and 725 to 5, but 720 to 360 rather than 0;
    // HostGetIntersection's first pair meets at (2,0), beyond the segment 0..1, and answers -1,
    // while its second meets at (1,0), within both, and answers 1.
    const std::vector<Case> cases = {
        {"HostSubKakudo", {0, -1}, 0, 1.5 * std::numbers::pi, {}},
        {"HostSubKakudo", {0, 0}, 0, 0, {}},
        {"HostSubKakudoD", {-1, 0}, 0, 180, {}},
        {"HostNormalizeDegree", {-30}, 0, 330, {}},
        {"HostNormalizeDegree", {725}, 0, 5, {}},
        {"HostNormalizeDegree", {720}, 0, 360, {}},
        // A whole number of turns above 360 folds to 360, as 720 does.
        {"HostNormalizeDegree", {1e300}, 0, 360, {}},
        {"HostNormalizeDegree", {1e300 + 1e285}, 0, std::fmod(1e300 + 1e285, 360.0), {}},
        {"HostOnArcCheck", {350, 10, 0}, 0, -1, {}},
        {"HostOnArcCheck", {10, 350, 0}, 0, 0, {}},
        {"HostOnArcCheck", {0, 90, 90}, 0, 0, {}},
        {"HostParallel", {0, 0, 1, 1, 2, 2, 3, 3}, 0, -1, {}},
        {"HostParallel", {0, 0, 1, 1, 2, 2, 3, 4}, 0, 0, {}},
        {"HostGetPerpend", {5, 5, 0, 0, 10, 0}, 2, -1, {5, 0}},
        {"HostGetPerpend", {5, 5, 1, 1, 1, 1}, 2, 0, {-9, -9}},
        {"HostGetIntersection", {0, 0, 1, 0, 2, -1, 2, 1}, 2, -1, {2, 0}},
        {"HostGetIntersection", {0, 0, 2, 0, 1, -1, 1, 1}, 2, 1, {1, 0}},
        {"HostGetIntersection", {0, 0, 1, 0, 2, 0, 3, 0}, 2, 0, {-9, -9}},
        {"HostGetInterCircleLine", {0, 0, 1, -2, 0, 2, 0}, 4, 2, {-1, 0, 1, 0}},
        {"HostGetInterCircleLine", {0, 0, 1, -2, 1, 2, 1}, 4, 1, {0, 1, -9, -9}},
        {"HostGetInterCircleSegment", {0, 0, 1, 0, 0, 2, 0}, 4, 1, {1, 0, NAN, NAN}},
        {"HostGetInterArcLine", {0, 0, 1, 0, 90, 0.5, -2, 0.5, 2}, 4, 1, {0.5, half, NAN, NAN}},
        {"HostGetInterCircleCircle", {0, 0, 1, 1, 0, 1}, 4, 2, {0.5, half, 0.5, -half}},
        {"HostGetInterCircleArc", {0, 0, 1, 1, 0, 1, 90, 270}, 4, 2, {0.5, half, 0.5, -half}},
        {"HostGetInterArcArc", {0, 0, 1, 0, 90, 1, 0, 1, 90, 270}, 4, 1, {0.5, half, NAN, NAN}},
        {"HostClipCode", {5, 5, 0, 10, 0, 10}, 0, 0, {}},
        {"HostClipCode", {-1, 11, 0, 10, 0, 10}, 0, 9, {}},
    };
    for (const auto& c : cases) {
        // The request name and first input label any failure.
        SCOPED_TRACE(std::string(c.request) + " " + std::to_string(c.in[0]));
        std::vector<double> out(c.outputs, -9);
        std::vector<Variant> args;
        for (double v : c.in)
            args.push_back(R(v));
        for (double& v : out)
            args.push_back(Variant::ref(v));
        EXPECT_NEAR(number(request(c.request, args)), c.result, 1e-9);
        for (size_t i = 0; i < c.out.size(); ++i) {
            // NaN marks an output the case does not check, such as the unused second point when
            // only one is found.
            if (std::isnan(c.out[i])) continue;
            EXPECT_NEAR(out[i], c.out[i], 1e-9) << "output " << i;
        }
    }
    double x = 0, y = 0;
    // Radius 2 at 90 degrees about the origin gives (0,2).
    request("HostGetArcPoint", {R(0), R(0), R(2), R(90), Variant::ref(x), Variant::ref(y)});
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 2, 1e-12);
    // Values that are not numbers get no answer.
    EXPECT_EQ(request("HostNormalizeDegree", {R(NAN)}).r8_value(), 0);
    EXPECT_EQ(request("HostSubKakudoD", {R(INFINITY), R(1)}).r8_value(), 0);
}

TEST_F(SearchTest, MeasuresOfPrimitivesAndComplexEntities) {
    // The circle in slot 1 has radius 5, so area 25π and length 10π; the quarter arc in slot 4,
    // also of radius 5, has length 2.5π, and the line in slot 0 has length 10.
    EXPECT_NEAR(request("HostGetAreaPrimitive", {L(1)}).r8_value(), 25 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(request("HostGetLengthPrimitive", {L(1)}).r8_value(), 10 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(request("HostGetLengthPrimitive", {L(4)}).r8_value(), 2.5 * std::numbers::pi, 1e-9);
    EXPECT_EQ(request("HostGetLengthPrimitive", {L(0)}).r8_value(), 10);
    EXPECT_EQ(request("HostGetAreaPrimitive", {L(5)}).r8_value(), 0);  // a continuation slot
    // (21,1) lies inside the circle about (20,0) and (30,1) outside it.
    EXPECT_TRUE(ask("HostPtInPolyline", {L(1), R(21), R(1)}));
    EXPECT_FALSE(ask("HostPtInPolyline", {L(1), R(30), R(1)}));

    // A closed square of four segments at 100..110.
    const double corners[][2] = {{100, 0}, {110, 0}, {110, 10}, {100, 10}};
    // Each side runs from corner i to corner i+1, wrapping back to the first, so the four records
    // close the square; only the first has flag 0, and the whole is asked for as entity 6.
    for (int i = 0; i < 4; ++i) {
        rec().ClearRecord();
        rec().id = 10;
        rec().x1 = corners[i][0];
        rec().y1 = corners[i][1];
        rec().x2 = corners[(i + 1) % 4][0];
        rec().y2 = corners[(i + 1) % 4][1];
        rec().flag = i == 0 ? 0 : 8;
        ctl->HostAddData();
    }
    // The 10 by 10 square gives area 100 and length 40.
    EXPECT_EQ(request("HostGetAreaPrimitive", {L(6)}).r8_value(), 100);
    EXPECT_EQ(request("HostGetLengthPrimitive", {L(6)}).r8_value(), 40);
    EXPECT_TRUE(ask("HostPtInPolyline", {L(6), R(105), R(5)}));
    EXPECT_FALSE(ask("HostPtInPolyline", {L(6), R(115), R(5)}));

    // A circle of radius 2 at the origin, asked for as number 0; at this radius its area and
    // circumference are both 4π.
    request("HostSetCircleWBZ", {R(0), R(0), R(2)});
    EXPECT_NEAR(request("HostGetAreaPrimitiveWBZ", {L(0)}).r8_value(), 4 * std::numbers::pi, 1e-9);
    EXPECT_NEAR(request("HostGetLengthPrimitiveWBZ", {L(0)}).r8_value(), 4 * std::numbers::pi,
                1e-9);
    EXPECT_TRUE(ask("HostPtInPolylineWBZ", {L(0), R(1), R(1)}));
}

TEST_F(SearchTest, NewDimensionNumbersAreUnused) {
    // Dimension numbers 1, 2 and 4 are taken.
    for (int32_t dim : {1, 2, 4})
        request("HostCreateDimPoint", {L(dim), R(0), R(0)});
    // Asked with 0, the answer is the free 3 in the gap; asked with 4, which is taken, it is 5;
    // INT32_MAX is free and answered as asked.
    EXPECT_EQ(request("HostSearchNewDimNo", {L(0)}).i4_value(), 3);
    EXPECT_EQ(request("HostSearchNewDimNo", {L(4)}).i4_value(), 5);
    EXPECT_EQ(request("HostSearchNewDimNo", {L(INT32_MAX)}).i4_value(), INT32_MAX);
}
