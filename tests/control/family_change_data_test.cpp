// Attribute fields and whole-record changes through the shared record.
#include "family_harness.h"

using control::ZolOptModule120::gSharedMPZ;
using control_test::FamilyCase;
using control_test::FamilyTest;
using platform::com::Variant;

namespace {

// Places of the record block's slots in an event that begins with n.
constexpr size_t kId = 1;
// Slot 0 carries n; from it the five style doubles start at 32, the 21 two-byte integers at 37,
// and the text sits at 58, the last of the 59 arguments that EventChosenByAnExactTrue counts.
constexpr size_t kDbl01 = 32;
constexpr size_t kInt01 = 37;
constexpr size_t kAtr01 = 58;

// The twelve attribute fields go out by reference, each preset to 0. An event shows these values
// when the host answers nothing, and they are what a silent read leaves in the record.
const std::string kTwelveZeros =
    "I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0, I4& 0";

class ChangeDataTest : public FamilyTest {
  protected:
    // A record whose every field differs from the cleared defaults.
    void fill_record(int32_t kind) {
        // Every value set here differs from a cleared record. A read that writes back, or a send
        // that picks the wrong fields, therefore shows up in the checks.
        auto& r = *gSharedMPZ;
        r.id = kind;
        // The prefix increments give flag 101 and so on up to dimension 111. With id, these are
        // the twelve attribute fields, in the order SetAttributeSendsCopiesOfTheTwelveFields
        // expects.
        int32_t v = 100;
        r.flag = ++v;
        r.Layer = ++v;
        r.segment = ++v;
        r.color = ++v;
        r.ltype = ++v;
        r.width = ++v;
        r.page = ++v;
        r.ndata = ++v;
        r.group = ++v;
        r.undo = ++v;
        r.dimension = ++v;
        r.x1 = 1.5;
        r.text = "文字";
        // These four values (21 to 24) fill integer slots 1 to 4 when the record is not of a text
        // kind.
        r.atrid = 21;
        r.atrflag = 22;
        r.ndivide = 23;
        r.refno = 24;
        // These style values are the ones in the style array that ChangeDataSendsTheRecordByKind
        // compares with the five double slots.
        r.ts_takasa = 3.5;
        r.ts_haba = 2.5;
        r.ts_kankaku = 0.5;
        r.ts_katamuki = 15;
        r.ts_pitch = 1.25;
        r.ts_fonttype = 1;
        r.ts_rectflag = 2;
        r.ts_pitchflag = 3;
        r.ts_pointflag = 4;
        r.ts_scaleflag = 5;
        r.ts_nodec = 9;
        r.ts_Fontname = "ＭＳ 明朝";
    }

    // Runs a request with the host rewriting every parameter of the event it receives.
    const host::EventRecord& run_scribbled(const char* request, int32_t& n, int16_t* wbz) {
        // Events 354 and 355 carry the record block. Setting every typed parameter to -9 or "x"
        // shows whether anything flows back into the record or into n.
        for (platform::com::DispId id : {354, 355}) {
            host.sink().override_answer(id, [](std::span<Variant> a) {
                for (auto& p : a) {
                    if (p.type() == platform::com::VT_I4) p.i4_value() = -9;
                    if (p.type() == platform::com::VT_I2) p.i2_value() = -9;
                    if (p.type() == platform::com::VT_R8) p.r8_value() = -9;
                    if (p.type() == platform::com::VT_BSTR) p.str_value() = "x";
                }
            });
        }
        host.clear_events();
        // n goes by reference, so the host's rewrite reaches the caller's variable.
        std::vector<Variant> args{Variant::ref(n)};
        // Only the requests that take the flag get a second argument.
        if (wbz) args.push_back(Variant::ref(*wbz));
        ctl->CallRequest(request, args);
        // The overrides are cleared so that later requests in the same test get plain answers.
        host.sink().clear_override(354);
        host.sink().clear_override(355);
        EXPECT_EQ(host.events().size(), 1u) << request;
        return host.events().at(0);
    }
};

}  // namespace

// Each request is tried at one version below its threshold. It must show one message box and not
// touch the record.
TEST_F(ChangeDataTest, AttributeGates) {
    fill_record(2);
    check_all({
        // The older events answer from "2, 0, 1, 9" on, the newer ones from "2, 0, 3, 3".
        {.request = "HostGetAtribute",
         .args = {Variant::i4(7)},
         .version = "2, 0, 1, 8",
         .messages = 1},
        {.request = "HostSetAtribute",
         .args = {Variant::i4(7)},
         .version = "2, 0, 1, 8",
         .messages = 1},
        {.request = "HostGetAttribute",
         .args = {Variant::i4(7)},
         .version = "2, 0, 3, 2",
         .messages = 1},
        {.request = "HostSetAttributeWBZ",
         .args = {Variant::i4(7)},
         .version = "2, 0, 3, 2",
         .messages = 1},
        {.request = "HostChangeData",
         .args = {Variant::i4(7)},
         .version = "2, 0, 3, 2",
         .messages = 1},
        {.request = "HostChangeDataWBZ",
         .args = {Variant::i4(7)},
         .version = "2, 0, 3, 2",
         .messages = 1},
    });
    EXPECT_EQ(gSharedMPZ->id, 2) << "a refused read changes nothing";
    EXPECT_EQ(gSharedMPZ->dimension, 111);

    // At exactly the threshold the reads go through. A silent host sends back the preset zeros
    // unchanged.
    check_all({
        {.request = "HostGetAtribute",
         .args = {Variant::i4(7)},
         .events = {"297(I4& 7, " + kTwelveZeros + ")"},
         .version = "2, 0, 1, 9",
         .silent = true},
        {.request = "HostGetAttributeWBZ",
         .args = {Variant::i4(7)},
         .events = {"272(I4& 7, " + kTwelveZeros + ")"},
         .version = "2, 0, 3, 3",
         .silent = true},
    });
}

TEST_F(ChangeDataTest, GetAttributeChangesOnlyTheTwelveFields) {
    fill_record(5);
    std::vector<control_test::HostAnswer> answers;
    // Parameter i (1 to 12, with n at 0) answers i*10. So id reads 10, flag 20, ndata as the ninth
    // field 90, and dimension 120.
    for (size_t i = 1; i <= 12; ++i)
        answers.push_back({270, i, Variant::i4(static_cast<int32_t>(i * 10))});
    check({.request = "HostGetAttribute",
           .args = {Variant::i4(4)},
           .events = {"270(I4& 4, " + kTwelveZeros + ")"},
           .args_after = {"I4 4"},
           .answers = answers});
    const auto& r = *gSharedMPZ;
    EXPECT_EQ(r.id, 10);
    EXPECT_EQ(r.flag, 20);
    EXPECT_EQ(r.ndata, 90);
    EXPECT_EQ(r.dimension, 120);
    // Fields outside the twelve keep the values fill_record gave them.
    EXPECT_EQ(r.x1, 1.5);
    EXPECT_EQ(r.text, "文字");
    EXPECT_EQ(r.ts_takasa, 3.5);
    EXPECT_EQ(r.ts_Fontname, "ＭＳ 明朝");
    EXPECT_EQ(r.atrid, 21);

    // A silent host leaves the preset zeros in the twelve fields only.
    check({.request = "HostGetAtribute",
           .args = {Variant::i4(4)},
           .events = {"297(I4& 4, " + kTwelveZeros + ")"},
           .silent = true});
    // The silent read still overwrites the twelve fields with the zeros it sent, while x1 and text
    // stay.
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(r.dimension, 0);
    EXPECT_EQ(r.x1, 1.5);
    EXPECT_EQ(r.text, "文字");
}

TEST_F(ChangeDataTest, SetAttributeSendsCopiesOfTheTwelveFields) {
    fill_record(2);
    const std::string fields =
        "I4& 2, I4& 101, I4& 102, I4& 103, I4& 104, I4& 105, I4& 106, I4& 107, I4& 108, "
        "I4& 109, I4& 110, I4& 111";
    std::vector<control_test::HostAnswer> scribble;
    for (size_t i = 1; i <= 12; ++i)
        scribble.push_back({271, i, Variant::i4(-1)});
    // The three names map to events 271, 298 and 273, all carrying the same twelve values. The
    // scribble on 271 tests whether answers are copied back.
    check_all({
        {.request = "HostSetAttribute",
         .args = {Variant::i4(3)},
         .events = {"271(I4& 3, " + fields + ")"},
         .answers = scribble},
        {.request = "HostSetAtribute",
         .args = {Variant::i4(3)},
         .events = {"298(I4& 3, " + fields + ")"}},
        {.request = "HostSetAttributeWBZ",
         .args = {Variant::i4(3)},
         .events = {"273(I4& 3, " + fields + ")"}},
    });
    EXPECT_EQ(gSharedMPZ->id, 2) << "nothing is copied back";
    EXPECT_EQ(gSharedMPZ->Layer, 102);
}

// HostSendChangeData picks 355 only when wbz is -1; 1 and 0 both give 354. HostChangeData gives
// 354 and HostChangeDataWBZ gives 355 without any flag.
TEST_F(ChangeDataTest, EventChosenByAnExactTrue) {
    fill_record(2);
    struct Case {
        const char* request;
        int16_t wbz;
        bool has_flag;
        platform::com::DispId event;
    } cases[] = {
        {"HostSendChangeData", -1, true, 355}, {"HostSendChangeData", 1, true, 354},
        {"HostSendChangeData", 0, true, 354},  {"HostChangeData", 0, false, 354},
        {"HostChangeDataWBZ", 0, false, 355},
    };
    // At "2, 0, 3, 3" the change-data requests pass their gate, so no message box appears.
    host_version("2, 0, 3, 3");
    for (const auto& c : cases) {
        int32_t n = 12;
        int16_t wbz = c.wbz;
        const auto& e = run_scribbled(c.request, n, c.has_flag ? &wbz : nullptr);
        EXPECT_EQ(e.id, c.event) << c.request << " " << c.wbz;
        // The 59 arguments are n followed by the 58-slot record block.
        EXPECT_EQ(e.args.size(), 59u);
        EXPECT_EQ(e.args[0].value.i4_value(), 12);
        EXPECT_EQ(n, -9) << "n is the caller's own variable";
        EXPECT_EQ(boxes().size(), 0u);
    }
    // The record is sent, never rewritten.
    EXPECT_EQ(gSharedMPZ->id, 2);
    EXPECT_EQ(gSharedMPZ->ts_takasa, 3.5);
    EXPECT_EQ(gSharedMPZ->text, "文字");
}

TEST_F(ChangeDataTest, ChangeDataSendsTheRecordByKind) {
    host_version("2, 0, 3, 3");
    const double style[] = {3.5, 2.5, 0.5, 15, 1.25};

    // A text kind carries its style in the double, integer and text slots.
    fill_record(20);
    int32_t n = 1;
    auto e = run_scribbled("HostChangeData", n, nullptr);
    EXPECT_EQ(e.args[kId].value.i4_value(), 20);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(e.args[kDbl01 + i].value.r8_value(), style[i]);
    // ts_fonttype, ts_pointflag, ts_scaleflag and ts_nodec land in integer slots 1, 4, 5 and 21.
    EXPECT_EQ(e.args[kInt01].value.i2_value(), 1);
    EXPECT_EQ(e.args[kInt01 + 3].value.i2_value(), 4);
    EXPECT_EQ(e.args[kInt01 + 4].value.i2_value(), 5);
    EXPECT_EQ(e.args[kInt01 + 20].value.i2_value(), 9);
    EXPECT_EQ(e.args[kAtr01].value.str_value(), "ＭＳ 明朝");

    // Any other kind: its style doubles, its four attributes, zeros and an empty text.
    fill_record(2);
    // n holds -9 from the previous scribble here; only the record slots are checked.
    e = run_scribbled("HostChangeDataWBZ", n, nullptr);
    EXPECT_EQ(e.args[kId].value.i4_value(), 2);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(e.args[kDbl01 + i].value.r8_value(), style[i]);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(e.args[kInt01 + i].value.i2_value(), 21 + static_cast<int>(i));
    for (size_t i = 4; i < 21; ++i)
        EXPECT_EQ(e.args[kInt01 + i].value.i2_value(), 0) << "int" << i + 1;
    EXPECT_EQ(e.args[kAtr01].value.str_value(), "");
}
