// Selection, attribute-search, snap, dimension-text and popup requests, as family tables.
#include "family_values.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using namespace control_test::values;

namespace {
// The text buffer that HostSetDimentionText sends is 79 blanks, and the same blanks come back as
// its result when the host does not answer.
const std::string kBlanks(79, ' ');
// A rectangle is four coordinates, a 32-bit value and a boolean.
const std::vector<platform::com::Variant> kRect = {R(1), R(2), R(3), R(4), L(6), B(true)};
// The boolean True goes out as a 32-bit 1, followed by a zeroed slot 6 that carries the host's
// flag.
const std::string kRectSent = "R8& 1, R8& 2, R8& 3, R8& 4, I4& 6, I4& 1, I4& 0";
// Nine 32-bit values for the multi-attribute searches.
const std::vector<platform::com::Variant> kMulti = {L(1), L(2), L(3), L(4), L(5),
                                                    L(6), L(7), L(8), L(9)};
// The nine values are spread over twelve slots. Zeros are put in slots 2 and 4, after the caller's
// second and third values, and slot 11 is the result, which is why the answers below target index
// 11.
const std::string kMultiSent =
    "I4& 1, I4& 2, I4& 0, I4& 3, I4& 0, I4& 4, I4& 5, I4& 6, I4& 7, I4& 8, I4& 9, I4& 0";
}  // namespace

// Each Gated row gives the request, the caller's values, the host version from which it runs and
// the events it must send. Where present, it also gives the expected result and then, for
// HostSetDimentionText, the result of a refused call.
TEST_F(FamilyTest, SelectionRequestsRunFromTheirVersionOn) {
    // Rows that share a gate and an event differ only in what they send. The three dump requests
    // all fire 341, each with its own digit as the value, and the three window messages all fire
    // 344 with their number first.
    const std::vector<Gated> requests = {
        {"HostDumpData0", {}, "2, 0, 2, 9", {"341(I4& 0)"}},
        {"HostDumpData1", {}, "2, 0, 2, 9", {"341(I4& 1)"}},
        {"HostDumpData2", {}, "2, 0, 2, 9", {"341(I4& 2)"}},
        {"HostSelectObject",
         {R(1), R(2), R(3), R(4), L(5)},
         "2, 0, 2, 9",
         {"342(R8& 1, R8& 2, R8& 3, R8& 4, I4& 5)"}},
        {"HostSearchSnap",
         {R(1), R(2), R(0), R(0), I(-1)},
         "2, 0, 2, 9",
         {"343(R8& 1, R8& 2, R8& 0, R8& 0, R8& 0, I2& -1)"}},
        // The window messages have no gate.
        {"HostWndSendMessage1050", {}, "", {"344(I4& 1050, I4& 0, I4& 0)"}},
        {"HostWndSendMessage1047", {}, "", {"344(I4& 1047, I4& 0, I4& 0)"}},
        {"HostWndSendMessage1039", {}, "", {"344(I4& 1039, I4& 0, I4& 0)"}},
        {"HostSetPathName", {S("a.zol"), B(true)}, "2, 0, 3, 1", {"345(BSTR& \"a.zol\", I2& 1)"}},
        {"HostSelectWindow", kRect, "2, 0, 3, 3", {"346(" + kRectSent + ")"}, "Bool 0"},
        {"HostSelectCross", kRect, "2, 0, 3, 3", {"347(" + kRectSent + ")"}, "Bool 0"},
        {"HostSelectCrossLine", kRect, "2, 0, 3, 3", {"348(" + kRectSent + ")"}, "Bool 0"},
        {"HostSetSelectFlagByAttrib",
         {L(1), L(2), L(3), I(1)},
         "2, 0, 3, 3",
         {"349(I4& 1, I4& 2, I4& 3, I4& 0)"}},
        {"HostSearchTextDimAtr", {L(4), L(0)}, "2, 0, 3, 3", {"350(I4& 4, I4& 0, I4& 0)"}, "I4 0"},
        {"HostSearchEntityDimAtr",
         {L(4), L(0)},
         "2, 0, 3, 3",
         {"351(I4& 4, I4& 0, I4& 0)"},
         "I4 0"},
        {"HostChangeSelectedAtr", {L(1), L(2)}, "2, 0, 3, 3", {"352(I4& 1, I4& 2)"}},
        {"HostChangeSelectedAtrWBZ", {L(1), L(2)}, "2, 0, 3, 3", {"353(I4& 1, I4& 2)"}},
        {"HostSearchByAttrib",
         {L(1), L(2), L(3)},
         "2, 0, 3, 3",
         {"356(I4& 1, I4& 2, I4& 3, I4& 0)"},
         "I4 0"},
        {"HostSearchByAttribWBZ",
         {L(1), L(2), L(3)},
         "2, 0, 3, 3",
         {"357(I4& 1, I4& 2, I4& 3, I4& 0)"},
         "I4 0"},
        {"HostSearchByMultiAttrib", kMulti, "2, 0, 3, 3", {"358(" + kMultiSent + ")"}, "I4 0"},
        {"HostSearchByMultiAttribWBZ", kMulti, "2, 0, 3, 3", {"359(" + kMultiSent + ")"}, "I4 0"},
        // A silent host leaves the 79 blanks; a refused gate answers empty text.
        {"HostSetDimentionText",
         {R(12.5), B(true), B(false), I(1), L(2), L(0)},
         "2, 0, 3, 3",
         {"360(R8& 12.5, I4& 1, I4& 0, I4& 0, I4& 2, I4& 0, BSTR& \"" + kBlanks + "\")"},
         "BSTR \"" + kBlanks + "\"",
         "BSTR \"\""},
        {"HostSetLP", {R(1), R(2), R(3)}, "2, 0, 3, 3", {"361(R8& 1, R8& 2, R8& 3)"}},
        {"HostShowPopupMenu", {B(true)}, "2, 0, 3, 3", {"362(I4& 1)"}},
    };
    // gate_tiers checks every row at each listed version. The list holds "2, 0, 2, 8", which is
    // below every gate, and each gate value itself.
    check_all(gate_tiers(requests, {"2, 0, 2, 8", "2, 0, 2, 9", "2, 0, 3, 1", "2, 0, 3, 3", ""}));
}

// Here the host answers, and each row checks where the answer lands: in the caller's values, in
// the return value, or nowhere.
TEST_F(FamilyTest, SelectionAnswersComeBackByTheirRules) {
    // HostSearchSnap's answer of 9 at slot 4 belongs to the dropped pz and shows up in neither the
    // caller's values nor a result. Each search returns its event's last slot: 11, 2 or 3.
    check_all({
        // The snap point lands in the caller's px, py; pz is dropped; WakuIgnore is the
        // caller's 16-bit value.
        {.request = "HostSearchSnap",
         .args = {R(1), R(2), R(0), R(0), I(-1)},
         .events = {"343(R8& 1, R8& 2, R8& 0, R8& 0, R8& 0, I2& -1)"},
         .args_after = {"R8 1", "R8 2", "R8 1.5", "R8 2.5", "I2 -1"},
         .answers = {{343, 2, R(1.5)}, {343, 3, R(2.5)}, {343, 4, R(9)}}},
        {.request = "HostSearchByMultiAttrib",
         .args = kMulti,
         .events = {"358(" + kMultiSent + ")"},
         .result = "I4 -1",
         .answers = {{358, 11, L(-1)}}},
        {.request = "HostSearchByMultiAttribWBZ",
         .args = kMulti,
         .events = {"359(" + kMultiSent + ")"},
         .result = "I4 12",
         .answers = {{359, 11, L(12)}}},
        {.request = "HostSearchTextDimAtr",
         .args = {L(4), L(0)},
         .events = {"350(I4& 4, I4& 0, I4& 0)"},
         .result = "I4 -2",
         .answers = {{350, 2, L(-2)}}},
        {.request = "HostSearchEntityDimAtr",
         .args = {L(4), L(0)},
         .events = {"351(I4& 4, I4& 0, I4& 0)"},
         .result = "I4 3",
         .answers = {{351, 2, L(3)}}},
        {.request = "HostSearchByAttrib",
         .args = {L(1), L(2), L(3)},
         .events = {"356(I4& 1, I4& 2, I4& 3, I4& 0)"},
         .result = "I4 7",
         .answers = {{356, 3, L(7)}}},
        {.request = "HostSearchByAttribWBZ",
         .args = {L(1), L(2), L(3)},
         .events = {"357(I4& 1, I4& 2, I4& 3, I4& 0)"},
         .result = "I4 -7",
         .answers = {{357, 3, L(-7)}}},
        // The host's text, untrimmed.
        {.request = "HostSetDimentionText",
         .args = {R(1234.5), B(false), B(true), B(true), L(1), L(3)},
         .events = {"360(R8& 1234.5, I4& 0, I4& 1, I4& 1, I4& 1, I4& 3, BSTR& \"" + kBlanks +
                    "\")"},
         .result = "BSTR \" 1,234.5 \"",
         .answers = {{360, 6, S(" 1,234.5 ")}}},
        {.request = "HostSetPathName",
         .args = {S("b.zol"), I(1)},
         .events = {"345(BSTR& \"b.zol\", I2& 0)"}},
        {.request = "HostShowPopupMenu", .args = {I(2)}, .events = {"362(I4& 0)"}},
    });
    // The rectangle selections return the flag from slot 6, the zeroed last slot of kRectSent.
    check_all(boolean_reads("HostSelectWindow", kRect, "346(" + kRectSent + ")", 6, Rule::Eq1));
    check_all(boolean_reads("HostSelectCross", kRect, "347(" + kRectSent + ")", 6, Rule::Eq1));
    check_all(boolean_reads("HostSelectCrossLine", kRect, "348(" + kRectSent + ")", 6, Rule::Eq1));
}
