// The plot against the recording host: the entities of each mark kind, the labels' positions
// and text fields, the conditions chosen by pattern, rotation, paper, origin and zoom, the
// faults found before anything is sent, failures while sending, and the tables erased.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "command/user_command.h"
#include "control/module.h"
#include "platform/runtime/error.h"
#include "plot_host.h"

using command::mod_base;
using command::PointTable;
using command_test::Entity;
using command_test::PlotTest;
namespace UserCommand = command::UserCommand;

namespace {

std::vector<std::string> shapes(const std::vector<Entity>& entities) {
    std::vector<std::string> out;
    for (const Entity& e : entities)
        out.push_back(e.shape());
    return out;
}

TEST_F(PlotTest, MarkKinds) {
    mod_base().gScale = 100;
    struct Case {
        int16_t kind;
        std::vector<std::string> shapes;
    };
    const Case cases[] = {
        {0, {"point (1000, 2000)"}},
        {1, {"circle (1000, 2000) r 60"}},
        {2, {"point (1000, 2000)", "circle (1000, 2000) r 50"}},
        {3, {"circle (1000, 2000) r 100", "circle (1000, 2000) r 75"}},
        {4, {"point (1000, 2000)", "circle (1000, 2000) r 80", "circle (1000, 2000) r 60"}},
        {5,
         {"line (1000, 2000)-(1075, 2000)", "line (1000, 2000)-(925, 2000)",
          "line (1000, 2000)-(1000, 2075)", "line (1000, 2000)-(1000, 1925)"}},
        {6,
         {"circle (1000, 2000) r 50", "line (1000, 2000)-(1050, 2000)",
          "line (1000, 2000)-(950, 2000)", "line (1000, 2000)-(1000, 2050)",
          "line (1000, 2000)-(1000, 1950)"}},
        {7, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        host.clear_events();
        host.drawing().entities.clear();
        EXPECT_TRUE(UserCommand::DrawPlotMark(c.kind, 1000, 2000));
        EXPECT_EQ(shapes(entities()), c.shapes);
        // Every entity is drawn at the position the host gave it.
        EXPECT_EQ(count(118), c.shapes.size());
    }
    EXPECT_TRUE(boxes().empty());
    // The record is not cleared between the entities of a mark: kind 6's lines carry the
    // circle's radius.
    host.clear_events();
    UserCommand::DrawPlotMark(6, 0, 0);
    EXPECT_EQ(entities()[4].r, 50);
}

TEST_F(PlotTest, OnePointWithItsLabels) {
    // Kind 1, P = 1.2, S = 500 on A3: the point lands at the paper's centre.
    mod_base().gFontName = "ＭＳ 明朝";
    set_points({{"P1", "0", "0", "12.3"}});
    ASSERT_TRUE(UserCommand::PlotPoints());
    const auto e = entities();
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ(e[0].shape(), "circle (105000, 74250) r 300");
    EXPECT_EQ(e[1].shape(),
              "text \"P1\" (105350, 74600) genten 0 style 0 height 1.5 width 1.2 font 1/ＭＳ 明朝");
    EXPECT_EQ(e[2].shape(),
              "text \"12.30\" (105350, 73900) genten 8 style 0 height 2 width 2 font 1/ＭＳ 明朝");
    // Standard settings: mark, name and elevation on their own layers, one group, colour 16.
    EXPECT_EQ(e[0].layer, 1);
    EXPECT_EQ(e[1].layer, 2);
    EXPECT_EQ(e[2].layer, 3);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].group, 1);
        EXPECT_EQ(e[i].color, 16);
        EXPECT_EQ(e[i].ltype, 1);
        EXPECT_EQ(e[i].width, 1);
    }
    // The labels overwrite these fields of the host's text style and keep the others.
    for (size_t i : {1, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(e[i].pointflag, 0);
        EXPECT_EQ(e[i].rectflag, 0);
        EXPECT_EQ(e[i].spacing, 0);
        EXPECT_EQ(e[i].kaiten, 0);
        EXPECT_EQ(e[i].charset, 128);
        EXPECT_EQ(e[i].bold, 1);
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PlotTest, LabelsOfTheHostFontAndOfKindZero) {
    // "ZOL-CAD" keeps the host's font name; kind 0 puts both labels on the point itself.
    EXPECT_TRUE(UserCommand::DrawPointNameLabel(0, 1.2, "No.1", "ZOL-CAD", 1.5, 80, 10, 20));
    EXPECT_TRUE(UserCommand::DrawElevationLabel(0, 1.2, "7", "ZOL-CAD", 2, 50, 10, 20));
    // A mark of size 0: the labels sit 0.1 paper millimetres (times S) from the point.
    EXPECT_TRUE(UserCommand::DrawPointNameLabel(1, 0, "P", "ＭＳ 明朝", 1.5, 80, 10, 20));
    EXPECT_EQ(
        shapes(entities()),
        (std::vector<std::string>{
            "text \"No.1\" (10, 20) genten 0 style 0 height 1.5 width 1.2 font 0/ＭＳ ゴシック",
            "text \"7.00\" (10, 20) genten 8 style 0 height 2 width 1 font 0/ＭＳ ゴシック",
            "text \"P\" (60, 70) genten 0 style 0 height 1.5 width 1.2 font 1/ＭＳ 明朝"}));
}

TEST_F(PlotTest, ElevationLabelsOnlyForANonZeroLeadingNumber) {
    mod_base().gMarkKind = 0;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},      {"0", ""},         {"0.00", ""},        {"  ", ""},      {"12.5", "12.50"},
        {"7", "7.00"}, {"-0.5", "-0.50"}, {"12.345", "12.35"}, {" 3 ", "3.00"}, {"1e3", "1000.00"}};
    std::vector<PointRow> rows;
    for (const auto& c : cases)
        rows.push_back({"P", "0", "0", c.first});
    set_points(rows);
    ASSERT_TRUE(UserCommand::PlotPoints());
    // Each point has its own group (1, 2, ...); the origin's group comes last.
    std::vector<std::string> labels(cases.size());
    for (const Entity& e : entities()) {
        if (e.id == 5 && e.genten == 8 && e.group <= static_cast<int>(cases.size()))
            labels[static_cast<size_t>(e.group - 1)] = e.text;
    }
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(labels[i], cases[i].second) << "elevation \"" << cases[i].first << "\"";
}

TEST_F(PlotTest, PaperOriginMarkTextsAndZoom) {
    command::ModBase& m = mod_base();
    m.gMarkKind = 0;
    m.gRotationAngle = 30;
    m.gOriginX = -12345.678;
    m.gOriginY = 23456.789;
    set_points({{"P1", "23456.789", "-12345.678", ""}});
    ASSERT_TRUE(UserCommand::PlotPoints());
    const std::string style =
        " genten 0 style 0 height 2.5 width 2.5 font 0/ＭＳ ゴシック L199 c2 g2";
    EXPECT_EQ(
        requests(),
        (std::vector<std::string>{
            "paper direction 0", "paper type 4", "org 0 0", "paper org 0 148500",
            "plot scale 0.002", "plot factor 1", "undo",
            // The point, equal to the origin: at the paper's centre whatever the rotation.
            "new group 0", "add point (105000, 74250) L1 c16 g1", "draw 0 1", "text style",
            "add text \"P1\" (105000, 74250) genten 0 style 0 height 1.5 width 1.2 font "
            "0/ＭＳ ゴシック L2 c16 g1",
            "draw 1 1",
            // The origin: a cross of arm 1.5 / 2 * 500 and three texts, in a group of its own.
            "new group 0", "add line (105000, 74250)-(105375, 74250) L199 c2 g2", "draw 2 1",
            "add line (105000, 74250)-(104625, 74250) L199 c2 g2", "draw 3 1",
            "add line (105000, 74250)-(105000, 74625) L199 c2 g2", "draw 4 1",
            "add line (105000, 74250)-(105000, 73875) L199 c2 g2", "draw 5 1", "text style",
            "add text \"TA= 30\" (106000, 75600)" + style, "draw 6 1", "text style",
            "add text \"X= -12345.678\" (106000, 74300) genten 0 style 3 height 2.5 width 2.5 "
            "font 0/ＭＳ ゴシック L199 c2 g2",
            "draw 7 1", "text style",
            "add text \"Y= 23456.789\" (106000, 74200) genten 8 style 0 height 2.5 width 2.5 "
            "font 0/ＭＳ ゴシック L199 c2 g2",
            "draw 8 1",
            // The view zoomed to the paper the host reports.
            "get plot scale", "get paper org", "get paper size", "window 0 0 210000 148500",
            "refresh"}));
    // Every accepted entity got its creation date.
    EXPECT_EQ(count(127), 9u);
    EXPECT_TRUE(boxes().empty());
    // The tables are erased; the loaded flag is the table step's and stays.
    EXPECT_FALSE(m.gPointTable.allocated());
    EXPECT_FALSE(m.gConditions.allocated());
    EXPECT_FALSE(m.gLayerTable.allocated());
    EXPECT_EQ(m.gPointTableLoaded, -1);
}

TEST_F(PlotTest, APaperNameOutsideTheTableSendsNoPaper) {
    mod_base().gPaperName = "a3";
    mod_base().gMarkKind = 0;
    set_points({{"P1", "0", "0", ""}});
    ASSERT_TRUE(UserCommand::PlotPoints());
    const auto r = requests();
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(r.begin(), r.begin() + 4),
        (std::vector<std::string>{"plot scale 0.002", "plot factor 1", "undo", "new group 0"}));
    EXPECT_EQ(entities()[0].shape(), "point (0, 0)");
    EXPECT_EQ(entities()[2].shape(), "line (0, 0)-(375, 0)");
}

TEST_F(PlotTest, RotationTurnsPointsClockwiseAboutTheOrigin) {
    mod_base().gMarkKind = 0;
    mod_base().gOriginX = 100;
    mod_base().gOriginY = 200;
    struct Case {
        double angle;
        double north, east;  // offset from the origin, metres
        double dx, dy;       // expected offset on the drawing from the paper's centre
    };
    const Case cases[] = {
        {0, 10, 0, 0, 10000},
        {90, 10, 0, 10000, 0},
        {-90, 10, 0, -10000, 0},
        {45, 10, 0, 7071.0678, 7071.0678},
        {180, 3, 4, -4000, -3000},
        {30, 0, 0, 0, 0},
        // 350 degrees clockwise is 10 counter-clockwise: east turns a little north.
        {350, 0, 5, 5000 * std::cos(10 * M_PI / 180), 5000 * std::sin(10 * M_PI / 180)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        host.clear_events();
        mod_base().gRotationAngle = c.angle;
        set_points({{"P", std::to_string(200 + c.east), std::to_string(100 + c.north), ""}});
        mod_base().gConditions.redim(4);
        ASSERT_TRUE(UserCommand::PlotPoints());
        const Entity p = entities().at(0);
        EXPECT_NEAR(p.x1 - 105000, c.dx, 1e-3);
        EXPECT_NEAR(p.y1 - 74250, c.dy, 1e-3);
        if (c.angle == 0 || (c.north == 0 && c.east == 0)) {
            EXPECT_EQ(p.x1 - 105000, c.dx);  // exact: no rotation, or nothing to rotate
            EXPECT_EQ(p.y1 - 74250, c.dy);
        }
    }
}

TEST_F(PlotTest, TheFirstMatchingEnabledConditionApplies) {
    struct Case {
        std::vector<std::pair<std::string, bool>> conditions;  // pattern, enabled
        std::string name;
        int32_t layer;  // of the mark: 10 + k for condition k, 1 for the standard settings
    };
    const std::vector<std::pair<std::string, bool>> set = {
        {"A*", true}, {"T?", true}, {"No#", false}, {"No#", true}, {"", true}};
    const Case cases[] = {
        {set, "A", 10},
        {set, "A1", 10},
        {set, "AB-3", 10},
        {set, "a1", 1},
        {set, "T1", 11},
        {set, "TA", 11},
        {set, "T10", 1},
        {set, "No5", 13},
        {set, "No12", 1},
        {set, "", 14},
        {set, "B", 1},
        {{{"[!A-C]*", true}}, "D1", 10},
        {{{"[!A-C]*", true}}, "B2", 1},
        {{{"*", true}, {"*", true}}, "x", 10},
        // A disabled condition takes no part, even with a pattern that is no pattern.
        {{{"[A", false}, {"*", true}}, "x", 11},
        {{}, "x", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.clear_events();
        mod_base().gConditions.redim(4);
        for (int k = 0; k < 5; ++k)
            mod_base().gConditions(k) = {0, "", 1, 0, "ZOL-CAD", 100, 1.5};
        for (size_t k = 0; k < c.conditions.size(); ++k) {
            enable_condition(static_cast<int>(k), c.conditions[k].first, 10 + static_cast<int>(k));
            if (!c.conditions[k].second) mod_base().gConditions(static_cast<int>(k)).Enabled = 0;
        }
        set_points({{c.name, "0", "0", "5"}});
        ASSERT_TRUE(UserCommand::PlotPoints());
        const auto e = entities();
        ASSERT_GE(e.size(), 3u);
        EXPECT_EQ(e[0].layer, c.layer);
        // A condition puts mark and labels on its layer in its colour; the standard settings
        // use three layers and colour 16.
        const bool standard = c.layer == 1;
        EXPECT_EQ(e[1].layer, standard ? 2 : c.layer);
        EXPECT_EQ(e[2].layer, standard ? 3 : c.layer);
        EXPECT_EQ(e[0].color, standard ? 16 : 21 + (c.layer - 10));
    }
    EXPECT_TRUE(boxes().empty());
}

TEST_F(PlotTest, FaultsFoundBeforeAnythingIsSent) {
    const std::vector<PointRow> seven = {
        {"P1", "1", "1", ""}, {"P2", "2", "2", ""},   {"P3", "3", "3", ""}, {"P4", "4", "4", ""},
        {"P5", "5", "5", ""}, {"P6", "6", "abc", ""}, {"P7", "7", "7", ""}};
    struct Case {
        std::string name;
        std::function<void(command::ModBase&)> setup;
        std::string box;  // the failure box's text, or its beginning when it ends in "…"
    };
    const Case cases[] = {
        {"a coordinate that is no number", [](auto&) {},
         "13\r\nデータ 6 行目（測点 P6）: 値の型が合いません"},
        {"an empty coordinate", [](auto& m) { m.gPointTable.set_cell(1, 0, ""); },
         "13\r\nデータ 1 行目（測点 P1）: 値の型が合いません"},
        {"a coordinate beyond the drawing", [](auto& m) { m.gPointTable.set_cell(1, 2, "1e306"); },
         "6\r\nデータ 3 行目（測点 P3）: 座標値「1e306」が範囲を超えています（絶対値 100000000 m "
         "まで）"},
        // Finite and far inside a double's range, but no survey coordinate: the real points
        // would be plotted on one spot.
        {"an absurd coordinate", [](auto& m) { m.gPointTable.set_cell(2, 4, "-1e200"); },
         "6\r\nデータ 5 行目（測点 P5）: 座標値「-1e200」が範囲を超えています（絶対値 100000000 m "
         "まで）"},
        // An elevation that is no number would get no label, or a raw one, without a word.
        {"an elevation of letters", [](auto& m) { m.gPointTable.set_cell(3, 1, "abc"); },
         "13\r\nデータ 2 行目（測点 P2）: 標高「abc」が数値ではありません"},
        {"an elevation of two points", [](auto& m) { m.gPointTable.set_cell(3, 3, "12.3.4"); },
         "13\r\nデータ 4 行目（測点 P4）: 標高「12.3.4」が数値ではありません"},
        {"an elevation in full-width digits",
         [](auto& m) { m.gPointTable.set_cell(3, 2, "１２．５"); },
         "13\r\nデータ 3 行目（測点 P3）: 標高「１２．５」が数値ではありません"},
        {"an elevation with a replaced character",
         [](auto& m) { m.gPointTable.set_cell(3, 0, "12.\xEF\xBF\xBD"); },
         "13\r\nデータ 1 行目（測点 P1）: 標高「12.\xEF\xBF\xBD」が数値ではありません"},
        {"an elevation with a unit", [](auto& m) { m.gPointTable.set_cell(3, 1, "12.5m"); },
         "13\r\nデータ 2 行目（測点 P2）: 標高「12.5m」が数値ではありません"},
        // A control character in the name is shown, not sent to the box raw.
        {"a name with control characters",
         [](auto& m) {
             m.gPointTable.set_cell(0, 1, std::string("P\0\x1B\x1A\x7F", 5));
             m.gPointTable.set_cell(1, 1, "x");
         },
         "13\r\nデータ 2 行目（測点 P\\x00\\x1B\\x1A\\x7F）: 値の型が合いません"},
        {"an enabled condition's bad pattern",
         [](auto& m) {
             m.gConditions(1).Enabled = -1;
             m.gConditions(1).NamePattern = "[A";
         },
         "93\r\n作図条件 2 の測点名パターン「[A」: パターン文字列が正しくありません"},
        {"a bad pattern with a control character",
         [](auto& m) {
             m.gConditions(0).Enabled = -1;
             m.gConditions(0).NamePattern = "[\x1b";
         },
         "93\r\n作図条件 1 の測点名パターン「[\\x1B」: パターン文字列が正しくありません"},
        {"scale 0", [](auto& m) { m.gScale = 0; }, "11\r\n縮尺 1/0: 0 で割ろうとしました"},
        {"no point table", [](auto& m) { m.gPointTable.erase(); },
         "9\r\n座標データ: 添字が有効な範囲にありません"},
        {"no conditions", [](auto& m) { m.gConditions.erase(); },
         "9\r\n作図条件: 添字が有効な範囲にありません"},
        {"a mark kind outside the table", [](auto& m) { m.gMarkKind = 7; },
         "9\r\nデータ 1 行目（測点 P1）: 標準の作図設定: 添字が有効な範囲にありません"},
        {"a mark too large for the drawing", [](auto& m) { m.gMarkSize[1] = 1e306; },
         "6\r\nデータ 1 行目（測点 P1）: 標準の作図設定: 値が扱える範囲を超えています"},
        {"a host version that cannot be read",
         [](auto&) { control::ZolOptModule120::gHostVersion = "2, x, 0, 0"; },
         "13\r\nホストのバージョン「2, x, 0, 0」: …"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.clear_events();
        boxes().clear();
        host_version("2, 0, 3, 4");
        standard_state();
        set_points(seven);
        c.setup(mod_base());
        const bool had_points = mod_base().gPointTable.allocated();
        EXPECT_FALSE(UserCommand::PlotPoints());
        EXPECT_TRUE(host.events().empty()) << requests().front();
        ASSERT_EQ(boxes().size(), 1u);
        const std::string prefix = c.box.substr(0, c.box.find("…"));
        EXPECT_TRUE(boxes()[0].text.starts_with(prefix)) << boxes()[0].text;
        if (prefix.size() == c.box.size()) {
            EXPECT_EQ(boxes()[0].text, c.box);
        }
        EXPECT_EQ(boxes()[0].title, "Tessark");
        EXPECT_EQ(mod_base().gPointTable.allocated(), had_points);
        EXPECT_TRUE(mod_base().gLayerTable.allocated());
    }
}

TEST_F(PlotTest, AFailureInsideAMarkEndsThePlotWithOneBox) {
    mod_base().gMarkKind = 6;
    set_points({{"P1", "0", "0", "1"}, {"P2", "1", "1", "1"}});
    // The host fails the second entity of the first mark.
    host.sink().override_answer(104, [this](std::span<platform::com::Variant> a) {
        if (add_calls++ == 1) throw platform::runtime::RuntimeError(57);
        a[58].i4_value() = 0;
    });
    EXPECT_FALSE(UserCommand::PlotPoints());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              "57\r\nデータ 1 行目（測点 P1）: ここで作図を中止しました（作図済みの 0 点は図面に"
              "残っています）。ファイルの読み書きに失敗しました");
    // Nothing after the failing request; the tables stay for another try.
    EXPECT_EQ(host.events().back().id, 104);
    EXPECT_EQ(entities().size(), 2u);
    EXPECT_TRUE(mod_base().gPointTable.allocated());

    // Called on its own, a mark procedure shows its own box and goes on.
    boxes().clear();
    add_calls = 0;
    EXPECT_FALSE(UserCommand::DrawPlotMark(6, 0, 0));
    EXPECT_EQ(boxes().size(), 1u);
}

// Whatever the host's handler throws is the failure of the request that fired the event,
// reported in the plot's one failure box as a run-time error.
TEST_F(PlotTest, AHostHandlerThatThrowsFailsTheRequestInThePlotsBox) {
    set_points({{"P1", "0", "0", "1"}});
    host.sink().override_answer(
        100, [](std::span<platform::com::Variant>) { throw std::out_of_range("no such group"); });
    EXPECT_FALSE(UserCommand::PlotPoints());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              "440\r\nデータ 1 行目（測点 P1）: ここで作図を中止しました（作図済みの 0 点は図面に"
              "残っています）。ホストがイベント 100 の処理に失敗しました: no such group");
    EXPECT_EQ(host.events().back().id, 100);
}

// A host that fails in the middle of the plot: the one box names the point at which
// sending stopped and how many points the drawing holds, so that a second try is not made
// blindly over the first points.
TEST_F(PlotTest, AFailureWhileSendingNamesWhereThePlotStopped) {
    struct Case {
        int fail_at;  // the addition (counted from 0) the host fails
        std::string box;
    };
    // Kind 1 without elevations: per point a circle and a name, two additions; the origin
    // adds four lines and three texts after the five points.
    const Case cases[] = {
        {5,
         "57\r\nデータ 3 行目（測点 P\\x1B3）: ここで作図を中止しました（作図済みの 2 点は"
         "図面に残っています）。ファイルの読み書きに失敗しました"},
        {9,
         "57\r\nデータ 5 行目（測点 P5）: ここで作図を中止しました（作図済みの 4 点は図面に"
         "残っています）。ファイルの読み書きに失敗しました"},
        {12,
         "57\r\n原点の記号: ここで作図を中止しました（作図済みの 5 点は図面に残っています）。"
         "ファイルの読み書きに失敗しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fail_at);
        host.clear_events();
        boxes().clear();
        standard_state();
        set_points({{"P1", "0", "0", ""},
                    {"P2", "1", "1", ""},
                    {"P\x1b"
                     "3",
                     "2", "2", ""},
                    {"P4", "3", "3", ""},
                    {"P5", "4", "4", ""}});
        add_calls = 0;
        host.sink().override_answer(104, [this, &c](std::span<platform::com::Variant> a) {
            if (add_calls++ == c.fail_at) throw platform::runtime::RuntimeError(57);
            a[58].i4_value() = 0;
        });
        EXPECT_FALSE(UserCommand::PlotPoints());
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, c.box);
        EXPECT_EQ(count(104), static_cast<size_t>(c.fail_at) + 1);
    }
}

TEST_F(PlotTest, ANegativePositionSkipsOnlyThatDraw) {
    mod_base().gMarkKind = 2;
    set_points({{"P1", "0", "0", ""}});
    refuse_additions({1});  // the circle
    ASSERT_TRUE(UserCommand::PlotPoints());
    const auto r = requests();
    const std::vector<std::string> head(r.begin() + 7, r.begin() + 14);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "new group 0", "add point (105000, 74250) L1 c16 g1", "draw 0 1",
                        "add circle (105000, 74250) r 250 L1 c16 g1", "text style",
                        "add text \"P1\" (105300, 74550) genten 0 style 0 height 1.5 width 1.2 "
                        "font 0/ＭＳ ゴシック L2 c16 g1",
                        "draw 2 1"}));
    // No creation date for the refused entity either.
    EXPECT_EQ(count(127), count(104) - 1);
}

TEST_F(PlotTest, EachPointCostsTheSameNumberOfRequests) {
    mod_base().gMarkKind = 6;
    auto events_for = [&](int points) {
        std::vector<PointRow> rows;
        for (int i = 0; i < points; ++i)
            rows.push_back({"P" + std::to_string(i), std::to_string(i), std::to_string(-i), "3"});
        set_points(rows);
        mod_base().gConditions.redim(4);
        host.clear_events();
        EXPECT_TRUE(UserCommand::PlotPoints());
        return host.events().size();
    };
    const size_t one = events_for(1);
    const size_t per_point = events_for(2) - one;
    EXPECT_EQ(per_point, 1u + 5 * 3 + 2 * 4);  // group; 5 entities; 2 labels
    EXPECT_EQ(events_for(50) - one, 49 * per_point);
}

TEST_F(PlotTest, AnOldHostSkipsTheGatedRequestsAndFinishes) {
    host_version("2, 0, 1, 0");
    set_points({{"P1", "0", "0", ""}});
    EXPECT_TRUE(UserCommand::PlotPoints());
    EXPECT_EQ(count(311), 0u);  // origin
    EXPECT_EQ(count(285), 0u);  // window
    EXPECT_EQ(count(284), 0u);  // refresh
    ASSERT_EQ(boxes().size(), 3u);
    EXPECT_EQ(boxes()[0].text,
              "このオプションコマンドはZOL-CAD for Windows Ver 2, 0, 2, 3以上で使用して下さい");
}

}  // namespace
