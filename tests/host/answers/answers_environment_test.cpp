// The host's environment, selection rectangle, paper and frame settings: kept as set within
// their limits, switches kept as 1 or 0, and the frame drawn in its colour.
#include <cmath>
#include <optional>

#include "host/files/svg.h"
#include "tests/host/host_fixture.h"

using namespace host_test;
using platform::com::Variant;

namespace {

// A value the host keeps (good, answered back as want) and one it refuses.
struct Setting {
    // Suffix joined to "HostSet" and "HostGet" to name the pair of requests, e.g. "SnapMode" gives
    // HostSetSnapMode and HostGetSnapMode.
    const char* what;
    // good is sent first; want is what the getter must answer after it and again after the refused
    // value, as with KeepSel sent I(-1) and read back as I(1).
    Variant good, want;
    std::optional<Variant> bad;
};

// Reads a 16-bit answer through i2_value and any other through i4_value, so rows built with I()
// and L() compare as plain 32-bit numbers.
int32_t as_i4(const Variant& v) {
    return v.type() == platform::com::VT_I2 ? v.i2_value() : v.i4_value();
}

}  // namespace

TEST_F(HostTest, EnvironmentSettingsAreKeptWithinTheirLimits) {
    const Setting settings[] = {
        {"BackColor", L(0x7F123456), L(0x7F123456), std::nullopt},
        {"CursorColor", L(0x00FF00), L(0x00FF00), std::nullopt},
        {"SnapMode", L(3), L(3), L(-1)},
        {"SearchDot", L(20), L(20), L(101)},
        {"CtrlBox", I(-5), I(-5), std::nullopt},
        {"ESCCheck", L(0), L(0), std::nullopt},
        {"SelectType", L(2), L(2), L(-3)},
        // Switches: any value but 0 is on.
        {"FontWidth", I(5), I(1), std::nullopt},
        {"KeepSel", I(-1), I(1), std::nullopt},
        {"IdleSel", I(0), I(0), std::nullopt},
        {"WakuStyle", L(0), L(0), L(17)},
        {"WakuWidth", L(16), L(16), L(0)},
        {"WakuColor", L(-1), L(0xFFFFFF), std::nullopt},  // the control masks the answer
    };
    for (const auto& s : settings) {
        SCOPED_TRACE(s.what);
        request(std::string("HostSet") + s.what, {s.good});
        EXPECT_EQ(as_i4(request(std::string("HostGet") + s.what)), as_i4(s.want));
        // The refused value must leave the good one in place, so the same want is checked a second
        // time; SnapMode, for one, must still read 3 after -1 is sent.
        if (!s.bad) continue;
        request(std::string("HostSet") + s.what, {*s.bad});
        EXPECT_EQ(as_i4(request(std::string("HostGet") + s.what)), as_i4(s.want));
    }

    // A Boolean true sent for the highlight reads back as true.
    request("HostSetHighLight", {I(-1)});
    EXPECT_TRUE(ask("HostGetHighLight"));
    request("HostSetInitDrawing", {S("C:\\型\\A3.zol")});
    // The 5000-character path is refused, so the getter still answers the first path with its
    // non-ASCII characters intact.
    request("HostSetInitDrawing", {S(std::string(5000, 'x'))});
    EXPECT_EQ(request("HostGetInitDrawing").str_value(), "C:\\型\\A3.zol");
    EXPECT_EQ(request("HostGetStartDrv").str_value(), "C:");
    EXPECT_FALSE(request("HostGetStartPath").str_value().empty());

    // The toolbar is rebuilt after every size change, kept or not.
    request("HostApplyIconSize", {L(32)});
    // Size 4 is refused and 32 stays, yet this still counts as the second toolbar build.
    request("HostApplyIconSize", {L(4)});
    EXPECT_EQ(request("HostGetIconSize").i4_value(), 32);
    EXPECT_EQ(drawing().host.env.toolbar_builds, 2);
    request("HostUpdateStatusBar");
    EXPECT_EQ(drawing().host.env.status_updates, 1);
}

TEST_F(HostTest, PaperSizeChoosesTheHostsPaper) {
    struct Case {
        double w, h;
        int32_t type, direction;
    };
    // 594×420 answers type 3 with direction 0 and the taller 210×297 type 5 with direction 1; the
    // other three rows, a square and a NaN width among them, all answer type 1 with direction 0.
    const Case cases[] = {{594, 420, 3, 0},
                          {210, 297, 5, 1},
                          {1189.3, 840.8, 1, 0},
                          {500, 500, 1, 0},
                          {NAN, 297, 1, 0}};
    for (const auto& c : cases) {
        request("HostSetPaperSize", {R(c.w), R(c.h)});
        EXPECT_EQ(request("HostGetPaperType").i4_value(), c.type) << c.w;
        EXPECT_EQ(request("HostGetPaperDirection").i4_value(), c.direction) << c.w;
    }
    double factor = 2.5;
    // The factor is set through the control's own method on a named variable and read back through
    // the request.
    ctl->HostSetPlotFactor(factor);
    EXPECT_EQ(request("HostGetPlotFactor").r8_value(), 2.5);
}

TEST_F(HostTest, SelectionRectangleIsKeptAsSent) {
    request("HostSetSelectXY", {R(5), R(6), R(-1), R(2)});
    // The second rectangle, with a NaN y1, is refused whole, so the first comes back unchanged,
    // its x2 of -1 left below its x1 of 5.
    request("HostSetSelectXY", {R(5), R(NAN), R(0), R(0)});
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    request("HostGetSelectXY",
            {Variant::ref(x1), Variant::ref(y1), Variant::ref(x2), Variant::ref(y2)});
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({5, 6, -1, 2}));
}

TEST_F(HostTest, FrameIsDrawnInItsColourOrNotAtAll) {
    request("HostSetWakuColor", {L(0x7F112233)});
    EXPECT_NE(host::to_svg(drawing()).find("class=\"paper\""), std::string::npos);
    // The colour's low byte 0x33 comes first in the stroke and 0x11 last, and the top byte 0x7F is
    // dropped.
    EXPECT_NE(host::to_svg(drawing()).find("stroke=\"#332211\""), std::string::npos);
    request("HostSetWakuStyle", {L(0)});
    // With WakuStyle 0 the frame keeps its element and stroke width but gets no stroke colour.
    EXPECT_NE(host::to_svg(drawing()).find("stroke=\"none\" stroke-width"), std::string::npos);
}
