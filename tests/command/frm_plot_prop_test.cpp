// The drawing-conditions step: its opening from the host's layers and colours, the tabs,
// frames and enable shown, the colour buttons, the hand-over of the settings and conditions
// into the shared state, and the draw, back and cancel buttons.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "command/forms/frm_plot_prop.h"
#include "command/user_command.h"
#include "command/wizard.h"
#include "tests/command/wizard2_fixture.h"

namespace {

using command::frmPlotProp;
using command::mod_base;
using command::PlotCondition;
using ui::Script;
using wizard2_test::g_at_plot;
using wizard2_test::opened;
namespace answer = ui::answer;

// The form name every script step uses to address this dialog, and the text of the message box
// that reports a finished plot.
constexpr const char* kForm = "frmPlotProp";
constexpr const char* kDone = "作図完了 !";

// Builds on the wizard fixture, which supplies the fake host, drawing, script runner and the log
// of shown message boxes. SetUp renames layer 7 (index 6) and blanks layer 12 (index 11), so the
// layer lists can be checked for both a named and an empty entry.
class FrmPlotPropTest : public wizard2_test::WizardTest {
  protected:
    void SetUp() override {
        WizardTest::SetUp();
        drawing().layers[6].Name = "道路";
        drawing().layers[11].Name = "";
    }
    // Shows the step under the script and keeps the form for a look afterwards.
    ui::ScriptRun show(Script& s) {
        // run drives the script while the lambda shows the form modally. Keeping the returned
        // pointer in f lets the tests inspect the form's controls after it has closed or unloaded.
        return run(s, [this] { f = ui::ShowModalNew<frmPlotProp>(); });
    }
    std::shared_ptr<frmPlotProp> f;
};

// Picks one value from each condition's settings, in condition order, then from the standard
// settings. With five conditions this gives six entries, which is why the expected vectors have
// six elements. pick is a generic lambda taking the settings group.
std::vector<std::string> all_settings(const frmPlotProp& f, auto pick) {
    std::vector<std::string> out;
    for (const auto& c : f.conditions)
        out.push_back(pick(c->settings));
    out.push_back(pick(f.standard->settings));
    return out;
}

// The standard settings of the shared state in one line.
std::string standard_settings(const command::ModBase& m) {
    // Joins the seven standard globals into one line, so a single string comparison checks them
    // all. It is used on both the live shared state and the g_at_plot snapshot.
    std::ostringstream s;
    s << "layers " << m.gMarkLayer << ' ' << m.gNameLayer << ' ' << m.gElevationLayer << ", mark "
      << m.gMarkKind << ", font " << m.gFontName << ", height " << m.gNameTextHeight << ", width "
      << m.gNameTextWidth;
    return s.str();
}

// Checks the default values of one condition. enabled defaults to 0, but -1 can be passed for a
// condition whose box is ticked and whose other fields have not been read yet.
void expect_default(const PlotCondition& c, int16_t enabled = 0) {
    EXPECT_EQ(c.Enabled, enabled);
    EXPECT_EQ(c.NamePattern, "");
    EXPECT_EQ(c.Layer, 1);
    EXPECT_EQ(c.MarkKind, 0);
    EXPECT_EQ(c.FontName, "ZOL-CAD");
    EXPECT_EQ(c.TextWidth, 100);
    EXPECT_EQ(c.TextHeight, 1.5);
}

// Opening the step and closing it at once: no message box appears, and every default comes from
// the host's answers alone.
TEST_F(FrmPlotPropTest, OpeningAsksTheHostAndSetsTheDefaults) {
    Script s;
    s.close(kForm);
    ASSERT_EQ(show(s).summary(), "finished");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(f->Caption(), "STEP 5/5  測点名による作図条件設定");
    EXPECT_EQ(f->ScaleWidth(), 5460);
    EXPECT_EQ(f->ScaleHeight(), 5040);

    // 200 layer names, in layer order, then the colour of number 16 for the six swatches.
    const auto& ev = host.events();
    // 206 events: 200 layer-name requests (id 226) followed by six colour requests (id 227), one
    // for each swatch, five conditions plus the standard.
    ASSERT_EQ(ev.size(), 206u);
    for (int32_t i = 0; i < 200; ++i) {
        ASSERT_EQ(ev[static_cast<size_t>(i)].id, 226);
        // Layer numbers sent to the host are 1-based, so event i asks for layer i+1.
        EXPECT_EQ(ev[static_cast<size_t>(i)].args[0].value.i4_value(), i + 1);
    }
    for (size_t i = 200; i < 206; ++i) {
        EXPECT_EQ(ev[i].id, 227);
        EXPECT_EQ(ev[i].args[0].value.i4_value(), 16);
    }

    auto& m = mod_base();
    // ubound 199 gives 200 entries indexed 0..199. Entry 6 carries number 7 and the name set in
    // SetUp. Layer 200 has no name in the drawing, so it reads as "レイヤ200".
    EXPECT_EQ(m.gLayerTable.ubound(), 199);
    auto& layers = m.gLayerTable;
    EXPECT_EQ(layers(6).Number, 7);
    EXPECT_EQ(layers(6).Name, "道路");
    EXPECT_EQ(layers(199).Name, "レイヤ200");

    // Every layer list: "001:..." .. "200:...", the first chosen.
    std::vector<const ui::ComboBox*> layer_lists = {
        &f->standard->markLayer, &f->standard->nameLayer, &f->standard->elevationLayer};
    // The five condition layer lists join the three standard ones, so eight lists are checked.
    for (const auto& c : f->conditions)
        layer_lists.push_back(&c->layer);
    for (const ui::ComboBox* l : layer_lists) {
        // Each entry is the three-digit zero-padded layer number, a colon and the name. Index 11
        // shows the blanked name as nothing after the colon.
        ASSERT_EQ(l->ListCount(), 200) << l->Name();
        EXPECT_EQ(l->List(0), "001:レイヤ1");
        EXPECT_EQ(l->List(6), "007:道路");
        EXPECT_EQ(l->List(11), "012:");
        EXPECT_EQ(l->List(199), "200:レイヤ200");
        EXPECT_EQ(l->Text(), "001:レイヤ1");
        EXPECT_FALSE(l->editable());
    }
    const std::vector<std::string> marks = {"0-点",         "1-円",   "2-点・円",  "3-二重丸",
                                            "4-二重丸・点", "5-十字", "6-十字・円"};
    const std::vector<std::string> fonts = {"ＭＳ 明朝", "ＭＳ ゴシック", "ZOL-CAD"};
    for (const auto* st :
         {&f->standard->settings, &f->conditions[0]->settings, &f->conditions[4]->settings}) {
        EXPECT_EQ(st->mark.items(), marks);
        EXPECT_EQ(st->font.items(), fonts);
        EXPECT_EQ(st->height.items(),
                  (std::vector<std::string>{"1.0", "1.2", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0",
                                            "4.5", "5.0"}));
        EXPECT_EQ(st->width.items(),
                  (std::vector<std::string>{"100", "90", "80", "70", "60", "50"}));
    }
    // Every one of the six settings groups starts on the first mark, the third font, height 1.5
    // and width 100.
    EXPECT_EQ(all_settings(*f, [](auto& st) { return st.mark.Text(); }),
              std::vector<std::string>(6, "0-点"));
    EXPECT_EQ(all_settings(*f, [](auto& st) { return st.font.Text(); }),
              std::vector<std::string>(6, "ZOL-CAD"));
    EXPECT_EQ(all_settings(*f, [](auto& st) { return st.height.Text(); }),
              std::vector<std::string>(6, "1.5"));
    EXPECT_EQ(all_settings(*f, [](auto& st) { return st.width.Text(); }),
              std::vector<std::string>(6, "100"));
    // swatch_rgb turns colour number 16 into the RGB value a swatch shows. Both sides are compared
    // as strings so that all_settings can be reused.
    const std::string rgb16 = std::to_string(swatch_rgb(16));
    EXPECT_EQ(all_settings(*f, [](auto& st) { return std::to_string(st.swatch.BackColor()); }),
              std::vector<std::string>(6, rgb16));

    // The standard settings read back out of their controls.
    EXPECT_EQ(standard_settings(m), "layers 1 1 1, mark 0, font ZOL-CAD, height 1.5, width 100");
    auto& conditions = m.gConditions;
    // ubound 4 means five conditions, all disabled and at their defaults.
    ASSERT_EQ(conditions.ubound(), 4);
    for (int k = 0; k < 5; ++k)
        expect_default(conditions(k));
    EXPECT_EQ(m.gColor, 16);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(m.condition_color(k), 16);
}

TEST_F(FrmPlotPropTest, TabsAndFrames) {
    std::vector<std::string> seen;
    // The "look" callback records the current tab's caption, one F or - per condition frame's
    // visibility, which of condition 3's controls and the standard controls can be reached, and
    // condition 3's Enabled flag.
    on_call("look", [&] {
        frmPlotProp& p = form<frmPlotProp>(kForm);
        std::string s = p.tabPlot.TabCaption(p.tabPlot.Tab()) + ":";
        for (const auto& c : p.conditions)
            s += c->settings.frame.Visible() ? "F" : "-";
        // What can be reached on the current tab: condition 3's pattern and its mark list.
        s += p.conditions[2]->pattern.shown() ? " pattern" : "";
        s += p.conditions[2]->settings.mark.shown() ? " mark" : "";
        s += p.standard->settings.height.shown() ? " standard" : "";
        s += " " + std::to_string(mod_base().gConditions(2).Enabled);
        seen.push_back(s);
    });
    Script s;
    // Traced: on the starting tab "標準" only the standard controls are reachable. On "条件3" the
    // frame stays hidden until Check3 is ticked. Ticking shows frame 3, exposes its mark list and
    // sets Enabled to -1. Unticking hides it again and sets 0.
    s.call("look").tab(kForm, "tabPlot", "条件3").call("look");
    s.check(kForm, "Check3", 1).call("look");
    s.check(kForm, "Check3", 0).call("look");
    s.check(kForm, "Check3", 1).call("look");
    s.close(kForm);
    ASSERT_EQ(show(s).summary(), "finished");
    EXPECT_EQ(seen,
              (std::vector<std::string>{"標準:----- standard 0", "条件3:----- pattern 0",
                                        "条件3:--F-- pattern mark -1", "条件3:----- pattern 0",
                                        "条件3:--F-- pattern mark -1"}));
    // Only the enabled flag changes; the rest waits for the draw button.
    expect_default(mod_base().gConditions(2), -1);

    std::vector<std::string> captions;
    // Six tabs laid out three per row, so they take two rows.
    for (int i = 0; i < f->tabPlot.Tabs(); ++i)
        captions.push_back(f->tabPlot.TabCaption(i));
    EXPECT_EQ(captions,
              (std::vector<std::string>{"条件1", "条件2", "条件3", "条件4", "条件5", "標準"}));
    EXPECT_EQ(f->tabPlot.TabsPerRow(), 3);
    // Row labels in their frames in the fixed-pitch font; the pattern label in the dialog's.
    const auto* label = dynamic_cast<ui::Label*>(f->control("lblCombo16"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "        レイヤ ：");
    EXPECT_EQ(label->Container(), &f->conditions[0]->settings.frame);
    EXPECT_EQ(label->FontName(), "ＭＳ ゴシック");
    EXPECT_EQ(label->FontSize(), 9);
    EXPECT_NE(f->conditions[0]->patternLabel.FontName(), "ＭＳ ゴシック");
    EXPECT_EQ(f->standard->markLayerLabel.FontName(), "ＭＳ ゴシック");
}

TEST_F(FrmPlotPropTest, ColourButtonsAskTheHostAtTheCursor) {
    struct Case {
        const char* tab;
        const char* button;
        int k;  // condition 0..4, or -1 for the standard colour
        const char* swatch;
    };
    // Each case pairs a tab with its colour button, the condition index it sets (-1 for the
    // standard colour) and the swatch it repaints.
    const Case cases[] = {{"条件1", "cmdColor1", 0, "pct1"}, {"条件2", "cmdColor2", 1, "pct2"},
                          {"条件3", "cmdColor3", 2, "pct3"}, {"条件4", "cmdColor4", 3, "pct4"},
                          {"条件5", "cmdColor5", 4, "pct5"}, {"標準", "cmdColorN", -1, "pctN"}};
    int i = 0;
    for (const Case& c : cases) {
        ++i;
        // Distinct picks (41..46) and cursor positions per case let each assertion identify which
        // button stored what. For example, the third case stores 43 into condition_color(2) and
        // leaves everything else at 16.
        drawing().dialog.colour_pick = 40 + i;
        Script s;
        s.cursor(300 + i, 600 + i).tab(kForm, "tabPlot", c.tab).click(kForm, c.button);
        s.close(kForm);
        ASSERT_EQ(show(s).summary(), "finished");
        // The screen position in pixels, as the mouse is now.
        EXPECT_EQ(dialog_positions(),
                  (std::vector<std::pair<int32_t, int32_t>>{{300 + i, 600 + i}}));
        auto& m = mod_base();
        // k = -1 reads the standard colour gColor, and 0..4 read the condition colours. Only the
        // clicked button's slot changes, because each run opens a fresh form starting at 16.
        for (int k = -1; k < 5; ++k) {
            const int32_t number = k < 0 ? m.gColor : m.condition_color(k);
            EXPECT_EQ(number, k == c.k ? 40 + i : 16) << c.button << " " << k;
        }
        const auto* swatch = dynamic_cast<ui::PictureBox*>(f->control(c.swatch));
        ASSERT_NE(swatch, nullptr);
        EXPECT_EQ(swatch->BackColor(), swatch_rgb(40 + i));
        // After the pick, the last host event is a colour request (227) for the repainted swatch.
        EXPECT_EQ(host.events().back().id, 227);
        // Clears the host log so each case's assertions see only its own events.
        host.clear_events();
    }
}

TEST_F(FrmPlotPropTest, ColourButtonKeepsTheLastPositionWhenTheCursorCannotBeRead) {
    // Makes the cursor position unreadable for every later query in this run.
    on_call("blind", [] { ui::Runtime::current().set_cursor_readable(false); });
    drawing().dialog.colour_pick =
        0;  // the host's dialog closed without a choice: stored as it comes
    Script s;
    // The first click reads (50,60). The cursor then moves to (70,80), but it becomes unreadable
    // before the second click.
    s.cursor(50, 60).click(kForm, "cmdColorN").cursor(70, 80).call("blind");
    s.click(kForm, "cmdColorN").close(kForm);
    ASSERT_EQ(show(s).summary(), "finished");
    // The second dialog reuses the last position that was read, not the new one. A pick of 0
    // counts as a colour and is stored.
    EXPECT_EQ(dialog_positions(), (std::vector<std::pair<int32_t, int32_t>>{{50, 60}, {50, 60}}));
    EXPECT_EQ(mod_base().gColor, 0);
    EXPECT_EQ(f->standard->settings.swatch.BackColor(), swatch_rgb(0));
}

// The host answers a negative number, no colour, for its dialog closed without a choice:
// the button keeps its colour and its swatch, and the host is asked for that colour again.
TEST_F(FrmPlotPropTest, ColourButtonKeepsItsColourWhenTheDialogIsClosedWithoutAChoice) {
    // Switches the host's answer to -1 after the first click has already stored 5.
    on_call("decline", [this] { drawing().dialog.colour_pick = -1; });
    drawing().dialog.colour_pick = 5;
    Script s;
    s.click(kForm, "cmdColorN").call("decline").click(kForm, "cmdColorN").close(kForm);
    ASSERT_EQ(show(s).summary(), "finished");
    EXPECT_EQ(mod_base().gColor, 5);
    EXPECT_EQ(f->standard->settings.swatch.BackColor(), swatch_rgb(5));
    // Even after a declined pick, the host is asked for the kept colour again to repaint the
    // swatch.
    EXPECT_EQ(host.events().back().id, 227);
}

TEST_F(FrmPlotPropTest, DrawHandsOverTheStandardSettings) {
    Script s;
    // As the expected line shows, Combo13, Combo14 and Combo15 are the mark, name and elevation
    // layers, List12 the mark and List11 the font.
    s.choose(kForm, "Combo13", "200:レイヤ200").choose(kForm, "Combo14", "007:道路");
    s.choose(kForm, "Combo15", "012:").choose(kForm, "List12", "5-十字");
    s.choose(kForm, "List11", "ＭＳ 明朝");
    // A height that is no number gives way to its default in the box; a width with blanks
    // around it is a number and keeps its text.
    s.set(kForm, "Combo12", "abc").set(kForm, "Combo11", " 80 ");
    s.click(kForm, "cmdDraw").expect_msgbox(kDone, answer::kOk);
    ASSERT_EQ(show(s).summary(), "finished");
    // A finished draw opens, in order, the plot, a refresh and the start dialog.
    EXPECT_EQ(opened(), (std::vector<std::string>{"plot", "refresh", "start dialog"}));
    // g_at_plot is the snapshot of the shared state taken when the plot ran. The height "abc"
    // falls back to 1.5 and the box is rewritten, while " 80 " parses to 80 and keeps its text.
    EXPECT_EQ(standard_settings(g_at_plot),
              "layers 200 7 12, mark 5, font ＭＳ 明朝, height 1.5, width 80");
    EXPECT_EQ(f->standard->settings.height.Text(), "1.5");
    EXPECT_EQ(f->standard->settings.width.Text(), " 80 ");
    // No condition enabled: none is read.
    for (int k = 0; k < 5; ++k)
        expect_default(g_at_plot.gConditions(k));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Tessark");
    EXPECT_EQ(shown[0].icon(), ui::mb::kInformation);
    EXPECT_EQ(shown[0].buttons(), ui::mb::kOkOnly);
    // After drawing, the form is unloaded.
    EXPECT_FALSE(f->Loaded());
}

TEST_F(FrmPlotPropTest, SizesAreSinglePrecision) {
    struct Case {
        const char* text;
        double height;
        const char* box_after;
    };
    // Traced: "1.2" stores 1.2f widened to double. The empty string and "1e400" are not numbers,
    // so the height falls back to 1.5 and the box is rewritten. " 2.5 " stores 2.5 and keeps its
    // spacing.
    const Case cases[] = {{"1.2", static_cast<double>(1.2f), "1.2"},
                          {"", 1.5, "1.5"},
                          {" 2.5 ", 2.5, " 2.5 "},
                          {"1e400", 1.5, "1.5"}};  // beyond a double: not a number
    for (const Case& c : cases) {
        // opened() accumulates across runs, so each case clears it first.
        opened().clear();
        Script s;
        s.set(kForm, "Combo12", c.text).click(kForm, "cmdDraw").expect_msgbox(kDone, answer::kOk);
        ASSERT_EQ(show(s).summary(), "finished") << c.text;
        EXPECT_EQ(g_at_plot.gNameTextHeight, c.height) << c.text;
        EXPECT_EQ(f->standard->settings.height.Text(), c.box_after) << c.text;
    }
    // Pins the widened value of 1.2f, showing why the first case cannot expect the double 1.2.
    EXPECT_EQ(1.2000000476837158, static_cast<double>(1.2f));
}

TEST_F(FrmPlotPropTest, DrawFailureKeepsTheDialogOpenAndPlotsNothing) {
    std::vector<std::string> seen;
    on_call("look", [&] {
        frmPlotProp& p = form<frmPlotProp>(kForm);
        seen.push_back(p.standard->settings.height.Text() + "|" +
                       p.standard->settings.width.Text());
    });
    Script s;
    // The mark layer is chosen before the height is read; the width is set to 90.
    s.choose(kForm, "Combo13", "200:レイヤ200").set(kForm, "Combo11", "90");
    // Numeric, yet beyond single precision: overflow.
    s.set(kForm, "Combo12", "1E+39").click(kForm, "cmdDraw");
    // Storing 1E+39 into single precision raises runtime error 6. The message is the number, CR LF
    // and the runtime's description, shown with an exclamation icon, and the dialog stays open.
    s.expect_msgbox("6\r\n" + platform::runtime::error_description(6), answer::kOk);
    s.call("look").close(kForm);
    ASSERT_EQ(show(s).summary(), "finished");
    // The look after the error sees both boxes with their text untouched.
    EXPECT_EQ(seen, std::vector<std::string>{"1E+39|90"});
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(shown[0].title, "Tessark");
    EXPECT_EQ(shown[0].icon(), ui::mb::kExclamation);
    // What was read before the failure stays stored; what comes after it is not read.
    EXPECT_EQ(mod_base().gMarkLayer, 200);
    // Width stays at the opening's 100 even though 90 was typed, because it is read after the
    // failing height.
    EXPECT_EQ(mod_base().gNameTextWidth, 100);
    EXPECT_TRUE(mod_base().gConditions.allocated());
}

TEST_F(FrmPlotPropTest, DrawHandsOverTheEnabledConditionsOnly) {
    Script s;
    // Condition 2's pattern has blanks around it. The hand-over stores it trimmed as "K*".
    s.tab(kForm, "tabPlot", "条件2").check(kForm, "Check2", 1).set(kForm, "Text2", "  K* ");
    // Condition 3 is edited but left off.
    s.tab(kForm, "tabPlot", "条件3").set(kForm, "Text3", "X").check(kForm, "Check3", 1);
    s.choose(kForm, "List6", "1-円").check(kForm, "Check3", 0);
    s.tab(kForm, "tabPlot", "条件4").check(kForm, "Check4", 1).set(kForm, "Text4", "No#");
    // For condition 4, Combo19, List8, List7, Combo8 and Combo7 are its layer, mark, font, height
    // and width, going by the values asserted below. Its height "abc" falls back to 1.5.
    s.choose(kForm, "Combo19", "200:レイヤ200").choose(kForm, "List8", "6-十字・円");
    s.choose(kForm, "List7", "ＭＳ ゴシック").set(kForm, "Combo8", "abc");
    s.set(kForm, "Combo7", "60");
    s.click(kForm, "cmdDraw").expect_msgbox(kDone, answer::kOk);
    ASSERT_EQ(show(s).summary(), "finished");
    auto& c = g_at_plot.gConditions;
    expect_default(c(0));
    EXPECT_EQ(c(1).Enabled, -1);
    EXPECT_EQ(c(1).NamePattern, "K*");
    EXPECT_EQ(c(1).Layer, 1);
    expect_default(c(2));
    EXPECT_EQ(c(3).Enabled, -1);
    EXPECT_EQ(c(3).NamePattern, "No#");
    EXPECT_EQ(c(3).Layer, 200);
    EXPECT_EQ(c(3).MarkKind, 6);
    EXPECT_EQ(c(3).FontName, "ＭＳ ゴシック");
    EXPECT_EQ(c(3).TextHeight, 1.5);
    EXPECT_EQ(c(3).TextWidth, 60);
    EXPECT_EQ(f->conditions[3]->settings.height.Text(), "1.5");
    expect_default(c(4));
}

TEST_F(FrmPlotPropTest, CompletionIsReportedOnlyAfterAFinishedPlot) {
    // Makes the fake plot report that it did not finish.
    wizard2_test::g_plot_finishes = false;
    Script s;
    s.click(kForm, "cmdDraw");
    ASSERT_EQ(show(s).summary(), "finished");
    EXPECT_TRUE(shown.empty());
    // The redraw and the start dialog follow all the same.
    EXPECT_EQ(opened(), (std::vector<std::string>{"plot", "refresh", "start dialog"}));
}

TEST_F(FrmPlotPropTest, BackAndCancelLeaveWithoutPlotting) {
    struct Case {
        const char* button;
        const char* opens;
    };
    // Both buttons run after a colour pick of 9 and a changed mark layer. They differ only in
    // which step they open.
    for (const Case& c : {Case{"cmdBack", "table step"}, Case{"cmdCancel", "start dialog"}}) {
        opened().clear();
        set_points({{"a", "1", "2", "3"}});
        drawing().dialog.colour_pick = 9;
        Script s;
        s.click(kForm, "cmdColorN").choose(kForm, "Combo13", "007:道路");
        s.click(kForm, c.button);
        ASSERT_EQ(show(s).summary(), "finished");
        EXPECT_EQ(opened(), std::vector<std::string>{c.opens});
        const auto& m = mod_base();
        // Leaving frees the layer table and the conditions.
        EXPECT_FALSE(m.gLayerTable.allocated());
        EXPECT_FALSE(m.gConditions.allocated());
        // Colours, standard settings (as the opening read them) and points stay.
        EXPECT_EQ(m.gColor, 9);
        // The mark layer stays 1 because the changed combo is not read on leaving, while the
        // colour picked by its button is kept.
        EXPECT_EQ(m.gMarkLayer, 1);
        EXPECT_TRUE(m.gPointTable.allocated());
        EXPECT_FALSE(f->Loaded());
    }
}

TEST_F(FrmPlotPropTest, EveryOpeningStartsAfresh) {
    drawing().dialog.colour_pick = 3;
    Script s;
    // The first showing picks colour 3, enables condition 1, and then cancels.
    s.click(kForm, "cmdColorN").tab(kForm, "tabPlot", "条件1").check(kForm, "Check1", 1);
    s.click(kForm, "cmdCancel").close(kForm);
    // Two showings in one run, and only the second is kept in f. The script's final close applies
    // to that second form.
    ASSERT_EQ(run(s,
                  [this] {
                      ui::ShowModalNew<frmPlotProp>();
                      f = ui::ShowModalNew<frmPlotProp>();
                  })
                  .summary(),
              "finished");
    // The second opening resets the colour to 16, condition 1 to its defaults, the box, the frame
    // and the tab to "標準".
    EXPECT_EQ(mod_base().gColor, 16);
    expect_default(mod_base().gConditions(0));
    EXPECT_EQ(f->conditions[0]->check.Value(), 0);
    EXPECT_FALSE(f->conditions[0]->settings.frame.Visible());
    EXPECT_EQ(f->tabPlot.TabCaption(f->tabPlot.Tab()), "標準");
}

TEST_F(FrmPlotPropTest, OpeningFailureShowsTheDialogWithWhatWasFilled) {
    // With no command control, the opening fails with runtime error 91. The dialog is still shown
    // with whatever had been filled before the failure.
    command::UserCommand::gCommandControl = nullptr;
    Script s;
    s.expect_msgbox("91\r\n" + platform::runtime::error_description(91), answer::kOk);
    // With no conditions made the enable box only shows its frame.
    s.tab(kForm, "tabPlot", "条件1").check(kForm, "Check1", 1);
    // Nothing to read: the draw button fails and keeps the dialog.
    s.click(kForm, "cmdDraw").answer_msgbox(answer::kOk).close(kForm);
    ASSERT_EQ(show(s).summary(), "finished");
    // The second box is the draw button's failure, runtime error 13.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].text.substr(0, 4), "13\r\n");
    EXPECT_TRUE(f->conditions[0]->settings.frame.Visible());
    // The layer lists were never filled and the conditions never allocated, and nothing was
    // opened.
    EXPECT_EQ(f->standard->markLayer.ListCount(), 0);
    EXPECT_FALSE(mod_base().gConditions.allocated());
    EXPECT_TRUE(opened().empty());
}

TEST_F(FrmPlotPropTest, WizardPathFromTheScaleStep) {
    // Step 4's next opens this step; its back button leads to the table step, not step 4.
    set_points({{"a", "1", "2", "3"}, {"b", "11", "12", "0"}});
    Script s;
    s.click("frmPict", "cmdOK").click(kForm, "cmdBack");
    // Starts from the scale step: its OK opens this step, and this step's back button opens the
    // table step. The paper name set in the scale step stays in the shared state.
    ASSERT_EQ(run(s, [] { command::wizard::ShowScaleStep(); }).summary(), "finished");
    EXPECT_EQ(opened(), std::vector<std::string>{"table step"});
    EXPECT_EQ(mod_base().gPaperName, "A1");
}

}  // namespace
