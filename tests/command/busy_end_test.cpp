// The command's end while it is busy: the host's urgent exit arrives while the command waits
// for the answer to one of its requests, deep inside the wizard (the plot, the layer step's
// loop over 200 layer names). Nothing may reach the host after the exit: the request in
// flight and every one after it fail at once, the busy loop stops, and every dialog unwinds
// without a box.
#include <algorithm>
#include <string>
#include <vector>

#include "frame_fixture.h"

namespace frame_test {
namespace {

using platform::com::DispId;
using platform::com::Variant;
using End = ui::ScriptRun::End;

class BusyEndTest : public FrameTest {
  protected:
    void SetUp() override {
        FrameTest::SetUp();
        install_layers();
        // Three points, two with an elevation: a plot of a few dozen requests.
        write_cp932("site.csv", "K1,100,200,12.5\r\nK2,180,260,0\r\nT1,140,230,3\r\n");
    }

    // A new control and host; the host shows a view, so the start needs no new drawing.
    void fresh_host() {
        fresh();
        seen_ = 0;
        fired_.clear();
        host().sink().override_answer(ev::ZolGetView,
                                      [](std::span<Variant> a) { a[0].i4_value() = 1; });
    }

    // The whole wizard up to the draw button, on the file of the test's folder.
    ui::Script to_the_plot() const {
        return ui::Script()
            .click("BComDlg", "OK")
            .click("frmLayerList", "cmdOK")
            .folder("frmFile", "Dir", dir.path().string())
            .file("frmFile", "File", "site.csv")
            .click("frmFile", "cmdOK")
            .click("frmEditFile", "cmdOK")
            .choose("frmPict", "LstPaper", "A3")
            .click("frmPict", "cmdOK")
            .click("frmPlotProp", "cmdDraw");
    }

    // The host ends the command from inside its answer to the n-th event `id` (counted from
    // 1). The observer hears every event as it arrives, before the host answers it, so
    // `fired_` keeps them in the order the control fired them.
    void exit_during(DispId id, int n) {
        host().sink().set_observer([this, id, n](const host::EventRecord& e) {
            fired_.push_back(e.id);
            if (e.id == id && ++seen_ == n) host().call("ZolUrgentExit", {});
        });
    }

    // Everything the control fired after the command's end.
    std::vector<DispId> after_the_end() const {
        auto end = std::find(fired_.begin(), fired_.end(), ev::ZolExitCommand);
        if (end == fired_.end()) return {};
        return std::vector<DispId>(end + 1, fired_.end());
    }

    int seen_ = 0;
    std::vector<DispId> fired_;
};

TEST_F(BusyEndTest, UrgentExitDuringARequestStopsTheCommandAtOnce) {
    struct Case {
        const char* what;
        ui::Script script;
        DispId id;  // the event during which the host ends the command
        int n;
    };
    const Case cases[] = {
        {"the plot's first addition", to_the_plot(), ev::ZolAddData, 1},
        {"the plot's fifth addition", to_the_plot(), ev::ZolAddData, 5},
        {"the plot's first new group", to_the_plot(), ev::ZolNewGroup, 1},
        {"the plot's text style of its first label", to_the_plot(), ev::ZolGetCurrentTextAtr, 1},
        {"the layer step's first name (the read of the entry)",
         ui::Script().click("BComDlg", "OK").click("frmLayerList", "cmdOK"), ev::ZolGetLayerStr, 1},
        {"the layer step's third name (the write of the entry)",
         ui::Script().click("BComDlg", "OK").click("frmLayerList", "cmdOK"), ev::ZolSetLayerStr, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_host();
        exit_during(c.id, c.n);
        const ui::ScriptRun r = run(c.script);
        EXPECT_EQ(r.end, End::kUrgentExit) << r.summary();
        EXPECT_EQ(init_result, platform::com::S_OK) << init_error.description;
        EXPECT_EQ(count(ev::ZolExitCommand), 1u);
        EXPECT_EQ(after_the_end(), std::vector<DispId>{}) << "requests after the end";
        EXPECT_TRUE(recorder.boxes.empty()) << recorder.boxes.front().text;
        EXPECT_FALSE(command::UserCommand::gCommandControl);
        EXPECT_FALSE(control::ZolOptModule120::gSharedMPZ.exists());
    }
}

}  // namespace
}  // namespace frame_test
