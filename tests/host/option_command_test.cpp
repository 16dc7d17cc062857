// A small option command of the test's own, started by the host through the control's
// ZolInitCommand as a CAD starts one: it draws a square with a circle, an arc and a label,
// copies the selection into the work buffer, turns and moves it there and stores it back
// into the drawing. The drawing, its undo and its SVG must show what the command did.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>

#include "control/command_seam.h"
#include "host/files/svg.h"
#include "tests/host/host_fixture.h"

using namespace host_test;
using control::ZolOptCmd120;
using host::Record;
using platform::com::Variant;

namespace {

class CopyTurnedCommand final : public control::CommandHandlers {
  public:
    void StartCommand(ZolOptCmd120& c) override {
        control_ = &c;
        c.HostIncNumberUndo();
        run("HostSetCLayer", {L(3)});
        run("HostSetCColor", {L(2)});
        const double corners[][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
        for (int i = 0; i < 4; ++i) {
            const auto& a = corners[i];
            const auto& b = corners[(i + 1) % 4];
            run("HostCreateLine", {R(a[0]), R(a[1]), R(b[0]), R(b[1])});
        }
        run("HostCreateCircle", {R(50), R(50), R(20)});
        run("HostCreateArc", {R(50), R(50), R(30), R(0), R(90)});
        run("HostCreateText", {S("A"), R(50), R(50), R(0), R(0), I(5)});

        run("HostAllSelect", {B(true), B(false)});
        run("HostInitWBZ");
        copied = run("HostCopySelectedDataWBZ").i4_value();
        run("HostRotateWBZ", {R(50), R(50), R(0), R(90), R(0), R(1)});
        run("HostMoveWBZ", {R(120), R(0)});
        stored = run("HostStoreWBZ", {B(false), B(true), B(true)}).i4_value();
        run("HostAllSelect", {B(false), B(false)});
        run("HostInitWBZ");
        c.HostRefresh();
    }
    void HandleSelectEnd(int16_t, int32_t) override {}
    void HandleGCINEnd() override {}
    void HandleTransDrag() override {}
    void HandleFromDrawingEnd(int16_t) override {}
    void EndCommand() override {
        if (control_) control_->HostExitCommand();
        control_ = nullptr;
    }

    int32_t copied = -2, stored = -2;

  private:
    Variant run(std::string_view request, std::vector<Variant> args = {}) {
        return control_->CallRequest(request, args);
    }
    ZolOptCmd120* control_ = nullptr;
};

class OptionCommandTest : public HostTest {
  protected:
    void SetUp() override {
        HostTest::SetUp();
        control::set_command_handlers(&command);
    }
    void TearDown() override {
        control::set_command_handlers(nullptr);
        HostTest::TearDown();
    }
    size_t count(const std::string& svg, const std::string& what) {
        size_t n = 0;
        for (size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1))
            ++n;
        return n;
    }
    CopyTurnedCommand command;
};

}  // namespace

TEST_F(OptionCommandTest, CopiedTurnedAndStoredPrimitivesLandInTheDrawing) {
    ASSERT_EQ(host.call("ZolInitCommand", {}), platform::com::S_OK);
    EXPECT_EQ(command.copied, 7);
    EXPECT_EQ(command.stored, 7);
    EXPECT_TRUE(drawing().work.empty());
    EXPECT_EQ(drawing().refreshes, 1);

    const auto all = live(drawing().entities);
    ASSERT_EQ(all.size(), 14u);
    for (const Record* r : all) {
        EXPECT_EQ(r->Layer, 3);
        EXPECT_EQ(r->color, 2);
        EXPECT_FALSE(r->selected());
    }
    // Every entity was added in the command's undo step and stamped, the copies too.
    for (const auto& e : drawing().entities) {
        EXPECT_EQ(e.undo_step, 1);
        EXPECT_TRUE(!e.live() || e.created > 0);
    }
    // The copies: the square turned a quarter about its centre is the square again, moved
    // 120 to the right; the arc turned from 0..90 to 90..180; the label turned upright.
    std::vector<const Record*> copies(all.begin() + 7, all.end());
    for (int i = 0; i < 4; ++i) {
        for (double x : {copies[static_cast<size_t>(i)]->x1, copies[static_cast<size_t>(i)]->x2})
            EXPECT_TRUE(std::fabs(x - 120) < 1e-9 || std::fabs(x - 220) < 1e-9) << x;
    }
    EXPECT_NEAR(copies[4]->x1, 170, 1e-9);
    EXPECT_EQ(copies[4]->r, 20);
    EXPECT_EQ(copies[5]->id, Record::kArc);
    EXPECT_NEAR(copies[5]->sdeg, 90, 1e-9);
    EXPECT_NEAR(copies[5]->edeg, 180, 1e-9);
    EXPECT_EQ(copies[6]->text, "A");
    EXPECT_NEAR(copies[6]->x1, 170, 1e-9);
    EXPECT_NEAR(copies[6]->Kaiten, 90, 1e-9);

    // The SVG holds both figures.
    TempDir dir;
    host.write_svg(dir.path() / "command.svg");
    std::ifstream in(dir.path() / "command.svg");
    const std::string svg(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(count(svg, "class=\"line\""), 8u);
    EXPECT_EQ(count(svg, "class=\"circle\""), 2u);
    EXPECT_EQ(count(svg, "class=\"arc\""), 2u);
    EXPECT_EQ(count(svg, "class=\"text\""), 2u);
    // On the default paper (A3 at 1:1, its upper-left corner at 0, 297), y pointing down.
    EXPECT_NE(svg.find("translate(170 247) rotate(-90)"), std::string::npos);

    // One undo takes the whole command back.
    request("HostUndo");
    EXPECT_TRUE(live(drawing().entities).empty());
    EXPECT_EQ(count(host::to_svg(drawing()), "class=\"line\""), 0u);
}
