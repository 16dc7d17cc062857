// Search and geometry requests, as family tables.
#include "family_values.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using namespace control_test::values;

// The search takes the event with nPackage from host "2, 0, 2, 6" on and the one without
// below it, with no message either way.
TEST_F(FamilyTest, SearchChoosesItsEventByHostVersion) {
    // The plain search's seven values. The 16-bit -1 and 3 go out as 32-bit integers, and each
    // boolean True goes out as a 16-bit 1. The newer event 316 has eight slots with its result at
    // index 7, while 195 drops the second boolean and keeps its result at index 6.
    const std::vector<platform::com::Variant> args = {R(1),    R(2), I(-1),  I(3),
                                                      B(true), L(5), B(true)};
    // The mode search's eight values start with a 32-bit mode and then follow the plain search's
    // shape. Event 317 has nine slots with its result at index 8, and event 196 has eight with its
    // result at index 7, so each answer names the index in its own event.
    const std::vector<platform::com::Variant> mode_args = {L(9), R(1),     R(2), I(-1),
                                                           I(3), B(false), L(5), I(1)};
    // Each row names the request, the caller's values, the exact events the host must see, the
    // return value and the host's answers as (dispatch id, slot, value). A silent row has no
    // answer, so the result stays 0. The version picks the event: "2, 0, 2, 6" gets 316, while "2,
    // 0, 2, 5" and the short "2.1" get 195.
    check_all({
        {.request = "HostSearchPrimitive",
         .args = args,
         .events = {"316(R8& 1, R8& 2, I4& -1, I4& 3, I2& 1, I4& 5, I2& 1, I4& 0)"},
         .result = "I4 8",
         .answers = {{316, 7, L(8)}},
         .version = "2, 0, 2, 6"},
        {.request = "HostSearchPrimitive",
         .args = args,
         .events = {"195(R8& 1, R8& 2, I4& -1, I4& 3, I2& 1, I4& 5, I4& 0)"},
         .result = "I4 8",
         .answers = {{195, 6, L(8)}},
         .version = "2, 0, 2, 5"},
        // A version of three characters or fewer counts as 0.
        {.request = "HostSearchPrimitive",
         .args = args,
         .events = {"195(R8& 1, R8& 2, I4& -1, I4& 3, I2& 1, I4& 5, I4& 0)"},
         .result = "I4 0",
         .version = "2.1",
         .silent = true},
        {.request = "HostSearchPrimitive",
         .args = args,
         .events = {"316(R8& 1, R8& 2, I4& -1, I4& 3, I2& 1, I4& 5, I2& 1, I4& 0)"},
         .result = "I4 0",
         .version = "3, 0, 0, 0",
         .silent = true},
        {.request = "HostSearchPrimitiveMode",
         .args = mode_args,
         .events = {"317(I4& 9, R8& 1, R8& 2, I4& -1, I4& 3, I2& 0, I4& 5, I2& 0, I4& 0)"},
         .result = "I4 -4",
         .answers = {{317, 8, L(-4)}},
         .version = "2, 0, 2, 6"},
        {.request = "HostSearchPrimitiveMode",
         .args = mode_args,
         .events = {"196(I4& 9, R8& 1, R8& 2, I4& -1, I4& 3, I2& 0, I4& 5, I4& 0)"},
         .result = "I4 -4",
         .answers = {{196, 7, L(-4)}},
         .version = "2, 0, 2, 5"},
        // The caller's X, Y, Mode and start take the host's answers; sel is widened into a
        // local, so its answer stays there.
        {.request = "HostSearchPrimitiveMode",
         .args = mode_args,
         .events = {"196(I4& 9, R8& 1, R8& 2, I4& -1, I4& 3, I2& 0, I4& 5, I4& 0)"},
         .result = "I4 0",
         .args_after = {"I4 1", "R8 10", "R8 20", "I2 -1", "I2 3", "Bool 0", "I4 6", "I2 1"},
         .answers =
             {{196, 0, L(1)}, {196, 1, R(10)}, {196, 2, R(20)}, {196, 3, L(77)}, {196, 6, L(6)}},
         .version = "2, 0, 2, 5"},
    });
}

// The control adds nothing to these answers. HostNormalizeDegree sends -30 and returns whatever
// the host writes into slot 1, here 330. A silent host leaves the result slot at 0, and that 0 is
// what HostSubKakudoD, HostGetInterArcSegment and HostGetAreaPrimitiveWBZ return.
TEST_F(FamilyTest, GeometryRequestsReturnTheHostsAnswersUnchanged) {
    // Most requests send their values in order by reference and then one zeroed result slot, whose
    // index is the answer's slot; for example, HostGetInterCircleLine's eleven values put its
    // result at 11. Where args_after is given, answers in the caller's own slots come back too.
    // HostGetIntersection returns 2.5 and 3.5 in its ninth and tenth values and -1 from slot 10.
    // HostGetArcPoint has no result slot and writes 1 and 5 into its last two values.
    check_all({
        {.request = "HostSubKakudo",
         .args = {R(1), R(2)},
         .events = {"197(R8& 1, R8& 2, R8& 0)"},
         .result = "R8 63.5",
         .answers = {{197, 2, R(63.5)}}},
        {.request = "HostSubKakudoD",
         .args = {R(1), R(2)},
         .events = {"198(R8& 1, R8& 2, R8& 0)"},
         .result = "R8 0",
         .silent = true},
        {.request = "HostNormalizeDegree",
         .args = {R(-30)},
         .events = {"199(R8& -30, R8& 0)"},
         .result = "R8 330",
         .answers = {{199, 1, R(330)}}},
        {.request = "HostGetIntersection",
         .args = {R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8), R(0), R(0)},
         .events =
             {"202(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6, R8& 7, R8& 8, R8& 0, R8& 0, I4& 0)"},
         .result = "I4 -1",
         .args_after = {"R8 1", "R8 2", "R8 3", "R8 4", "R8 5", "R8 6", "R8 7", "R8 8", "R8 2.5",
                        "R8 3.5"},
         .answers = {{202, 8, R(2.5)}, {202, 9, R(3.5)}, {202, 10, L(-1)}}},
        {.request = "HostGetInterCircleLine",
         .args = {R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(0), R(0), R(0), R(0)},
         .events = {"203(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6, R8& 7, R8& 0, R8& 0, R8& 0, R8& "
                    "0, I4& 0)"},
         .result = "I4 2",
         .answers = {{203, 11, L(2)}}},
        {.request = "HostGetInterCircleSegment",
         .args = {R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(0), R(0), R(0), R(0)},
         .events = {"204(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6, R8& 7, R8& 0, R8& 0, R8& 0, R8& "
                    "0, I4& 0)"},
         .result = "I4 -2",
         .answers = {{204, 11, L(-2)}}},
        {.request = "HostGetInterArcLine",
         .args = {R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8), R(9), R(0), R(0), R(0), R(0)},
         .events = {"205(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6, R8& 7, R8& 8, R8& 9, R8& 0, R8& "
                    "0, R8& 0, R8& 0, I4& 0)"},
         .result = "I4 1",
         .answers = {{205, 13, L(1)}}},
        {.request = "HostGetInterArcSegment",
         .args = {R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8), R(9), R(0), R(0), R(0), R(0)},
         .events = {"206(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6, R8& 7, R8& 8, R8& 9, R8& 0, R8& "
                    "0, R8& 0, R8& 0, I4& 0)"},
         .result = "I4 0",
         .silent = true},
        {.request = "HostGetInterArcArc",
         .args = {R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8), R(9), R(10), R(0), R(0), R(0),
                  R(0)},
         .events = {"207(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6, R8& 7, R8& 8, R8& 9, R8& 10, "
                    "R8& 0, R8& 0, R8& 0, R8& 0, I4& 0)"},
         .result = "I4 2",
         .args_after = {"R8 1", "R8 2", "R8 3", "R8 4", "R8 5", "R8 6", "R8 7", "R8 8", "R8 9",
                        "R8 10", "R8 11", "R8 12", "R8 13", "R8 14"},
         .answers = {{207, 10, R(11)},
                     {207, 11, R(12)},
                     {207, 12, R(13)},
                     {207, 13, R(14)},
                     {207, 14, L(2)}}},
        {.request = "HostGetInterCircleArc",
         .args = {R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8), R(0), R(0), R(0), R(0)},
         .events = {"208(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6, R8& 7, R8& 8, R8& 0, R8& 0, R8& "
                    "0, R8& 0, I4& 0)"},
         .result = "I4 1",
         .answers = {{208, 12, L(1)}}},
        {.request = "HostGetInterCircleCircle",
         .args = {R(1), R(2), R(3), R(4), R(5), R(6), R(0), R(0), R(0), R(0)},
         .events =
             {"209(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6, R8& 0, R8& 0, R8& 0, R8& 0, I4& 0)"},
         .result = "I4 2",
         .answers = {{209, 10, L(2)}}},
        {.request = "HostClipCode",
         .args = {R(1), R(2), R(3), R(4), R(5), R(6)},
         .events = {"211(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6, I4& 0)"},
         .result = "I4 -9",
         .answers = {{211, 6, L(-9)}}},
        {.request = "HostGetArcPoint",
         .args = {R(1), R(2), R(3), R(90), R(0), R(0)},
         .events = {"212(R8& 1, R8& 2, R8& 3, R8& 90, R8& 0, R8& 0)"},
         .args_after = {"R8 1", "R8 2", "R8 3", "R8 90", "R8 1", "R8 5"},
         .answers = {{212, 4, R(1)}, {212, 5, R(5)}}},
        {.request = "HostGetAreaPrimitive",
         .args = {L(4)},
         .events = {"257(I4& 4, R8& 0)"},
         .result = "R8 12.5",
         .answers = {{257, 1, R(12.5)}}},
        {.request = "HostGetLengthPrimitive",
         .args = {L(4)},
         .events = {"258(I4& 4, R8& 0)"},
         .result = "R8 3",
         .answers = {{258, 1, R(3)}}},
        {.request = "HostGetAreaPrimitiveWBZ",
         .args = {L(4)},
         .events = {"259(I4& 4, R8& 0)"},
         .result = "R8 0",
         .silent = true},
        {.request = "HostGetLengthPrimitiveWBZ",
         .args = {L(4)},
         .events = {"260(I4& 4, R8& 0)"},
         .result = "R8 7",
         .answers = {{260, 1, R(7)}}},
        {.request = "HostSearchNewDimNo",
         .args = {L(1)},
         .events = {"267(I4& 1, I4& 0)"},
         .result = "I4 12",
         .answers = {{267, 1, L(12)}}},
    });
}

// boolean_reads takes the request, the caller's values, the expected event, the slot of the 16-bit
// flag the host answers, and the rule that turns that flag into the result. In every call here,
// that slot is the event's last one.
TEST_F(FamilyTest, GeometryFlagsFollowTheirReadingRules) {
    // The eight coordinates fill slots 0 to 7, so the flag sits at 8.
    check_all(boolean_reads("HostParallel", {R(1), R(2), R(3), R(4), R(5), R(6), R(7), R(8)},
                            "200(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6, R8& 7, R8& 8, I2& 0)", 8,
                            Rule::Eq1));
    // The two zero values travel in slots 6 and 7 with the coordinates; only the flag at 8 is read
    // here.
    check_all(boolean_reads("HostGetPerpend", {R(1), R(2), R(3), R(4), R(5), R(6), R(0), R(0)},
                            "201(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6, R8& 0, R8& 0, I2& 0)", 8,
                            Rule::Eq1));
    // Three angles fill slots 0 to 2, so the flag is at 3.
    check_all(boolean_reads("HostOnArcCheck", {R(0), R(90), R(45)},
                            "210(R8& 0, R8& 90, R8& 45, I2& 0)", 3, Rule::Eq1));
    // Both polyline checks read their flag by Ne0, where every other request in this test uses
    // Eq1.
    check_all(boolean_reads("HostPtInPolyline", {L(3), R(1), R(2)},
                            "261(I4& 3, R8& 1, R8& 2, I2& 0)", 3, Rule::Ne0));
    check_all(boolean_reads("HostPtInPolylineWBZ", {L(3), R(1), R(2)},
                            "262(I4& 3, R8& 1, R8& 2, I2& 0)", 3, Rule::Ne0));
    // With no values from the caller, the flag is the event's only slot, index 0.
    check_all(boolean_reads("HostGetDimDraft", {}, "268(I2& 0)", 0, Rule::Eq1));
    check_all(boolean_reads("HostGetEditCheck", {}, "269(I2& 0)", 0, Rule::Eq1));
}
