// Work-buffer requests, as family tables.
#include "family_values.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using namespace control_test::values;

// Arguments fill each event's leading parameters in order, followed by the slots the request adds
// itself; HostMoveWBZ, for example, sends its two values and a third R8 0. HostDrawWBZ sends 1
// only for a Boolean true. HostCheckMinmaxWBZ's answers at 2 and 3 change the caller's 10 and 0 to
// 11 and -1 while the others stay. HostSetDeleteDateSelectedData sends 1 with no arguments.
TEST_F(FamilyTest, WorkBufferRequestsSendTheirParametersInEventOrder) {
    check_all({
        {.request = "HostCopySelectedDataWBZ",
         .events = {"138(I4& 0)"},
         .result = "I4 3",
         .answers = {{138, 0, L(3)}}},
        {.request = "HostInitWBZ", .events = {"139()"}},
        {.request = "HostGetnWBZ", .events = {"140(I4& 0)"}, .result = "I4 0", .silent = true},
        {.request = "HostMoveWBZ", .args = {R(1), R(2)}, .events = {"150(R8& 1, R8& 2, R8& 0)"}},
        // Scale and rotate take all three coordinates of the origin from the caller.
        {.request = "HostScaleWBZ",
         .args = {R(1), R(2), R(3), R(4), R(5), R(6)},
         .events = {"151(R8& 1, R8& 2, R8& 3, R8& 4, R8& 5, R8& 6)"}},
        {.request = "HostRotateWBZ",
         .args = {R(1), R(2), R(3), R(45), R(0.5), R(0.25)},
         .events = {"152(R8& 1, R8& 2, R8& 3, R8& 45, R8& 0.5, R8& 0.25)"}},
        {.request = "HostDrawWBZ", .args = {L(4), I(1)}, .events = {"156(I4& 4, I2& 0)"}},
        {.request = "HostDrawWBZ", .args = {L(4), B(true)}, .events = {"156(I4& 4, I2& 1)"}},
        // bLayer goes unconverted; the box comes back in the caller's variables.
        {.request = "HostCheckMinmaxWBZ",
         .args = {I(-1), L(2), R(10), R(0), R(20), R(5)},
         .events = {"157(I2& -1, I4& 2, R8& 10, R8& 0, R8& 20, R8& 5)"},
         .args_after = {"I2 -1", "I4 2", "R8 11", "R8 -1", "R8 20", "R8 5"},
         .answers = {{157, 2, R(11)}, {157, 3, R(-1)}}},
        {.request = "HostSetDeleteDateSelectedData", .events = {"218(I4& 1)"}},
    });
}

// The work buffer's creation requests return the host's position and do nothing more,
// whatever it is.
TEST_F(FamilyTest, WorkBufferCreationReturnsThePositionOnly) {
    // One creation request: its arguments, the event they must produce, and the parameter index of
    // its position slot. That slot is the trailing I4 0 in every entry, for example 3 in the
    // point's 145(R8& 1, R8& 2, R8& 0, I4& 0).
    struct Creation {
        const char* request;
        std::vector<platform::com::Variant> args;
        std::string event;
        size_t position;
    };
    const std::vector<Creation> creations = {
        {"HostSetPointWBZ", {R(1), R(2)}, "145(R8& 1, R8& 2, R8& 0, I4& 0)", 3},
        {"HostSetLineWBZ",
         {R(1), R(2), R(3), R(4)},
         "146(R8& 1, R8& 2, R8& 3, R8& 4, R8& 0, R8& 0, I4& 0)",
         6},
        {"HostSetCircleWBZ",
         {R(1), R(2), R(3)},
         "147(R8& 1, R8& 2, R8& 3, R8& 0, R8& 0, I4& 0)",
         5},
        {"HostSetArcWBZ",
         {R(1), R(2), R(3), R(0), R(90)},
         "148(R8& 1, R8& 2, R8& 3, R8& 0, R8& 90, R8& 0, R8& 0, I4& 0)",
         7},
        {"HostSetTextWBZ",
         {S("文字"), R(1), R(2), R(3.5), R(90), I(-1)},
         "149(BSTR& \"文字\", R8& 1, R8& 2, R8& 3.5, R8& 90, I4& -1, I4& 0)",
         6},
        {"HostSetNumTextWBZ",
         {R(12.5), R(1), R(2), R(3), R(0), I(5)},
         "266(R8& 12.5, R8& 1, R8& 2, R8& 3, R8& 0, I4& 5, I4& 0)",
         6},
        {"HostSetDimPointWBZ", {L(2), R(1), R(2)}, "279(I4& 2, R8& 1, R8& 2, R8& 0, I4& 0)", 4},
        {"HostSetDimLineWBZ",
         {L(2), R(1), R(2), R(3), R(4)},
         "280(I4& 2, R8& 1, R8& 2, R8& 3, R8& 4, R8& 0, R8& 0, I4& 0)",
         7},
        {"HostSetDimCircleWBZ",
         {L(2), R(1), R(2), R(3)},
         "281(I4& 2, R8& 1, R8& 2, R8& 3, R8& 0, R8& 0, I4& 0)",
         6},
        {"HostSetDimArcWBZ",
         {L(2), R(1), R(2), R(3), R(10), R(20)},
         "282(I4& 2, R8& 1, R8& 2, R8& 3, R8& 10, R8& 20, R8& 0, R8& 0, I4& 0)",
         8},
        {"HostSetDimTextWBZ",
         {L(2), R(7.25), R(1), R(2), R(3), R(0), I(-1), I(-2)},
         "283(I4& 2, R8& 7.25, R8& 1, R8& 2, R8& 3, R8& 0, I4& -1, I4& -2, I4& 0)",
         8},
    };
    for (const auto& c : creations) {
        // The event number, read from the digits before the '('.
        const auto id = static_cast<platform::com::DispId>(std::stoi(c.event));
        // The answered position is returned as is, 4 or -1 alike, and only the one event is
        // expected in either case.
        check_all({
            {.request = c.request,
             .args = c.args,
             .events = {c.event},
             .result = "I4 4",
             .answers = {{id, c.position, L(4)}}},
            {.request = c.request,
             .args = c.args,
             .events = {c.event},
             .result = "I4 -1",
             .answers = {{id, c.position, L(-1)}}},
        });
    }
}

// HostStoreWBZ asks 102 for the old end, then sends its three flags to 158, with Boolean true as 1
// and an I2 1 as 0. It returns 158's parameter 3, then sends 216 the old end and 1; the old end is
// 40 here, or 0 from a silent host.
TEST_F(FamilyTest, StoreRequestsChainTheirEventsWithoutLookingAtTheAnswers) {
    // HostStoreGCINDrag runs 102, 215, 216, 106, 116, 136 and 106. Event 116 receives the old end,
    // 1, 1 and the amount 215 left, so the 7 answered at 215 is both carried into 116 and
    // returned. An answer of 3 at 116's parameter 3 becomes the result instead.
    check_all({
        // The old end answered in the first event is where the creation dates start.
        {.request = "HostStoreWBZ",
         .args = {B(true), B(false), I(1)},
         .events = {"102(I4& 0)", "158(I2& 1, I2& 0, I2& 0, I4& 0)", "216(I4& 40, I4& 1)"},
         .result = "I4 7",
         .answers = {{102, 0, L(40)}, {158, 3, L(7)}}},
        {.request = "HostStoreWBZ",
         .args = {B(false), B(true), B(true)},
         .events = {"102(I4& 0)", "158(I2& 0, I2& 1, I2& 1, I4& 0)", "216(I4& 0, I4& 1)"},
         .result = "I4 0",
         .silent = true},
        {.request = "HostStoreGCINDrag",
         .args = {B(true), B(false), I(1)},
         .events = {"102(I4& 0)", "215(I2& 1, I2& 0, I2& 0, I4& 0)", "216(I4& 40, I4& 1)",
                    "106(I2& 0, I2& 0)", "116(I4& 40, I4& 1, I2& 1, I4& 7)",
                    "136(I2& 0, I2& 1, I4& 0)", "106(I2& 0, I2& 0)"},
         .result = "I4 7",
         .answers = {{102, 0, L(40)}, {215, 3, L(7)}},
         .silent = true},
        // Nothing stored: all seven events still go, and the result is what the host left
        // in amount at the flag event.
        {.request = "HostStoreGCINDrag",
         .args = {B(false), B(false), B(false)},
         .events = {"102(I4& 0)", "215(I2& 0, I2& 0, I2& 0, I4& 0)", "216(I4& 0, I4& 1)",
                    "106(I2& 0, I2& 0)", "116(I4& 0, I4& 1, I2& 1, I4& 0)",
                    "136(I2& 0, I2& 1, I4& 0)", "106(I2& 0, I2& 0)"},
         .result = "I4 3",
         .answers = {{116, 3, L(3)}}},
        {.request = "HostStoreGCINDrag",
         .args = {B(true), B(true), B(true)},
         .events = {"102(I4& 0)", "215(I2& 1, I2& 1, I2& 1, I4& 0)", "216(I4& 0, I4& 1)",
                    "106(I2& 0, I2& 0)", "116(I4& 0, I4& 1, I2& 1, I4& 0)",
                    "136(I2& 0, I2& 1, I4& 0)", "106(I2& 0, I2& 0)"},
         .result = "I4 0",
         .silent = true},
    });
}

// Both copies return parameter 0 of their one event as an I4; with a silent host, the 0 that went
// out comes back as I4 0.
TEST_F(FamilyTest, DragDataExchangeAnswersAVariantHoldingTheAmount) {
    check_all({
        {.request = "HostCopyWBZtoGCINDrag",
         .events = {"213(I4& 0)"},
         .result = "I4 5",
         .answers = {{213, 0, L(5)}}},
        {.request = "HostCopyGCINDragtoWBZ",
         .events = {"214(I4& 0)"},
         .result = "I4 -2",
         .answers = {{214, 0, L(-2)}}},
        // Not an empty variant from a silent host.
        {.request = "HostCopyWBZtoGCINDrag",
         .events = {"213(I4& 0)"},
         .result = "I4 0",
         .silent = true},
        {.request = "HostCopyGCINDragtoWBZ",
         .events = {"214(I4& 0)"},
         .result = "I4 0",
         .silent = true},
    });
}
