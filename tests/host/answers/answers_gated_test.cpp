// The host's answers to the services of newer hosts: extents, switches, the path name and
// open files, the origin, and what it notes of the command's input wishes.
#include <cmath>

#include "tests/host/host_fixture.h"

using namespace host_test;
using platform::com::Variant;

TEST_F(HostTest, ExtentsOfAPrimitiveAndOfTheWindow) {
    // An arc about (10,10) of radius 5 from 0 to 45 degrees, held in slot 0 with its continuation
    // in slot 1.
    request("HostCreateArc", {R(10), R(10), R(5), R(0), R(45)});
    // The 45-degree end point has x and y both equal to 10 + 5·√0.5, about 13.54.
    const double end = 10 + 5 * std::sqrt(0.5);
    double x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    // Passes the primitive number by value and the four bounds by reference; centre goes as the
    // sixth argument and the last flag is always false here.
    const auto extents = [&](int32_t n, bool centre) {
        request("HostGetMinmaxPrimitive",
                {L(n), Variant::ref(x1), Variant::ref(y1), Variant::ref(x2), Variant::ref(y2),
                 B(centre), B(false)});
        return std::vector<double>{x1, y1, x2, y2};
    };
    const auto near = [](std::vector<double> got, std::vector<double> want) {
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-9) << i;
    };
    near(extents(0, false), {end, 10, 15, end});
    // With centre set, x1 drops from the end point's 13.54 to the centre's 10, so the box takes in
    // the centre as well.
    near(extents(0, true), {10, 10, 15, end});
    // Reset so that an unchanged -1 shows the next request wrote nothing.
    x1 = -1;
    extents(1, false);  // the continuation slot: no answer
    EXPECT_EQ(x1, -1);

    double a = 5, b = 6, c = 7, d = 8;
    ctl->HostSetWindow(a, b, c, d);
    request("HostGetWindowExtents",
            {Variant::ref(x1), Variant::ref(y1), Variant::ref(x2), Variant::ref(y2)});
    EXPECT_EQ((std::vector<double>{x1, y1, x2, y2}), (std::vector<double>{5, 6, 7, 8}));
    double ox = 12.5, oy = -3;
    ctl->HostSetOrg(ox, oy);
    // Zeroed so that the values checked can only come from HostGetOrg.
    ox = oy = 0;
    request("HostGetOrg", {Variant::ref(ox), Variant::ref(oy)});
    EXPECT_EQ(std::make_pair(ox, oy), std::make_pair(12.5, -3.0));
}

TEST_F(HostTest, SwitchesAndTheSelectionConfirmation) {
    for (const char* what : {"FillPoly", "DrawOR", "PaintOR"}) {
        EXPECT_FALSE(ask(std::string("HostGet") + what)) << what;
        request(std::string("HostSet") + what, {B(true)});
        EXPECT_TRUE(ask(std::string("HostGet") + what)) << what;
    }
    // Even -4 is kept as sent.
    request("HostSetSelectKakunin", {L(-4)});
    EXPECT_EQ(request("HostGetSelectKakunin").i4_value(), -4);
}

TEST_F(HostTest, PathNameAndOpenFiles) {
    std::string path = "old";
    // Before any path is set, the getter answers false and leaves its output untouched.
    EXPECT_FALSE(ask("HostGetPathName", {Variant::ref(path)}));
    EXPECT_EQ(path, "old");
    // Setting the path also makes its file-name part the document's title and adds the whole path
    // to the recent files.
    request("HostSetPathName", {S("/data/敷地.zol"), B(true)});
    EXPECT_TRUE(ask("HostGetPathName", {Variant::ref(path)}));
    EXPECT_EQ(path, "/data/敷地.zol");
    EXPECT_EQ(drawing().doc_title, "敷地.zol");
    EXPECT_EQ(drawing().host.recent_files, std::vector<std::string>{"/data/敷地.zol"});

    int16_t open = 0, visible = 0;
    request("HostOpenedFile",
            {S("/data/敷地.zol"), Variant::ref_bool(open), Variant::ref_bool(visible)});
    // open comes back as -1, the 16-bit true, for the file just named.
    EXPECT_EQ(open, -1);
    EXPECT_EQ(visible, 0);  // no view shows it
    request("HostOpenedFile",
            {S("/data/other.zol"), Variant::ref_bool(open), Variant::ref_bool(visible)});
    EXPECT_EQ(open, 0);
}

TEST_F(HostTest, InputWishesAreNotedAndNoKeyIsDown) {
    request("HostWaitCursor", {B(true)});
    request("HostGetMouseEvent", {B(true)});
    request("HostGetKeyEvent", {B(false)});
    EXPECT_TRUE(drawing().input.wait_cursor);
    EXPECT_TRUE(drawing().input.mouse_events);
    EXPECT_FALSE(drawing().input.key_events);
    request("HostInterruptExec", {S("ZOOM"), B(true), L(0)});
    // The 5000-character command is refused: the command stays ZOOM and the count stays at 1.
    request("HostInterruptExec", {S(std::string(5000, 'x')), B(true), L(0)});
    EXPECT_EQ(drawing().input.interrupt_command, "ZOOM");
    EXPECT_EQ(drawing().input.interrupts, 1);
    EXPECT_FALSE(ask("HostGetAsyncKeyState", {I(0x10)}));
}
