// The preview: extremes, centre and extents, the fit into the picture box and its user
// scale, the turned redraw, points on one spot, and coordinates that are not numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "command/forms/draw.h"
#include "platform/runtime/error.h"
#include "tests/ui/ui_test_util.h"

namespace {

using command::Draw;
using command::PointTable;
using Item = ui::PictureBox::Item;
using ui_test::error_of;

constexpr double kBoxWidth = 6795;
constexpr double kBoxHeight = 4755;

// Rows of (name, east, north).
PointTable table(const std::vector<std::array<std::string, 3>>& rows) {
    PointTable t;
    for (const auto& r : rows)
        t.push_row({r[0], r[1], r[2], "0"});
    return t;
}

struct Drawn {
    std::string name;
    double x = 0, y = 0;
};

class DrawTest : public ::testing::Test {
  protected:
    DrawTest() { box.Move(0, 0, kBoxWidth, kBoxHeight); }

    // Init, Pct, Read, DrawGraph, as the scale step does.
    void preview(const PointTable& t) {
        d.Init();
        d.SetPct(&box);
        d.Read(t, t.last_row());
        d.DrawGraph();
    }
    // Each point as drawn: its name printed at the centre of its circle of radius 30, both
    // in the user scale with the origin in the middle of the box and y upward.
    std::vector<Drawn> drawn() const {
        const ui::PictureBox::ScaleRect scale{-kBoxWidth / 2, kBoxHeight / 2, kBoxWidth,
                                              -kBoxHeight};
        std::vector<Drawn> out;
        const auto& items = box.items();
        EXPECT_EQ(items.size() % 2, 0u);
        for (size_t i = 0; i + 1 < items.size(); i += 2) {
            const Item& text = items[i];
            const Item& circle = items[i + 1];
            EXPECT_EQ(text.kind, Item::Kind::kText);
            EXPECT_EQ(circle.kind, Item::Kind::kCircle);
            EXPECT_EQ(circle.radius, Draw::kPointRadius);
            EXPECT_EQ(text.x, circle.x);
            EXPECT_EQ(text.y, circle.y);
            EXPECT_EQ(text.scale, scale);
            EXPECT_EQ(circle.scale, scale);
            out.push_back({text.text, circle.x, circle.y});
        }
        return out;
    }

    ui::PictureBox box{"Pct"};
    Draw d;
};

// The rectangle (0, 0), (100, 0), (100, 50), (0, 50), given as (east, north).
PointTable rectangle() {
    return table({{"A", "0", "0"}, {"B", "100", "0"}, {"C", "100", "50"}, {"D", "0", "50"}});
}

TEST_F(DrawTest, MeasuresCentresAndFitsTheLongerSide) {
    preview(rectangle());
    EXPECT_EQ(d.GentX(), 50);
    EXPECT_EQ(d.GentY(), 25);
    EXPECT_EQ(d.DX(), 100);
    EXPECT_EQ(d.DY(), 50);
    EXPECT_DOUBLE_EQ(d.ratio(), kBoxWidth / 100 * 0.7);
    EXPECT_EQ(d.DrawFrag(), -1);
    EXPECT_EQ(box.ScaleLeft(), -kBoxWidth / 2);
    EXPECT_EQ(box.ScaleTop(), kBoxHeight / 2);

    auto pts = drawn();
    ASSERT_EQ(pts.size(), 4u);
    const double r = d.ratio();
    const std::vector<std::array<double, 2>> expected = {
        {-50 * r, -25 * r}, {50 * r, -25 * r}, {50 * r, 25 * r}, {-50 * r, 25 * r}};
    for (size_t i = 0; i < pts.size(); ++i) {
        EXPECT_EQ(pts[i].name, std::string(1, static_cast<char>('A' + i)));
        EXPECT_DOUBLE_EQ(pts[i].x, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(pts[i].y, expected[i][1]) << i;
    }
    // Centred, and the wide side spans 70 % of the box.
    EXPECT_DOUBLE_EQ(pts[1].x - pts[0].x, 0.7 * kBoxWidth);
}

TEST_F(DrawTest, FitUsesTheSideOfTheLargerExtent) {
    struct Case {
        const char* what;
        PointTable points;
        double ratio;
    };
    const std::vector<Case> cases = {
        {"wider than high", table({{"", "0", "0"}, {"", "10", "4"}}), kBoxWidth / 10 * 0.7},
        {"higher than wide", table({{"", "0", "0"}, {"", "4", "10"}}), kBoxHeight / 10 * 0.7},
        {"equal extents use the width", table({{"", "0", "0"}, {"", "10", "10"}}),
         kBoxWidth / 10 * 0.7},
        {"only north-south", table({{"", "5", "0"}, {"", "5", "20"}}), kBoxHeight / 20 * 0.7},
        {"only east-west", table({{"", "0", "5"}, {"", "20", "5"}}), kBoxWidth / 20 * 0.7},
    };
    for (const Case& c : cases) {
        box.ScaleReset();
        box.Cls();
        preview(c.points);
        EXPECT_DOUBLE_EQ(d.ratio(), c.ratio) << c.what;
    }
}

TEST_F(DrawTest, KaitenTurnsClockwiseFromTheReadCoordinates) {
    preview(rectangle());
    const double r = d.ratio();
    const auto first = drawn();

    d.Kaiten(90);
    EXPECT_NEAR(d.DX(), 50, 1e-9);
    EXPECT_NEAR(d.DY(), 100, 1e-9);
    EXPECT_EQ(d.DrawFrag(), -1);
    auto turned = drawn();
    ASSERT_EQ(turned.size(), 4u);
    // C at (100, 50) goes to the place of (75, -25): north of the centre turns east.
    EXPECT_NEAR(turned[2].x, (75 - 50) * r, 1e-6);
    EXPECT_NEAR(turned[2].y, (-25 - 25) * r, 1e-6);
    // The centre, the fit and the scale stay.
    EXPECT_EQ(d.GentX(), 50);
    EXPECT_EQ(d.GentY(), 25);
    EXPECT_EQ(d.ratio(), r);

    // Turning again by 90 starts from the read points: no adding up.
    d.Kaiten(90);
    auto again = drawn();
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_NEAR(again[i].x, turned[i].x, 1e-6);
        EXPECT_NEAR(again[i].y, turned[i].y, 1e-6);
    }

    d.Kaiten(0);
    EXPECT_NEAR(d.DX(), 100, 1e-9);
    EXPECT_NEAR(d.DY(), 50, 1e-9);
    auto back = drawn();
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_NEAR(back[i].x, first[i].x, 1e-6);
        EXPECT_NEAR(back[i].y, first[i].y, 1e-6);
    }

    d.Kaiten(-90);
    auto minus = drawn();
    d.Kaiten(270);
    auto plus = drawn();
    for (size_t i = 0; i < plus.size(); ++i) {
        EXPECT_NEAR(minus[i].x, plus[i].x, 1e-6);
        EXPECT_NEAR(minus[i].y, plus[i].y, 1e-6);
    }
}

TEST_F(DrawTest, PointsOnOneSpotStillPreview) {
    const std::vector<PointTable> spots = {
        table({{"P1", "-12.5", "300"}}),
        table({{"P1", "7", "8"}, {"P2", "7.0", "8"}, {"P3", " 7 ", "8.00"}}),
    };
    for (const PointTable& t : spots) {
        box.ScaleReset();
        box.Cls();
        ASSERT_EQ(error_of([&] { preview(t); }), 0);
        EXPECT_EQ(d.DX(), 0);
        EXPECT_EQ(d.DY(), 0);
        EXPECT_EQ(d.GentX(), t.row(0)[1] == "7" ? 7 : -12.5);
        // A nominal extent keeps the fit finite; every point sits in the middle.
        EXPECT_DOUBLE_EQ(d.ratio(), kBoxWidth / Draw::kNominalExtent * 0.7);
        for (const Drawn& p : drawn()) {
            EXPECT_EQ(p.x, 0);
            EXPECT_EQ(p.y, 0);
        }
        d.Kaiten(45);
        EXPECT_EQ(d.DX(), 0);
        EXPECT_EQ(d.DY(), 0);
        EXPECT_EQ(drawn().size(), t.row_count());
    }
}

TEST_F(DrawTest, ExtremesStartFromTheData) {
    // Coordinates beyond nine million on either side are measured as they are.
    preview(table({{"", "9500000", "-9500000"}, {"", "9500100", "-9500040"}}));
    EXPECT_EQ(d.DX(), 100);
    EXPECT_EQ(d.DY(), 40);
    EXPECT_EQ(d.GentX(), 9500050);
    EXPECT_EQ(d.GentY(), -9500020);
}

TEST_F(DrawTest, CoordinatesAreReadAsTheyArePlotted) {
    // Blanks around a number and thousands separators read as the strict conversion reads
    // them, in the measuring and in the turned drawing alike.
    preview(table({{"", " 1,000 ", "0"}, {"", "0", "1e3"}}));
    EXPECT_EQ(d.DX(), 1000);
    EXPECT_EQ(d.DY(), 1000);
    d.Kaiten(180);
    EXPECT_NEAR(d.DX(), 1000, 1e-9);
    EXPECT_NEAR(d.DY(), 1000, 1e-9);
}

TEST_F(DrawTest, RowsThePlotCouldNotDrawFailBeforeAnythingIsDrawn) {
    struct Case {
        const char* east;
        const char* north;
        const char* elevation;
        int error;
        const char* why;  // the end of the description, when the row's own words are given
    };
    // The bad row lies inside the others' ranges, so it would make no extreme of its own.
    const Case cases[] = {
        {"abc", "5", "", 13, nullptr},
        {"5", "", "", 13, nullptr},
        {"5", "5m", "", 13, nullptr},
        {"1 2", "5", "", 13, nullptr},
        {"1e400", "5", "", 6, nullptr},
        {"5", "-1e999", "", 6, nullptr},
        // Finite, but no survey coordinate: it would shrink the scale until the real points
        // lie on one spot.
        {"1e200", "5", "", 6, "座標値「1e200」が範囲を超えています（絶対値 100000000 m まで）"},
        {"5", "-100000001", "", 6,
         "座標値「-100000001」が範囲を超えています（絶対値 100000000 m まで）"},
        // An elevation that is no number would be drawn raw, or not at all.
        {"5", "5", "12.3.4", 13, "標高「12.3.4」が数値ではありません"},
        {"5", "5", "１２．５", 13, "標高「１２．５」が数値ではありません"},
        {"5", "5", "1e300", 6, "標高「1e300」が範囲を超えています（絶対値 100000000 m まで）"},
    };
    for (const Case& c : cases) {
        box.Cls();
        d.Init();
        d.SetPct(&box);
        PointTable t = table({{"", "-10", "-10"}, {"bad", c.east, c.north}, {"", "10", "10"}});
        t.set_cell(3, 1, c.elevation);
        try {
            d.Read(t, t.last_row());
            ADD_FAILURE() << c.east << c.north << c.elevation;
        } catch (const platform::runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.east << c.north << c.elevation;
            // The box names the row and its point, so the user can find the cell.
            EXPECT_EQ(e.description().rfind("データ 2 行目（測点 bad）: ", 0), 0u)
                << e.description();
            if (c.why) {
                EXPECT_TRUE(e.description().ends_with(c.why)) << e.description();
            }
        }
        EXPECT_TRUE(box.items().empty());
    }
    // The largest coordinates and elevations that are read, and a blank elevation (none).
    PointTable edge = table({{"", "-1e8", "100000000"}, {"", "1e8", "-1e8"}});
    edge.set_cell(3, 0, "-1e8");
    edge.set_cell(3, 1, "  ");
    EXPECT_EQ(error_of([&] { preview(edge); }), 0);
    EXPECT_EQ(d.DX(), 2e8);
}

TEST_F(DrawTest, TheTurnedPointsAreDrawnAboutTheMiddleOfTheirExtents) {
    // An L: 100 m east, 30 m north. Turned, the middle of its extents is no longer the
    // middle of the unturned ranges; the drawing and the plot origin follow the turned
    // middle.
    const PointTable l = table({{"a", "0", "0"}, {"b", "100", "0"}, {"c", "0", "30"}});
    for (double angle : {0.0, 30.0, 45.0, 135.0, 200.0, 350.0}) {
        SCOPED_TRACE(angle);
        preview(l);
        d.Kaiten(angle);
        const auto pts = drawn();
        ASSERT_EQ(pts.size(), 3u);
        double left = pts[0].x, right = left, bottom = pts[0].y, top = bottom;
        for (const Drawn& p : pts) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
        EXPECT_NEAR(left + right, 0, 1e-6);
        EXPECT_NEAR(bottom + top, 0, 1e-6);
        EXPECT_NEAR(right - left, d.DX() * d.ratio(), 1e-6);
        EXPECT_NEAR(top - bottom, d.DY() * d.ratio(), 1e-6);
        // The origin, turned by the angle about the centre of the ranges by a plain
        // rotation, lands in the middle of the turned extents.
        const double a = angle * M_PI / 180;
        const double de = d.OriginX() - d.GentX(), dn = d.OriginY() - d.GentY();
        const double east = d.GentX() + de * std::cos(a) + dn * std::sin(a);
        const double north = d.GentY() - de * std::sin(a) + dn * std::cos(a);
        double e_min = 1e9, e_max = -1e9, n_min = 1e9, n_max = -1e9;
        for (int32_t i = 0; i < 3; ++i) {
            const double pe = std::stod(std::string(l.cell(1, i))) - d.GentX();
            const double pn = std::stod(std::string(l.cell(2, i))) - d.GentY();
            const double te = d.GentX() + pe * std::cos(a) + pn * std::sin(a);
            const double tn = d.GentY() - pe * std::sin(a) + pn * std::cos(a);
            e_min = std::min(e_min, te);
            e_max = std::max(e_max, te);
            n_min = std::min(n_min, tn);
            n_max = std::max(n_max, tn);
        }
        EXPECT_NEAR(east, (e_min + e_max) / 2, 1e-9);
        EXPECT_NEAR(north, (n_min + n_max) / 2, 1e-9);
        if (angle == 0) {
            EXPECT_EQ(d.OriginX(), d.GentX());
            EXPECT_EQ(d.OriginY(), d.GentY());
        }
    }
}

TEST_F(DrawTest, FailuresOfTheCalls) {
    PointTable t = rectangle();
    d.Init();
    d.SetPct(&box);
    // A last row beyond the table.
    EXPECT_EQ(error_of([&] { d.Read(t, 4); }), platform::runtime::err::kSubscript);
    // Extents beyond the range of a double cannot be read: no coordinate lies that far.
    PointTable huge = table({{"", "-1e308", "0"}, {"", "1e308", "0"}});
    EXPECT_EQ(error_of([&] { d.Read(huge, huge.last_row()); }), platform::runtime::err::kOverflow);
    // Init lets go of the picture box.
    d.Init();
    EXPECT_EQ(error_of([&] { d.Clear(); }), platform::runtime::err::kObjectNotSet);
}

TEST_F(DrawTest, DrawFragAndClear) {
    EXPECT_EQ(d.DrawFrag(), 0);
    preview(table({{"", "1", "1"}, {"", "2", "3"}}));
    EXPECT_EQ(d.DrawFrag(), -1);
    d.Clear();
    EXPECT_EQ(d.DrawFrag(), 0);
    EXPECT_TRUE(box.items().empty());
    d.Init();
    EXPECT_EQ(d.DrawFrag(), 0);
    EXPECT_EQ(d.DX(), 0);
    EXPECT_EQ(d.GentX(), 0);
}

}  // namespace
