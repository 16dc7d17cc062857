// Clipping the drawing by a rectangle into the work buffer, the document and view handles,
// and the host's print settings and print commands.
#include <cmath>

#include "tests/host/host_fixture.h"

using namespace host_test;
using host::Record;
using platform::com::Variant;

// Four primitives meet the rectangle from (0,0) to (20,10): a line along y 5 from x -10 to 30, a
// circle of radius 3 centred on the box's right edge at (20,5), a point at (50,50) far outside,
// and a text at (5,5) inside.
TEST_F(HostTest, ClipByRectangleTrimsOrTakesWhole) {
    request("HostCreateLine", {R(-10), R(5), R(30), R(5)});
    request("HostCreateCircle", {R(20), R(5), R(3)});
    request("HostCreatePoint", {R(50), R(50)});
    request("HostCreateText", {S("内"), R(5), R(5), R(1), R(0), I(0)});
    // The two flags are passed through as the request's last arguments: cut trims what crosses the
    // edge, selected restricts the clip to selected primitives; the answer is how many records
    // went into the work buffer.
    const auto clip = [&](bool cut, bool selected) {
        return request("HostClipByRecttoWBZ", {R(0), R(0), R(20), R(10), B(cut), B(selected)})
            .i4_value();
    };
    // Three of the four, since the point at (50,50) lies outside the box and is left out.
    EXPECT_EQ(clip(true, false), 3);
    auto work = live(drawing().work);
    ASSERT_EQ(work.size(), 3u);
    // Cut at the box's sides, the line's start at -10 becomes 0 and its end at 30 becomes 20.
    EXPECT_EQ(work[0]->x1, 0);
    EXPECT_EQ(work[0]->x2, 20);
    EXPECT_EQ(work[1]->id, Record::kArc);  // the circle's half inside
    // With the centre on the right edge, the part inside is the left half, from 90 to 270 degrees.
    EXPECT_NEAR(work[1]->sdeg, 90, 1e-9);
    EXPECT_NEAR(work[1]->edeg, 270, 1e-9);
    EXPECT_EQ(work[2]->text, "内");

    // The work buffer is emptied first, so work[0] and work[1] are this clip's records.
    request("HostInitWBZ");
    // Without cutting, whatever touches the box comes whole: the line keeps its start at -10 and
    // the circle stays a circle.
    EXPECT_EQ(clip(false, false), 3);
    work = live(drawing().work);
    EXPECT_EQ(work[0]->x1, -10);
    EXPECT_EQ(work[1]->id, Record::kCircle);

    // Only the selected ones: none are.
    EXPECT_EQ(clip(true, true), 0);
    // Clipping copies into the work buffer; the drawing still holds all four live entities.
    EXPECT_EQ(live(drawing().entities).size(), 4u);
}

// The host starts with document handle 1, the only one it accepts as active; opening a document
// from an empty file name with view -1 makes handle 2 and a view whose handle HostGetView returns.
TEST_F(HostTest, DocumentAndViewHandles) {
    EXPECT_EQ(request("HostGetDocument").i4_value(), 1);
    EXPECT_TRUE(ask("HostSetActiveDocument", {L(1)}));
    EXPECT_FALSE(ask("HostSetActiveDocument", {L(2)}));
    EXPECT_FALSE(ask("HostSetActiveView", {L(1), B(true)}));  // no view yet
    std::string file;
    int16_t dialog = 0, view = -1;
    Variant opened;
    ctl->HostOpenZolwinDoc(file, dialog, view, opened);
    EXPECT_EQ(request("HostGetDocument").i4_value(), 2);
    EXPECT_TRUE(ask("HostSetActiveView", {L(ctl->HostGetView()), B(true)}));
    EXPECT_FALSE(ask("HostSetActiveView", {L(2), B(true)}));
}

// Each setting is written once with good values, then written again with values out of range (a
// negative margin, a margin of 2000, scale mode 9 with scale 0, a NaN area corner); the reads
// below still show the first values.
TEST_F(HostTest, PrintSettingsRoundTripWithinTheirLimits) {
    request("HostSetPrintColor", {L(2), B(true)});
    request("HostSetPrintMargin", {B(true), R(5), R(6), R(7), R(8)});
    request("HostSetPrintScale", {L(1), R(0.5), I(3), R(12)});
    request("HostSetPrintMode", {B(true), B(false), B(true), B(false)});
    request("HostSetPrintPosition", {L(4), L(-5)});
    request("HostSetPrintArea", {B(true), R(1), R(2), R(3), R(4)});
    // Writes the host refuses whole.
    request("HostSetPrintMargin", {B(false), R(-1), R(6), R(7), R(8)});
    request("HostSetPrintMargin", {B(false), R(5), R(6), R(2000), R(8)});
    request("HostSetPrintScale", {L(9), R(0), I(0), R(12)});
    request("HostSetPrintArea", {B(false), R(NAN), R(2), R(3), R(4)});

    int32_t mode = 0, position = 0, where = 0;
    int16_t flag = 0, room = 0, divide = 0, lock = 0, reduce = 0, quick = 0, turn = 0, area = 0;
    // Booleans come back as -1 for true and 0 for false.
    request("HostGetPrintColor", {Variant::ref(mode), Variant::ref_bool(flag)});
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(flag, -1);
    double m[4] = {};
    request("HostGetPrintMargin", {Variant::ref_bool(room), Variant::ref(m[0]), Variant::ref(m[1]),
                                   Variant::ref(m[2]), Variant::ref(m[3])});
    EXPECT_EQ(room, -1);
    // All four margins are still 5 to 8, so a refused write leaves even its valid values
    // unwritten.
    EXPECT_EQ(std::vector<double>(m, m + 4), (std::vector<double>{5, 6, 7, 8}));
    double scale = 0, overlap = 0;
    request("HostGetPrintScale", {Variant::ref(mode), Variant::ref(scale),
                                  Variant::ref_bool(divide), Variant::ref(overlap)});
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(scale, 0.5);
    EXPECT_EQ(divide, -1);
    EXPECT_EQ(overlap, 12);
    request("HostGetPrintMode", {Variant::ref_bool(lock), Variant::ref_bool(reduce),
                                 Variant::ref_bool(quick), Variant::ref_bool(turn)});
    EXPECT_EQ(std::vector<int16_t>({lock, reduce, quick, turn}),
              (std::vector<int16_t>{-1, 0, -1, 0}));
    request("HostGetPrintPosition", {Variant::ref(position), Variant::ref(where)});
    EXPECT_EQ(std::make_pair(position, where), std::make_pair(4, -5));
    double a[4] = {};
    request("HostGetPrintArea", {Variant::ref_bool(area), Variant::ref(a[0]), Variant::ref(a[1]),
                                 Variant::ref(a[2]), Variant::ref(a[3])});
    EXPECT_EQ(area, -1);
    EXPECT_EQ(std::vector<double>(a, a + 4), (std::vector<double>{1, 2, 3, 4}));

    // Every send is counted on its own in the host's print settings: one setup, two direct prints,
    // one preview.
    request("HostSendPrintSetup");
    request("HostSendPrintDirect");
    request("HostSendPrintDirect");
    request("HostSendPrintPreview");
    const host::PrintSettings& p = drawing().host.print;
    EXPECT_EQ(std::vector<int32_t>({p.setups, p.prints, p.previews}),
              (std::vector<int32_t>{1, 2, 1}));
}
