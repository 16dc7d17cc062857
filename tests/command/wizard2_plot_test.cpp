// Steps 4 and 5 with the real plot: what the conditions step hands over is plotted into the
// reference host's drawing, and the completion message follows a finished plot only.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "command/forms/step_links.h"
#include "command/user_command.h"
#include "command/wizard.h"
#include "tests/command/wizard2_fixture.h"

namespace {

using command::mod_base;
using ui::Script;
using wizard2_test::opened;

class WizardPlotTest : public wizard2_test::WizardTest {
  protected:
    void SetUp() override {
        WizardTest::SetUp();
        command::wizard::step_links().plot = &command::UserCommand::PlotPoints;
        set_points(
            {{"K1", "100", "200", "12.5"}, {"K2", "180", "260", "0"}, {"T1", "140", "230", "3"}});
        drawing().paper_type = 5;
    }
    ui::ScriptRun through_the_steps(Script& s) {
        return run(s, [] { command::wizard::ShowScaleStep(); });
    }
};

TEST_F(WizardPlotTest, DrawPlotsWhatTheStepsSetAndReportsIt) {
    Script s;
    s.choose("frmPict", "LstPaper", "A3").set("frmPict", "txtScale", "500");
    s.click("frmPict", "cmdOK");
    s.tab("frmPlotProp", "tabPlot", "条件1").check("frmPlotProp", "Check1", 1);
    s.set("frmPlotProp", "Text1", "K*").choose("frmPlotProp", "Combo16", "007:レイヤ7");
    s.click("frmPlotProp", "cmdDraw").expect_msgbox("作図完了 !", ui::answer::kOk);
    ASSERT_EQ(through_the_steps(s).summary(), "finished");

    EXPECT_EQ(drawing().paper_type, 4);
    EXPECT_DOUBLE_EQ(drawing().plot_scale, 1.0 / 500);
    std::map<int32_t, int> per_layer;
    for (const auto& e : drawing().entities)
        ++per_layer[e.rec.Layer];
    // The K points on the condition's layer 7 (mark and name each, K1's elevation), T1 on the
    // standard layer 1 (mark, name, elevation), the plot origin on layer 199.
    EXPECT_EQ(per_layer[7], 5);
    EXPECT_EQ(per_layer[1], 3);
    EXPECT_EQ(per_layer.size(), 3u);
    // The plot zooms and refreshes; the step asks for one more redraw, then the start dialog.
    ASSERT_GE(opened().size(), 2u);
    EXPECT_EQ(opened().back(), "start dialog");
    EXPECT_EQ(opened()[opened().size() - 2], "refresh");
    EXPECT_FALSE(mod_base().gConditions.allocated());
    EXPECT_FALSE(mod_base().gPointTable.allocated());
}

TEST_F(WizardPlotTest, AnUnfinishedPlotIsNotReportedDone) {
    Script s;
    s.click("frmPict", "cmdOK");
    s.tab("frmPlotProp", "tabPlot", "条件2").check("frmPlotProp", "Check2", 1);
    s.set("frmPlotProp", "Text2", "[A");
    s.click("frmPlotProp", "cmdDraw").answer_msgbox(ui::answer::kOk);
    ASSERT_EQ(through_the_steps(s).summary(), "finished");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text.substr(0, 4), "93\r\n");
    // Nothing reached the host; the redraw and the start dialog follow all the same.
    EXPECT_TRUE(drawing().entities.empty());
    EXPECT_EQ(drawing().paper_type, 5);
    EXPECT_EQ(opened(), (std::vector<std::string>{"refresh", "start dialog"}));
}

}  // namespace
