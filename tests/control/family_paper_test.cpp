// Selection rectangle, paper, plot factor and the paper frame.
#include "family_harness.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using platform::com::Variant;

// Each rectangle slot is written back on its own: answering slots 0 and 3 with -10 and 40.5 leaves
// 2 and 3 in the middle slots.
TEST_F(FamilyTest, PaperAndFrame) {
    // The same values 1, 2, 3 and 4 feed both the get and the set cases, so event 47 and event 48
    // carry the same four numbers.
    const std::vector<Variant> rect = {Variant::r8(1), Variant::r8(2), Variant::r8(3),
                                       Variant::r8(4)};
    // WakuColor read as -1 comes back as 16777215, its low 24 bits only, while the setter sends -1
    // unchanged and the caller's variable stays -1; silent getters return their preset 0.
    check_all({
        // The rectangle travels in the caller's own four variables, both ways.
        {.request = "HostGetSelectXY",
         .args = rect,
         .events = {"47(R8& 1, R8& 2, R8& 3, R8& 4)"},
         .args_after = {"R8 1", "R8 2", "R8 3", "R8 4"},
         .silent = true},
        {.request = "HostGetSelectXY",
         .args = rect,
         .events = {"47(R8& 1, R8& 2, R8& 3, R8& 4)"},
         .args_after = {"R8 -10", "R8 2", "R8 3", "R8 40.5"},
         .answers = {{47, 0, Variant::r8(-10)}, {47, 3, Variant::r8(40.5)}}},
        {.request = "HostSetSelectXY", .args = rect, .events = {"48(R8& 1, R8& 2, R8& 3, R8& 4)"}},
        {.request = "HostGetPaperType",
         .events = {"51(I4& 0)"},
         .result = "I4 3",
         .answers = {{51, 0, Variant::i4(3)}}},
        {.request = "HostGetPaperDirection",
         .events = {"53(I4& 0)"},
         .result = "I4 0",
         .silent = true},
        {.request = "HostSetPaperSize",
         .args = {Variant::r8(420), Variant::r8(297)},
         .events = {"56(R8& 420, R8& 297)"}},
        {.request = "HostGetPlotFactor", .events = {"63(R8& 0)"}, .result = "R8 0", .silent = true},
        {.request = "HostGetPlotFactor",
         .events = {"63(R8& 0)"},
         .result = "R8 0.5",
         .answers = {{63, 0, Variant::r8(0.5)}}},
        // The frame colour is cut to its RGB bits when read, and sent as it is.
        {.request = "HostGetWakuColor",
         .events = {"69(I4& 0)"},
         .result = "I4 16777215",
         .answers = {{69, 0, Variant::i4(-1)}}},
        {.request = "HostGetWakuColor", .events = {"69(I4& 0)"}, .result = "I4 0", .silent = true},
        {.request = "HostSetWakuColor",
         .args = {Variant::i4(-1)},
         .events = {"70(I4& -1)"},
         .args_after = {"I4 -1"}},
    });
    // Style and width use the same get/set pair check as the current attributes, on events 65/66
    // and 67/68.
    check_get_set("WakuStyle", 65, 66, Variant::i4(2));
    check_get_set("WakuWidth", 67, 68, Variant::i4(5));
}
