// Placing a dialog at the mouse cursor: the cursor in twips, the nine anchor modes, and the
// clamping to the full-screen client area, on a screen the test sets up.
#include <gtest/gtest.h>

#include "control/module.h"
#include "platform/runtime/error.h"
#include "test_screen.h"

using control_test::TestScreen;
using platform::com::Variant;
namespace module = control::ZolOptModule120;

namespace {

struct Placed {
    double x, y;
};

Placed place(double w, double h, const Variant& mode) {
    Variant x = Variant::i4(-1), y = Variant::i4(-1);
    module::GetFormPosAtCursor(w, h, x, y, mode);
    EXPECT_EQ(x.type(), platform::com::VT_R8);
    EXPECT_EQ(y.type(), platform::com::VT_R8);
    return {x.r8_value(), y.r8_value()};
}

}  // namespace

TEST(CursorPosTwips, ConvertsEachAxisWithItsOwnFactor) {
    TestScreen screen;
    screen.cursor = {100, 200};
    screen.twips_x = 12;
    screen.twips_y = 20;
    Variant x, y;
    const Variant ok = module::GetCursorPosTwips(x, y);
    EXPECT_EQ(ok.type(), platform::com::VT_I4);
    EXPECT_NE(ok.i4_value(), 0);
    EXPECT_EQ(x.r8_value(), 1200);
    EXPECT_EQ(y.r8_value(), 4000);

    // A failed read reports 0 and uses the position (0, 0), whatever the platform left.
    screen.cursor_ok = false;
    const Variant failed = module::GetCursorPosTwips(x, y);
    EXPECT_EQ(failed.i4_value(), 0);
    EXPECT_EQ(x.r8_value(), 0);
    EXPECT_EQ(y.r8_value(), 0);
}

TEST(FormPosAtCursor, AnchorsAndClampsByMode) {
    // Screen 1920 x 1040 pixels at 15 twips: the area is 28800 x 15600 twips.
    struct Case {
        int cx, cy;   // cursor, pixels
        double w, h;  // dialog, twips
        double mode;
        Placed want;
    };
    const Case cases[] = {
        {100, 200, 3000, 2000, 0, {1500, 3000}},
        {1000, 200, 3000, 2000, 1, {13500, 3000}},  // centred, top edge at the cursor
        {1000, 200, 3000, 2000, 2, {12000, 3000}},
        {1000, 200, 3000, 2000, 3, {15000, 2000}},
        {1000, 200, 3000, 2000, 4, {13500, 2000}},
        {1000, 200, 3000, 2000, 5, {12000, 2000}},
        {1000, 200, 3000, 2000, 6, {15000, 1000}},
        {1000, 200, 3000, 2000, 7, {13500, 1000}},
        {1000, 200, 3000, 2000, 8, {12000, 1000}},
        // Near the right and bottom edges the dialog's far edge sits on the area's edge.
        {1900, 200, 3000, 2000, 0, {25800, 3000}},
        {100, 1030, 3000, 2000, 0, {1500, 13600}},
        // At the top-left corner, mode 8 first goes negative, then to 0.
        {0, 0, 3000, 2000, 8, {0, 0}},
        // Wider and taller than the area: the far edges win, the position is negative.
        {100, 200, 30000, 16000, 0, {-1200, -400}},
        // Modes outside 0..8: the remainder and the vertical part each act on their own.
        {1000, 200, 3000, 2000, 9, {15000, 3000}},
        {1000, 200, 3000, 2000, 10, {13500, 3000}},
        {1000, 200, 3000, 2000, 11, {12000, 3000}},
        {1000, 200, 3000, 2000, -1, {15000, 3000}},
        {1000, 200, 3000, 2000, -4, {15000, 3000}},
    };
    TestScreen screen;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " cursor " << c.cx << "," << c.cy);
        screen.cursor = {c.cx, c.cy};
        const Placed p = place(c.w, c.h, Variant::r8(c.mode));
        EXPECT_EQ(p.x, c.want.x);
        EXPECT_EQ(p.y, c.want.y);
    }
}

TEST(FormPosAtCursor, UsesTheAreaAndFactorsOfTheScreen) {
    TestScreen screen;
    screen.width = 800;
    screen.height = 600;
    screen.twips_x = 10;
    screen.twips_y = 20;
    screen.cursor = {790, 590};
    // Area 8000 x 12000 twips; the cursor at (7900, 11800).
    const Placed p = place(1000, 1000, Variant::i4(0));
    EXPECT_EQ(p.x, 7000);
    EXPECT_EQ(p.y, 11000);
    // A cursor that cannot be read places at the top-left corner in mode 0.
    screen.cursor_ok = false;
    const Placed q = place(1000, 1000, Variant::i4(0));
    EXPECT_EQ(q.x, 0);
    EXPECT_EQ(q.y, 0);
}

TEST(FormPosAtCursor, ModeIsAnyNumericVariant) {
    TestScreen screen;
    screen.cursor = {1000, 200};
    const Placed text_mode = place(3000, 2000, Variant::bstr("4"));
    EXPECT_EQ(text_mode.x, 13500);
    EXPECT_EQ(text_mode.y, 2000);
    const Placed empty_mode = place(3000, 2000, Variant());
    EXPECT_EQ(empty_mode.x, 15000);
    EXPECT_EQ(empty_mode.y, 3000);
    // A mode that is no number is the run time's type mismatch, not a crash.
    Variant x, y;
    try {
        module::GetFormPosAtCursor(3000, 2000, x, y, Variant::bstr("links"));
        ADD_FAILURE() << "no error";
    } catch (const platform::runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), 13);
    }
}
