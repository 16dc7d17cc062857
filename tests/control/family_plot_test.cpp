// The requests of the coordinate plot command, as family tables against the recording
// host: what goes out (event, kinds, order, presets, flag rules), what comes back (results,
// masking, the caller's own variables) and what a silent or too old host leaves behind.
#include "family_harness.h"
#include "record_values.h"
#include "test_screen.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using platform::com::Variant;
using namespace control_test;
using namespace control_test::values;

namespace {

const char* const kLayerGet =
    "226(I4& 3, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, R8& 0, R8& 0, BSTR& \"\")";
const char* const kColorGet = "227(I4& 2, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, BSTR& \"\")";

}  // namespace

TEST_F(FamilyTest, PaperScaleAndOriginRequests) {
    check_all({
        {.request = "HostGetPlotScale",
         .events = {"49(R8& 0)"},
         .result = "R8 0.002",
         .answers = {{49, 0, R(0.002)}}},
        {.request = "HostGetPlotScale", .events = {"49(R8& 0)"}, .result = "R8 0", .silent = true},
        // Setters hand the host the caller's own variable: what it writes there stays.
        {.request = "HostSetPlotScale",
         .args = {R(0.002)},
         .events = {"50(R8& 0.002)"},
         .args_after = {"R8 0.5"},
         .answers = {{50, 0, R(0.5)}}},
        {.request = "HostSetPaperType", .args = {L(4)}, .events = {"52(I4& 4)"}},
        {.request = "HostSetPaperDirection", .args = {L(0)}, .events = {"54(I4& 0)"}},
        {.request = "HostGetPaperSize",
         .args = {R(7), R(8)},
         .events = {"55(R8& 7, R8& 8)"},
         .args_after = {"R8 420", "R8 297"},
         .answers = {{55, 0, R(420)}, {55, 1, R(297)}}},
        // A host that does not answer leaves the caller's values as they were.
        {.request = "HostGetPaperSize",
         .args = {R(7), R(8)},
         .events = {"55(R8& 7, R8& 8)"},
         .args_after = {"R8 7", "R8 8"},
         .silent = true},
        {.request = "HostGetPaperOrg",
         .args = {R(0), R(0)},
         .events = {"59(R8& 0, R8& 0)"},
         .args_after = {"R8 -5", "R8 148500"},
         .answers = {{59, 0, R(-5)}, {59, 1, R(148500)}}},
        {.request = "HostSetPaperOrg",
         .args = {R(0), R(148500)},
         .events = {"60(R8& 0, R8& 148500)"}},
        {.request = "HostSetPlotFactor", .args = {R(1)}, .events = {"64(R8& 1)"}},
        {.request = "HostSetOrg",
         .args = {R(1.5), R(-2)},
         .events = {"311(R8& 1.5, R8& -2)"},
         .version = "2, 0, 2, 3"},
        {.request = "HostSetOrg",
         .args = {R(1.5), R(-2)},
         .args_after = {"R8 1.5", "R8 -2"},
         .version = "2, 0, 2, 2",
         .messages = 1},
    });
}

TEST_F(FamilyTest, GroupUndoAndDrawRequests) {
    check_all({
        {.request = "HostNewGroup",
         .args = {L(0)},
         .events = {"100(I4& 0, I4& 0)"},
         .result = "I4 17",
         .answers = {{100, 1, L(17)}}},
        {.request = "HostNewGroup",
         .args = {L(0)},
         .events = {"100(I4& 0, I4& 0)"},
         .result = "I4 0",
         .silent = true},
        {.request = "HostIncNumberUndo", .events = {"126()"}},
        // Draw goes out as 1 only for the command's true (-1); 1 and other values send 0.
        {.request = "HostDrawObject", .args = {L(3), I(-1)}, .events = {"118(I4& 3, I2& 1)"}},
        {.request = "HostDrawObject", .args = {L(3), I(1)}, .events = {"118(I4& 3, I2& 0)"}},
        {.request = "HostDrawObject", .args = {L(3), I(0)}, .events = {"118(I4& 3, I2& 0)"}},
        // n is the caller's variable; the flag is a local the caller never sees.
        {.request = "HostDrawObject",
         .args = {L(3), I(-1)},
         .events = {"118(I4& 3, I2& 1)"},
         .args_after = {"I4 9", "I2 -1"},
         .answers = {{118, 0, L(9)}, {118, 1, I(7)}}},
    });
}

TEST_F(FamilyTest, ViewRequestsAndTheirGates) {
    check_all({
        {.request = "HostSetWindow",
         .args = {R(0), R(-1), R(210000), R(148500)},
         .events = {"285(R8& 0, R8& -1, R8& 210000, R8& 148500)"},
         .version = "2, 0, 1, 7"},
        {.request = "HostSetWindow",
         .args = {R(0), R(-1), R(2), R(3)},
         .version = "2, 0, 1, 6",
         .messages = 1},
        {.request = "HostRefresh", .events = {"284()"}, .version = "2, 0, 1, 7"},
        {.request = "HostRefresh", .version = "2, 0, 1, 6", .messages = 1},
        {.request = "HostGetView",
         .events = {"323(I4& 0)"},
         .result = "I4 5",
         .answers = {{323, 0, L(5)}},
         .version = "2, 0, 2, 8"},
        {.request = "HostGetView", .events = {"323(I4& 0)"}, .result = "I4 0", .silent = true},
        // Too old a host: the message, no event, and 0 so a caller opens a drawing.
        {.request = "HostGetView",
         .result = "I4 0",
         .answers = {{323, 0, L(5)}},
         .version = "2, 0, 2, 6",
         .messages = 1},
        // An empty host version refuses every gate.
        {.request = "HostGetView", .result = "I4 0", .version = "", .messages = 1},
    });
}

TEST_F(FamilyTest, OpenDrawingConvertsFlagsAndResult) {
    // bDialog and bView go out by the non-zero rule; result 0 is false, 2 also sets opened.
    struct Case {
        int16_t dialog, view, answer;
        const char* sent;
        const char* result;
        const char* opened;
    };
    const Case cases[] = {
        {0, -1, 2, "I2& 0, I2& 1", "Bool -1", "Bool -1"},
        {5, 1, 1, "I2& 1, I2& 1", "Bool -1", "Bool 0"},
        {-1, 0, 0, "I2& 1, I2& 0", "Bool 0", "Bool 0"},
        {0, 0, 3, "I2& 0, I2& 0", "Bool -1", "Bool 0"},
        {0, 0, -2, "I2& 0, I2& 0", "Bool -1", "Bool 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        check({.request = "HostOpenZolwinDoc",
               .args = {S("a.zol"), I(c.dialog), I(c.view), B(true)},
               .events = {std::string("251(BSTR& \"a.zol\", ") + c.sent + ", I2& 0)"},
               .result = c.result,
               .args_after = {"BSTR \"a.zol\"", "I2 " + std::to_string(c.dialog),
                              "I2 " + std::to_string(c.view), c.opened},
               .answers = {{251, 3, I(c.answer)}}});
    }
    // A silent host: result 0, nothing opened.
    check({.request = "HostOpenZolwinDoc",
           .args = {S(""), I(0), I(-1), B(true)},
           .events = {"251(BSTR& \"\", I2& 0, I2& 1, I2& 0)"},
           .result = "Bool 0",
           .args_after = {"BSTR \"\"", "I2 0", "I2 -1", "Bool 0"},
           .silent = true});
}

TEST_F(FamilyTest, LayerAndColourTables) {
    check_all({
        {.request = "HostGetLayerName",
         .args = {L(3)},
         .events = {kLayerGet},
         .result = "BSTR \"道路\"",
         .answers = {{226, 8, S("道路")}, {226, 4, L(9)}}},
        {.request = "HostGetLayerName",
         .args = {L(3)},
         .events = {kLayerGet},
         .result = "BSTR \"\"",
         .silent = true},
        // The colour's high byte is cleared; a colour without one comes back unchanged.
        {.request = "HostGetColorRgb",
         .args = {L(2)},
         .events = {kColorGet},
         .result = "I4 255",
         .answers = {{227, 4, L(0x020000FF)}, {227, 5, L(0x7F000001)}}},
        {.request = "HostGetColorRgb",
         .args = {L(2)},
         .events = {kColorGet},
         .result = "I4 1193046",
         .answers = {{227, 4, L(0x123456)}}},
        {.request = "HostGetColorRgb",
         .args = {L(2)},
         .events = {kColorGet},
         .result = "I4 16777215",
         .answers = {{227, 4, L(-1)}}},
        {.request = "HostGetColorfromDialog",
         .args = {L(100), L(200)},
         .events = {"231(I4& 100, I4& 200, I4& 0, I4& 0, I4& 0)"},
         .result = "I4 12",
         .args_after = {"I4 100", "I4 200"},
         .answers = {{231, 4, L(12)}, {231, 3, L(0x0A0B0C)}}},
    });
}

TEST_F(FamilyTest, SetLayerNameWritesBackWhatItRead) {
    // Every field goes back as the host described it; only the name is the caller's.
    check({.request = "HostSetLayerName",
           .args = {L(3), S("境界")},
           .events = {kLayerGet,
                      "312(I4& 3, I4& 3, I4& 1, I4& 2, I4& 4, I4& 5, R8& 1.5, R8& 0.5, "
                      "BSTR& \"境界\")"},
           .result = "Bool -1",
           .args_after = {"I4 3", "BSTR \"境界\""},
           .answers = {{226, 1, L(3)},
                       {226, 2, L(1)},
                       {226, 3, L(2)},
                       {226, 4, L(4)},
                       {226, 5, L(5)},
                       {226, 6, R(1.5)},
                       {226, 7, R(0.5)},
                       {226, 8, S("旧名")}},
           .version = "2, 0, 2, 6"});
    // Whatever the host answers, the request reports True once past the gate.
    check({.request = "HostSetLayerName",
           .args = {L(3), S("境界")},
           .events = {kLayerGet,
                      "312(I4& 3, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, R8& 0, R8& 0, "
                      "BSTR& \"境界\")"},
           .result = "Bool -1",
           .silent = true});
    check({.request = "HostSetLayerName",
           .args = {L(3), S("境界")},
           .result = "Bool 0",
           .version = "2, 0, 2, 5",
           .messages = 1});
}

TEST_F(FamilyTest, EveryRefusedLayerNameShowsTheMessage) {
    host_version("2, 0, 2, 5");
    for (int32_t i = 1; i <= 200; ++i) {
        std::string name = "L" + std::to_string(i);
        EXPECT_EQ(ctl->HostSetLayerName(i, name), 0);
    }
    EXPECT_TRUE(host.events().empty());
    ASSERT_EQ(boxes().size(), 200u);
    EXPECT_EQ(boxes().back().text,
              "このオプションコマンドはZOL-CAD for Windows Ver 2, 0, 2, 6以上で使用して下さい");
}

TEST_F(FamilyTest, RefreshYieldsOnceAfterItsEvent) {
    control_test::TestScreen screen;
    size_t events_at_yield = 0;
    screen.on_yield = [&] { events_at_yield = host.events().size(); };
    host_version("2, 0, 1, 7");
    ctl->HostRefresh();
    EXPECT_EQ(screen.yields, 1);
    EXPECT_EQ(events_at_yield, 1u);
    // Refused by the gate: neither the event nor the yield.
    host.clear_events();
    host_version("2, 0, 1, 6");
    ctl->HostRefresh();
    EXPECT_EQ(screen.yields, 1);
    EXPECT_TRUE(host.events().empty());
    EXPECT_EQ(screen.boxes.size(), 1u);
}
