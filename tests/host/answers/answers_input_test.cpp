// The host's point and selection inputs as a command sees them: the point the host's user
// clicks answered in every coordinate system, snapped when asked, pending inputs, the
// synchronous selection of a dragged rectangle, and the debug output.
#include <cmath>

#include "tests/host/host_fixture.h"

using namespace host_test;
using host::InputState;
using platform::com::Variant;

namespace {

class InputTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        // Paper at 1:2 so that drawing and paper coordinates differ.
        double scale = 0.5, ox = 0, oy = 594;
        ctl->HostSetPlotScale(scale);
        ctl->HostSetPaperOrg(ox, oy);
    }
};

}  // namespace

TEST_F(InputTest, RunInputAnswersTheClickedPoint) {
    drawing().dialog.cursor_point = {{12.25, 40.5}};
    request("HostRunGCIN2");
    EXPECT_EQ(ctl->sw, 1);
    EXPECT_EQ(ctl->gcx, 12.25);
    EXPECT_EQ(ctl->gcy, 40.5);
    EXPECT_EQ(ctl->gcxUp, 12.25);
    EXPECT_EQ(ctl->vcx, 12.25);
    EXPECT_EQ(ctl->vcyUp, 40.5);
    // Paper millimetres from the paper's lower-left corner, A3 landscape at 1:2.
    EXPECT_EQ(ctl->dcx, 6.125);
    EXPECT_EQ(ctl->dcy, (40.5 - 594) * 0.5 + 297);
    EXPECT_EQ(ctl->gcz, 0);
    // The screen position converts back to the point, and the mouse pixel is it rounded.
    double sx = ctl->scx, sy = ctl->scy, x = 0, y = 0;
    int32_t flag = 0;
    request("HostSVConv", {Variant::ref(sx), Variant::ref(sy), Variant::ref(x), Variant::ref(y),
                           Variant::ref(flag)});
    EXPECT_NEAR(x, 12.25, 1e-9);
    EXPECT_NEAR(y, 40.5, 1e-9);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(ctl->mcx, static_cast<int32_t>(std::lround(ctl->scx)));
    EXPECT_EQ(ctl->mcyUp, static_cast<int32_t>(std::lround(ctl->scy)));
    // The titles come along; no view shows the new host's document.
    EXPECT_EQ(ctl->ZolwinDocName, "無題");
    EXPECT_EQ(ctl->ZolwinViewName, "");
}

TEST_F(InputTest, SnapMovesOnlyTheSnappedPoint) {
    drawing().dialog.cursor_point = {{12.25, 46.5}};
    ctl->Snap = -1;
    request("HostRunGCIN2");
    EXPECT_EQ(ctl->gcx, 10);
    EXPECT_EQ(ctl->gcy, 50);
    EXPECT_EQ(ctl->vcx, 12.25);
    EXPECT_EQ(ctl->vcy, 46.5);
}

TEST_F(InputTest, CancelledInputAnswersSwitchZeroOnly) {
    drawing().dialog.cursor_point.reset();
    ctl->gcx = 77;
    ctl->vcx = 66;
    ctl->sw = 5;
    request("HostRunGCIN2");
    EXPECT_EQ(ctl->sw, 0);
    EXPECT_EQ(ctl->gcx, 77);
    EXPECT_EQ(ctl->vcx, 66);
}

TEST_F(InputTest, StartedInputsArePendingUntilReset) {
    ctl->msg = "始点を指示";
    request("HostStartGCIN");
    EXPECT_EQ(drawing().input.pending, InputState::Pending::Point);
    EXPECT_EQ(drawing().input.prompt, "始点を指示");
    request("HostSelectStart");
    EXPECT_EQ(drawing().input.pending, InputState::Pending::Select);
    ctl->HostInitGCINVal();
    EXPECT_EQ(drawing().input.pending, InputState::Pending::None);
    EXPECT_EQ(drawing().input.prompt, "");

    // A pick of 1..1000 points from the drawing.
    request("HostFromDrawingStart", {L(3), B(true)});
    EXPECT_EQ(drawing().input.pending, InputState::Pending::FromDrawing);
    EXPECT_EQ(drawing().input.points_wanted, 3);
    for (int32_t bad : {0, -1, 1001, INT32_MAX}) {
        request("HostFromDrawingStart", {L(bad), B(true)});
        EXPECT_EQ(drawing().input.points_wanted, 3) << bad;
    }
}

TEST_F(InputTest, SelectionTakesTheDraggedRectangle) {
    for (double x : {0.0, 10.0, 60.0})
        request("HostCreateLine", {R(x), R(0), R(x + 5), R(5)});
    drawing().dialog.select_window = host::Window{0, 0, 50, 50};
    int32_t selected = 0;
    EXPECT_EQ(request("HostSelect2", {L(0), Variant::ref(selected)}).i2_value(), 1);
    EXPECT_EQ(selected, 2);
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    request("HostGetSelectXY",
            {Variant::ref(x1), Variant::ref(y1), Variant::ref(x2), Variant::ref(y2)});
    EXPECT_EQ(std::vector<double>({x1, y1, x2, y2}), std::vector<double>({0, 0, 50, 50}));

    drawing().dialog.select_window.reset();
    selected = 9;
    EXPECT_EQ(request("HostSelect2", {L(0), Variant::ref(selected)}).i2_value(), 0);
    EXPECT_EQ(selected, 9);
}

TEST_F(InputTest, DebugOutputKeepsTheLatestLines) {
    for (int i = 0; i < 1005; ++i)
        request("HostDebugPrint", {S(std::to_string(i))});
    const auto& debug = drawing().host.debug;
    ASSERT_EQ(debug.size(), host::Drawing::kDebugLines);
    EXPECT_EQ(debug.front(), "5");
    EXPECT_EQ(debug.back(), "1004");
}
