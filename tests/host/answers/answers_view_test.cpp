// The host's view: its rectangles and ratio from the window and the viewport, coordinate
// conversions that round-trip, grid and draft settings, and the shift snaps.
#include <cmath>

#include "tests/host/host_fixture.h"

using namespace host_test;
using platform::com::Variant;

namespace {

// Helpers that pass doubles by reference, so that each request's answers can be read back from
// locals that start at zero.
class ViewTest : public HostTest {
  protected:
    // Returns the four doubles the host writes back, in the order they were passed.
    std::vector<double> four(const char* request_name) {
        double a = 0, b = 0, c = 0, d = 0;
        request(request_name, {Variant::ref(a), Variant::ref(b), Variant::ref(c), Variant::ref(d)});
        return {a, b, c, d};
    }
    // Converts (x, y) by a request of four doubles, the last two answered.
    std::pair<double, double> convert(const char* request_name, double x, double y) {
        double ox = 0, oy = 0;
        request(request_name, {R(x), R(y), Variant::ref(ox), Variant::ref(oy)});
        return {ox, oy};
    }
};

}  // namespace

// With k = 700 / 297 ≈ 2.357 pixels a unit, the 1000-pixel width shows 1000 / k ≈ 424.3 units, so
// the view runs from x 0 to 424.3 and from y 297 at the top down to 0.
TEST_F(ViewTest, RectanglesAndRatioFollowWindowAndViewport) {
    // The window 420 x 297 fits the 1000 x 700 pixel view by its height.
    const double k = 700 / 297.0;
    EXPECT_DOUBLE_EQ(request("HostGetratio").r8_value(), k);
    const auto v = four("HostGetWindowVRect");
    EXPECT_DOUBLE_EQ(v[0], 0);
    EXPECT_DOUBLE_EQ(v[1], 297);
    EXPECT_DOUBLE_EQ(v[2], 1000 / k);
    // Near rather than equal, since 297 less 700 / k need not come out exactly zero in doubles.
    EXPECT_NEAR(v[3], 0, 1e-12);
    const auto clip = four("HostGetClippingRect");
    // The clipping rectangle is the same area, reordered as left, bottom, right, top.
    EXPECT_EQ(clip, (std::vector<double>{v[0], v[3], v[2], v[1]}));
    EXPECT_EQ(four("HostGetWindowSRect"), (std::vector<double>{0, 0, 1000, 700}));

    // From (10, 10) to (850, 604) is 840 x 594 pixels, and 840 / 420 = 594 / 297 = 2.
    request("HostSetViewPort", {L(10), L(10), L(850), L(604)});
    EXPECT_DOUBLE_EQ(request("HostGetratio").r8_value(), 2);
    double a = 0, b = 0;
    // Two pixels a unit on each axis here, and its inverse of 0.5 from HostGetSV.
    request("HostGetVS", {Variant::ref(a), Variant::ref(b)});
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(2.0, 2.0));
    request("HostGetSV", {Variant::ref(a), Variant::ref(b)});
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(0.5, 0.5));
    // Viewports of no size or absurd size are refused.
    for (auto [x2, y2] : {std::pair{10, 700}, std::pair{2000000, 700}, std::pair{INT32_MIN, 0}})
        request("HostSetViewPort", {L(10), L(10), L(x2), L(y2)});
    // The screen rectangle is still that of the last accepted viewport.
    EXPECT_EQ(four("HostGetWindowSRect"), (std::vector<double>{0, 0, 840, 594}));
}

TEST_F(ViewTest, ConversionsRoundTrip) {
    double scale = 1 / 500.0, ox = 1000, oy = 148500;
    ctl->HostSetPlotScale(scale);
    ctl->HostSetPaperOrg(ox, oy);
    // Paper millimetres from the lower-left corner of A3 landscape.
    const auto paper = convert("HostWDConv", 1000, 0);
    EXPECT_NEAR(paper.first, 0, 1e-9);
    EXPECT_NEAR(paper.second, 0, 1e-9);
    // 500 world units make one paper millimetre, so 420 * 500 to the right of x 1000 is the
    // paper's right edge at 420.
    const auto top_right = convert("HostWDConv", 1000 + 420 * 500, 148500);
    EXPECT_NEAR(top_right.first, 420, 1e-9);
    EXPECT_NEAR(top_right.second, 297, 1e-9);
    // The tolerance of 1e-6 allows for rounding through the scale at coordinates up to 1e6.
    for (auto [x, y] : {std::pair{0.0, 0.0}, std::pair{-1234.5, 98765.25}, std::pair{1e6, -3.0}}) {
        const auto d = convert("HostWDConv", x, y);
        const auto w = convert("HostDWConv", d.first, d.second);
        EXPECT_NEAR(w.first, x, 1e-6);
        EXPECT_NEAR(w.second, y, 1e-6);
    }

    // Screen pixels: y down from the window's top; nFlag says whether the point is in view.
    double sx = 0, sy = 0;
    int32_t flag = 0;
    // A y of 148.5 is half the window's height, so it lands on the same pixel whether y is counted
    // down from the top or up from the bottom.
    request("HostVSConv",
            {R(210), R(148.5), Variant::ref(sx), Variant::ref(sy), Variant::ref(flag)});
    const double k = 700 / 297.0;
    EXPECT_DOUBLE_EQ(sx, 210 * k);
    EXPECT_DOUBLE_EQ(sy, 148.5 * k);
    EXPECT_EQ(flag, 1);
    flag = 1;  // whole pixels asked for
    request("HostVSConv", {R(-10), R(0), Variant::ref(sx), Variant::ref(sy), Variant::ref(flag)});
    // -10 * k ≈ -23.57 is rounded to -24, and being left of the view clears the flag.
    EXPECT_EQ(sx, std::round(-10 * k));
    EXPECT_EQ(flag, 0);
    // Back from the screen, snapped to the grid when asked.
    double x = 0, y = 0;
    flag = 1;
    // Pixel 100 is 100 / k ≈ 42.43 units across and 297 − 42.43 ≈ 254.57 units up, and these snap
    // to 40 and 250.
    request("HostSVConv", {R(100), R(100), Variant::ref(x), Variant::ref(y), Variant::ref(flag)});
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 250);
    EXPECT_EQ(flag, 1);
}

TEST_F(ViewTest, GridAndDraftSettings) {
    request("HostSetGrid", {R(5), R(2.5)});
    // A zero spacing here and a NaN on the next line are both refused, so the grid stays at 5 by
    // 2.5.
    request("HostSetGrid", {R(0), R(1)});
    request("HostSetGrid", {R(1), R(NAN)});
    double gx = 0, gy = 0;
    request("HostGetGrid", {Variant::ref(gx), Variant::ref(gy)});
    EXPECT_EQ(std::make_pair(gx, gy), std::make_pair(5.0, 2.5));
    request("HostSetGridOrg", {R(1), R(-1)});
    request("HostGetGridOrg", {Variant::ref(gx), Variant::ref(gy)});
    EXPECT_EQ(std::make_pair(gx, gy), std::make_pair(1.0, -1.0));
    // The whole colour value is kept, top byte included.
    request("HostSetGridColor", {L(0x7F00FF00)});
    EXPECT_EQ(request("HostGetGridColor").i4_value(), 0x7F00FF00);
    // The grid is not shown until it is turned on.
    EXPECT_FALSE(ask("HostGetGridDisp"));
    request("HostSetGridDisp", {B(true)});
    EXPECT_TRUE(ask("HostGetGridDisp"));
    request("HostSetDraftEnable", {B(true)});
    EXPECT_TRUE(ask("HostGetDraftEnable"));
    request("HostSetDraftAngle", {R(30)});
    // An infinite angle is refused, so the angle stays at 30.
    request("HostSetDraftAngle", {R(INFINITY)});
    EXPECT_EQ(request("HostGetDraftAngle").r8_value(), 30);
    request("HostSetDraftObject", {L(3)});
    EXPECT_EQ(request("HostGetDraftObject").i4_value(), 3);
    request("HostSettrans", {L(-2)});
    EXPECT_EQ(request("HostGettrans").i4_value(), -2);
}

// For the base (10, 10): the rubber snap keeps the longer axis, so (20, 13) gives (20, 10) and
// (12, -5) gives (10, -5). The rect snap squares on the longer side, so (20, 13) gives (20, 20)
// and (7, -20) gives (10 − 30, 10 − 30) = (-20, -20).
TEST_F(ViewTest, ShiftSnapsBendTheCursorPoint) {
    struct Case {
        const char* request;
        double x1, y1;
        double want_x, want_y;
    };
    // The base point is (10, 10).
    const Case cases[] = {{"HostMakeShiftRubberSnap", 20, 13, 20, 10},
                          {"HostMakeShiftRubberSnap", 12, -5, 10, -5},
                          {"HostMakeShiftRectSnap", 20, 13, 20, 20},
                          {"HostMakeShiftRectSnap", 7, -20, -20, -20}};
    for (const auto& c : cases) {
        double x = 0, y = 0;
        request(c.request, {R(10), R(10), R(c.x1), R(c.y1), Variant::ref(x), Variant::ref(y)});
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.want_x, c.want_y))
            << c.request << " " << c.x1 << ", " << c.y1;
    }
}
