// The modal runtime on its own, with small forms written here: nesting and unwinding of
// wizard-like chains of dialogs, forms that unload themselves, failure trapping, unload
// cancelling, default and cancel buttons, focus, urgent exit and the screen service.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/screen/screen.h"
#include "ui/ui.h"

using platform::runtime::RuntimeError;
using ui::Script;

namespace {

// Notes from load handlers and buttons across all the forms; SetUp clears it before each test.
std::vector<std::string> g_log;

void note(const std::string& s) {
    g_log.push_back(s);
}

// A three-step chain: Start -> Step1 -> Step2 -> Step3 -> Start again. Every button first
// unloads its own form and then shows the next one from inside its handler.
class Start;
class Step1;
class Step2;
class Step3;

class Start : public ui::Form {
  public:
    ui::CommandButton cmdOK{*this, "cmdOK"};
    ui::CommandButton cmdCancel{*this, "cmdCancel"};
    // 99 until loaded, Form_Load sets 0, OK sets -1 and Cancel sets 0; callers read it after the
    // dialog has closed.
    int bret = 99;
    Start() : Form("Start") {
        cmdOK.SetDefault(true);
        cmdCancel.SetCancel(true);
        cmdOK.Click = [this] { cmdOK_Click(); };
        cmdCancel.Click = [this] {
            bret = 0;
            Unload();
        };
    }
    void Form_Load() override {
        bret = 0;
        note("Start.Load");
    }
    void cmdOK_Click();
};

class Step1 : public ui::Form {
  public:
    ui::CommandButton cmdNext{*this, "cmdNext"};
    ui::CommandButton cmdBack{*this, "cmdBack"};
    Step1() : Form("Step1") {
        cmdNext.Click = [this] { cmdNext_Click(); };
        cmdBack.Click = [this] { cmdBack_Click(); };
    }
    void Form_Load() override { note("Step1.Load"); }
    void cmdNext_Click();
    void cmdBack_Click();
};

class Step2 : public ui::Form {
  public:
    ui::CommandButton cmdNext{*this, "cmdNext"};
    ui::CommandButton cmdBack{*this, "cmdBack"};
    Step2() : Form("Step2") {
        cmdNext.Click = [this] { cmdNext_Click(); };
        cmdBack.Click = [this] { cmdBack_Click(); };
    }
    void Form_Load() override { note("Step2.Load"); }
    void cmdNext_Click();
    void cmdBack_Click();
};

class Step3 : public ui::Form {
  public:
    ui::CommandButton cmdDone{*this, "cmdDone"};
    size_t depth_at_load = 0;
    Step3() : Form("Step3") {
        cmdDone.Click = [this] { cmdDone_Click(); };
    }
    void Form_Load() override {
        note("Step3.Load");
        depth_at_load = ui::Runtime::current().modal_depth();
    }
    void cmdDone_Click();
};

// Holds the last Start shown from deep inside the chain, so a test can read its bret after it
// closed.
std::shared_ptr<Start> g_last_start;

// The next step runs in a nested modal loop inside this handler. "Start.OK returns" is therefore
// noted only after the whole chain below has closed, which is why it comes last in the expected
// log.
void Start::cmdOK_Click() {
    bret = -1;
    Unload();
    ui::ShowModalNew<Step1>();
    note("Start.OK returns");
}
void Step1::cmdNext_Click() {
    Unload();
    ui::ShowModalNew<Step2>();
}
void Step1::cmdBack_Click() {
    Unload();
    g_last_start = ui::ShowModalNew<Start>();
}
void Step2::cmdNext_Click() {
    Unload();
    ui::ShowModalNew<Step3>();
}
void Step2::cmdBack_Click() {
    Unload();
    ui::ShowModalNew<Step1>();
}
void Step3::cmdDone_Click() {
    Unload();
    ui::MsgBox("完了", ui::mb::kInformation);
    g_last_start = ui::ShowModalNew<Start>();
}

class ModalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_log.clear();
        g_last_start.reset();
        platform::screen::set_app_title("Tessark");
    }
    void TearDown() override { platform::screen::set_app_title(""); }
};

// The trace is: OK, Next, Back (a fresh Step1), Next, Next, Done, then the box and a new Start
// that Cancel closes. Every loop then returns outward. The shared_ptr keeps the first Start
// readable although it is unloaded.
TEST_F(ModalTest, WizardNestsThreeDeepWithBackNavigationAndUnwinds) {
    Script s = Script()
                   .click("Start", "cmdOK")
                   .click("Step1", "cmdNext")
                   .click("Step2", "cmdBack")  // a new Step1, nested deeper
                   .click("Step1", "cmdNext")
                   .click("Step2", "cmdNext")
                   .click("Step3", "cmdDone")
                   .expect_msgbox("完了", ui::answer::kOk)
                   .click("Start", "cmdCancel");
    ui::Runtime rt(s);
    auto start = ui::ShowModalNew<Start>();

    EXPECT_TRUE(s.done());
    EXPECT_EQ(start->bret, -1) << "the caller still reads the outer form's members";
    ASSERT_TRUE(g_last_start);
    EXPECT_EQ(g_last_start->bret, 0);
    EXPECT_FALSE(start->Loaded());
    EXPECT_TRUE(rt.open_forms().empty());
    EXPECT_EQ(rt.modal_depth(), 0u);
    std::vector<std::string> expected = {"Start.Load", "Step1.Load",      "Step2.Load",
                                         "Step1.Load", "Step2.Load",      "Step3.Load",
                                         "Start.Load", "Start.OK returns"};
    EXPECT_EQ(g_log, expected);
}

// The close box ends Step2's loop, so control returns through Step1's handler to Start's, which
// notes its return.
TEST_F(ModalTest, ClosingAStepUnwindsToTheOuterHandler) {
    Script s = Script().click("Start", "cmdOK").click("Step1", "cmdNext").close("Step2");
    ui::Runtime rt(s);
    auto start = ui::ShowModalNew<Start>();
    EXPECT_EQ(start->bret, -1);
    EXPECT_EQ(g_log.back(), "Start.OK returns");
    EXPECT_TRUE(s.done());
}

// A form that unloads itself in Form_Load, optionally after showing another form there.
class SelfClosing : public ui::Form {
  public:
    bool show_other;
    bool activated = false;
    explicit SelfClosing(bool other) : Form("SelfClosing"), show_other(other) {}
    void Form_Load() override {
        if (show_other) ui::ShowModalNew<Start>();
        Unload();
    }
    void Form_Activate() override { activated = true; }
};

// A form unloaded inside Form_Load is never activated, and ShowModal returns at once. With
// show_other, a Start runs its own whole loop inside that load (Cancel closes it) before
// SelfClosing unloads.
TEST_F(ModalTest, FormUnloadingItselfInLoadIsNeverShown) {
    Script none;
    ui::Runtime rt(none);
    auto f = ui::ShowModal(std::make_shared<SelfClosing>(false));
    EXPECT_FALSE(f->Loaded());
    EXPECT_FALSE(f->activated);

    // The same after a dialog shown from inside the load.
    Script s = Script().click("Start", "cmdCancel");
    rt.set_driver(&s);
    auto g = ui::ShowModal(std::make_shared<SelfClosing>(true));
    EXPECT_FALSE(g->activated);
    EXPECT_TRUE(s.done());
    EXPECT_EQ(g_log, std::vector<std::string>{"Start.Load"});
}

// Buttons that fail in different ways, a field the handlers write, and a chance to show a
// form whose load fails.
class Failing : public ui::Form {
  public:
    ui::CommandButton cmdRuntime{*this, "cmdRuntime"};
    ui::CommandButton cmdStd{*this, "cmdStd"};
    ui::CommandButton cmdShowBroken{*this, "cmdShowBroken"};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    int done = 0;
    Failing() : Form("Failing") {
        cmdRuntime.Click = [this] {
            // Counted before the throw, to show the handler ran up to the failure.
            ++done;
            throw RuntimeError(13);
        };
        cmdStd.Click = [] { throw std::out_of_range("vector index 7"); };
        cmdShowBroken.Click = [this] { cmdShowBroken_Click(); };
        cmdOK.Click = [this] { Unload(); };
    }
    void cmdShowBroken_Click();
};

class BrokenLoad : public ui::Form {
  public:
    bool unloaded_by_handler = false;
    BrokenLoad() : Form("BrokenLoad") {}
    void Form_Load() override { throw RuntimeError(11); }
    void Form_Unload(int&) override { unloaded_by_handler = true; }
};

std::shared_ptr<BrokenLoad> g_broken;
void Failing::cmdShowBroken_Click() {
    g_broken = std::make_shared<BrokenLoad>();
    ui::ShowModal(g_broken);
    note("not reached");
}

// Each handler failure is trapped into a box of number, CR LF and text, and the dialog keeps
// running. A std exception is shown as 5 with its what() text. The nested form's load failure
// comes out of ShowModal into cmdShowBroken's handler and is trapped there, so "not reached" is
// never noted. Every box uses the title set in SetUp.
TEST_F(ModalTest, HandlerFailureShowsTheFailureBoxAndTheDialogStays) {
    Script s = Script()
                   .click("Failing", "cmdRuntime")
                   .expect_msgbox("13\r\n値の型が合いません", ui::answer::kOk)
                   .click("Failing", "cmdStd")
                   .expect_msgbox("5\r\nvector index 7", ui::answer::kOk)
                   .click("Failing", "cmdShowBroken")
                   .expect_msgbox("11\r\n0 で割ろうとしました", ui::answer::kOk)
                   .click("Failing", "cmdOK");
    ui::Runtime rt(s);
    auto f = ui::ShowModalNew<Failing>();
    EXPECT_EQ(f->done, 1);
    ASSERT_EQ(rt.boxes().size(), 3u);
    for (const auto& box : rt.boxes()) {
        EXPECT_EQ(box.title, "Tessark");
        EXPECT_EQ(box.icon(), ui::mb::kExclamation);
        EXPECT_EQ(box.buttons(), ui::mb::kOkOnly);
    }
    // The form whose load failed is gone without running its unload handlers.
    ASSERT_TRUE(g_broken);
    EXPECT_FALSE(g_broken->Loaded());
    EXPECT_FALSE(g_broken->unloaded_by_handler);
    EXPECT_TRUE(g_log.empty());
}

// At top level nothing traps the load failure: it reaches the caller with no box, and the depth
// returns to 0.
TEST_F(ModalTest, LoadFailureReachesTheCallerOfShowModal) {
    Script none;
    ui::Runtime rt(none);
    auto f = std::make_shared<BrokenLoad>();
    try {
        ui::ShowModal(f);
        FAIL() << "no failure";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 11);
    }
    EXPECT_FALSE(f->Loaded());
    EXPECT_TRUE(rt.boxes().empty());
    EXPECT_EQ(rt.modal_depth(), 0u);
}

// A form object that has been shown once cannot be passed to ShowModal again.
TEST_F(ModalTest, AFormObjectIsShownOnlyOnce) {
    Script s = Script().click("Start", "cmdCancel");
    ui::Runtime rt(s);
    auto f = ui::ShowModalNew<Start>();
    EXPECT_THROW(ui::ShowModal(f), std::logic_error);
}

// Close box handling: the first close is refused, the second accepted.
class Guarded : public ui::Form {
  public:
    ui::CommandButton cmdQuit{*this, "cmdQuit"};
    std::vector<std::pair<std::string, int>> calls;
    // Post-decrement means the first "refusals" QueryUnload calls cancel. With 2, the close box
    // cancels (1 left), the first cmdQuit cancels ("kept", 0 left), and the second goes through
    // ("gone").
    int refusals = 1;
    Guarded() : Form("Guarded") {
        // The expectations show that Unload() reports whether the form really unloaded.
        cmdQuit.Click = [this] { note(Unload() ? "gone" : "kept"); };
    }
    void Form_QueryUnload(int& Cancel, int UnloadMode) override {
        calls.emplace_back("QueryUnload", UnloadMode);
        if (refusals-- > 0) Cancel = 1;
    }
    void Form_Unload(int&) override { calls.emplace_back("Unload", 0); }
};

// The close box reports kControlMenu and Unload() from code reports kCode. Form_Unload runs only
// after a QueryUnload that did not cancel.
TEST_F(ModalTest, QueryUnloadCanCancelTheCloseBoxAndUnload) {
    Script s = Script().close("Guarded").click("Guarded", "cmdQuit");
    ui::Runtime rt(s);
    auto f = ui::ShowModalNew<Guarded>();
    std::vector<std::pair<std::string, int>> expected = {
        {"QueryUnload", ui::unload_mode::kControlMenu},
        {"QueryUnload", ui::unload_mode::kCode},
        {"Unload", 0}};
    EXPECT_EQ(f->calls, expected);
    EXPECT_EQ(g_log, std::vector<std::string>{"gone"});

    // Refused twice: the close box leaves the form open, and the script goes on.
    Script again =
        Script().close("Guarded").click("Guarded", "cmdQuit").click("Guarded", "cmdQuit");
    rt.set_driver(&again);
    auto g = std::make_shared<Guarded>();
    g->refusals = 2;
    g_log.clear();
    ui::ShowModal(g);
    EXPECT_EQ(g_log, (std::vector<std::string>{"kept", "gone"}));
}

// A dialog with a text box, a multi-line box, a default and a cancel button, and focus logs.
class Keyed : public ui::Form {
  public:
    ui::TextBox txtA{*this, "txtA"};
    ui::TextBox txtMemo{*this, "txtMemo"};
    ui::CommandButton cmdHidden{*this, "cmdHidden"};
    ui::CommandButton cmdDisabled{*this, "cmdDisabled"};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    ui::CommandButton cmdCancel{*this, "cmdCancel"};
    std::string result;
    int activations = 0;
    Keyed() : Form("Keyed") {
        txtMemo.SetMultiLine(true);
        // The hidden and disabled buttons keep their tab positions, but focus skips them.
        cmdHidden.SetVisible(false);
        cmdDisabled.SetEnabled(false);
        cmdOK.SetDefault(true);
        cmdCancel.SetCancel(true);
        // The casts give the initializer list a single element type. Each lambda captures its own
        // control pointer, so it logs that control's name.
        for (ui::Control* c :
             {static_cast<ui::Control*>(&txtA), static_cast<ui::Control*>(&txtMemo),
              static_cast<ui::Control*>(&cmdOK), static_cast<ui::Control*>(&cmdCancel)}) {
            c->GotFocus = [c] { note(c->Name() + ".GotFocus"); };
            c->LostFocus = [c] { note(c->Name() + ".LostFocus"); };
        }
        cmdOK.Click = [this] {
            result = "OK";
            Unload();
        };
        cmdCancel.Click = [this] {
            result = "Cancel";
            Unload();
        };
    }
    void Form_Activate() override {
        ++activations;
        note("Activate");
    }
};

TEST_F(ModalTest, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    struct Case {
        const char* keys;
        const char* result;
    } cases[] = {{"ab{ENTER}", "OK"}, {"{ESC}", "Cancel"}, {"~", "OK"}};
    // A fresh Runtime is made for each case. Enter and "~" press the default button, and Esc
    // presses the cancel button.
    for (const auto& c : cases) {
        Script s = Script().keys("Keyed", c.keys);
        ui::Runtime rt(s);
        auto f = ui::ShowModalNew<Keyed>();
        EXPECT_EQ(f->result, c.result) << c.keys;
    }
    // In a multi-line box Enter starts a new line; on a focused button it presses that one.
    Script s = Script()
                   .type("Keyed", "txtMemo", "a{ENTER}b")
                   .focus("Keyed", "cmdCancel")
                   .keys("Keyed", "{ENTER}");
    ui::Runtime rt(s);
    auto f = ui::ShowModalNew<Keyed>();
    EXPECT_EQ(f->txtMemo.Text(), "a\r\nb");
    EXPECT_EQ(f->result, "Cancel");
}

TEST_F(ModalTest, SettingTabIndexMovesTheControlInTheOrder) {
    Keyed f;
    // Tab indexes start in declaration order, so cmdOK, the fifth control, is 4. Setting an index
    // moves the control and renumbers the rest. An index past the end, 99 here, puts txtMemo last
    // at 5, and txtA ends at 2.
    EXPECT_EQ(f.cmdOK.TabIndex(), 4);
    f.cmdCancel.SetTabIndex(0);
    f.cmdOK.SetTabIndex(1);
    f.txtMemo.SetTabIndex(99);
    std::vector<std::string> names;
    for (ui::Control* c : f.tab_order())
        names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"cmdCancel", "cmdOK", "txtA", "cmdHidden",
                                               "cmdDisabled", "txtMemo"}));
    EXPECT_EQ(f.txtA.TabIndex(), 2);
    EXPECT_EQ(f.txtMemo.TabIndex(), 5);
}

// Activate comes before the first focus. Tab goes from txtA to txtMemo and then to cmdOK, skipping
// the hidden and disabled buttons, then to cmdCancel. Shift+Tab returns to cmdOK, whose click ends
// the form with no further note.
TEST_F(ModalTest, FocusFollowsTabOrderSkippingHiddenAndDisabledControls) {
    Script s = Script().keys("Keyed", "{TAB}{TAB}{TAB}+{TAB}").click("Keyed", "cmdOK");
    ui::Runtime rt(s);
    ui::ShowModalNew<Keyed>();
    std::vector<std::string> expected = {
        "Activate",         "txtA.GotFocus",      "txtA.LostFocus",
        "txtMemo.GotFocus", "txtMemo.LostFocus",  "cmdOK.GotFocus",
        "cmdOK.LostFocus",  "cmdCancel.GotFocus", "cmdCancel.LostFocus",
        "cmdOK.GotFocus"};
    EXPECT_EQ(g_log, expected);
}

// Opens Keyed from a button; SetFocus on a hidden control fails with error 5.
class Opener : public ui::Form {
  public:
    ui::CommandButton cmdOpen{*this, "cmdOpen"};
    ui::CommandButton cmdBad{*this, "cmdBad"};
    ui::TextBox txtHidden{*this, "txtHidden"};
    int activations = 0;
    Opener() : Form("Opener") {
        txtHidden.SetVisible(false);
        cmdOpen.Click = [] { ui::ShowModalNew<Keyed>(); };
        cmdBad.Click = [this] { txtHidden.SetFocus(); };
    }
    void Form_Activate() override { ++activations; }
};

// Activate runs once on show and again when the Keyed dialog it opened closes. The trapped error 5
// from cmdBad is answered without checking its text.
TEST_F(ModalTest, ActivateRunsAgainWhenADialogItOpenedCloses) {
    Script s = Script()
                   .click("Opener", "cmdOpen")
                   .click("Keyed", "cmdOK")
                   .click("Opener", "cmdBad")
                   .answer_msgbox(ui::answer::kOk)
                   .close("Opener");
    ui::Runtime rt(s);
    auto f = ui::ShowModalNew<Opener>();
    EXPECT_EQ(f->activations, 2);
    ASSERT_EQ(rt.boxes().size(), 1u);
    EXPECT_EQ(rt.boxes()[0].text.substr(0, 3), "5\r\n");
}

// Each step unloaded itself before showing the next, so only Step2 is open when the hook runs.
// UnwindAll makes every nested ShowModal leave by ui::Unwound. No handler runs after it, and the
// script stops after its third step.
TEST_F(ModalTest, UrgentExitUnwindsEveryLoopWithoutRunningHandlers) {
    Script s = Script()
                   .click("Start", "cmdOK")
                   .click("Step1", "cmdNext")
                   .call("urgent-exit")
                   .click("Step2", "cmdNext");
    ui::Runtime rt(s);
    std::vector<size_t> open_at_exit;
    rt.on_call("urgent-exit", [&] {
        open_at_exit.push_back(rt.open_forms().size());
        ui::UnwindAll();
    });
    auto start = std::make_shared<Start>();
    EXPECT_THROW(ui::ShowModal(start), ui::Unwound);
    EXPECT_EQ(open_at_exit, std::vector<size_t>{1});
    EXPECT_EQ(g_log, (std::vector<std::string>{"Start.Load", "Step1.Load", "Step2.Load"}))
        << "the OK handler did not go on after the exit";
    EXPECT_EQ(s.position(), 3u);
    EXPECT_FALSE(rt.unwinding());
    EXPECT_EQ(rt.modal_depth(), 0u);

    // The runtime serves the next command normally.
    Script next = Script().click("Start", "cmdCancel");
    rt.set_driver(&next);
    EXPECT_EQ(ui::ShowModalNew<Start>()->bret, 0);
}

// The urgent exit comes while Step3's box is waiting. The box ends with answer 0, and the Start
// after it is never shown.
TEST_F(ModalTest, UrgentExitDuringAMessageBoxEndsTheBox) {
    Script s = Script().click("Step3", "cmdDone").call("urgent-exit");
    ui::Runtime rt(s);
    rt.on_call("urgent-exit", [] { ui::UnwindAll(); });
    EXPECT_THROW(ui::ShowModalNew<Step3>(), ui::Unwound);
    ASSERT_EQ(rt.boxes().size(), 1u);
    EXPECT_EQ(rt.boxes()[0].answer, 0) << "the box was never answered";
    EXPECT_FALSE(g_last_start) << "nothing ran after the box";
}

// The runtime is the current screen only while it lives; afterwards the previous one is restored.
// The work area sets the full-screen metrics, while ScreenWidth stays at 1920 * 15.
TEST_F(ModalTest, RuntimeIsTheScreenServiceWhileItLives) {
    platform::screen::Screen* before = &platform::screen::current();
    {
        Script s = Script().cursor(100, 200).answer_input("abc").cancel_input().expect_msgbox(
            "続けますか", ui::answer::kNo);
        ui::Runtime rt(s);
        rt.set_work_area(1280, 984);
        EXPECT_EQ(&platform::screen::current(), &rt);
        EXPECT_EQ(rt.system_metric(platform::screen::kFullScreenWidth), 1280);
        EXPECT_EQ(rt.system_metric(platform::screen::kFullScreenHeight), 984);
        EXPECT_DOUBLE_EQ(ui::ScreenWidth(), 1920 * 15.0);

        // Boxes consume their answers in order; other actions may come between (the cursor).
        EXPECT_EQ(ui::InputBox("値", "", "x"), "abc");
        EXPECT_EQ(ui::InputBox("値"), "");
        EXPECT_EQ(ui::MsgBox("続けますか", ui::mb::kYesNo | ui::mb::kQuestion, "確認"),
                  ui::answer::kNo);
        platform::screen::Point p;
        EXPECT_TRUE(platform::screen::current().cursor_pos(p));
        EXPECT_EQ(p.x, 100);
        EXPECT_EQ(p.y, 200);
        ASSERT_EQ(rt.boxes().size(), 3u);
        EXPECT_EQ(rt.boxes()[0].title, "Tessark");
        EXPECT_EQ(rt.boxes()[0].initial, "x");
        // The cancelled input box records no input value, and the boxes without a title take the
        // one set in SetUp.
        EXPECT_FALSE(rt.boxes()[1].input.has_value());
        EXPECT_EQ(rt.boxes()[2].title, "確認");
        EXPECT_EQ(rt.boxes()[2].icon(), ui::mb::kQuestion);

        ui::DoEvents();
        // Each DoEvents call counts as one yield.
        EXPECT_EQ(rt.yields(), 1);
    }
    EXPECT_EQ(&platform::screen::current(), before);
}

// SendKeys from a handler is typed when control returns to the loop, into the control that
// has the focus then.
class Typist : public ui::Form {
  public:
    ui::TextBox txtA{*this, "txtA"};
    ui::TextBox txtB{*this, "txtB"};
    ui::CommandButton cmdFill{*this, "cmdFill"};
    std::string seen_in_handler;
    Typist() : Form("Typist") {
        // SendKeys only queues the keys, so txtB is still empty inside the handler. The keys go
        // into txtB, which still has the focus when the loop resumes.
        cmdFill.Click = [this] {
            txtB.SetFocus();
            ui::SendKeys("xy");
            seen_in_handler = txtB.Text();
        };
    }
};

TEST_F(ModalTest, SendKeysIsTypedAfterTheHandlerReturns) {
    Script s = Script().click("Typist", "cmdFill").close("Typist");
    ui::Runtime rt(s);
    auto f = ui::ShowModalNew<Typist>();
    EXPECT_EQ(f->seen_in_handler, "");
    EXPECT_EQ(f->txtB.Text(), "xy");
    EXPECT_EQ(f->txtA.Text(), "");
}

// A resizable window laying out a text box and a button 80 twips from its edges.
class Resizable : public ui::Form {
  public:
    ui::TextBox Comment{*this, "Comment"};
    ui::CommandButton HClose{*this, "HClose"};
    int resizes = 0;
    Resizable() : Form("Resizable") {
        SetSizable(true);
        SetClientSize(7095, 7110);
        Comment.SetMultiLine(true);
        HClose.Move(0, 0, 1215, 315);
        HClose.SetDefault(true);
        HClose.SetCancel(true);
        HClose.Click = [this] { Unload(); };
    }
    void Form_Load() override { Move((ui::ScreenWidth() - Width()) / 2, 0); }
    void Form_Resize() override {
        ++resizes;
        // The button is placed 80 twips from the bottom-right corner even when that gives a
        // negative left.
        HClose.Move(ScaleWidth() - HClose.Width() - 80, ScaleHeight() - HClose.Height() - 80);
        if (ScaleWidth() - 160 > 0) Comment.SetWidth(ScaleWidth() - 160);
    }
};

TEST_F(ModalTest, ResizeRunsOnShowAndWhenTheUserResizes) {
    Script s = Script().resize("Resizable", 100, 2000).keys("Resizable", "{ESC}");
    ui::Runtime rt(s);
    auto f = ui::ShowModalNew<Resizable>();
    // One resize runs at show and one at the user's resize. At width 100, 100 - 160 is not
    // positive, so the comment keeps the 7095 - 160 width set at show. Left centres the full
    // width, which is the client width plus kBorderWidth.
    EXPECT_EQ(f->resizes, 2);
    EXPECT_DOUBLE_EQ(f->ScaleWidth(), 100);
    EXPECT_DOUBLE_EQ(f->HClose.Left(), 100 - 1215 - 80) << "moved even to a negative place";
    EXPECT_DOUBLE_EQ(f->HClose.Top(), 2000 - 315 - 80);
    EXPECT_DOUBLE_EQ(f->Comment.Width(), 7095 - 160) << "a width of 0 or less is not set";
    EXPECT_DOUBLE_EQ(f->Left(), (1920 * 15 - (7095 + ui::Form::kBorderWidth)) / 2);
}

// The form of the runtime's README, as written there.
class frmScale : public ui::Form {
  public:
    ui::Label Label3{*this, "Label3"};
    ui::TextBox txtScale{*this, "txtScale"};
    ui::CommandButton cmdOK{*this, "cmdOK"};
    double scale = 0;  // read by the caller after the dialog closed

    frmScale() : Form("frmScale") {
        SetCaption("縮尺");
        cmdOK.SetCaption("OK");
        cmdOK.SetDefault(true);
        cmdOK.Click = [this] { cmdOK_Click(); };
        txtScale.KeyPress = [this](int& KeyAscii) { txtScale_KeyPress(KeyAscii); };
    }
    void Form_Load() override {
        Move((ui::ScreenWidth() - Width()) / 2, (ui::ScreenHeight() - Height()) / 2);
        txtScale.SetText("500");
    }
    void txtScale_KeyPress(int& KeyAscii) {
        // Backspace (8) and digits pass; any other key is discarded by setting KeyAscii to 0.
        if (KeyAscii != 8 && (KeyAscii < '0' || KeyAscii > '9')) KeyAscii = 0;  // digits only
    }
    void cmdOK_Click() {
        scale = platform::runtime::to_double(txtScale.Text());
        Unload();
    }
};

// The set step goes around KeyPress, so "x" reaches to_double and fails with 13, and the form
// stays open. The typed keys then delete the "x", and "a" is refused, leaving "12". Enter presses
// OK, so scale becomes 12.
TEST_F(ModalTest, ReadmeExampleForm) {
    // Enter goes to the default button, not to the text box.
    Script s = Script()
                   .set("frmScale", "txtScale", "x")
                   .click("frmScale", "cmdOK")
                   .answer_msgbox(ui::answer::kOk)
                   .type("frmScale", "txtScale", "{END}{BS}1a2{ENTER}");
    ui::Runtime rt(s);
    auto f = ui::ShowModalNew<frmScale>();
    EXPECT_EQ(rt.boxes().at(0).text.substr(0, 4), "13\r\n");
    EXPECT_EQ(f->txtScale.Text(), "12");
    EXPECT_DOUBLE_EQ(f->scale, 12);
    EXPECT_FALSE(f->Loaded());
}

// Each click unloads the form and shows the next one nested: the wizard's back-and-forth.
class Nest : public ui::Form {
  public:
    ui::CommandButton cmdNext{*this, "cmdNext"};
    Nest() : Form("Nest") {
        cmdNext.Click = [this] {
            Unload();
            ui::ShowModalNew<Nest>();
        };
    }
};

TEST_F(ModalTest, NestingTooDeepIsAnErrorNotAStackOverflow) {
    Script s;
    // Each click nests one Nest deeper, and the last one goes past kMaxModalDepth. The error 28 is
    // trapped in the innermost handler. Every form had already unloaded itself, so all the loops
    // then return and the depth comes back to 0.
    for (size_t i = 0; i < ui::Runtime::kMaxModalDepth; ++i)
        s.click("Nest", "cmdNext");
    s.answer_msgbox(ui::answer::kOk);
    ui::Runtime rt(s);
    ui::ShowModalNew<Nest>();
    EXPECT_TRUE(s.done());
    ASSERT_EQ(rt.boxes().size(), 1u);
    EXPECT_EQ(rt.boxes()[0].text.substr(0, 4), "28\r\n") << rt.boxes()[0].text;
    EXPECT_EQ(rt.modal_depth(), 0u);
}

}  // namespace
