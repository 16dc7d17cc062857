// Drawing-data edit and primitive-creation requests, as family tables.
#include "family_values.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using namespace control_test::values;

// Parameters reach each event in the method's order, with preset slots added. A trailing R8 0
// follows each x, y pair, so HostScalePrimitive's 1, 2 and 0.5, 4 become 1, 2, 0 and 0.5, 4, 0. A
// trailing I4 0 holds a count or result, and HostDrawHighlight adds a fixed I2 1.
TEST_F(FamilyTest, EditRequestsSendTheirParametersInEventOrder) {
    // Where a result is expected, it is the host's answer in that trailing slot: HostSetFlagAfter
    // answered 6 at index 3 returns I4 6, and HostGetnSelect answered 12 at index 0 returns I4 12.
    check_all({
        // Flags go as 1 for true (-1) only: 1 is not true.
        {.request = "HostAllSelect", .args = {B(true), I(1)}, .events = {"106(I2& 1, I2& 0)"}},
        {.request = "HostMovePrimitive",
         .args = {L(3), R(1.5), R(-2)},
         .events = {"112(I4& 3, R8& 1.5, R8& -2, R8& 0)"}},
        {.request = "HostScalePrimitive",
         .args = {L(3), R(1), R(2), R(0.5), R(4)},
         .events = {"113(I4& 3, R8& 1, R8& 2, R8& 0, R8& 0.5, R8& 4, R8& 0)"}},
        {.request = "HostRotatePrimitive",
         .args = {L(3), R(1), R(2), R(30), R(0.866), R(0.5)},
         .events = {"114(I4& 3, R8& 1, R8& 2, R8& 0, R8& 30, R8& 0.866, R8& 0.5)"}},
        {.request = "HostSetFlag",
         .args = {L(7), L(4), B(true)},
         .events = {"115(I4& 7, I4& 4, I2& 1)"}},
        {.request = "HostSetFlag",
         .args = {L(7), L(4), I(1)},
         .events = {"115(I4& 7, I4& 4, I2& 0)"}},
        {.request = "HostSetFlagAfter",
         .args = {L(10), L(1), B(false)},
         .events = {"116(I4& 10, I4& 1, I2& 0, I4& 0)"},
         .result = "I4 6",
         .answers = {{116, 3, L(6)}}},
        {.request = "HostDrawHighlight", .args = {L(2)}, .events = {"119(I4& 2, I2& 1)"}},
        {.request = "HostDrawCtrlBox", .args = {L(2), B(true)}, .events = {"120(I4& 2, I2& 1)"}},
        {.request = "HostCheckMinmaxXYZ",
         .args = {R(5), R(6)},
         .events = {"122(R8& 5, R8& 6, R8& 0)"}},
        {.request = "HostPackData", .events = {"123()"}},
        // mdate is always 1.
        {.request = "HostSetCreateDate", .args = {L(8)}, .events = {"127(I4& 8, I4& 1)"}},
        {.request = "HostSetDeleteDate", .args = {L(8)}, .events = {"128(I4& 8, I4& 1)"}},
        {.request = "HostGetnSelect",
         .events = {"129(I4& 0)"},
         .result = "I4 12",
         .answers = {{129, 0, L(12)}}},
        {.request = "HostDeleteSelectedData", .events = {"134(I4& 0)"}},
        {.request = "HostDrawSelectedData",
         .args = {B(false), B(true)},
         .events = {"136(I2& 0, I2& 1, I4& 0)"}},
    });
}

// The caller's four box values come back from event slots 4, 5, 7 and 8; slots 6 and 9 are the
// preset z values and reach no variable. The flags travel as converted copies: the caller's I2 2
// is sent as 1 yet still reads 2 afterwards, and the I4 9 goes through unchanged.
TEST_F(FamilyTest, EditBoxesComeBackInTheCallersVariables) {
    // HostGetMinmaxSelected maps its four variables to slots 0, 1, 3 and 4 of event 130, skipping
    // the z slots 2 and 5 and the trailing I4.
    check_all({
        // The method takes the box first, the event last; its three flags go as 1 for any
        // non-zero value.
        {.request = "HostCheckMinmax",
         .args = {R(1), R(2), R(3), R(4), I(1), L(9), I(2), I(0)},
         .events = {"121(I2& 1, I4& 9, I2& 1, I2& 0, R8& 1, R8& 2, R8& 0, R8& 3, R8& 4, R8& 0)"},
         .args_after = {"R8 -1", "R8 -2", "R8 30", "R8 40", "I2 1", "I4 9", "I2 2", "I2 0"},
         .answers = {{121, 4, R(-1)}, {121, 5, R(-2)}, {121, 7, R(30)}, {121, 8, R(40)}}},
        {.request = "HostGetMinmaxSelected",
         .args = {R(0), R(0), R(0), R(0)},
         .events = {"130(R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, I4& 0)"},
         .args_after = {"R8 1", "R8 2", "R8 3", "R8 4"},
         .answers = {{130, 0, R(1)}, {130, 1, R(2)}, {130, 3, R(3)}, {130, 4, R(4)}}},
    });
}

// boolean_reads builds the cases for one request from its event text, the index of the slot the
// host answers, and a Rule. Here that slot is the trailing I2: index 2 for event 117 and 0 for
// events 124 and 125.
TEST_F(FamilyTest, EditFlagsReadBackAreTrueForExactlyOne) {
    check_all(
        boolean_reads("HostCheckFlag", {L(5), L(2)}, "117(I4& 5, I4& 2, I2& 0)", 2, Rule::Eq1));
    check_all(boolean_reads("HostPushActiveAtr", {}, "124(I2& 0)", 0, Rule::Eq1));
    check_all(boolean_reads("HostPopActiveAtr", {}, "125(I2& 0)", 0, Rule::Eq1));
}

// Each creation request: its creation event with the caller's values and the preset z
// values, then the date stamp and the drawing on the position the host answered.
TEST_F(FamilyTest, CreationRequestsCreateStampAndDraw) {
    // One row of the creation table. position is the slot of the trailing I4 through which the
    // host gives the new primitive's position, e.g. 3 for the four-slot event 107.
    struct Creation {
        const char* request;
        std::vector<platform::com::Variant> args;
        std::string event;
        size_t position;  // index of the position parameter
    };
    // Each event lists the caller's values as they arrive, with preset R8 0 slots added and 16-bit
    // arguments such as HostCreateText's I(-1) widened to I4.
    const std::vector<Creation> creations = {
        {"HostCreatePoint", {R(1), R(2)}, "107(R8& 1, R8& 2, R8& 0, I4& 0)", 3},
        {"HostCreateLine",
         {R(1), R(2), R(3), R(4)},
         "108(R8& 1, R8& 2, R8& 3, R8& 4, R8& 0, R8& 0, I4& 0)",
         6},
        {"HostCreateCircle",
         {R(1), R(2), R(3)},
         "109(R8& 1, R8& 2, R8& 3, R8& 0, R8& 0, I4& 0)",
         5},
        {"HostCreateArc",
         {R(1), R(2), R(3), R(0), R(90)},
         "110(R8& 1, R8& 2, R8& 3, R8& 0, R8& 90, R8& 0, R8& 0, I4& 0)",
         7},
        {"HostCreateText",
         {S("名前"), R(1), R(2), R(3.5), R(90), I(-1)},
         "111(BSTR& \"名前\", R8& 1, R8& 2, R8& 3.5, R8& 90, I4& -1, I4& 0)",
         6},
        {"HostCreateNumText",
         {R(12.5), R(1), R(2), R(3), R(0), I(5)},
         "265(R8& 12.5, R8& 1, R8& 2, R8& 3, R8& 0, I4& 5, I4& 0)",
         6},
        {"HostCreateDimPoint", {L(2), R(1), R(2)}, "274(I4& 2, R8& 1, R8& 2, R8& 0, I4& 0)", 4},
        {"HostCreateDimLine",
         {L(2), R(1), R(2), R(3), R(4)},
         "275(I4& 2, R8& 1, R8& 2, R8& 3, R8& 4, R8& 0, R8& 0, I4& 0)",
         7},
        {"HostCreateDimCircle",
         {L(2), R(1), R(2), R(3)},
         "276(I4& 2, R8& 1, R8& 2, R8& 3, R8& 0, R8& 0, I4& 0)",
         6},
        {"HostCreateDimArc",
         {L(2), R(1), R(2), R(3), R(10), R(20)},
         "277(I4& 2, R8& 1, R8& 2, R8& 3, R8& 10, R8& 20, R8& 0, R8& 0, I4& 0)",
         8},
        {"HostCreateDimText",
         {L(2), R(7.25), R(1), R(2), R(3), R(0), I(-1), I(-2)},
         "278(I4& 2, R8& 7.25, R8& 1, R8& 2, R8& 3, R8& 0, I4& -1, I4& -2, I4& 0)",
         8},
    };
    // Every request is run three times: answered 4, refused with -1, and with a silent host.
    for (const auto& c : creations) {
        // std::stoi reads the leading digits and stops at the '(', so "107(R8& 1, ..." gives event
        // id 107 for the answer.
        const platform::com::DispId id = static_cast<platform::com::DispId>(std::stoi(c.event));
        // An answered position of 4 flows into date event 127 and draw event 118 and becomes the
        // result. An answer of -1 ends the request after the creation event and is returned as is.
        check_all({
            {.request = c.request,
             .args = c.args,
             .events = {c.event, "127(I4& 4, I4& 1)", "118(I4& 4, I2& 1)"},
             .result = "I4 4",
             .answers = {{id, c.position, platform::com::Variant::i4(4)}}},
            // A refusal stops after the creation event.
            {.request = c.request,
             .args = c.args,
             .events = {c.event},
             .result = "I4 -1",
             .answers = {{id, c.position, platform::com::Variant::i4(-1)}}},
            // A silent host: position 0 is stamped and drawn.
            {.request = c.request,
             .args = c.args,
             .events = {c.event, "127(I4& 0, I4& 1)", "118(I4& 0, I2& 1)"},
             .result = "I4 0",
             .silent = true},
        });
    }
}

// The stamp event 127 passes the position by reference, so its answer overrides the creation
// answer. The 5 from event 107 is stamped, then the 9 written during 127 is drawn and returned.
TEST_F(FamilyTest, CreationFollowsThePositionTheHostMoves) {
    // HostCreateDimText copies its two 16-bit arguments into I4 locals for event 278. The host
    // writes 70000, beyond the 16-bit range, and 8 into them, yet the caller still reads I2 -1 and
    // I2 3, so nothing is narrowed back.
    check_all({
        // The date event's answer moves the drawing and the result.
        {.request = "HostCreatePoint",
         .args = {R(1), R(2)},
         .events = {"107(R8& 1, R8& 2, R8& 0, I4& 0)", "127(I4& 5, I4& 1)", "118(I4& 9, I2& 1)"},
         .result = "I4 9",
         .answers = {{107, 3, L(5)}, {127, 0, L(9)}}},
        // The host's answers in the widened locals do not reach the caller's 16-bit values.
        {.request = "HostCreateDimText",
         .args = {L(2), R(1), R(1), R(2), R(3), R(0), I(-1), I(3)},
         .events = {"278(I4& 2, R8& 1, R8& 1, R8& 2, R8& 3, R8& 0, I4& -1, I4& 3, I4& 0)",
                    "127(I4& 1, I4& 1)", "118(I4& 1, I2& 1)"},
         .result = "I4 1",
         .args_after = {"I4 2", "R8 1", "R8 1", "R8 2", "R8 3", "R8 0", "I2 -1", "I2 3"},
         .answers = {{278, 6, L(70000)}, {278, 7, L(8)}, {278, 8, L(1)}}},
    });
}
