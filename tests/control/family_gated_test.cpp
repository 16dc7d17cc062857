// View, edit and input requests of newer hosts, as family tables.
#include "family_values.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using namespace control_test::values;

// Each Gated row gives the request, the caller's arguments, the version string it is gated at, the
// events it fires and, for some, an expected result. The flags follow each request's own rule:
// HostSetDrawOR and HostGetKeyEvent send I(1) and I(2) as 0, while HostGetAsyncKeyState sends its
// I(-1) unchanged.
TEST_F(FamilyTest, GatedRequestsRunFromTheirVersionOn) {
    const std::vector<Gated> requests = {
        {"HostUpdateOleLink", {}, "2, 0, 1, 7", {"286()"}},
        {"HostGetMinmaxPrimitive",
         {L(3), R(1), R(2), R(3), R(4), B(true), I(1)},
         "2, 0, 1, 7",
         {"287(I4& 3, R8& 1, R8& 2, R8& 0, R8& 3, R8& 4, R8& 0, I2& 1, I2& 0)"}},
        {"HostDeleteDataWBZ", {L(3)}, "2, 0, 1, 7", {"288(I4& 3, I2& 0)"}, "Bool 0"},
        {"HostUndo", {}, "2, 0, 1, 7", {"289()"}},
        {"HostRedo", {}, "2, 0, 1, 7", {"290()"}},
        {"HostGetFillPoly", {}, "2, 0, 1, 7", {"291(I2& 0)"}, "Bool 0"},
        {"HostSetFillPoly", {B(true)}, "2, 0, 1, 7", {"292(I2& 1)"}},
        {"HostGetDrawOR", {}, "2, 0, 1, 7", {"293(I2& 0)"}, "Bool 0"},
        {"HostSetDrawOR", {I(1)}, "2, 0, 1, 7", {"294(I2& 0)"}},
        {"HostGetPaintOR", {}, "2, 0, 1, 7", {"295(I2& 0)"}, "Bool 0"},
        {"HostSetPaintOR", {B(true)}, "2, 0, 1, 7", {"296(I2& 1)"}},
        {"HostGetWindowExtents",
         {R(1), R(2), R(3), R(4)},
         "2, 0, 1, 7",
         {"299(R8& 1, R8& 2, R8& 0, R8& 3, R8& 4, R8& 0)"}},
        {"HostWaitCursor", {B(true)}, "2, 0, 1, 9", {"300(I2& 1)"}},
        {"HostGetPathName", {S("")}, "2, 0, 1, 9", {"301(BSTR& \"\", I2& 0)"}, "Bool 0"},
        {"HostGetAsyncKeyState", {I(-1)}, "2, 0, 1, 9", {"302(I2& -1, I2& 0)"}, "Bool 0"},
        {"HostGetSelectKakunin", {}, "2, 0, 1, 9", {"303(I4& 0)"}, "I4 0"},
        {"HostSetSelectKakunin", {L(2)}, "2, 0, 1, 9", {"304(I4& 2)"}},
        {"HostGetMouseEvent", {B(true)}, "2, 0, 1, 9", {"305(I2& 1)"}},
        {"HostGetKeyEvent", {I(2)}, "2, 0, 1, 9", {"306(I2& 0)"}},
        {"HostInterruptExec",
         {S("LINE"), B(true), L(2)},
         "2, 0, 1, 9",
         {"307(BSTR& \"LINE\", I2& 1, I4& 2)"}},
        {"HostClearKeyBuf", {}, "2, 0, 2, 0", {"308()"}},
        {"HostOpenedFile",
         {S("a.zol"), B(false), B(false)},
         "2, 0, 2, 1",
         {"309(BSTR& \"a.zol\", I2& 0, I2& 0)"}},
        {"HostGetOrg", {R(1), R(2)}, "2, 0, 2, 3", {"310(R8& 1, R8& 2)"}},
    };
    // The tier list holds every gate version used above, one earlier version and an empty string,
    // so each request meets tiers on both sides of its own gate.
    check_all(gate_tiers(requests, {"2, 0, 1, 6", "2, 0, 1, 7", "2, 0, 1, 9", "2, 0, 2, 0",
                                    "2, 0, 2, 1", "2, 0, 2, 3", ""}));
}

// Answers land only in the caller's plane values. Event 287's slot 3 answer of 9 is a z slot and
// never reaches a variable, and the same holds for slots 2 and 5 of event 299.
// HostGetMinmaxPrimitive's flags go out as I2 0 and 1 from the caller's Bool false and true, and
// read back unchanged.
TEST_F(FamilyTest, GatedAnswersComeBackByTheirRules) {
    // HostGetPathName's Boolean result comes from slot 1, while HostGetSelectKakunin returns its
    // slot 0 answer as the raw I4, -3 here.
    check_all({
        // The plane extents land in the caller's variables; z is dropped.
        {.request = "HostGetMinmaxPrimitive",
         .args = {L(3), R(0), R(0), R(0), R(0), B(false), B(true)},
         .events = {"287(I4& 3, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, I2& 0, I2& 1)"},
         .args_after = {"I4 3", "R8 1", "R8 2", "R8 3", "R8 4", "Bool 0", "Bool -1"},
         .answers =
             {{287, 1, R(1)}, {287, 2, R(2)}, {287, 3, R(9)}, {287, 4, R(3)}, {287, 5, R(4)}}},
        {.request = "HostGetWindowExtents",
         .args = {R(0), R(0), R(0), R(0)},
         .events = {"299(R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0)"},
         .args_after = {"R8 -1", "R8 -2", "R8 10", "R8 20"},
         .answers = {{299, 0, R(-1)}, {299, 1, R(-2)}, {299, 3, R(10)}, {299, 4, R(20)}}},
        {.request = "HostGetPathName",
         .args = {S("")},
         .events = {"301(BSTR& \"\", I2& 0)"},
         .result = "Bool -1",
         .args_after = {"BSTR \"C:\\図面\\a.zol\""},
         .answers = {{301, 0, S("C:\\図面\\a.zol")}, {301, 1, I(1)}}},
        {.request = "HostGetSelectKakunin",
         .events = {"303(I4& 0)"},
         .result = "I4 -3",
         .answers = {{303, 0, L(-3)}}},
        {.request = "HostGetOrg",
         .args = {R(0), R(0)},
         .events = {"310(R8& 0, R8& 0)"},
         .args_after = {"R8 5", "R8 6"},
         .answers = {{310, 0, R(5)}, {310, 1, R(6)}}},
    });
    // HostDeleteDataWBZ alone is read under Rule::Ne0; the others use Rule::Eq1, each at the index
    // of its trailing I2 slot.
    check_all(boolean_reads("HostDeleteDataWBZ", {L(3)}, "288(I4& 3, I2& 0)", 1, Rule::Ne0));
    check_all(boolean_reads("HostGetFillPoly", {}, "291(I2& 0)", 0, Rule::Eq1));
    check_all(boolean_reads("HostGetDrawOR", {}, "293(I2& 0)", 0, Rule::Eq1));
    check_all(boolean_reads("HostGetPaintOR", {}, "295(I2& 0)", 0, Rule::Eq1));
    // The caller's "p" arrives in slot 0 unchanged; only the flag slot 1 is answered.
    check_all(boolean_reads("HostGetPathName", {S("p")}, "301(BSTR& \"p\", I2& 0)", 1, Rule::Eq1));
    check_all(boolean_reads("HostGetAsyncKeyState", {I(65)}, "302(I2& 65, I2& 0)", 1, Rule::Eq1));
}

// After its gate HostOpenedFile clears the caller's flags and asks about a named file only;
// its flags read back true for any non-zero answer.
TEST_F(FamilyTest, OpenedFileAsksOnlyAboutANamedFile) {
    // An answer of 2 in slot 1 reads back as Bool -1 and 0 in slot 2 as Bool 0, and a silent host
    // leaves both at Bool 0. At version 2, 0, 2, 0, below the 2, 0, 2, 1 gate, one version message
    // appears, no event fires, and the caller's raw I2 5 survives.
    check_all({
        {.request = "HostOpenedFile",
         .args = {S("a.zol"), B(false), B(true)},
         .events = {"309(BSTR& \"a.zol\", I2& 0, I2& 0)"},
         .args_after = {"BSTR \"a.zol\"", "Bool -1", "Bool 0"},
         .answers = {{309, 1, I(2)}, {309, 2, I(0)}}},
        {.request = "HostOpenedFile",
         .args = {S("a.zol"), B(true), B(true)},
         .events = {"309(BSTR& \"a.zol\", I2& 0, I2& 0)"},
         .args_after = {"BSTR \"a.zol\"", "Bool 0", "Bool 0"},
         .silent = true},
        {.request = "HostOpenedFile",
         .args = {S(""), B(true), B(true)},
         .args_after = {"BSTR \"\"", "Bool 0", "Bool 0"}},
        // A refused gate leaves the flags as the caller had them.
        {.request = "HostOpenedFile",
         .args = {S("a.zol"), B(true), I(5)},
         .args_after = {"BSTR \"a.zol\"", "Bool -1", "I2 5"},
         .version = "2, 0, 2, 0",
         .messages = 1},
    });
}
