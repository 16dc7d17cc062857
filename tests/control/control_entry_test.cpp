// The control as the host sees it: entry methods and properties through the dispatch
// interface, the hand-over to the command, the input reset and the control's end.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "control/command_seam.h"
#include "control_fixture.h"

using namespace control;
using control_test::ControlTest;
using platform::com::DispId;
using platform::com::Variant;

namespace {

// A command that records what the control hands it.
struct TestCommand final : CommandHandlers {
    // The host version is copied at the moment of the call, so version_seen shows whether the
    // control stored it before handing over. The control is kept so that EndCommand can ask it to
    // exit, and the optional on_start hook runs last.
    void StartCommand(ZolOptCmd120& c) override {
        calls.push_back("start");
        version_seen = ZolOptModule120::gHostVersion;
        control = &c;
        if (on_start) on_start(c);
    }
    // Both values go into one string, e.g. "select 2 17", so a test compares a single entry.
    void HandleSelectEnd(int16_t sw, int32_t n) override {
        calls.push_back("select " + std::to_string(sw) + " " + std::to_string(n));
    }
    void HandleGCINEnd() override { calls.push_back("gcin"); }
    void HandleTransDrag() override { calls.push_back("drag"); }
    // sw is 16-bit, which is why the FromDrawingEnd test's switch of 32768 never reaches here
    // while -32768 does.
    void HandleFromDrawingEnd(int16_t sw) override {
        calls.push_back("pick " + std::to_string(sw));
    }
    // The exit request goes to the control recorded by StartCommand; if StartCommand never ran,
    // control is null and nothing reaches the host.
    void EndCommand() override {
        calls.push_back("end");
        if (control) control->HostExitCommand();
    }
    std::vector<std::string> calls;
    std::string version_seen;
    ZolOptCmd120* control = nullptr;
    std::function<void(ZolOptCmd120&)> on_start;
};

// The recording command is registered for each test and unregistered before the base teardown, so
// the registered pointer never outlives the fixture's command member.
class EntryTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        set_command_handlers(&command);
    }
    void TearDown() override {
        set_command_handlers(nullptr);
        ControlTest::TearDown();
    }
    // event_ids lists dispatch ids in arrival order; the bool comparison adds 0 or 1 for each.
    int count(DispId id) {
        int n = 0;
        for (auto e : host.event_ids())
            n += e == id;
        return n;
    }
    TestCommand command;
};

// Each element is passed by reference, so writes the control makes through an argument show up in
// v afterwards; v must outlive the call.
std::vector<Variant> refs(std::vector<int32_t>& v) {
    std::vector<Variant> out;
    for (auto& x : v)
        out.push_back(Variant::ref(x));
    return out;
}

// The 78 state properties in dispatch order, written out here on their own: name, kind, the
// member that holds it, and what ResetInputState makes of it ("colour": the host's cursor
// colour, "blanks": 27 blanks, Booleans -1 or 0).
using Member = std::variant<int32_t ZolOptCmd120::*, double ZolOptCmd120::*,
                            std::string ZolOptCmd120::*, int16_t ZolOptCmd120::*>;
// One row of the property table; reset holds either the value text as value_of formats it or one
// of the words "colour" and "blanks".
struct Property {
    const char* name;
    const char* kind;
    Member member;
    const char* reset;
};
// Order matters: the row at position k must have dispatch id 0x40030000 + k, e.g. mcx at
// 0x40030000 and FDgcy2, the 78th, at 0x4003004D.
const Property kProperties[] = {
    {"mcx", "I4", &ZolOptCmd120::mcx, "0"},
    {"mcy", "I4", &ZolOptCmd120::mcy, "0"},
    {"mcxUp", "I4", &ZolOptCmd120::mcxUp, "0"},
    {"mcyUp", "I4", &ZolOptCmd120::mcyUp, "0"},
    {"vcx", "R8", &ZolOptCmd120::vcx, "0"},
    {"vcy", "R8", &ZolOptCmd120::vcy, "0"},
    {"vcxUp", "R8", &ZolOptCmd120::vcxUp, "0"},
    {"vcyUp", "R8", &ZolOptCmd120::vcyUp, "0"},
    {"dcx", "R8", &ZolOptCmd120::dcx, "0"},
    {"dcy", "R8", &ZolOptCmd120::dcy, "0"},
    {"dcz", "R8", &ZolOptCmd120::dcz, "0"},
    {"dcxUp", "R8", &ZolOptCmd120::dcxUp, "0"},
    {"dcyUp", "R8", &ZolOptCmd120::dcyUp, "0"},
    {"dczUp", "R8", &ZolOptCmd120::dczUp, "0"},
    {"gcx", "R8", &ZolOptCmd120::gcx, "0"},
    {"gcy", "R8", &ZolOptCmd120::gcy, "0"},
    {"gcz", "R8", &ZolOptCmd120::gcz, "0"},
    {"gcxUp", "R8", &ZolOptCmd120::gcxUp, "0"},
    {"gcyUp", "R8", &ZolOptCmd120::gcyUp, "0"},
    {"gczUp", "R8", &ZolOptCmd120::gczUp, "0"},
    {"scx", "R8", &ZolOptCmd120::scx, "0"},
    {"scy", "R8", &ZolOptCmd120::scy, "0"},
    {"scz", "R8", &ZolOptCmd120::scz, "0"},
    {"scxUp", "R8", &ZolOptCmd120::scxUp, "0"},
    {"scyUp", "R8", &ZolOptCmd120::scyUp, "0"},
    {"sczUp", "R8", &ZolOptCmd120::sczUp, "0"},
    {"sw", "I4", &ZolOptCmd120::sw, "0"},
    {"nFlags", "I4", &ZolOptCmd120::nFlags, "0"},
    {"nFlagsUp", "I4", &ZolOptCmd120::nFlagsUp, "0"},
    {"key", "I4", &ZolOptCmd120::key, "0"},
    {"Str", "BSTR", &ZolOptCmd120::Str, "blanks"},
    {"ZolwinViewName", "BSTR", &ZolOptCmd120::ZolwinViewName, "blanks"},
    {"ZolwinDocName", "BSTR", &ZolOptCmd120::ZolwinDocName, "blanks"},
    {"msg", "BSTR", &ZolOptCmd120::msg, "blanks"},
    {"Snap", "BOOL", &ZolOptCmd120::Snap, "0"},
    {"ButtonUp", "BOOL", &ZolOptCmd120::ButtonUp, "0"},
    {"Cursor", "I4", &ZolOptCmd120::Cursor, "1"},
    {"Rubber", "I4", &ZolOptCmd120::Rubber, "0"},
    {"nDrag", "I4", &ZolOptCmd120::nDrag, "0"},
    {"CursorColor", "I4", &ZolOptCmd120::CursorColor, "colour"},
    {"CursorStyle", "I4", &ZolOptCmd120::CursorStyle, "0"},
    {"CursorWidth", "I4", &ZolOptCmd120::CursorWidth, "0"},
    {"RubberColor", "I4", &ZolOptCmd120::RubberColor, "colour"},
    {"RubberStyle", "I4", &ZolOptCmd120::RubberStyle, "0"},
    {"RubberWidth", "I4", &ZolOptCmd120::RubberWidth, "0"},
    {"DragColor", "I4", &ZolOptCmd120::DragColor, "-1"},
    {"DragStyle", "I4", &ZolOptCmd120::DragStyle, "-1"},
    {"DragWidth", "I4", &ZolOptCmd120::DragWidth, "-1"},
    {"sizeX", "R8", &ZolOptCmd120::sizeX, "0"},
    {"sizeY", "R8", &ZolOptCmd120::sizeY, "0"},
    {"x0", "R8", &ZolOptCmd120::x0, "0"},
    {"y0", "R8", &ZolOptCmd120::y0, "0"},
    {"x1", "R8", &ZolOptCmd120::x1, "0"},
    {"y1", "R8", &ZolOptCmd120::y1, "0"},
    {"x3", "R8", &ZolOptCmd120::x3, "0"},
    {"y3", "R8", &ZolOptCmd120::y3, "0"},
    {"z3", "R8", &ZolOptCmd120::z3, "0"},
    {"x4", "R8", &ZolOptCmd120::x4, "0"},
    {"y4", "R8", &ZolOptCmd120::y4, "0"},
    {"z4", "R8", &ZolOptCmd120::z4, "0"},
    {"bNoDoc", "BOOL", &ZolOptCmd120::bNoDoc, "-1"},
    {"bNoView", "BOOL", &ZolOptCmd120::bNoView, "-1"},
    {"bCTRLIgnoreStrictSnap", "BOOL", &ZolOptCmd120::bCTRLIgnoreStrictSnap, "0"},
    {"bStream", "BOOL", &ZolOptCmd120::bStream, "0"},
    {"bAutoDrag", "BOOL", &ZolOptCmd120::bAutoDrag, "-1"},
    {"bAutoRotate", "BOOL", &ZolOptCmd120::bAutoRotate, "-1"},
    {"FDmcx0", "I4", &ZolOptCmd120::FDmcx0, "0"},
    {"FDmcy0", "I4", &ZolOptCmd120::FDmcy0, "0"},
    {"FDmcx1", "I4", &ZolOptCmd120::FDmcx1, "0"},
    {"FDmcy1", "I4", &ZolOptCmd120::FDmcy1, "0"},
    {"FDmcx2", "I4", &ZolOptCmd120::FDmcx2, "0"},
    {"FDmcy2", "I4", &ZolOptCmd120::FDmcy2, "0"},
    {"FDgcx0", "R8", &ZolOptCmd120::FDgcx0, "0"},
    {"FDgcy0", "R8", &ZolOptCmd120::FDgcy0, "0"},
    {"FDgcx1", "R8", &ZolOptCmd120::FDgcx1, "0"},
    {"FDgcy1", "R8", &ZolOptCmd120::FDgcy1, "0"},
    {"FDgcx2", "R8", &ZolOptCmd120::FDgcx2, "0"},
    {"FDgcy2", "R8", &ZolOptCmd120::FDgcy2, "0"},
};

// The member's value as text ("5", "2.5", "\"x\"").
std::string value_of(const ZolOptCmd120& c, const Member& m) {
    // Every numeric member, including the 16-bit Booleans, is widened to double and formatted by
    // an R8 variant, dropping the three-character "R8 " prefix. So 5 gives "5" and -1 gives "-1",
    // while strings come back in quotes.
    return std::visit(
        [&](auto p) {
            if constexpr (std::is_same_v<decltype(p), std::string ZolOptCmd120::*>)
                return "\"" + c.*p + "\"";
            else
                return Variant::r8(static_cast<double>(c.*p)).describe().substr(3);
        },
        m);
}

// Sets the member to a value of its kind that no property has after a reset: k + 2 (or
// true for a Boolean that resets to false, false for one that resets to true).
void set_unusual(ZolOptCmd120& c, const Property& p, int k) {
    // Strings get "値" followed by k; 16-bit Booleans get the opposite of their reset (-1 when
    // reset is "0", otherwise 0); other numbers get k + 2, plus 0.5 for doubles. For example, vcx
    // at k = 4 becomes 6.5 and sw at k = 26 becomes 28. Since k + 2 runs from 2 to 79, no number
    // lands on a reset value of -1, 0, 1 or 255.
    std::visit(
        [&](auto m) {
            using T = std::remove_reference_t<decltype(c.*m)>;
            if constexpr (std::is_same_v<T, std::string>)
                c.*m = "値" + std::to_string(k);
            else if constexpr (std::is_same_v<T, int16_t>)
                c.*m = std::string(p.reset) == "0" ? -1 : 0;
            else
                c.*m = static_cast<T>(k + 2) + (std::is_same_v<T, double> ? 0.5 : 0);
        },
        p.member);
}

// The member's kind as the property table names it.
std::string kind_of(const Member& m) {
    // The index follows the alternative order in Member: int32_t, double, std::string, int16_t.
    // Reordering that variant would mislabel every property, and BOOL properties must be int16_t
    // members.
    static const char* const names[] = {"I4", "R8", "BSTR", "BOOL"};
    return names[m.index()];
}

}  // namespace

// ZolInitCommand must fire only event 224 and then start the command once. version_seen matching
// the new version shows that gHostVersion was written before StartCommand ran.
TEST_F(EntryTest, InitCommandStoresTheHostVersionThenRunsTheCommand) {
    host.set_version("2, 0, 2, 6");
    ASSERT_EQ(host.call("ZolInitCommand", {}), platform::com::S_OK);
    EXPECT_EQ(host.event_ids(), std::vector<DispId>{224});
    EXPECT_EQ(command.calls, std::vector<std::string>{"start"});
    EXPECT_EQ(command.version_seen, "2, 0, 2, 6");
    EXPECT_EQ(ZolOptModule120::gHostVersion, "2, 0, 2, 6");
}

// Each notification gets four by-reference integers; only the last changes, from 1 to 0, and the
// first three keep 7, 8, 9.
TEST_F(EntryTest, NotificationsAnswerContZeroAndTouchNothingElse) {
    for (const char* name :
         {"ZolOnLButtonDown", "ZolOnLButtonDblClk", "ZolOnLButtonUp", "ZolOnMButtonDown",
          "ZolOnMButtonDblClk", "ZolOnMButtonUp", "ZolOnRButtonDown", "ZolOnRButtonDblClk",
          "ZolOnRButtonUp", "ZolOnMouseMove", "ZolOnChar", "ZolOnKeyDown", "ZolOnKeyUp",
          "ZolOnSysKeyDown", "ZolOnSysKeyUp"}) {
        std::vector<int32_t> v{7, 8, 9, 1};
        ASSERT_EQ(host.call(name, refs(v)), platform::com::S_OK) << name;
        EXPECT_EQ(v, (std::vector<int32_t>{7, 8, 9, 0})) << name;
    }
    // The wheel call takes five references, with a 16-bit delta second; only cont is cleared, and
    // neither the host nor the command hears anything.
    int32_t flags = 1, x = 2, y = 3, cont = 1;
    int16_t delta = 120;
    ASSERT_EQ(host.call("ZolOnMouseWheel", {Variant::ref(flags), Variant::ref(delta),
                                            Variant::ref(x), Variant::ref(y), Variant::ref(cont)}),
              platform::com::S_OK);
    EXPECT_EQ(cont, 0);
    EXPECT_EQ(delta, 120);
    EXPECT_TRUE(host.events().empty());
    EXPECT_TRUE(command.calls.empty());
}

// mode is passed by reference, yet neither call produces an event or a command call.
TEST_F(EntryTest, EscapeAndRestartDoNothing) {
    int32_t mode = 3;
    EXPECT_EQ(host.call("ZolEscape", {}), platform::com::S_OK);
    EXPECT_EQ(host.call("ZolRestartCommand", {Variant::ref(mode)}), platform::com::S_OK);
    EXPECT_TRUE(host.events().empty());
    EXPECT_TRUE(command.calls.empty());
}

TEST_F(EntryTest, SelectEndPassesItsValuesOn) {
    EXPECT_EQ(host.call("ZolSelectEnd", {Variant::i4(2), Variant::i4(17)}), platform::com::S_OK);
    EXPECT_EQ(command.calls, std::vector<std::string>{"select 2 17"});
}

// The arguments are a switch, six I4 values 10 to 60 and six R8 values 1.5 to 6.5. A switch of
// 32768 does not fit the handler's 16-bit parameter, so the call fails with error number 6, after
// the twelve FD fields have already been stored and before the command is called.
TEST_F(EntryTest, FromDrawingEndStoresThenFailsWhenTheSwitchDoesNotFit) {
    std::vector<Variant> args{Variant::i4(32768)};
    for (int i = 1; i <= 6; ++i)
        args.push_back(Variant::i4(i * 10));
    for (int i = 1; i <= 6; ++i)
        args.push_back(Variant::r8(i + 0.5));
    platform::com::ExcepInfo err;
    EXPECT_EQ(host.call("ZolFromDrawingEnd", args, &err), platform::com::DISP_E_EXCEPTION);
    EXPECT_EQ(err.number, 6);
    EXPECT_FALSE(err.description.empty());
    EXPECT_EQ(ctl->FDmcx0, 10);
    EXPECT_EQ(ctl->FDmcy2, 60);
    EXPECT_EQ(ctl->FDgcy2, 6.5);
    EXPECT_TRUE(command.calls.empty());

    // -32768 is the lowest 16-bit value, so the same arguments now reach the command.
    args[0] = Variant::i4(-32768);
    EXPECT_EQ(host.call("ZolFromDrawingEnd", args), platform::com::S_OK);
    EXPECT_EQ(command.calls, std::vector<std::string>{"pick -32768"});
}

// The layout is four I4 values (mcx is 1, mcyUp is 4), eight R8 values from 0.25 to 7.25 (gcx
// first, dcyUp last), four I4 values (sw is 50, key is 53) and a string. Answer 255 fills the two
// titles, and answer 264 writes 100 + i into each of its arguments.
TEST_F(EntryTest, GCINEndStoresFetchesTitlesAndTheRestThenHandsOver) {
    host.sink().override_answer(255, [](std::span<Variant> a) {
        a[0].str_value() = "図面1";
        a[1].str_value() = "ビュー1";
    });
    host.sink().override_answer(264, [](std::span<Variant> a) {
        for (size_t i = 0; i < a.size(); ++i)
            a[i].r8_value() = 100.0 + static_cast<double>(i);
    });
    std::vector<Variant> args;
    for (int i = 0; i < 4; ++i)
        args.push_back(Variant::i4(i + 1));
    for (int i = 0; i < 8; ++i)
        args.push_back(Variant::r8(i + 0.25));
    for (int i = 0; i < 4; ++i)
        args.push_back(Variant::i4(50 + i));
    args.push_back(Variant::bstr("入力"));
    ASSERT_EQ(host.call("ZolGCINEnd", args), platform::com::S_OK);
    EXPECT_EQ(host.event_ids(), (std::vector<DispId>{255, 264}));
    EXPECT_EQ(ctl->mcx, 1);
    EXPECT_EQ(ctl->mcyUp, 4);
    EXPECT_EQ(ctl->gcx, 0.25);
    EXPECT_EQ(ctl->dcyUp, 7.25);
    EXPECT_EQ(ctl->sw, 50);
    EXPECT_EQ(ctl->key, 53);
    EXPECT_EQ(ctl->Str, "入力");
    EXPECT_EQ(ctl->ZolwinDocName, "図面1");
    EXPECT_EQ(ctl->ZolwinViewName, "ビュー1");
    // The rest arrives in the order vcx, vcy, vcxUp, vcyUp, dcz, dczUp, gcz, gczUp, scx ...
    EXPECT_EQ(ctl->vcx, 100);
    EXPECT_EQ(ctl->vcyUp, 103);
    EXPECT_EQ(ctl->dcz, 104);
    EXPECT_EQ(ctl->gczUp, 107);
    EXPECT_EQ(ctl->sczUp, 113);
    // The title request carries a third argument typed VT_BYREF | VT_I2 (0x4002), after the two
    // title slots.
    EXPECT_EQ(event(0).args.size(), 3u);
    EXPECT_EQ(event(0).args[2].vt, 0x4002);
    EXPECT_EQ(command.calls, std::vector<std::string>{"gcin"});

    // A host that does not answer the titles leaves them as they were.
    host.sink().silence(255);
    // With 255 silenced, the same call still succeeds, and the titles from the first call must
    // survive.
    ASSERT_EQ(host.call("ZolGCINEnd", args), platform::com::S_OK);
    EXPECT_EQ(ctl->ZolwinDocName, "図面1");
}

// The argument layout is the same as GCINEnd's, but nothing is fetched from the host before the
// command gets "drag".
TEST_F(EntryTest, TransDragStoresAndHandsOverWithoutEvents) {
    std::vector<Variant> args;
    for (int i = 0; i < 4; ++i)
        args.push_back(Variant::i4(9));
    for (int i = 0; i < 8; ++i)
        args.push_back(Variant::r8(9));
    for (int i = 0; i < 4; ++i)
        args.push_back(Variant::i4(9));
    args.push_back(Variant::bstr("s"));
    ASSERT_EQ(host.call("ZolTransDrag", args), platform::com::S_OK);
    EXPECT_TRUE(host.events().empty());
    EXPECT_EQ(ctl->mcx, 9);
    EXPECT_EQ(command.calls, std::vector<std::string>{"drag"});
}

// Every property: its dispatch id from its position, its kind and its member; a new control
// holds 0, "" or false in each, and a value put through the interface reaches that member
// and no other.
TEST_F(EntryTest, EveryPropertyHasItsDispatchIdKindAndMember) {
    // The table must hold all 78 properties for the position-based id check below to cover them.
    ASSERT_EQ(std::size(kProperties), 78u);
    // Calling the control's IDispatch directly checks GetIDOfName and Invoke without going through
    // host.call.
    auto* disp = static_cast<platform::com::IDispatch*>(ctl.get());
    auto all_values = [this] {
        std::vector<std::string> v;
        for (const Property& p : kProperties)
            v.push_back(value_of(*ctl, p.member));
        return v;
    };
    // Values of the untouched control, taken once; each loop turn compares against them after
    // replacing the control.
    const std::vector<std::string> fresh = all_values();
    for (size_t k = 0; k < std::size(kProperties); ++k) {
        const Property& p = kProperties[k];
        SCOPED_TRACE(p.name);
        EXPECT_EQ(kind_of(p.member), p.kind);
        DispId id = 0;
        ASSERT_EQ(disp->GetIDOfName(p.name, &id), platform::com::S_OK);
        EXPECT_EQ(id, 0x40030000 + static_cast<DispId>(k));
        Variant v;
        ASSERT_EQ(disp->Invoke(id, platform::com::DISPATCH_PROPERTYGET, {}, &v, nullptr),
                  platform::com::S_OK);
        const std::string kind = p.kind;
        // A new control reads back by kind as an empty BSTR, Bool 0, R8 0 or I4 0.
        EXPECT_EQ(v.describe(), kind == "BSTR"   ? "BSTR \"\""
                                : kind == "BOOL" ? "Bool 0"
                                : kind == "R8"   ? "R8 0"
                                                 : "I4 0");
        EXPECT_EQ(fresh[k], kind == "BSTR" ? "\"\"" : "0");
        // A value put by dispatch id lands in this property's member alone.
        Variant put = kind == "BSTR"   ? Variant::bstr("置" + std::to_string(k))
                      : kind == "BOOL" ? Variant::boolean(true)
                                       : Variant::i4(static_cast<int32_t>(1000 + k));
        // R8 properties also receive an I4 of 1000 + k, so the put must convert. A BOOL put of
        // true reads back as -1.
        ASSERT_EQ(
            disp->Invoke(id, platform::com::DISPATCH_PROPERTYPUT, {&put, 1}, nullptr, nullptr),
            platform::com::S_OK);
        // Only entry k may change; a put that also wrote another member, or wrote a different one,
        // makes the whole comparison fail.
        std::vector<std::string> want = fresh;
        want[k] = kind == "BSTR"   ? "\"置" + std::to_string(k) + "\""
                  : kind == "BOOL" ? "-1"
                                   : std::to_string(1000 + k);
        EXPECT_EQ(all_values(), want);
        ASSERT_EQ(disp->Invoke(id, platform::com::DISPATCH_PROPERTYGET, {}, &v, nullptr),
                  platform::com::S_OK);
        // The get's text without its kind prefix must match the member, e.g. "I4 1026" gives
        // "1026" for sw at k = 26.
        EXPECT_EQ(v.describe().substr(v.describe().find(' ') + 1), want[k]);
        // Replacing the control keeps one property's put from leaking into the next turn's fresh
        // comparison; disp must follow the new object.
        ctl = ZolOptCmd120::create();  // the next property starts from a new control
        host.attach(ctl.get(), DIID___ZolOptCmd120);
        disp = static_cast<platform::com::IDispatch*>(ctl.get());
    }
    // Methods follow the properties; names compare without case; puts convert.
    DispId id = 0;
    ASSERT_EQ(disp->GetIDOfName("zolurgentexit", &id), platform::com::S_OK);
    EXPECT_EQ(id, 0x60030006);
    // An I4 of 5 put into the Boolean Snap reads back as -1.
    ASSERT_EQ(host.put_property("Snap", Variant::i4(5)), platform::com::S_OK);
    EXPECT_EQ(ctl->Snap, -1);
    // A BSTR holding digits converts to the I4 property, while text that is not a number fails the
    // put with an exception.
    ASSERT_EQ(host.put_property("CursorColor", Variant::bstr("255")), platform::com::S_OK);
    EXPECT_EQ(host.get_property("cursorcolor").i4_value(), 255);
    EXPECT_EQ(host.put_property("CursorColor", Variant::bstr("x")),
              platform::com::DISP_E_EXCEPTION);
}

// The input reset gives every one of the 78 properties its value, whatever it held.
TEST_F(EntryTest, ResetInputStateSetsEveryProperty) {
    // Every member starts from a value its reset must overwrite, so any property the reset skips
    // shows up below.
    for (size_t k = 0; k < std::size(kProperties); ++k)
        set_unusual(*ctl, kProperties[k], static_cast<int>(k));
    // Answer 15 supplies 255 as the host's cursor colour; the reset must fire event 4 and then 15,
    // nothing more.
    host.sink().override_answer(15, [](std::span<Variant> a) { a[0].i4_value() = 255; });
    ctl->ResetInputState();
    EXPECT_EQ(host.event_ids(), (std::vector<DispId>{4, 15}));
    for (const Property& p : kProperties) {
        const std::string reset = p.reset;
        // The "colour" rows expect the 255 answered above, and the string rows expect 27 blanks in
        // quotes; other rows compare their reset text directly.
        const std::string want = reset == "colour"   ? "255"
                                 : reset == "blanks" ? "\"" + std::string(27, ' ') + "\""
                                                     : reset;
        EXPECT_EQ(value_of(*ctl, p.member), want) << p.name;
    }
}

TEST_F(EntryTest, ExitCommandEmptiesTheRecordArrayAndTellsTheHost) {
    // Four elements exist and a hold is taken on element 3 before the exit, yet the array must
    // still end with ubound 0 and element 0 gone.
    ZolOptModule120::gMPZArray.redim(4);
    auto held = ZolOptModule120::gMPZArray.at(3).hold();
    ctl->HostExitCommand();
    EXPECT_EQ(host.event_ids(), std::vector<DispId>{1});
    EXPECT_EQ(ZolOptModule120::gMPZArray.ubound(), 0);
    EXPECT_FALSE(ZolOptModule120::gMPZArray.at(0).exists());
}

TEST_F(EntryTest, DestroyingTheControlTellsTheHostOnceMore) {
    // After the fixture drops its pointer, releasing the host's reference destroys the control,
    // which must fire event 1 once and leave the array empty.
    ctl.reset();  // only the host holds it now
    host.release();
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(ZolOptModule120::gMPZArray.ubound(), 0);
}

TEST_F(EntryTest, UrgentExitEndsTheCommandAndDestructionAddsOneMoreExit) {
    // An empty on_start lets ZolInitCommand run StartCommand without doing anything further before
    // the urgent exit.
    command.on_start = [](ZolOptCmd120&) {};
    host.call("ZolInitCommand", {});
    host.call("ZolUrgentExit", {});
    // The urgent exit fires event 1 once; destroying the control afterwards adds a second, so an
    // earlier exit does not stop the exit on destruction.
    EXPECT_EQ(count(1), 1);
    ctl.reset();
    host.release();
    EXPECT_EQ(count(1), 2);
}

TEST_F(EntryTest, HostMayLetGoOfTheControlWhileAnEventIsFiring) {
    // The host drops its last reference from inside its answer to the version request; the
    // control must live until the entry call returns.
    ctl.reset();
    // The answer to 224 drops the host's reference while ZolInitCommand is still inside its call.
    host.sink().override_answer(224, [this](std::span<Variant>) { host.release(); });
    platform::com::ComPtr<platform::com::IDispatch> keep_for_call(host.control());
    platform::com::DispId id = 0;
    keep_for_call->GetIDOfName("ZolInitCommand", &id);
    // The raw pointer survives clearing keep_for_call; after the host lets go, the AddRef below is
    // the only reference keeping the object through Invoke.
    auto* raw = keep_for_call.get();
    keep_for_call = nullptr;  // the host's own reference is now the only one
    raw->AddRef();            // the call's own reference, as a caller holds one across a call
    Variant result;
    EXPECT_EQ(raw->Invoke(id, platform::com::DISPATCH_METHOD, {}, &result, nullptr),
              platform::com::S_OK);
    EXPECT_EQ(command.calls, std::vector<std::string>{"start"});
    raw->Release();  // the last reference: termination fires the exit
    // Exactly one exit shows that the release inside the answer did not destroy the control early
    // and that the final Release did.
    EXPECT_EQ(count(1), 1);
}

TEST_F(EntryTest, EntryCallWithTheWrongArgumentsFails) {
    platform::com::ExcepInfo err;
    // One argument where SelectEnd takes two fails with error number 450; a BSTR of "x" in the
    // first I4 slot fails with 13.
    EXPECT_EQ(host.call("ZolSelectEnd", {Variant::i4(1)}, &err), platform::com::DISP_E_EXCEPTION);
    EXPECT_EQ(err.number, 450);
    EXPECT_EQ(host.call("ZolSelectEnd", {Variant::bstr("x"), Variant::i4(1)}, &err),
              platform::com::DISP_E_EXCEPTION);
    EXPECT_EQ(err.number, 13);
    // An unknown name fails at name lookup with DISP_E_UNKNOWNNAME, so no exception info is
    // needed.
    EXPECT_EQ(host.call("NoSuchMethod", {}), platform::com::DISP_E_UNKNOWNNAME);
}
