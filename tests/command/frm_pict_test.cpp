// The rotation, paper and scale step: its opening with the preview, the largest scale for
// every paper and rotation, the angle and scale shown, and where each button leads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "command/forms/frm_pict.h"
#include "command/forms/frm_plot_prop.h"
#include "command/forms/step_links.h"
#include "command/readers/text_table.h"
#include "command/user_command.h"
#include "command/wizard.h"
#include "platform/runtime/error.h"
#include "tests/command/wizard2_fixture.h"

namespace {

using command::frmPict;
using command::mod_base;
using ui::Script;
using wizard2_test::opened;
namespace answer = ui::answer;

constexpr const char* kNumbersOnly = "数値を入力してください";

class FrmPictTest : public wizard2_test::WizardTest {
  protected:
    void SetUp() override {
        WizardTest::SetUp();
        // Extents 84.1 m east by 59.4 m north: exactly 1/100 on A1.
        set_points({{"P1", "1000", "2000", "0"},
                    {"P2", "1084.1", "2059.4", "12.5"},
                    {"P3", "1042", "2030", "0"}});
        on_call("look", [this] {
            frmPict& f = form<frmPict>("frmPict");
            seen.push_back(f.Label3.Caption() + " | " + f.txtScale.Text());
        });
    }
    // Shows the step under the script.
    ui::ScriptRun show(Script& s) {
        return run(s, [] { command::wizard::ShowScaleStep(); });
    }
    std::vector<std::string> seen;
};

std::string proposal(const std::string& r) {
    return "最大縮尺 1 / " + r + " | " + r;
}

TEST_F(FrmPictTest, OpensWithThePreviewAndTheScaleForA1) {
    on_call("inspect", [this] {
        frmPict& f = form<frmPict>("frmPict");
        EXPECT_EQ(f.Caption(), "STEP 4/5  回転角・用紙・縮尺  設定");
        EXPECT_EQ(f.Left(), (ui::ScreenWidth() - f.Width()) / 2);
        EXPECT_EQ(f.Top(), (ui::ScreenHeight() - f.Height()) / 2);
        EXPECT_EQ(f.txtKaiten.Text(), "0");
        EXPECT_EQ(f.LstPaper.items(), (std::vector<std::string>{"A0", "A1", "A2", "A3", "A4"}));
        EXPECT_EQ(f.LstPaper.Text(), "A1");
        EXPECT_NEAR(f.m_DX, 84.1, 1e-9);
        EXPECT_NEAR(f.m_DY, 59.4, 1e-9);
        // Drawn while loading, still there once the window shows: two items per point.
        EXPECT_EQ(f.Pct.items().size(), 6u);
        EXPECT_EQ(f.Pct.Width(), 6795);
        EXPECT_EQ(f.Pct.Height(), 4755);
        EXPECT_EQ(f.m_Preview->DrawFrag(), -1);
    });
    Script s;
    s.call("inspect").call("look").close("frmPict");
    auto r = show(s);
    EXPECT_EQ(r.summary(), "finished");
    EXPECT_EQ(seen, std::vector<std::string>{proposal("100")});
    EXPECT_TRUE(shown.empty());
}

TEST_F(FrmPictTest, LargestScaleForEachPaperAndRotation) {
    struct Step {
        const char* angle;  // typed and updated first, when given
        const char* paper;
        const char* scale;
    };
    const Step steps[] = {
        {nullptr, "A0", "71"},
        {nullptr, "A1", "100"},
        {nullptr, "A2", "142"},
        // 84.1 m on 420 mm is 200.24: at 1/200 the points would run 0.1 mm off the paper.
        {nullptr, "A3", "201"},
        {nullptr, "A4", "284"},
        // Turned by 90 the extents swap: 59.4 east by 84.1 north; another paper chosen
        // afterwards uses the turned extents.
        {"90", "A4", "401"},
        {nullptr, "A1", "142"},
        {nullptr, "A3", "284"},
        // Back to 0: the first extents again.
        {"0", "A3", "201"},
        {"180", "A1", "100"},
    };
    Script s;
    std::vector<std::string> expected;
    for (const Step& st : steps) {
        if (st.angle) s.set("frmPict", "txtKaiten", st.angle).click("frmPict", "cmdKaitenOk");
        s.choose("frmPict", "LstPaper", st.paper).call("look");
        expected.push_back(proposal(st.scale));
    }
    s.close("frmPict");
    EXPECT_EQ(show(s).summary(), "finished");
    EXPECT_EQ(seen, expected);
}

TEST_F(FrmPictTest, ProposedScaleIsRoundedUpToOneAtWhichThePointsFit) {
    struct Case {
        std::vector<PointRow> points;
        const char* paper;
        const char* scale;
    };
    const std::vector<Case> cases = {
        // 257.25 m on A3 is 612.5, 267.75 m is 637.5: at 1/612 the points would reach
        // 0.3 mm beyond the paper.
        {{{"a", "0", "0", ""}, {"b", "257.25", "0", ""}}, "A3", "613"},
        {{{"a", "0", "0", ""}, {"b", "267.75", "0", ""}}, "A3", "638"},
        // 84.3 m on A3 is 200.71, 84.02 m is 200.048: never rounded down.
        {{{"a", "0", "0", ""}, {"b", "84.3", "0", ""}}, "A3", "201"},
        {{{"a", "0", "0", ""}, {"b", "84.02", "0", ""}}, "A3", "201"},
        // A quotient that is a whole number but for its last digits (84.1 m on 841 mm, 29.7 m
        // north on 297 mm) is that number.
        {{{"a", "0", "0", ""}, {"b", "84.1", "0", ""}}, "A1", "100"},
        {{{"a", "0", "0", ""}, {"b", "0", "29.7", ""}}, "A3", "100"},
        // One point, points on one spot, points a centimetre apart.
        {{{"a", "10", "20", ""}}, "A1", "1"},
        {{{"a", "10", "20", ""}, {"b", "10.0", "20", ""}}, "A4", "1"},
        {{{"a", "10", "20", ""}, {"b", "10.01", "20", ""}}, "A1", "1"},
    };
    for (const Case& c : cases) {
        set_points(c.points);
        seen.clear();
        Script s;
        s.choose("frmPict", "LstPaper", c.paper).call("look").close("frmPict");
        EXPECT_EQ(show(s).summary(), "finished");
        EXPECT_EQ(seen, std::vector<std::string>{proposal(c.scale)}) << c.points.size();
    }
}

// Point sets of different shapes, as the table step hands them over: name, Y (east), X
// (north), elevation.
using Row = std::array<std::string, command::PointTable::kColumns>;

std::vector<Row> site_points() {
    const auto t = command::readers::read_text_table(TESSARK_TEST_DATA "/../../examples/site.csv");
    std::vector<Row> rows;
    for (int32_t r = 0; r < t.rows(); ++r)
        rows.push_back({std::string(t.field(r, 0)), std::string(t.field(r, 2)),
                        std::string(t.field(r, 1)), std::string(t.field(r, 3))});
    return rows;
}

std::vector<Row> generated_points(int kind) {
    std::vector<Row> rows;
    const auto add = [&](double east, double north) {
        rows.push_back({"P" + std::to_string(rows.size() + 1), std::to_string(east),
                        std::to_string(north), ""});
    };
    uint32_t seed = 12345;
    const auto random = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 100000) / 100000;
    };
    switch (kind) {
        case 0:  // an L: a long leg east, a short one north
            for (int i = 0; i <= 10; ++i)
                add(-8000 + 20 * i, 41000);
            for (int i = 1; i <= 3; ++i)
                add(-8000, 41000 + 20 * i);
            break;
        case 1:  // a thin band along a diagonal
            for (int i = 0; i < 30; ++i)
                add(120000 + 7 * i + random(), -3000 + 3 * i + random());
            break;
        default:  // a scattered cloud
            for (int i = 0; i < 60; ++i)
                add(-35400 + 300 * random(), -6200 + 90 * random());
            break;
    }
    return rows;
}

TEST_F(FrmPictTest, EveryPointLiesOnThePaperAtTheProposedScale) {
    // The whole road from the scale step through the conditions step to the real plot: at
    // the proposed scale every point lies on the paper, for every angle, and the middle of
    // the points' extents lies in the middle of the paper.
    command::wizard::step_links().plot = &command::UserCommand::PlotPoints;
    const std::vector<std::vector<PointRow>> sets = {site_points(), generated_points(0),
                                                     generated_points(1), generated_points(2)};
    const char* angles[] = {"0", "30", "45", "90", "135", "180", "270", "350"};
    for (size_t k = 0; k < sets.size(); ++k) {
        for (const char* angle : angles) {
            for (const command::PaperSize& paper : command::kPaperSizes) {
                SCOPED_TRACE(std::to_string(k) + " " + angle + " " + paper.name);
                set_points(sets[k]);
                drawing().new_document(true);
                Script s;
                s.choose("frmPict", "LstPaper", paper.name);
                s.set("frmPict", "txtKaiten", angle).click("frmPict", "cmdKaitenOk");
                s.click("frmPict", "cmdOK").click("frmPlotProp", "cmdDraw");
                s.expect_msgbox("作図完了 !", answer::kOk);
                ASSERT_EQ(show(s).summary(), "finished");
                const double S = 1 / drawing().plot_scale;
                const double left = drawing().paper_org_x, top = drawing().paper_org_y;
                const double right = left + paper.width * S, bottom = top - paper.height * S;
                const double tolerance = 1e-6 * S;  // a millionth of a paper millimetre
                double x_min = right, x_max = left, y_min = top, y_max = bottom;
                size_t points = 0;
                for (const host::Entity& e : drawing().entities) {
                    if (e.rec.id != 1) continue;
                    ++points;
                    EXPECT_GE(e.rec.x1, left - tolerance);
                    EXPECT_LE(e.rec.x1, right + tolerance);
                    EXPECT_GE(e.rec.y1, bottom - tolerance);
                    EXPECT_LE(e.rec.y1, top + tolerance);
                    x_min = std::min(x_min, e.rec.x1);
                    x_max = std::max(x_max, e.rec.x1);
                    y_min = std::min(y_min, e.rec.y1);
                    y_max = std::max(y_max, e.rec.y1);
                }
                EXPECT_EQ(points, sets[k].size());
                EXPECT_NEAR((x_min + x_max) / 2, (left + right) / 2, tolerance);
                EXPECT_NEAR((y_min + y_max) / 2, (bottom + top) / 2, tolerance);
            }
        }
    }
}

TEST_F(FrmPictTest, AnAngleTypedButNotShownIsShownBeforeTheStepGoesOn) {
    on_call("extents", [this] {
        frmPict& f = form<frmPict>("frmPict");
        seen.push_back(std::to_string(std::lround(f.m_DX * 10)) + "x" +
                       std::to_string(std::lround(f.m_DY * 10)));
    });
    const std::string again = "確かめてから、もう一度「次へ」を押してください。";
    struct Case {
        const char* scale;  // typed into the scale box first, when given
        const char* angle;
        std::string box;
        std::vector<std::string> seen;  // after the box; then "次へ  >" once more goes on
        double stored_scale;
    };
    const Case cases[] = {
        {nullptr,
         "90",
         "回転角 90 でプレビューを表示し直しました。縮尺を 1 / 100 から最大縮尺 1 / 142 "
         "に変えました。" +
             again,
         {"594x841", proposal("142")},
         142},
        {"500",
         "90",
         "回転角 90 でプレビューを表示し直しました。縮尺を 1 / 500 から最大縮尺 1 / 142 "
         "に変えました。" +
             again,
         {"594x841", proposal("142")},
         142},
        // The same extents: the proposal stays, and the box says only what was shown.
        {nullptr,
         "180",
         "回転角 180 でプレビューを表示し直しました。" + again,
         {"841x594", proposal("100")},
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        seen.clear();
        opened().clear();
        Script s;
        if (c.scale) s.set("frmPict", "txtScale", c.scale);
        s.set("frmPict", "txtKaiten", c.angle).click("frmPict", "cmdOK");
        s.expect_msgbox(c.box, answer::kOk).call("extents").call("look");
        s.click("frmPict", "cmdOK").close("frmPlotProp");
        EXPECT_EQ(show(s).summary(), "finished");
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(mod_base().gRotationAngle, std::stod(c.angle));
        EXPECT_EQ(mod_base().gScale, c.stored_scale);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].icon(), ui::mb::kExclamation);
    }
    // An angle already shown goes on at once, with the scale the user typed.
    Script s;
    s.set("frmPict", "txtKaiten", "90").click("frmPict", "cmdKaitenOk");
    s.set("frmPict", "txtScale", "500").click("frmPict", "cmdOK").close("frmPlotProp");
    EXPECT_EQ(show(s).summary(), "finished");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(mod_base().gScale, 500);
}

TEST_F(FrmPictTest, OneSpotGoesOnToTheConditionsStepAtScaleOne) {
    set_points({{"a", "10", "20", "1"}, {"b", "10", "20", "2"}});
    Script s;
    s.set("frmPict", "txtKaiten", "45").click("frmPict", "cmdKaitenOk");
    s.click("frmPict", "cmdOK").close("frmPlotProp");
    EXPECT_EQ(show(s).summary(), "finished");
    EXPECT_EQ(mod_base().gScale, 1);
    EXPECT_EQ(mod_base().gOriginY, 10);
    EXPECT_EQ(mod_base().gOriginX, 20);
    EXPECT_TRUE(shown.empty());
}

TEST_F(FrmPictTest, UpdateButton) {
    on_call("extents", [this] {
        frmPict& f = form<frmPict>("frmPict");
        seen.push_back(std::to_string(static_cast<int>(std::lround(f.m_DX * 10))) + "x" +
                       std::to_string(static_cast<int>(std::lround(f.m_DY * 10))));
    });
    Script s;
    // An empty angle changes nothing; letters turn by 0.
    s.set("frmPict", "txtKaiten", "90").click("frmPict", "cmdKaitenOk").call("extents");
    s.set("frmPict", "txtKaiten", "").click("frmPict", "cmdKaitenOk").call("extents");
    s.set("frmPict", "txtKaiten", "abc").click("frmPict", "cmdKaitenOk").call("extents");
    s.set("frmPict", "txtKaiten", "90deg").click("frmPict", "cmdKaitenOk").call("extents");
    s.close("frmPict");
    EXPECT_EQ(show(s).summary(), "finished");
    EXPECT_EQ(seen, (std::vector<std::string>{"594x841", "594x841", "841x594", "594x841"}));
    EXPECT_TRUE(shown.empty());
}

TEST_F(FrmPictTest, AngleBoxKeys) {
    on_call("look-angle", [this] {
        frmPict& f = form<frmPict>("frmPict");
        seen.push_back(f.txtKaiten.Text() + " " + std::to_string(std::lround(f.m_DX * 10)));
    });
    Script s;
    // Each sign and point warns and is typed all the same; digits and Backspace pass.
    s.set("frmPict", "txtKaiten", "").type("frmPict", "txtKaiten", "-12.5");
    s.expect_msgbox(kNumbersOnly, answer::kOk).expect_msgbox(kNumbersOnly, answer::kOk);
    s.call("look-angle");
    s.type("frmPict", "txtKaiten", "{BS}{BS}{BS}{BS}{BS}90").call("look-angle");
    // Enter with a number turns the preview; with a lone minus it asks for digits.
    s.type("frmPict", "txtKaiten", "{ENTER}").call("look-angle").call("look");
    s.set("frmPict", "txtKaiten", "-").type("frmPict", "txtKaiten", "{ENTER}");
    s.expect_msgbox("数字を入力してください", answer::kOk).call("look-angle");
    s.close("frmPict");
    EXPECT_EQ(show(s).summary(), "finished");
    EXPECT_EQ(seen, (std::vector<std::string>{"-12.5 841", "90 841", "90 594", proposal("142"),
                                              "- 594"}));
    for (const auto& b : shown) {
        EXPECT_EQ(b.title, "Tessark");
        EXPECT_EQ(b.icon(), ui::mb::kExclamation);
        EXPECT_EQ(b.buttons(), ui::mb::kOkOnly);
    }
}

TEST_F(FrmPictTest, ScaleBoxKeysAndFocus) {
    on_call("look-scale", [this] {
        frmPict& f = form<frmPict>("frmPict");
        seen.push_back(f.txtScale.Text() + " " + std::to_string(f.txtScale.SelStart()) + "+" +
                       std::to_string(f.txtScale.SelLength()));
    });
    Script s;
    // Focus selects the whole text.
    s.focus("frmPict", "txtScale").call("look-scale");
    // Enter with a number does nothing visible; with letters it warns; nothing is
    // recomputed either way.
    s.type("frmPict", "txtScale", "{END}{ENTER}").call("look-scale");
    s.set("frmPict", "txtScale", "12x").type("frmPict", "txtScale", "{ENTER}");
    s.expect_msgbox(kNumbersOnly, answer::kOk).call("look-scale");
    // A letter warns and is typed.
    s.set("frmPict", "txtScale", "250").type("frmPict", "txtScale", "{END}q");
    s.expect_msgbox(kNumbersOnly, answer::kOk).call("look-scale");
    s.close("frmPict");
    EXPECT_EQ(show(s).summary(), "finished");
    EXPECT_EQ(seen, (std::vector<std::string>{"100 0+3", "100 3+0", "12x 0+0", "250q 4+0"}));
}

TEST_F(FrmPictTest, NextRefusesAScaleThatIsNoFiniteNumberAboveZero) {
    for (const char* scale : {"abc", "", "0", "-5", "0.0", "1e400", "12x", "1 2"}) {
        mod_base().gScale = 0;
        mod_base().gPaperName.clear();
        Script s;
        s.set("frmPict", "txtScale", scale).click("frmPict", "cmdOK");
        s.expect_msgbox("縮尺の入力値が不正です", answer::kOk).close("frmPict");
        EXPECT_EQ(show(s).summary(), "finished") << scale;
        EXPECT_EQ(mod_base().gScale, 0) << scale;
        EXPECT_EQ(mod_base().gPaperName, "") << scale;
        EXPECT_TRUE(opened().empty());
    }
}

TEST_F(FrmPictTest, NextStoresScalePaperAngleAndCentre) {
    struct Case {
        const char* scale;
        const char* angle;
        double stored_scale;
        double stored_angle;
    };
    const Case cases[] = {
        {"500", "0", 500, 0},
        {nullptr, "0", 201, 0},  // the proposal
        // Read strictly: separators and blanks as the number test reads them.
        {" 1,000 ", "-12.5", 1000, -12.5},
        {"2.5e2", "30", 250, 30},
        // Smaller than the proposal (the points overflow the paper): the user's choice.
        {"37", "360", 37, 360},
        {"300", "180", 300, 180},
    };
    for (const Case& c : cases) {
        Script s;
        s.choose("frmPict", "LstPaper", "A3");
        s.set("frmPict", "txtKaiten", c.angle).click("frmPict", "cmdKaitenOk");
        if (c.scale) s.set("frmPict", "txtScale", c.scale);
        s.click("frmPict", "cmdOK").close("frmPlotProp");
        EXPECT_EQ(show(s).summary(), "finished");
        const auto& m = mod_base();
        EXPECT_EQ(m.gScale, c.stored_scale);
        EXPECT_EQ(m.gPaperName, "A3");
        EXPECT_EQ(m.gRotationAngle, c.stored_angle);
        // The middle of the east and of the north range: the points are symmetric about it,
        // so it stays the middle of their extents at 180 and 360 as well.
        const bool symmetric = std::fmod(c.stored_angle, 180) == 0;
        if (c.stored_angle == 0) {
            EXPECT_EQ(m.gOriginY, 1042.05);
            EXPECT_EQ(m.gOriginX, 2029.7);
        } else if (symmetric) {
            EXPECT_NEAR(m.gOriginY, 1042.05, 1e-9);
            EXPECT_NEAR(m.gOriginX, 2029.7, 1e-9);
        }
        EXPECT_TRUE(shown.empty());
        // The step after it is the real conditions step, which read the host's layers.
        EXPECT_EQ(count(226), 200u);
        host.clear_events();
    }
}

TEST_F(FrmPictTest, NextWithABadAngleKeepsScaleAndPaper) {
    Script s;
    s.choose("frmPict", "LstPaper", "A0").set("frmPict", "txtKaiten", "abc");
    s.click("frmPict", "cmdOK").expect_msgbox("回転角の入力値が不正です", answer::kOk);
    s.call("look").close("frmPict");
    EXPECT_EQ(show(s).summary(), "finished");
    EXPECT_EQ(mod_base().gScale, 71);
    EXPECT_EQ(mod_base().gPaperName, "A0");
    EXPECT_EQ(mod_base().gRotationAngle, 0);
    EXPECT_EQ(mod_base().gOriginX, 0);
    EXPECT_EQ(seen.size(), 1u);  // still open after the warning
    EXPECT_TRUE(opened().empty());
}

TEST_F(FrmPictTest, BackDropsThePointTableAndOpensTheTableStep) {
    for (int16_t loaded : {-1, 0}) {
        set_points({{"a", "1", "2", ""}, {"b", "3", "4", ""}});
        mod_base().gPointTableLoaded = loaded;
        opened().clear();
        Script s;
        s.click("frmPict", "cmdBack");
        EXPECT_EQ(show(s).summary(), "finished");
        EXPECT_EQ(opened(), std::vector<std::string>{"table step"});
        EXPECT_EQ(mod_base().gPointTable.allocated(), loaded == 0);
        EXPECT_EQ(mod_base().gPointTableLoaded, 0);
        EXPECT_EQ(mod_base().gScale, 0);
    }
}

TEST_F(FrmPictTest, ClosingStoresNothingAndReleasesThePreview) {
    Script s;
    s.set("frmPict", "txtScale", "300").close("frmPict");
    std::shared_ptr<frmPict> f;
    EXPECT_EQ(run(s, [&] { f = ui::ShowModalNew<frmPict>(); }).summary(), "finished");
    EXPECT_EQ(f->m_Preview, nullptr);
    EXPECT_EQ(mod_base().gScale, 0);
    EXPECT_TRUE(mod_base().gPointTable.allocated());
    EXPECT_TRUE(opened().empty());
}

TEST_F(FrmPictTest, LoadFailuresReachTheCallerAndShowNothing) {
    struct Case {
        std::vector<PointRow> points;
        int error;
        std::string description = {};
    };
    const std::vector<Case> cases = {
        {{{"a", "1", "2", ""}, {"b", "x", "4", ""}, {"c", "5", "6", ""}}, 13},
        {{}, platform::runtime::err::kSubscript},  // no table at all
        // A finite but absurd coordinate (the proposal would be 1 / 1.7e70, the real points
        // on one spot) and an elevation that is no number: refused by row and name.
        {{{"a", "1", "2", ""}, {"b", "3", "1e200", ""}, {"c", "5", "6", ""}},
         6,
         "データ 2 行目（測点 b）: 座標値「1e200」が範囲を超えています（絶対値 100000000 m まで）"},
        {{{"a", "1", "2", ""}, {"b", "3", "4", ""}, {"c", "1e308", "6", ""}},
         6,
         "データ 3 行目（測点 c）: 座標値「1e308」が範囲を超えています（絶対値 100000000 m まで）"},
        {{{"a", "1", "2", ""}, {"b", "3", "4", "abc"}},
         13,
         "データ 2 行目（測点 b）: 標高「abc」が数値ではありません"},
    };
    for (const Case& c : cases) {
        if (c.points.empty()) {
            mod_base().gPointTable.erase();
        } else {
            set_points(c.points);
        }
        Script s;  // no action: the step must not wait for one
        int error = 0;
        std::string description;
        try {
            show(s);
        } catch (const platform::runtime::RuntimeError& e) {
            error = e.number();
            description = e.description();
        }
        EXPECT_EQ(error, c.error);
        if (!c.description.empty()) {
            EXPECT_EQ(description, c.description);
        }
        EXPECT_TRUE(shown.empty());
    }
}

}  // namespace
