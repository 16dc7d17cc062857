// Work-buffer packing, search and polygon clip, as family tables; the polygon clip's
// array checks and shared variables against the recording host directly.
#include "control/requests/request_table.h"
#include "family_values.h"
#include "platform/runtime/error.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using namespace control_test::values;
using platform::com::Variant;

namespace {
// In the sent search arguments, Boolean true goes as I2 1 but the final I2 1 goes as 0. A trailing
// I4 0 holds the result at parameter 7.
const std::vector<Variant> kSearch = {R(1), R(2), I(-1), I(-2), B(true), L(5), I(1)};
const std::string kSearchSent = "R8& 1, R8& 2, I4& -1, I4& -2, I2& 1, I4& 5, I2& 0, I4& 0";
}  // namespace

TEST_F(FamilyTest, WorkBufferPackAndSearchNeedTheirVersions) {
    // The mode variant puts the mode number before the same search arguments.
    const std::vector<Variant> mode = {L(3), R(1), R(2), I(-1), I(-2), B(true), L(5), I(1)};
    // The fifth value in each entry is the result. `refused` stays empty, so a refused gate
    // expects that same result. The end-point pick sends its Boolean true as I4 1.
    const std::vector<Gated> requests = {
        {"HostPackDataWBZ", {}, "2, 0, 3, 3", {"363()"}},
        {"HostSearchPrimitiveWBZ", kSearch, "2, 0, 3, 4", {"364(" + kSearchSent + ")"}, "I4 0"},
        {"HostSearchPrimitiveModeWBZ",
         mode,
         "2, 0, 3, 4",
         {"365(I4& 3, " + kSearchSent + ")"},
         "I4 0"},
        {"HostSelectWindowEndPoint",
         {R(1), R(2), R(3), R(4), L(6), B(true)},
         "2, 0, 3, 4",
         {"366(R8& 1, R8& 2, R8& 3, R8& 4, I4& 6, I4& 1, I4& 0)"},
         "Bool 0"},
        // The polygon clip has no gate.
        {"HostClipByPolygon",
         {I(0), S("1.5"), S("2.5"), B(false), B(false)},
         "",
         {"367()", "371(R8& 1.5, R8& 2.5, R8& 0, R8& 0, R8& 0, R8& 0, I4& 0)",
          "372(I4& 0, I4& 0, I4& 0, I4& 0)"},
         "I4 0"},
    };
    // The first three versions step through the gates 2, 0, 3, 3 and 2, 0, 3, 4: the pack runs
    // from the second version on, while the search and end-point requests run only on the third.
    check_all(gate_tiers(requests, {"2, 0, 3, 2", "2, 0, 3, 3", "2, 0, 3, 4", ""}));
    check_all({
        {.request = "HostSearchPrimitiveWBZ",
         .args = kSearch,
         .events = {"364(" + kSearchSent + ")"},
         .result = "I4 -3",
         .answers = {{364, 7, L(-3)}}},
    });
    // With a plain I2 1 as its flag, the end-point pick sends I4 0 at parameter 5 and reads its
    // Boolean from parameter 6 under Rule::Eq1.
    check_all(boolean_reads("HostSelectWindowEndPoint", {R(1), R(2), R(3), R(4), L(6), I(1)},
                            "366(R8& 1, R8& 2, R8& 3, R8& 4, I4& 6, I4& 0, I4& 0)", 6, Rule::Eq1));
}

// Vertices go from index 0 to n, so n = 2 takes three entries of each array, and the ungated case
// with n = 0 sends one. Each vertex event carries x, y, four zeros and position. Event 372 carries
// n, select, cut and the result answered at parameter 3, and an I2 1 given as cut goes as 0.
TEST_F(FamilyTest, PolygonClipHandsEveryVertexThenClips) {
    check_all({
        // n = 2: three vertices, then the clip with ndata = n; nSelect goes before nCut.
        {.request = "HostClipByPolygon",
         .args = {L(2), S("0, 10, 10"), S("0, 0, 10.5"), B(true), B(false)},
         .events = {"367()", "371(R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, I4& 0)",
                    "371(R8& 10, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, I4& 0)",
                    "371(R8& 10, R8& 10.5, R8& 0, R8& 0, R8& 0, R8& 0, I4& 0)",
                    "372(I4& 2, I4& 0, I4& 1, I4& 0)"},
         .result = "I4 4",
         .answers = {{372, 3, L(4)}},
         .silent = true},
        // No vertex for a negative n; the arrays may then be empty.
        {.request = "HostClipByPolygon",
         .args = {L(-1), S(""), Variant(), I(1), B(true)},
         .events = {"367()", "372(I4& -1, I4& 1, I4& 0, I4& 0)"},
         .result = "I4 0",
         .silent = true},
    });
}

namespace {

// Runs f and returns the number of a RuntimeError it throws, or 0 if it returns normally; other
// exceptions pass through.
int error_number(auto&& f) {
    try {
        f();
    } catch (const platform::runtime::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

// Short arrays are refused before the host hears of the polygon.
TEST_F(FamilyTest, PolygonClipChecksItsArraysBeforeTheFirstEvent) {
    // Each array needs n + 1 entries. So n = 3 with only three entries in either array is refused
    // with 9, as is n = 0 with an empty x array.
    struct Case {
        int32_t n;
        const char* xs;
        const char* ys;
    } cases[] = {{3, "0, 1, 2", "0, 1, 2, 3"}, {3, "0, 1, 2, 3", "0, 1, 2"}, {0, "", "1"}};
    for (const auto& c : cases) {
        // Cleared each time, so the emptiness check sees only this call's events.
        host.clear_events();
        std::vector<Variant> args = {Variant::i4(c.n), Variant::bstr(c.xs), Variant::bstr(c.ys),
                                     Variant::boolean(true), Variant::boolean(true)};
        EXPECT_EQ(error_number([&] { ctl->CallRequest("HostClipByPolygon", args); }), 9) << c.xs;
        EXPECT_TRUE(host.events().empty()) << c.xs;
    }
    // n = 0 needs only the first entry, yet a non-numeric second entry still gives 13, so every
    // entry of the string is converted.
    std::vector<Variant> bad = {Variant::i4(0), Variant::bstr("1, x"), Variant::bstr("1"),
                                Variant::boolean(true), Variant::boolean(true)};
    EXPECT_EQ(error_number([&] { ctl->CallRequest("HostClipByPolygon", bad); }), 13);
    EXPECT_TRUE(host.events().empty());
}

// The vertices go by reference, d3 to d6 start at 0 for every vertex, and position is one
// variable for the whole run.
TEST_F(FamilyTest, PolygonClipSharesPositionAndHandsTheElementsThemselves) {
    // The answer to each vertex event adds 100 to the x it received, writes 9 into d3 and advances
    // position by one.
    host.sink().override_answer(371, [](std::span<Variant> a) {
        a[0].r8_value() += 100;  // into the caller's array
        a[2].r8_value() = 9;     // d3
        a[6].i4_value() += 1;    // position
    });
    // n = 1 gives two vertices; cut False and select True give 372(1, 1, 0, 0).
    int32_t n = 1;
    std::vector<double> xs = {1, 2}, ys = {3, 4};
    int16_t cut = platform::com::kFalse, select = platform::com::kTrue;
    using namespace control::requests;
    // ArgRef binds these variables themselves, so what the answers write into the vertex events
    // lands in xs.
    const ArgRef args[] = {arg(n), arg(xs), arg(ys), arg_bool(cut), arg_bool(select)};
    execute(*ctl, table().get("HostClipByPolygon"), args);
    // Four events arrive, the first being 367. The second vertex event shows d3 back at 0 despite
    // the 9 and position 1 carried from the first answer. xs ends at 101 and 102, while ys, never
    // written, stays as it was.
    ASSERT_EQ(host.events().size(), 4u);
    EXPECT_EQ(control_test::show_event(event(1)),
              "371(R8& 1, R8& 3, R8& 0, R8& 0, R8& 0, R8& 0, I4& 0)");
    EXPECT_EQ(control_test::show_event(event(2)),
              "371(R8& 2, R8& 4, R8& 0, R8& 0, R8& 0, R8& 0, I4& 1)");
    EXPECT_EQ(control_test::show_event(event(3)), "372(I4& 1, I4& 1, I4& 0, I4& 0)");
    EXPECT_EQ(xs, (std::vector<double>{101, 102}));
    EXPECT_EQ(ys, (std::vector<double>{3, 4}));
}
