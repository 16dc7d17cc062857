// View, coordinate-conversion, grid and snap requests, as family tables.
#include "family_values.h"
#include "platform/runtime/convert.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using namespace control_test::values;

// Requests that hand the caller's own variables through: the host's answers land in them,
// and a silent host leaves them as they were.
TEST_F(FamilyTest, ViewRequestsHandTheCallersVariablesThrough) {
    // One request with its caller arguments and the single event those arguments must produce,
    // written as the harness shows it.
    struct PassThrough {
        const char* request;
        std::vector<platform::com::Variant> args;
        std::string event;
    };
    const std::vector<PassThrough> requests = {
        {"HostGetWindowVRect", {R(1), R(2), R(3), R(4)}, "168(R8& 1, R8& 2, R8& 3, R8& 4)"},
        {"HostGetWindowSRect", {R(1), R(2), R(3), R(4)}, "169(R8& 1, R8& 2, R8& 3, R8& 4)"},
        {"HostGetVS", {R(1), R(2)}, "171(R8& 1, R8& 2)"},
        {"HostGetSV", {R(1), R(2)}, "172(R8& 1, R8& 2)"},
        {"HostGetClippingRect", {R(1), R(2), R(3), R(4)}, "173(R8& 1, R8& 2, R8& 3, R8& 4)"},
        {"HostGetGrid", {R(1), R(2)}, "174(R8& 1, R8& 2)"},
        {"HostSetGrid", {R(1), R(2)}, "175(R8& 1, R8& 2)"},
        {"HostGetGridOrg", {R(1), R(2)}, "176(R8& 1, R8& 2)"},
        {"HostSetGridOrg", {R(1), R(2)}, "177(R8& 1, R8& 2)"},
        {"HostSetGridColor", {L(0x7F00FF00)}, "179(I4& 2130771712)"},
        {"HostSetDraftAngle", {R(30)}, "187(R8& 30)"},
        {"HostSetDraftObject", {L(3)}, "248(I4& 3)"},
        {"HostSettrans", {L(-1)}, "189(I4& -1)"},
        {"HostWDConv", {R(1), R(2), R(3), R(4)}, "190(R8& 1, R8& 2, R8& 3, R8& 4)"},
        {"HostDWConv", {R(1), R(2), R(3), R(4)}, "191(R8& 1, R8& 2, R8& 3, R8& 4)"},
        {"HostVSConv", {R(1), R(2), R(3), R(4), L(5)}, "249(R8& 1, R8& 2, R8& 3, R8& 4, I4& 5)"},
        {"HostSVConv", {R(1), R(2), R(3), R(4), L(5)}, "250(R8& 1, R8& 2, R8& 3, R8& 4, I4& 5)"},
        {"HostGRectangleDraft", {R(1), R(2), R(3), R(4)}, "192(R8& 1, R8& 2, R8& 3, R8& 4)"},
        {"HostMakeShiftRubberSnap",
         {R(1), R(2), R(3), R(4), R(5), R(6)},
         "193(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6)"},
        {"HostMakeShiftRectSnap",
         {R(1), R(2), R(3), R(4), R(5), R(6)},
         "194(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6)"},
    };
    // Each request is checked twice: once with every parameter answered and once against a silent
    // host.
    for (const auto& r : requests) {
        // The event number is the text before the bracket; std::stoi stops at the '(', so "168(R8&
        // 1, ..." gives 168.
        const auto id = static_cast<platform::com::DispId>(std::stoi(r.event));
        std::vector<std::string> before, after;
        std::vector<control_test::HostAnswer> answers;
        // Every argument is answered at its own parameter index, -7.5 for a double and -9 for
        // anything else, so args_after checks each of the caller's variables.
        for (size_t i = 0; i < r.args.size(); ++i) {
            const bool real = r.args[i].type() == platform::com::VT_R8;
            // before holds each argument's own text, R8 through number_text and I4 otherwise, and
            // the silent case expects it back unchanged.
            before.push_back(real ? "R8 " + platform::runtime::number_text(r.args[i].r8_value())
                                  : "I4 " + std::to_string(r.args[i].i4_value()));
            after.push_back(real ? "R8 -7.5" : "I4 -9");
            answers.push_back({id, i, real ? R(-7.5) : L(-9)});
        }
        check_all({
            {.request = r.request,
             .args = r.args,
             .events = {r.event},
             .args_after = after,
             .answers = answers},
            {.request = r.request,
             .args = r.args,
             .events = {r.event},
             .args_after = before,
             .silent = true},
        });
    }
}

// Each getter returns parameter 0 of its one event, and a silent host leaves the zero that went
// out. 0xFF00FF00 read as a signed 32-bit value is -16711936, so the full word comes back.
TEST_F(FamilyTest, ViewGettersAnswerFromTheirLocals) {
    check_all({
        {.request = "HostGetratio",
         .events = {"170(R8& 0)"},
         .result = "R8 2.5",
         .answers = {{170, 0, R(2.5)}}},
        {.request = "HostGetratio", .events = {"170(R8& 0)"}, .result = "R8 0", .silent = true},
        // The grid colour keeps its high byte.
        {.request = "HostGetGridColor",
         .events = {"178(I4& 0)"},
         .result = "I4 -16711936",
         .answers = {{178, 0, L(static_cast<int32_t>(0xFF00FF00))}}},
        {.request = "HostGetDraftAngle",
         .events = {"186(R8& 0)"},
         .result = "R8 45",
         .answers = {{186, 0, R(45)}}},
        {.request = "HostGetDraftObject",
         .events = {"247(I4& 0)"},
         .result = "I4 2",
         .answers = {{247, 0, L(2)}}},
        {.request = "HostGettrans", .events = {"188(I4& 0)"}, .result = "I4 0", .silent = true},
    });
    // Under Rule::Eq1 only an answer of 1 reads as True; 2, -1 and a silent host all give False.
    check_all(boolean_reads("HostGetGridDisp", {}, "180(I2& 0)", 0, Rule::Eq1));
    check_all(boolean_reads("HostGetDraftEnable", {}, "182(I2& 0)", 0, Rule::Eq1));
}

// Only a Boolean true sends 1; an I2 of 1 or 2 sends 0, like false does.
TEST_F(FamilyTest, ViewSwitchesGoAsOneForTrueOnly) {
    check_all({
        {.request = "HostSetGridDisp", .args = {B(true)}, .events = {"181(I2& 1)"}},
        {.request = "HostSetGridDisp", .args = {I(1)}, .events = {"181(I2& 0)"}},
        {.request = "HostSetGridDisp", .args = {B(false)}, .events = {"181(I2& 0)"}},
        {.request = "HostSetDraftEnable", .args = {B(true)}, .events = {"183(I2& 1)"}},
        {.request = "HostSetDraftEnable", .args = {I(2)}, .events = {"183(I2& 0)"}},
    });
}
