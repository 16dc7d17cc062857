// The command's loop as the host drives it: the start dialog shown again after OK, the end
// by Cancel at any depth (the result of the start dialog closed last decides), a failure
// reaching the loop, script errors and the host's urgent exit while dialogs are open.
#include <memory>

#include "command/wizard.h"
#include "frame_fixture.h"

namespace frame_test {
namespace {

using platform::com::Variant;
using End = ui::ScriptRun::End;

// Stands in for a wizard step: its back button opens the start dialog anew from inside its
// own handler, as the steps do.
class frmStep : public ui::Form {
  public:
    ui::CommandButton cmdBack{*this, "cmdBack"};
    frmStep() : Form("frmStep") {
        cmdBack.Click = [this] {
            Unload();
            command::wizard::ShowStartDialog();
        };
    }
};

class StartLoopTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        install_layers();
    }
    // The host shows a view; its first answer to ZolGetView opens the stand-in step, nested
    // in the start dialog's OK handler as the wizard is.
    void step_on_first_ok() {
        host().sink().override_answer(ev::ZolGetView, [this](std::span<Variant> a) {
            if (steps_opened++ == 0) ui::ShowModalNew<frmStep>();
            a[0].i4_value() = 1;
        });
    }
    void expect_ended_once() {
        EXPECT_EQ(init_result, platform::com::S_OK) << init_error.description;
        EXPECT_EQ(count(ev::ZolExitCommand), 1u);
        ASSERT_FALSE(host().events().empty());
        EXPECT_EQ(host().events().back().id, ev::ZolExitCommand) << "nothing after the end";
        EXPECT_FALSE(command::UserCommand::gCommandControl);
        EXPECT_FALSE(control::ZolOptModule120::gSharedMPZ.exists());
    }
    int steps_opened = 0;
};

TEST_F(StartLoopTest, CancelInTheFirstStartDialogEndsTheCommandOnce) {
    control::ZolOptModule120::gSharedMPZ.hold();  // a record the end lets go of
    const ui::ScriptRun r = run(ui::Script().click("BComDlg", "Cancel"));
    EXPECT_EQ(r.end, End::kFinished) << r.summary();
    EXPECT_EQ(r.unused_actions, 0u);
    expect_ended_once();
    EXPECT_EQ(requests(), std::vector<platform::com::DispId>{ev::ZolExitCommand});
    EXPECT_EQ(command::BComDlg::bret, 0);

    // The host's urgent exit after the end changes nothing.
    EXPECT_EQ(host().call("ZolUrgentExit", {}), platform::com::S_OK);
    EXPECT_EQ(count(ev::ZolExitCommand), 1u);
}

TEST_F(StartLoopTest, OkShowsTheStartDialogAgainUntilCancel) {
    host().sink().override_answer(ev::ZolGetView,
                                  [](std::span<Variant> a) { a[0].i4_value() = 1; });
    // The wizard's first step, closed by its close box, unwinds to the loop.
    const ui::ScriptRun r = run(ui::Script()
                                    .click("BComDlg", "OK")
                                    .close("frmLayerList")
                                    .click("BComDlg", "OK")
                                    .close("frmLayerList")
                                    .click("BComDlg", "Cancel"));
    EXPECT_EQ(r.end, End::kFinished) << r.summary();
    EXPECT_EQ(shown_names(), (std::vector<std::string>{"BComDlg", "frmLayerList", "BComDlg",
                                                       "frmLayerList", "BComDlg"}));
    expect_ended_once();
}

// The loop reads the result of the start dialog closed last, wherever it was opened.
TEST_F(StartLoopTest, NestedStartDialogsDecideByTheOneClosedLast) {
    struct Case {
        const char* what;
        ui::Script script;
        std::vector<std::string> shown;
    };
    // The start dialog's OK goes on to the wizard's first step once the stand-in step has
    // returned; that step, closed by its close box, unwinds as well.
    const Case cases[] = {
        {"Cancel in a start dialog opened by a step ends the whole command",
         ui::Script()
             .click("BComDlg", "OK")
             .click("frmStep", "cmdBack")
             .click("BComDlg", "Cancel")
             .close("frmLayerList"),
         {"BComDlg", "frmStep", "BComDlg", "frmLayerList"}},
        {"a step closed by its close box unwinds to the loop, which shows the start again",
         ui::Script()
             .click("BComDlg", "OK")
             .close("frmStep")
             .close("frmLayerList")
             .click("BComDlg", "Cancel"),
         {"BComDlg", "frmStep", "frmLayerList", "BComDlg"}},
        {"OK in the nested start dialog, then Cancel in the one the loop shows",
         ui::Script()
             .click("BComDlg", "OK")
             .click("frmStep", "cmdBack")
             .click("BComDlg", "OK")
             .close("frmLayerList")
             .close("frmLayerList")
             .click("BComDlg", "Cancel"),
         {"BComDlg", "frmStep", "BComDlg", "frmLayerList", "frmLayerList", "BComDlg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        steps_opened = 0;
        step_on_first_ok();
        const ui::ScriptRun r = run(c.script);
        EXPECT_EQ(r.end, End::kFinished) << r.summary();
        EXPECT_EQ(r.unused_actions, 0u);
        EXPECT_EQ(shown_names(), c.shown);
        expect_ended_once();
    }
}

TEST_F(StartLoopTest, AFailureReachingTheLoopEndsTheCommandSilently) {
    // No dialog runtime: the start dialog cannot be shown.
    ASSERT_EQ(ui::Runtime::active(), nullptr);
    platform::screen::default_screen_boxes().clear();
    init_result = host().call("ZolInitCommand", {}, &init_error);
    expect_ended_once();
    EXPECT_TRUE(platform::screen::default_screen_boxes().empty());
}

TEST_F(StartLoopTest, AScriptErrorEndsTheCommandOnce) {
    const ui::ScriptRun r =
        run(ui::Script().click("BComDlg", "Setting").click("BComDlg", "Cancel"));
    EXPECT_EQ(r.end, End::kScriptError);
    EXPECT_NE(r.message.find("BComDlg.Cancel"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("frmINI"), std::string::npos) << r.message;
    expect_ended_once();
}

// The host's urgent exit while dialogs wait: every loop unwinds, the command ends once and
// no request reaches the released control afterwards.
TEST_F(StartLoopTest, UrgentExitWhileDialogsAreOpenEndsTheCommandCleanly) {
    struct Case {
        const char* what;
        ui::Script script;
        bool from_host_request;  // the host ends the command while answering ZolGetView
    };
    const Case cases[] = {
        {"settings dialog open", ui::Script().click("BComDlg", "Setting").call("urgent-exit"),
         false},
        {"a message box waiting",
         ui::Script()
             .click("BComDlg", "Setting")
             .set("frmINI", "txtEn", "")
             .type("frmINI", "txtEn", "{ENTER}")
             .call("urgent-exit"),
         false},
        {"a step and a nested start dialog open",
         ui::Script().click("BComDlg", "OK").click("frmStep", "cmdBack").call("urgent-exit"),
         false},
        {"during a host request of the OK handler", ui::Script().click("BComDlg", "OK"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        steps_opened = 0;
        if (c.from_host_request) {
            // No view: without the exit the handler would go on to open a drawing.
            host().sink().override_answer(ev::ZolGetView, [this](std::span<Variant> a) {
                host().call("ZolUrgentExit", {});
                a[0].i4_value() = 0;
            });
        } else {
            step_on_first_ok();
        }
        const ui::ScriptRun r = run(c.script);
        EXPECT_EQ(r.end, End::kUrgentExit) << r.summary();
        EXPECT_EQ(r.unused_actions, 0u);
        expect_ended_once();
        EXPECT_EQ(count(ev::ZolOpenZolwinDoc), 0u);
    }
}

}  // namespace
}  // namespace frame_test
