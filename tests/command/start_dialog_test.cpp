// The start dialog's paths against the recording host: a new drawing zoomed to its paper
// when the host shows none, the failure box when that fails, the settings and the help and
// back, the help button without its file, the placement under the cursor, and the point
// table left from an earlier pass.
#include <filesystem>

#include "frame_fixture.h"
#include "platform/runtime/error.h"

namespace frame_test {
namespace {

using platform::com::DispId;
using platform::com::Variant;
using End = ui::ScriptRun::End;

class StartDialogTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        install_layers();
    }
    // The host's drawing: no view, the plot scale, paper origin and size given.
    void paper(double scale, double org_x, double org_y, double w, double h) {
        auto& sink = host().sink();
        sink.override_answer(ev::ZolGetPlotScale,
                             [scale](std::span<Variant> a) { a[0].r8_value() = scale; });
        sink.override_answer(ev::ZolGetPaperOrg, [org_x, org_y](std::span<Variant> a) {
            a[0].r8_value() = org_x;
            a[1].r8_value() = org_y;
        });
        sink.override_answer(ev::ZolGetPaperSize, [w, h](std::span<Variant> a) {
            a[0].r8_value() = w;
            a[1].r8_value() = h;
        });
    }
    const host::EventRecord& first(DispId id) {
        for (const auto& e : host().events())
            if (e.id == id) return e;
        throw std::logic_error("no event " + std::to_string(id));
    }
};

TEST_F(StartDialogTest, OkWithoutAViewOpensADrawingAndZoomsToItsPaper) {
    // An old host cannot tell its view: the request says so and answers 0, so a drawing is
    // opened all the same.
    const std::string old_host_message =
        "このオプションコマンドはZOL-CAD for Windows Ver 2, 0, 2, 8以上で使用して下さい";
    const std::vector<DispId> opening = {ev::ZolOpenZolwinDoc, ev::ZolGetPlotScale,
                                         ev::ZolGetPaperOrg,   ev::ZolGetPaperSize,
                                         ev::ZolSetWindow,     ev::ZolRefresh};
    struct Case {
        const char* version;
        ui::Script script;
        bool asks_view;  // an old host's gate refuses ZolGetView without raising it
    };
    const Case cases[] = {
        {"2, 0, 3, 4",
         ui::Script().click("BComDlg", "OK").close("frmLayerList").click("BComDlg", "Cancel"),
         true},
        {"2, 0, 2, 6",
         ui::Script()
             .click("BComDlg", "OK")
             .expect_msgbox(old_host_message, ui::answer::kOk)
             .close("frmLayerList")
             .click("BComDlg", "Cancel"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        fresh();
        host().set_version(c.version);
        paper(0.002, 10, 200, 420, 297);
        const ui::ScriptRun r = run(c.script);
        ASSERT_EQ(r.end, End::kFinished) << r.summary();
        std::vector<DispId> want = opening;
        if (c.asks_view) want.insert(want.begin(), ev::ZolGetView);
        want.push_back(ev::ZolExitCommand);
        EXPECT_EQ(requests(), want);

        const auto& open = first(ev::ZolOpenZolwinDoc);
        ASSERT_EQ(open.args.size(), 4u);
        EXPECT_EQ(open.args[0].value.str_value(), "");  // a new, unnamed drawing
        EXPECT_EQ(open.args[1].value.i2_value(), 0);    // no dialog
        EXPECT_EQ(open.args[2].value.i2_value(), 1);    // in a view
        const auto& window = first(ev::ZolSetWindow);
        ASSERT_EQ(window.args.size(), 4u);
        EXPECT_DOUBLE_EQ(window.args[0].value.r8_value(), 10);
        EXPECT_DOUBLE_EQ(window.args[1].value.r8_value(), 200 - 297 / 0.002);
        EXPECT_DOUBLE_EQ(window.args[2].value.r8_value(), 10 + 420 / 0.002);
        EXPECT_DOUBLE_EQ(window.args[3].value.r8_value(), 200);
        EXPECT_EQ(shown_names(), (std::vector<std::string>{"BComDlg", "frmLayerList", "BComDlg"}));
    }
}

// The reference host's own drawing: a new document in a view, the view on its whole paper.
TEST_F(StartDialogTest, OkOpensADrawingInTheHostAndShowsItsPaper) {
    host::Drawing& drawing = host().drawing();
    // The new document gets a plot scale, a paper origin and a view window of its own before
    // the command asks for them.
    host().sink().set_observer([&drawing](const host::EventRecord& e) {
        if (e.id != ev::ZolGetPlotScale) return;
        drawing.plot_scale = 0.01;
        drawing.paper_org_x = -50;
        drawing.paper_org_y = 100;
        drawing.window = {1, 2, 3, 4};
    });
    const ui::ScriptRun r =
        run(ui::Script().click("BComDlg", "OK").close("frmLayerList").click("BComDlg", "Cancel"));
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
    EXPECT_TRUE(drawing.view_open);
    EXPECT_GE(drawing.refreshes, 1);
    const auto size = drawing.paper_size();
    ASSERT_TRUE(size);
    EXPECT_DOUBLE_EQ(drawing.window.x1, drawing.paper_org_x);
    EXPECT_DOUBLE_EQ(drawing.window.y1, drawing.paper_org_y - size->height / drawing.plot_scale);
    EXPECT_DOUBLE_EQ(drawing.window.x2, drawing.paper_org_x + size->width / drawing.plot_scale);
    EXPECT_DOUBLE_EQ(drawing.window.y2, drawing.paper_org_y);
}

TEST_F(StartDialogTest, OkWithAViewLeavesTheViewAlone) {
    host().sink().override_answer(ev::ZolGetView,
                                  [](std::span<Variant> a) { a[0].i4_value() = 7; });
    const ui::ScriptRun r =
        run(ui::Script().click("BComDlg", "OK").close("frmLayerList").click("BComDlg", "Cancel"));
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
    EXPECT_EQ(requests(), (std::vector<DispId>{ev::ZolGetView, ev::ZolExitCommand}));
}

// A plot scale of 0 cannot size the window: the failure box says so, nothing is zoomed and
// the wizard does not start; the loop shows the start dialog again.
TEST_F(StartDialogTest, APlotScaleOfZeroShowsTheFailureBox) {
    namespace err = platform::runtime::err;
    paper(0, 10, 200, 420, 297);
    const std::string box = "11\r\n" + platform::runtime::error_description(err::kDivisionByZero);
    const ui::ScriptRun r = run(ui::Script()
                                    .click("BComDlg", "OK")
                                    .expect_msgbox(box, ui::answer::kOk)
                                    .click("BComDlg", "Cancel"));
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].title, "Tessark");
    EXPECT_EQ(recorder.boxes[0].icon(), ui::mb::kExclamation);
    EXPECT_EQ(count(ev::ZolSetWindow), 0u);
    EXPECT_EQ(count(ev::ZolRefresh), 0u);
    EXPECT_EQ(shown_names(), (std::vector<std::string>{"BComDlg", "BComDlg"}));
    EXPECT_EQ(count(ev::ZolExitCommand), 1u);
}

TEST_F(StartDialogTest, SettingAndHelpOpenOverTheStartDialogAndReturnToIt) {
    install_help();
    const ui::ScriptRun r = run(ui::Script()
                                    .click("BComDlg", "Setting")
                                    .click("frmINI", "cmdCansel")
                                    .click("BComDlg", "Help")
                                    .click("HelpDlg", "HClose")
                                    .click("BComDlg", "Cancel"));
    ASSERT_EQ(r.end, End::kFinished) << r.summary();
    EXPECT_EQ(shown_names(), (std::vector<std::string>{"BComDlg", "frmINI", "HelpDlg"}));
    EXPECT_EQ(requests(), std::vector<DispId>{ev::ZolExitCommand});
}

TEST_F(StartDialogTest, TheHelpButtonNeedsTheHelpFile) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        bool enabled;
    };
    const Case cases[] = {
        {"file present", [this] { install_help(); }, true},
        {"no file", [] {}, false},
        {"a folder of that name", [this] { std::filesystem::create_directory(dir / "Help.txt"); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir / "Help.txt");
        fresh();
        c.prepare();
        const ui::ScriptRun r = run(ui::Script().click("BComDlg", "Cancel"));
        ASSERT_EQ(r.end, End::kFinished) << r.summary();
        ASSERT_EQ(recorder.shown.size(), 1u);
        const std::string& d = recorder.shown[0].description;
        EXPECT_EQ(d.find("Help: [ﾍﾙﾌﾟ] (disabled)") != std::string::npos, !c.enabled) << d;
        EXPECT_NE(d.find("OK: [OK] (default)"), std::string::npos) << d;
        EXPECT_NE(d.find("Cancel: [ｷｬﾝｾﾙ] (cancel)"), std::string::npos) << d;
        EXPECT_NE(d.find("Setting: [設定]"), std::string::npos) << d;
    }
}

// Horizontally centred on the cursor with its top edge there, kept inside the work area
// (1920 x 1040 pixels of 15 twips).
TEST_F(StartDialogTest, OpensUnderTheMouseCursorWithinTheScreen) {
    const command::BComDlg probe;
    const double w = probe.Width();
    const double h = probe.Height();
    struct Case {
        int x, y;
        double left, top;
    };
    const Case cases[] = {
        {100, 200, 1500 - w / 2, 3000},
        {1910, 1030, 1920 * 15 - w, 1040 * 15 - h},
        {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        fresh();
        run(ui::Script().click("BComDlg", "Cancel"),
            [&](ui::Runtime& rt) { rt.set_cursor(c.x, c.y); });
        ASSERT_EQ(recorder.shown.size(), 1u);
        EXPECT_DOUBLE_EQ(recorder.shown[0].left, c.left);
        EXPECT_DOUBLE_EQ(recorder.shown[0].top, c.top);
    }
}

TEST_F(StartDialogTest, APointTableLeftFromAnEarlierPassIsDiscarded) {
    for (const int16_t loaded : {int16_t{-1}, int16_t{0}}) {
        SCOPED_TRACE(loaded);
        fresh();
        command::ModBase& state = command::mod_base();
        state.gPointTable.push_row({"P1", "1", "2", "3"});
        state.gPointTableLoaded = loaded;
        ASSERT_EQ(run(ui::Script().click("BComDlg", "Cancel")).end, End::kFinished);
        EXPECT_EQ(state.gPointTable.allocated(), loaded == 0);
        EXPECT_EQ(state.gPointTableLoaded, 0);
    }
}

}  // namespace
}  // namespace frame_test
