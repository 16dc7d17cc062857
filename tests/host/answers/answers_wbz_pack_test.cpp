// The list of double values, the clip by a polygon built from it, and searching the work
// buffer.
#include <cmath>

#include "host/answers/answers.h"
#include "tests/host/host_fixture.h"

using namespace host_test;
using host::Record;
using platform::com::Variant;

// The line y 5 meets the triangle's edge x + y = 10 at x 5, and (9, 9) lies outside it, so two
// results are expected: the cut line and the point (2, 2).
TEST_F(HostTest, PolygonClipTakesTheListsPoints) {
    request("HostCreateLine", {R(-10), R(5), R(30), R(5)});
    request("HostCreatePoint", {R(2), R(2)});
    request("HostCreatePoint", {R(9), R(9)});
    // A triangle (0, 0), (10, 0), (0, 10): the line is cut at x 0 and 5.
    EXPECT_EQ(request("HostClipByPolygon", {L(2), S("0, 10, 0"), S("0, 0, 10"), B(true), B(false)})
                  .i4_value(),
              2);
    const auto work = live(drawing().work);
    ASSERT_EQ(work.size(), 2u);
    EXPECT_NEAR(work[0]->x1, 0, 1e-9);
    EXPECT_NEAR(work[0]->x2, 5, 1e-9);
    EXPECT_EQ(work[1]->x1, 2);
    // The list's entries hold the vertices.
    int32_t count = 0;
    send(host::ev::ZolGetnADouble, {Variant::ref(count)});
    EXPECT_EQ(count, 3);

    // A list that is not the polygon described, or too small, clips nothing.
    EXPECT_EQ(
        request("HostClipByPolygon", {L(1), S("0, 10"), S("0, 0"), B(true), B(false)}).i4_value(),
        -1);
    // An index of 5, and INT32_MAX below, points past the three entries of the list.
    int32_t last = 5, select = 0, cut = 1, result = 0;
    send(host::ev::ZolClipByPolytoWBZ,
         {Variant::ref(last), Variant::ref(select), Variant::ref(cut), Variant::ref(result)});
    EXPECT_EQ(result, -1);
    last = INT32_MAX;
    send(host::ev::ZolClipByPolytoWBZ,
         {Variant::ref(last), Variant::ref(select), Variant::ref(cut), Variant::ref(result)});
    EXPECT_EQ(result, -1);
    // A polygon of more than 4096 vertices is refused: each entity clipped costs a pass
    // over its edges.
    std::string xs, ys;
    // 4097 points on a circle of radius 10, one more than the limit.
    for (int i = 0; i <= 4096; ++i) {
        const double a = i * 2 * 3.141592653589793 / 4097;
        xs += (i ? ", " : "") + std::to_string(10 * std::cos(a));
        ys += (i ? ", " : "") + std::to_string(10 * std::sin(a));
    }
    EXPECT_EQ(request("HostClipByPolygon", {L(4096), S(xs), S(ys), B(true), B(false)}).i4_value(),
              -1);
    // Refused clips leave the work buffer as it was.
    EXPECT_EQ(live(drawing().work).size(), 2u);
}

TEST_F(HostTest, DoubleListIsBounded) {
    request("HostClipByPolygon", {L(-1), S(""), S(""), B(true), B(false)});
    // Each entry of the list holds six doubles, and the last argument receives the new entry's
    // index.
    double d[6] = {1, 2, 3, 4, 5, 6};
    int32_t position = 0;
    std::vector<Variant> add;
    for (double& v : d)
        add.push_back(Variant::ref(v));
    add.push_back(Variant::ref(position));
    send(host::ev::ZolAddADouble, add);
    EXPECT_EQ(position, 0);
    int32_t n = 0;
    double got[6] = {};
    std::vector<Variant> get = {Variant::ref(n)};
    for (double& v : got)
        get.push_back(Variant::ref(v));
    send(host::ev::ZolGetADouble, get);
    EXPECT_EQ(got[5], 6);
    // A missing entry leaves the output values as they were.
    n = 1;  // no such entry
    got[5] = -1;
    send(host::ev::ZolGetADouble, get);
    EXPECT_EQ(got[5], -1);
    // Stops the sink recording the thousands of events in the fill loop.
    host.sink().set_recording(false);
    while (drawing().doubles.size() < host::Drawing::kDoubleListSize)
        send(host::ev::ZolAddADouble, add);
    // An add to a full list answers -1 and adds nothing.
    send(host::ev::ZolAddADouble, add);
    EXPECT_EQ(position, -1);
    EXPECT_EQ(drawing().doubles.size(), host::Drawing::kDoubleListSize);
}

TEST_F(HostTest, WorkBufferIsSearchedAndPacked) {
    request("HostSetLineWBZ", {R(0), R(0), R(10), R(0)});
    request("HostSetCircleWBZ", {R(20), R(0), R(5)});
    const auto search = [&](int32_t mode, double x) {
        return request("HostSearchPrimitiveModeWBZ",
                       {L(mode), R(x), R(0.5), I(0), I(0), B(true), L(0), B(false)})
            .i4_value();
    };
    // The line from (0, 0) to (10, 0) is entry 0 and the circle about (20, 0) of radius 5 is entry
    // 1; (5, 0) lies on the line.
    EXPECT_EQ(request("HostSearchPrimitiveWBZ", {R(5), R(0.5), I(0), I(0), B(true), L(0), B(false)})
                  .i4_value(),
              0);
    EXPECT_EQ(search(3, 25), 1);
    // In mode 3, the point (5, 0) on the line finds nothing, while (25, 0) on the circle finds
    // entry 1.
    EXPECT_EQ(search(3, 5), -1);
    // Searches and edits of the buffer leave the drawing's entities untouched.
    EXPECT_TRUE(drawing().entities.empty());
    EXPECT_TRUE(ask("HostDeleteDataWBZ", {L(0)}));
    request("HostPackDataWBZ");
    // After the line is deleted, packing moves the circle to index 0.
    EXPECT_EQ(search(0, 25), 0);
}
