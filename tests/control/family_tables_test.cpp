// Line-type and pen-width table entries, the pick dialogs and the pick from the drawing.
#include "family_harness.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using platform::com::Variant;

namespace {
// The seventeen zeroed I4 slots of event 228 between the line-type number and the trailing name.
// With the number at parameter 0 and these at 1 to 17, the name sits at parameter 18, which is the
// index the first case answers.
const std::string kSeventeenZeros =
    "I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, "
    "I4& 0, I4& 0, I4& 0, I4& 0";
}

// Each answer is an (event, parameter index, value) triple. The first case answers parameters 1, 3
// and 18, yet the result is the 5 from parameter 3 and the caller's 3 is left as it was. A silent
// host leaves the 0 that went out in that slot.
TEST_F(FamilyTest, TableEntries) {
    // HostGetWidthName reads parameter 5 of event 229 and HostGetPenWidth reads parameter 3. With
    // a silent host, the empty string that was sent comes back as the name.
    check_all({
        // Only the pen style of the whole line-type entry comes back.
        {.request = "HostGetLtypePenStyle",
         .args = {Variant::i4(3)},
         .events = {"228(I4& 3, " + kSeventeenZeros + ", BSTR& \"\")"},
         .result = "I4 5",
         .args_after = {"I4 3"},
         .answers = {{228, 1, Variant::i4(9)},
                     {228, 3, Variant::i4(5)},
                     {228, 18, Variant::bstr("破線")}}},
        {.request = "HostGetLtypePenStyle",
         .args = {Variant::i4(3)},
         .events = {"228(I4& 3, " + kSeventeenZeros + ", BSTR& \"\")"},
         .result = "I4 0",
         .silent = true},
        // Name and pen width: the same event, a different answer returned.
        {.request = "HostGetWidthName",
         .args = {Variant::i4(2)},
         .events = {"229(I4& 2, I4& 0, I4& 0, I4& 0, I4& 0, BSTR& \"\")"},
         .result = "BSTR \"太線\"",
         .answers = {{229, 3, Variant::i4(35)}, {229, 5, Variant::bstr("太線")}}},
        {.request = "HostGetPenWidth",
         .args = {Variant::i4(2)},
         .events = {"229(I4& 2, I4& 0, I4& 0, I4& 0, I4& 0, BSTR& \"\")"},
         .result = "I4 35",
         .answers = {{229, 3, Variant::i4(35)}, {229, 5, Variant::bstr("太線")}}},
        {.request = "HostGetWidthName",
         .args = {Variant::i4(2)},
         .events = {"229(I4& 2, I4& 0, I4& 0, I4& 0, I4& 0, BSTR& \"\")"},
         .result = "BSTR \"\"",
         .silent = true},
    });
}

// A layer, line-type or width pick returns parameter 2 of its event, the slot after its two
// arguments, and a silent host leaves the 0 sent. The colour pick sends 1 at parameter 2 and moves
// the caller's third variable to parameter 3. The answer there, 0x7F0000FF with its high byte set,
// reaches that variable whole, and the result comes from parameter 4.
TEST_F(FamilyTest, PickDialogs) {
    // The attribute dialog's result is parameter 11, an I2 after the eleven variables; answers at
    // 0, 6 and 10 turn 1, 7.5 and the name into 21, 2.25 and the new name. HostFromDrawingStart
    // passes its number through and sends its flag as 1 only for a Boolean true, so an I2 holding
    // 1 still goes as 0.
    check_all({
        {.request = "HostGetLayerfromDialog",
         .args = {Variant::i4(100), Variant::i4(200)},
         .events = {"230(I4& 100, I4& 200, I4& 0)"},
         .result = "I4 12",
         .answers = {{230, 2, Variant::i4(12)}}},
        {.request = "HostGetLayerfromDialog",
         .args = {Variant::i4(100), Variant::i4(200)},
         .events = {"230(I4& 100, I4& 200, I4& 0)"},
         .result = "I4 0",
         .silent = true},
        // sw 1 and the caller's own rgb, answered unmasked.
        {.request = "HostGetColorRgbfromDialog",
         .args = {Variant::i4(10), Variant::i4(20), Variant::i4(0)},
         .events = {"231(I4& 10, I4& 20, I4& 1, I4& 0, I4& 0)"},
         .result = "I4 7",
         .args_after = {"I4 10", "I4 20", "I4 " + std::to_string(0x7F0000FF)},
         .answers = {{231, 3, Variant::i4(0x7F0000FF)}, {231, 4, Variant::i4(7)}}},
        {.request = "HostGetLtypefromDialog",
         .args = {Variant::i4(1), Variant::i4(2)},
         .events = {"232(I4& 1, I4& 2, I4& 0)"},
         .result = "I4 4",
         .answers = {{232, 2, Variant::i4(4)}}},
        {.request = "HostGetWidthfromDialog",
         .args = {Variant::i4(1), Variant::i4(2)},
         .events = {"233(I4& 1, I4& 2, I4& 0)"},
         .result = "I4 6",
         .answers = {{233, 2, Variant::i4(6)}}},
        // The eleven attributes come back in the caller's variables; 1 stays 1.
        {.request = "HostAtrfromDialog",
         .args = {Variant::i4(1), Variant::i4(2), Variant::i4(3), Variant::i4(4), Variant::i4(5),
                  Variant::i4(6), Variant::r8(7.5), Variant::r8(8.5), Variant::i4(9),
                  Variant::i4(10), Variant::bstr("名")},
         .events = {"234(I4& 1, I4& 2, I4& 3, I4& 4, I4& 5, I4& 6, R8& 7.5, R8& 8.5, I4& 9, "
                    "I4& 10, BSTR& \"名\", I2& 0)"},
         .result = "I2 1",
         .args_after = {"I4 21", "I4 2", "I4 3", "I4 4", "I4 5", "I4 6", "R8 2.25", "R8 8.5",
                        "I4 9", "I4 10", "BSTR \"新\""},
         .answers = {{234, 0, Variant::i4(21)},
                     {234, 6, Variant::r8(2.25)},
                     {234, 10, Variant::bstr("新")},
                     {234, 11, Variant::i2(1)}}},
        // The snap flag goes out as 1 for true (-1) only.
        {.request = "HostFromDrawingStart",
         .args = {Variant::i4(3), Variant::boolean(true)},
         .events = {"235(I4& 3, I2& 1)"}},
        {.request = "HostFromDrawingStart",
         .args = {Variant::i4(3), Variant::i2(1)},
         .events = {"235(I4& 3, I2& 0)"}},
        {.request = "HostFromDrawingStart",
         .args = {Variant::i4(2), Variant::i2(0)},
         .events = {"235(I4& 2, I2& 0)"},
         .version = ""},
    });
}
