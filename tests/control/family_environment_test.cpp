// The host's environment settings.
#include "family_harness.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using platform::com::Variant;

// Each pair's getter and setter ids are consecutive, with get_id first. check_get_set derives the
// event text from the sample value's kind, so i2 samples such as CtrlBox's 2 expect I2& slots.
TEST_F(FamilyTest, EnvironmentPairs) {
    // Colours pass as the host's 32-bit values (no masking); switches as its 16-bit values.
    const Variant colour = Variant::i4(-16777216 + 0x123456);
    // The colour sample is negative, so any masking or narrowing between the host's answer and the
    // result would show up as a different value.
    check_get_set("BackColor", 9, 10, colour);
    check_get_set("HighColor", 11, 12, colour);
    check_get_set("CtrlColor", 13, 14, colour);
    check_get_set("CursorColor", 15, 16, colour);
    check_get_set("SnapMode", 17, 18, Variant::i4(3));
    check_get_set("SearchDot", 19, 20, Variant::i4(8));
    check_get_set("CtrlBox", 21, 22, Variant::i2(2));
    check_get_set("ESCCheck", 23, 24, Variant::i4(100));
    // FontWidth's -1 checks that a negative 16-bit value survives both the get and the set.
    check_get_set("FontWidth", 27, 28, Variant::i2(-1));
    check_get_set("IdleSel", 29, 30, Variant::i2(2));
    check_get_set("RButtonPMenu", 31, 32, Variant::i2(1));
    check_get_set("MSelectInCmd", 33, 34, Variant::i2(-1));
    check_get_set("KeepSel", 35, 36, Variant::i2(1));
    // The path keeps its backslashes; show_value quotes strings without escaping them, so the
    // expected text is the raw path.
    check_get_set("InitDrawing", 39, 40, Variant::bstr("C:\\図面\\初期.zol"));
    check_get_set("SelectType", 41, 42, Variant::i4(2));
}

// HostGetHighLight reads true only for 1, so -1, 2 and a silent host's preset 0 all give Bool 0.
// HostSetHighLight sends Boolean true as I2 -1, the raw value, unlike the edit requests' flags,
// which go out as 1.
TEST_F(FamilyTest, EnvironmentSingles) {
    check_all({
        {.request = "HostGetStartDrv",
         .events = {"5(BSTR& \"\")"},
         .result = "BSTR \"D:\"",
         .answers = {{5, 0, Variant::bstr("D:")}}},
        {.request = "HostGetStartPath",
         .events = {"7(BSTR& \"\")"},
         .result = "BSTR \"\"",
         .silent = true},
        {.request = "HostGetIconSize",
         .events = {"243(I4& 0)"},
         .result = "I4 32",
         .answers = {{243, 0, Variant::i4(32)}}},
        // The toolbar is rebuilt once, also when the host ignores the size.
        {.request = "HostApplyIconSize",
         .args = {Variant::i4(24)},
         .events = {"244(I4& 24)", "245()"},
         .silent = true},
        {.request = "HostUpdateStatusBar", .events = {"246()"}},
        // The highlight reads true for exactly 1 and is set with the caller's raw value.
        {.request = "HostGetHighLight",
         .events = {"37(I2& 0)"},
         .result = "Bool -1",
         .answers = {{37, 0, Variant::i2(1)}}},
        {.request = "HostGetHighLight",
         .events = {"37(I2& 0)"},
         .result = "Bool 0",
         .answers = {{37, 0, Variant::i2(-1)}}},
        {.request = "HostGetHighLight",
         .events = {"37(I2& 0)"},
         .result = "Bool 0",
         .answers = {{37, 0, Variant::i2(2)}}},
        {.request = "HostGetHighLight",
         .events = {"37(I2& 0)"},
         .result = "Bool 0",
         .silent = true},
        {.request = "HostSetHighLight", .args = {Variant::boolean(true)}, .events = {"38(I2& -1)"}},
        {.request = "HostSetHighLight", .args = {Variant::i2(1)}, .events = {"38(I2& 1)"}},
    });
}
