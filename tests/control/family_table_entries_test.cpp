// Table-entry requests of the colour, line-type and line-width tables, as family tables.
#include "family_values.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using namespace control_test::values;

namespace {
// The read of colour entry 5 has six zeroed 32-bit slots and an empty string, which the host fills
// through answers at slots 1 to 6.
const std::string kColorGet = "227(I4& 5, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, BSTR& \"\")";
// The read of line-width entry 5 has four 32-bit slots and the name at slot 5.
const std::string kWidthGet = "229(I4& 5, I4& 0, I4& 0, I4& 0, I4& 0, BSTR& \"\")";
// The read of line-type entry 5 has seventeen 32-bit slots and the name at slot 18.
const std::string kLtypeGet =
    "228(I4& 5, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, "
    "I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, BSTR& \"\")";
}  // namespace

// Each setter first reads the whole entry through 227, 228 or 229, then sends it back through 313,
// 314 or 315 with only its own field replaced, and returns True. For HostSetColorRgb, 0x7F0000FF
// keeps its low 24 bits, 255; that value replaces the read 0x112233 in slot 4 and is also left in
// the caller's variable. Slot 5's 0xFF000001 goes out as the signed -16777215.
TEST_F(FamilyTest, TableEntrySettersWriteBackWhatTheReadLeft) {
    // HostSetLtypePenStyle puts 7 over the read 99 in slot 3, HostSetPenWidth puts 8 over slot 3,
    // and HostSetWidthName puts its name over slot 5; every other read field passes through. For
    // HostSetColorEntry, slot 3 takes the caller's 3, -1 is masked to 16777215 and 0x01ABCDEF to
    // 11259375.
    check_all({
        // The caller's colour is masked in place before it is sent; the entry's rgbOutput
        // goes back as the host answered it, high byte included.
        {.request = "HostSetColorRgb",
         .args = {L(5), L(0x7F0000FF)},
         .events = {kColorGet,
                    "313(I4& 5, I4& 2, I4& 3, I4& 4, I4& 255, I4& -16777215, BSTR& \"赤\")"},
         .result = "Bool -1",
         .args_after = {"I4 5", "I4 255"},
         .answers = {{227, 1, L(2)},
                     {227, 2, L(3)},
                     {227, 3, L(4)},
                     {227, 4, L(0x112233)},
                     {227, 5, L(static_cast<int32_t>(0xFF000001))},
                     {227, 6, S("赤")}}},
        {.request = "HostSetLtypePenStyle",
         .args = {L(5), L(7)},
         .events = {kLtypeGet,
                    "314(I4& 5, I4& 1, I4& 0, I4& 7, I4& 10, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, "
                    "I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 13, BSTR& \"破線\")"},
         .result = "Bool -1",
         .answers = {{228, 1, L(1)},
                     {228, 3, L(99)},
                     {228, 4, L(10)},
                     {228, 17, L(13)},
                     {228, 18, S("破線")}}},
        {.request = "HostSetWidthName",
         .args = {L(5), S("細線")},
         .events = {kWidthGet, "315(I4& 5, I4& 1, I4& 2, I4& 3, I4& 4, BSTR& \"細線\")"},
         .result = "Bool -1",
         .args_after = {"I4 5", "BSTR \"細線\""},
         .answers =
             {{229, 1, L(1)}, {229, 2, L(2)}, {229, 3, L(3)}, {229, 4, L(4)}, {229, 5, S("旧")}}},
        {.request = "HostSetPenWidth",
         .args = {L(5), L(8)},
         .events = {kWidthGet, "315(I4& 5, I4& 1, I4& 2, I4& 8, I4& 4, BSTR& \"旧\")"},
         .result = "Bool -1",
         .answers =
             {{229, 1, L(1)}, {229, 2, L(2)}, {229, 3, L(3)}, {229, 4, L(4)}, {229, 5, S("旧")}}},
        // The read colours are dropped; both of the caller's colours are masked and sent.
        {.request = "HostSetColorEntry",
         .args = {L(5), L(3), L(-1), L(0x01ABCDEF)},
         .events = {kColorGet,
                    "313(I4& 5, I4& 2, I4& 0, I4& 3, I4& 16777215, I4& 11259375, BSTR& \"\")"},
         .result = "Bool -1",
         .args_after = {"I4 5", "I4 3", "I4 16777215", "I4 11259375"},
         .answers = {{227, 1, L(2)}, {227, 3, L(9)}, {227, 4, L(9)}, {227, 5, L(9)}}},
    });
}

// With no answer the read fields stay 0, and the write still goes out. 0x12345678 keeps its low 24
// bits, 3430008, in slot 4, and HostSetPenWidth's 8 lands in slot 3.
TEST_F(FamilyTest, TableEntrySettersWriteEvenWhenTheHostIsSilent) {
    check_all({
        {.request = "HostSetColorRgb",
         .args = {L(5), L(0x12345678)},
         .events = {kColorGet, "313(I4& 5, I4& 0, I4& 0, I4& 0, I4& 3430008, I4& 0, BSTR& \"\")"},
         .result = "Bool -1",
         .silent = true},
        {.request = "HostSetPenWidth",
         .args = {L(5), L(8)},
         .events = {kWidthGet, "315(I4& 5, I4& 0, I4& 0, I4& 8, I4& 0, BSTR& \"\")"},
         .result = "Bool -1",
         .silent = true},
    });
}

// HostGetColorEntry copies the read's slots 3, 4 and 5 into the caller's last three values and
// masks the colours: -1 becomes 16777215 and 0x12345678 becomes 3430008. The name in slot 6 is not
// passed on. The caller's values also go out in those three slots, so a silent host leaves them as
// they were.
TEST_F(FamilyTest, ColorEntryIsReadIntoTheCallersVariablesAndMasked) {
    check_all({
        {.request = "HostGetColorEntry",
         .args = {L(5), L(0), L(0), L(0)},
         .events = {kColorGet},
         .result = "Bool -1",
         .args_after = {"I4 5", "I4 3", "I4 16777215", "I4 3430008"},
         .answers = {{227, 3, L(3)}, {227, 4, L(-1)}, {227, 5, L(0x12345678)}, {227, 6, S("x")}}},
        {.request = "HostGetColorEntry",
         .args = {L(5), L(1), L(2), L(3)},
         .events = {"227(I4& 5, I4& 0, I4& 0, I4& 1, I4& 2, I4& 3, BSTR& \"\")"},
         .result = "Bool -1",
         .args_after = {"I4 5", "I4 1", "I4 2", "I4 3"},
         .silent = true},
    });
}

// Both listed versions are at or above the gate "2, 0, 2, 6", one of them a later major version.
// Each write repeats the read's slots under its own dispatch id, which is built by replacing the
// first three characters of the read.
TEST_F(FamilyTest, TableEntryRequestsNeedTheirHostVersion) {
    check_all(gate_tiers(
        {
            {"HostSetColorRgb",
             {L(5), L(1)},
             "2, 0, 2, 6",
             {kColorGet, "313(I4& 5, I4& 0, I4& 0, I4& 0, I4& 1, I4& 0, BSTR& \"\")"},
             "Bool -1"},
            {"HostSetLtypePenStyle",
             {L(5), L(0)},
             "2, 0, 2, 6",
             {kLtypeGet, "314" + kLtypeGet.substr(3)},
             "Bool -1"},
            {"HostSetWidthName",
             {L(5), S("")},
             "2, 0, 2, 6",
             {kWidthGet, "315" + kWidthGet.substr(3)},
             "Bool -1"},
            {"HostSetPenWidth",
             {L(5), L(0)},
             "2, 0, 2, 6",
             {kWidthGet, "315" + kWidthGet.substr(3)},
             "Bool -1"},
            {"HostGetColorEntry", {L(5), L(0), L(0), L(0)}, "2, 0, 2, 6", {kColorGet}, "Bool -1"},
            {"HostSetColorEntry",
             {L(5), L(0), L(0), L(0)},
             "2, 0, 2, 6",
             {kColorGet, "313" + kColorGet.substr(3)},
             "Bool -1"},
        },
        {"2, 0, 2, 6", "3, 0, 0, 0"}));
    // Below the gate: False, nothing sent, and the caller's colours are not masked.
    check_all({
        {.request = "HostSetColorRgb",
         .args = {L(5), L(-1)},
         .result = "Bool 0",
         .args_after = {"I4 5", "I4 -1"},
         .version = "2, 0, 2, 5",
         .messages = 1},
        {.request = "HostSetColorEntry",
         .args = {L(5), L(1), L(-1), L(-1)},
         .result = "Bool 0",
         .args_after = {"I4 5", "I4 1", "I4 -1", "I4 -1"},
         .version = "2, 0, 2, 5",
         .messages = 1},
        {.request = "HostGetColorEntry",
         .args = {L(5), L(1), L(-1), L(-1)},
         .result = "Bool 0",
         .args_after = {"I4 5", "I4 1", "I4 -1", "I4 -1"},
         .version = "2, 0, 2, 5",
         .messages = 1},
        {.request = "HostSetPenWidth",
         .args = {L(5), L(1)},
         .result = "Bool 0",
         .version = "",
         .messages = 1},
        {.request = "HostSetWidthName",
         .args = {L(5), S("a")},
         .result = "Bool 0",
         .version = "2, 0, 2, 5",
         .messages = 1},
        {.request = "HostSetLtypePenStyle",
         .args = {L(5), L(1)},
         .result = "Bool 0",
         .version = "2, 0, 2, 5",
         .messages = 1},
    });
}
