// The request mechanism: one executor for every request row. Each rule of the shape —
// gate, caller's variables by reference, converted and preset locals, events in order,
// answers converted back — is checked on small rows declared here, against the recording
// host.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "control_fixture.h"
#include "platform/runtime/error.h"

using namespace control;
using namespace control::requests;
using control_test::ControlTest;
using platform::com::Variant;

namespace {

// Declares each test's small rows in a table of its own, apart from the full request table, and
// runs them against the recording host from ControlTest.
class RequestTest : public ControlTest {
  protected:
    Variant run(const char* decl, std::initializer_list<ArgRef> args) {
        const Row& row = rows.add(decl);
        // Arguments are references to the caller's variables; execute reads and writes through
        // them.
        return execute(*ctl, row, std::span<const ArgRef>(args.begin(), args.size()));
    }
    // The host answers event `id` by writing `value` into its parameter `index`.
    template <class F>
    void answer(platform::com::DispId id, F f) {
        // The callback is copied into the override, and the host runs it on the event's parameters
        // when id fires; a later call for the same id gives new answers.
        host.sink().override_answer(id, [f](std::span<Variant> a) { f(a); });
    }

    RequestTable rows;
};

// Runs f and returns the run-time error number it raises, or 0 when it returns normally; other
// exceptions pass through.
int error_of(auto&& f) {
    try {
        f();
    } catch (const platform::runtime::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST_F(RequestTest, FlagsGoOutByTheirRules) {
    // Three BOOL arguments go out as I2 parameters, each through a different flag rule.
    const Row& row =
        rows.add("Flags(a:BOOL, b:BOOL, c:BOOL): E#500(a:I2=t1(a), b:I2=nz(b), c:I2=z(c))");
    struct Case {
        int16_t in;
        int16_t t1, nz, z;
    } cases[] = {{-1, 1, 1, 0}, {1, 0, 1, 0}, {0, 0, 0, 1}, {2, 0, 1, 0}};
    for (const auto& c : cases) {
        // Events are cleared for each case, so event(0) is this case's only event.
        host.clear_events();
        int16_t a = c.in, b = c.in, d = c.in;
        execute(*ctl, row, std::initializer_list<ArgRef>{arg_bool(a), arg_bool(b), arg_bool(d)});
        ASSERT_EQ(host.events().size(), 1u);
        const auto& args = event(0).args;
        EXPECT_EQ(args[0].vt, 0x4002);
        EXPECT_EQ(args[0].value.i2_value(), c.t1) << "t1 of " << c.in;
        EXPECT_EQ(args[1].value.i2_value(), c.nz) << "nz of " << c.in;
        EXPECT_EQ(args[2].value.i2_value(), c.z) << "z of " << c.in;
    }
}

TEST_F(RequestTest, FlagsComeBackByTheirRules) {
    const Row& eq1 = rows.add("Eq1() -> BOOL: E#501(r:I2=0) | return eq1(r)");
    const Row& ne0 = rows.add("Ne0() -> BOOL: E#501(r:I2=0) | return ne0(r)");
    const Row& eq0 = rows.add("Eq0() -> BOOL: E#501(r:I2=0) | return eq0(r)");
    struct Case {
        int16_t host;
        int16_t eq1, ne0, eq0;
    } cases[] = {{1, -1, -1, 0}, {2, 0, -1, 0}, {0, 0, 0, -1}, {-1, 0, -1, 0}};
    for (const auto& c : cases) {
        answer(501, [v = c.host](std::span<Variant> a) { a[0].i2_value() = v; });
        EXPECT_EQ(execute(*ctl, eq1, {}).i2_value(), c.eq1) << c.host;
        EXPECT_EQ(execute(*ctl, ne0, {}).i2_value(), c.ne0) << c.host;
        EXPECT_EQ(execute(*ctl, eq0, {}).i2_value(), c.eq0) << c.host;
        // The BOOL result kind comes back as VT_BOOL, not as the I2 the host answered in.
        EXPECT_EQ(execute(*ctl, eq0, {}).vt(), platform::com::VT_BOOL);
    }
}

TEST_F(RequestTest, WideningKeepsTheSignAndAnswersStayInTheLocal) {
    answer(502, [](std::span<Variant> a) { a[0].i4_value() = 123456; });
    int16_t g = -1;
    // widen turns the I2 -1 into I4 -1, not 65535; the host's 123456 lands in the widened local
    // and is not written back into g.
    run("Widen(g:I2): E#502(g:I4=widen(g))", {arg(g)});
    EXPECT_EQ(event(0).args[0].vt, 0x4003);
    EXPECT_EQ(event(0).args[0].value.i4_value(), -1);
    EXPECT_EQ(g, -1);
}

TEST_F(RequestTest, ColoursAreCutToTwentyFourBits) {
    int32_t rgb = 0x12345678;
    // mask keeps the low 24 bits: 0x12345678 becomes 0x345678, both in the event and in the
    // caller's variable.
    run("MaskIn(rgb:I4): E#503(rgb:I4=mask(rgb))", {arg(rgb)});
    EXPECT_EQ(event(0).args[0].value.i4_value(), 0x345678);
    EXPECT_EQ(rgb, 0x345678) << "the caller's variable is masked in place";

    answer(504, [](std::span<Variant> a) { a[1].i4_value() = static_cast<int32_t>(0xFF00FF00); });
    int32_t no = 3;
    // The host answers rgb, at parameter index 1, with 0xFF00FF00; masking the return leaves
    // 0x00FF00.
    EXPECT_EQ(run("MaskOut(No:I4) -> I4: E#504(No:I4, rgb:I4=0) | return mask(rgb)", {arg(no)})
                  .i4_value(),
              0x00FF00);

    answer(505, [](std::span<Variant> a) { a[0].i4_value() = -1; });
    int32_t after = 5;
    // The post step masks rgb after the event: the host's -1, written through the caller's
    // variable, becomes 0xFFFFFF, and return true gives -1.
    EXPECT_EQ(run("MaskAfter(rgb:I4) -> BOOL: E#505(rgb:I4) | mask rgb, return true", {arg(after)})
                  .i2_value(),
              -1);
    EXPECT_EQ(after, 0xFFFFFF);
}

TEST_F(RequestTest, AnswersReachTheCallersVariablesAndConvertedOuts) {
    answer(506, [](std::span<Variant> a) {
        a[0].r8_value() = 1.5;
        a[1].str_value() = "名前";
        a[2].i2_value() = 2;
    });
    double x = 0;
    std::string s;
    int16_t f = 0;
    // x and s have no initializer, so they are the caller's variables. f is a local preset to 0;
    // ne0 turns the host's 2 into -1 for the caller's BOOL.
    run("Outs(x:R8, s:BSTR, f:BOOL): E#506(x:R8, s:BSTR, f:I2=0) | out f=ne0(local.f)",
        {arg(x), arg(s), arg_bool(f)});
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(s, "名前");
    EXPECT_EQ(f, -1);
}

TEST_F(RequestTest, RefusedGateFiresNothingAndTouchesNothing) {
    // The host is set one step below the gate "2, 0, 2, 8".
    host_version("2, 0, 2, 6");
    double x = 4;
    std::string s = "keep";
    const Row& row = rows.add(
        "Gated(x:R8, s:BSTR) -> R8 gate \"2, 0, 2, 8\": E#507(x:R8, s:BSTR, y:R8=5) | return y");
    answer(507, [](std::span<Variant> a) { a[0].r8_value() = 99; });
    // A refused gate returns the empty R8, fires no event, leaves x and s as they were and adds
    // one entry to boxes().
    Variant r = execute(*ctl, row, std::initializer_list<ArgRef>{arg(x), arg(s)});
    EXPECT_EQ(r.vt(), platform::com::VT_R8);
    EXPECT_EQ(r.r8_value(), 0.0);
    EXPECT_TRUE(host.events().empty());
    EXPECT_EQ(x, 4);
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(boxes().size(), 1u);

    // At the gate version the event fires. The host sets x to 99, and y keeps its preset 5 as the
    // return value.
    host_version("2, 0, 2, 8");
    EXPECT_EQ(execute(*ctl, row, std::initializer_list<ArgRef>{arg(x), arg(s)}).r8_value(), 5.0);
    EXPECT_EQ(x, 99);
}

TEST_F(RequestTest, RefusedGateGivesTheEmptyValueOfEachResultKind) {
    struct Case {
        const char* decl;
        uint16_t vt;
    } cases[] = {
        {"K1() -> I2 gate \"9, 0, 0, 0\": E#1(v:I2=1) | return v", platform::com::VT_I2},
        {"K2() -> I4 gate \"9, 0, 0, 0\": E#1(v:I4=1) | return v", platform::com::VT_I4},
        {"K3() -> R8 gate \"9, 0, 0, 0\": E#1(v:R8=1) | return v", platform::com::VT_R8},
        {"K4() -> BSTR gate \"9, 0, 0, 0\": E#1(v:BSTR=\"a\") | return v", platform::com::VT_BSTR},
        {"K5() -> BOOL gate \"9, 0, 0, 0\": E#1(v:I2=1) | return eq1(v)", platform::com::VT_BOOL},
        {"K6() -> VAR gate \"9, 0, 0, 0\": E#1(v:I4=1) | return var(v)", platform::com::VT_EMPTY},
        {"K7() gate \"9, 0, 0, 0\": E#1()", platform::com::VT_EMPTY},
    };
    // "2, 0, 3, 4" is below every gate "9, 0, 0, 0", so each row is refused and returns its kind's
    // empty value: VT_BOOL for BOOL, and VT_EMPTY for VAR and for a row with no result.
    host_version("2, 0, 3, 4");
    for (const auto& c : cases) {
        Variant r = run(c.decl, {});
        EXPECT_EQ(r.vt(), c.vt) << c.decl;
        if (c.vt == platform::com::VT_I4) {
            EXPECT_EQ(r.i4_value(), 0);
        }
        if (c.vt == platform::com::VT_BSTR) {
            EXPECT_EQ(r.str_value(), "");
        }
    }
    EXPECT_TRUE(host.events().empty());
}

TEST_F(RequestTest, SilentHostLeavesPresetsAndCallersValues) {
    // silence_all makes the host receive events without answering, so results are the presets and
    // the caller's x is not changed.
    host.sink().silence_all(true);
    double x = 7;
    EXPECT_EQ(run("Get(x:R8) -> I4: E#508(x:R8, v:I4=0) | return v", {arg(x)}).i4_value(), 0);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(run("GetS() -> BSTR: E#508(v:BSTR=\"\") | return v", {}).str_value(), "");
    EXPECT_EQ(host.events().size(), 2u) << "a silent host still receives the events";
}

TEST_F(RequestTest, ByValueParameterIsACopy) {
    answer(509, [](std::span<Variant> a) {
        if (a[0].is_byref()) a[0].i4_value() = 1;
    });
    int32_t h = 77;
    // I4val passes h by value: the event records vt 3 and the value 77, the answer sees no
    // reference and writes nothing, and h stays 77.
    run("ByVal(h:I4): E#509(h:I4val)", {arg(h)});
    EXPECT_EQ(event(0).args[0].vt, 3);
    EXPECT_EQ(event(0).args[0].value.i4_value(), 77);
    EXPECT_EQ(h, 77);
}

TEST_F(RequestTest, PropertiesTravelByReferenceAndFlagsAreTakenOnce) {
    // bAutoDrag is -1 before the request, so t1 gives 1.
    ctl->bAutoDrag = -1;
    answer(510, [this](std::span<Variant> a) {
        a[0].i4_value() = 42;
        ctl->bAutoDrag = 0;  // a change during the first event
    });
    // mcx travels by reference, so the host's 42 lands in the control. t1(prop.bAutoDrag) is taken
    // once, into the local f, before the first event, so the change made during that event does
    // not reach E2's f.
    run("Props(): E#510(mcx:I4=prop.mcx, f:I2=t1(prop.bAutoDrag)); E2#511(f:I2)", {});
    EXPECT_EQ(ctl->mcx, 42);
    ASSERT_EQ(host.events().size(), 2u);
    EXPECT_EQ(event(1).args[0].value.i2_value(), 1);
}

TEST_F(RequestTest, EventsFireInOrderAndShareLocals) {
    // The answer to 226 fills the local id and the local Name, which its initializer presets to
    // "".
    answer(226, [](std::span<Variant> a) {
        a[1].i4_value() = 9;
        a[2].str_value() = "旧名";
    });
    int32_t no = 4;
    std::string name = "新名";
    // In S#312, No and Name have no initializer and are the caller's arguments, while id is the
    // local from G#226; so the event carries 4, 9 and "新名", and the host's "旧名" stays in G's
    // local.
    Variant r =
        run("GetSet(No:I4, Name:BSTR) -> BOOL: G#226(No:I4, id:I4=0, Name:BSTR=\"\"); "
            "S#312(No:I4, id:I4, Name:BSTR) | return true",
            {arg(no), arg(name)});
    EXPECT_EQ(r.i2_value(), -1);
    EXPECT_EQ(host.event_ids(), (std::vector<platform::com::DispId>{226, 312}));
    EXPECT_EQ(event(1).args[0].value.i4_value(), 4);
    EXPECT_EQ(event(1).args[1].value.i4_value(), 9) << "the answered field goes back";
    EXPECT_EQ(event(1).args[2].value.str_value(), "新名") << "the caller's name replaces it";
    EXPECT_EQ(name, "新名");
}

TEST_F(RequestTest, CalledByNameWithVariants) {
    // r is a local preset to 0; the host sets it to 11, which becomes both the I4 result and,
    // through var, the VAR out v.
    const Row& row = rows.add(
        "Named(n:I4, d:R8, s:BSTR, v:VAR) -> I4: E#520(n:I4, d:R8, "
        "s:BSTR, r:I4=0) | return r, out v=var(local.r)");
    answer(520, [](std::span<Variant> a) {
        a[0].i4_value() += 1;
        a[1].r8_value() = -2;
        a[2].str_value() = "answer";
        a[3].i4_value() = 11;
    });
    int32_t n = 1;
    double d = 0;
    Variant out;
    // Variants that refer to variables of the row's kinds pass those variables by reference: n
    // goes from 1 to 2, d goes to -2, and out receives 11 as VT_I4.
    std::vector<Variant> args{Variant::ref(n), Variant::ref(d), Variant::bstr("by value"),
                              Variant::ref(out)};
    EXPECT_EQ(call_with_variants(*ctl, row, args).i4_value(), 11);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(d, -2);
    EXPECT_EQ(args[2].str_value(), "answer") << "a by-value variant of the right kind is used";
    EXPECT_EQ(out.vt(), platform::com::VT_I4);
    EXPECT_EQ(out.i4_value(), 11);

    // Other kinds are converted into temporaries; the caller's variants keep their values.
    std::vector<Variant> conv{Variant::bstr(" 12 "), Variant::i4(3), Variant::i2(5), Variant()};
    call_with_variants(*ctl, row, conv);
    EXPECT_EQ(event(1).args[0].value.i4_value(), 12);
    EXPECT_EQ(event(1).args[2].value.str_value(), "5");
    EXPECT_EQ(conv[0].str_value(), " 12 ");

    // Text that is no number for the I4 argument raises 13, the run time's type mismatch; one
    // variant for four arguments raises 450.
    std::vector<Variant> bad{Variant::bstr("x"), Variant(), Variant(), Variant()};
    EXPECT_EQ(error_of([&] { call_with_variants(*ctl, row, bad); }), 13);
    std::vector<Variant> few{Variant()};
    EXPECT_EQ(error_of([&] { call_with_variants(*ctl, row, few); }), 450);
}

// An array argument reaches a hand-written body as the caller's array; called with
// variants, it is a text of numbers separated by commas.
TEST(RequestDeclaration, ArrayArgumentsFromVariants) {
    // xs declared as R8[] parses to Kind::R8Array, whose name is "R8[]".
    auto row = parse_row("Arr(xs:R8[], n:I4): E#1(n:I4)", false);
    ASSERT_EQ(row->args.size(), 2u);
    EXPECT_EQ(row->args[0].kind, Kind::R8Array);
    EXPECT_STREQ(kind_name(Kind::R8Array), "R8[]");
    const Kind kinds[] = {Kind::R8Array};
    struct Case {
        Variant in;
        std::vector<double> out;
    } cases[] = {{Variant::bstr("1, 2.5,3 "), {1, 2.5, 3}},
                 {Variant::bstr(""), {}},
                 {Variant::bstr("  "), {}},
                 {Variant(), {}},
                 {Variant::r8(-4), {-4}}};
    for (auto& c : cases) {
        ResolvedArgs r(kinds, std::span<Variant>(&c.in, 1));
        // refs()[0].ptr points at the vector that ResolvedArgs built, which stays valid while r
        // lives.
        EXPECT_EQ(*static_cast<std::vector<double>*>(r.refs()[0].ptr), c.out) << c.in.describe();
    }
    // An empty item between commas, a non-number and a lone comma each raise 13.
    for (const char* bad : {"1,,2", "1, x", ","}) {
        Variant v = Variant::bstr(bad);
        EXPECT_EQ(error_of([&] { ResolvedArgs r(kinds, std::span<Variant>(&v, 1)); }), 13) << bad;
    }
}

TEST(RequestDeclaration, MalformedLinesAreRejected) {
    const char* bad[] = {
        "NoColon() E#1()",
        "BadKind(a:I8): E#1()",
        "Unknown(): E#1(x:I4)",
        "Mismatch(f:BOOL): E#1(f:I2)",
        "NoResult() -> I4: E#1(v:I4=0)",
        "WrongResult() -> R8: E#1(v:I4=0) | return v",
        "TwoResults() -> I4: E#1(v:I4=0) | return v, return v",
        "NoProp(): E#1(p:I4=prop.nosuch)",
        "MaskReal(d:R8): E#1(d:R8=mask(d))",
        "Twice(a:I4, a:I4): E#1()",
        "Widen32(a:I4): E#1(a:I4=widen(a))",
        "Trailing(): E#1() extra",
        "TextForNumber(): E#1(a:I4=\"x\")",
        "NumberForText(): E#1(a:BSTR=1)",
        "BoolParam(a:BOOL): E#1(a:BOOL)",
        "OutUnknown(): E#1(a:I4=0) | out b=a",
        "ArrayParam(xs:R8[]): E#1(xs:R8)",
        "IntArray(xs:I4[]): E#1()",
        "ArrayOut(xs:R8[]): E#1(v:R8=0) | out xs=v",
        "ArrayAnswer(xs:R8[]) -> R8: E#1() | return xs",
        "ArrayFlag(xs:R8[]): E#1(f:I2=t1(xs))",
        "ArrayResult() -> R8[]: E#1()",
    };
    // Each line gets a fresh table, so each refusal comes from the line alone and not from a name
    // clash.
    for (const char* d : bad) {
        RequestTable t;
        EXPECT_THROW(t.add(d), std::logic_error) << d;
    }
    RequestTable t;
    // Names are compared without case, so "once" clashes with "Once".
    t.add("Once(): E#1()");
    EXPECT_THROW(t.add("once(): E#2()"), std::logic_error) << "names are case-insensitive";
}

// The listing (tessark-run --requests) tells what each request does: called with plain
// arguments, every request fires events, and only those whose dispatch ids its line names
// (hand-written requests describe theirs in words); a gate shown refuses one version below
// it and lets the request through at it; a request shown without a gate runs on the oldest
// host.
TEST_F(RequestTest, EveryRequestDoesWhatItsListingSays) {
    // table() is the full request table; more than 400 rows are expected.
    const auto& t = table();
    ASSERT_GT(t.rows().size(), 400u);
    // The dispatch ids a listing line names: "(224)" or "#107".
    auto listed_ids = [](const std::string& line) {
        std::set<platform::com::DispId> ids;
        // A digit run after '#' always counts; after '(' it counts only when a ')' closes it, so
        // "(224)" counts and "(224," does not.
        for (size_t i = 0; i < line.size(); ++i) {
            if ((line[i] == '(' || line[i] == '#') && i + 1 < line.size() &&
                std::isdigit(static_cast<unsigned char>(line[i + 1]))) {
                size_t end = i + 1;
                while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])))
                    ++end;
                if (line[i] == '#' || (end < line.size() && line[end] == ')'))
                    ids.insert(std::stoi(line.substr(i + 1, end - i - 1)));
            }
        }
        return ids;
    };
    // The version string one below a version number.
    auto version_text = [](int32_t n) {
        // Splits n into two digits per part below the millions: 2000207 gives "2, 0, 2, 7". When
        // the last part is 0, subtracting 1 borrows, so 2000300 - 1 = 2000299 gives "2, 0, 2, 99".
        return std::to_string(n / 1000000) + ", " + std::to_string(n / 10000 % 100) + ", " +
               std::to_string(n / 100 % 100) + ", " + std::to_string(n % 100);
    };
    for (const auto& row : t.rows()) {
        const std::string line = describe(*row);
        SCOPED_TRACE(line);
        EXPECT_EQ(t.find(row->name), row.get());
        // describe gives "name | gate | ...": the name before the first bar, then either "-" or a
        // quoted version up to the next bar.
        const size_t bar = line.find(" | ");
        ASSERT_NE(bar, std::string::npos);
        EXPECT_EQ(line.substr(0, bar), row->name);
        const std::string gate = line.substr(bar + 3, line.find(" | ", bar + 3) - bar - 3);
        // Runs the row once on the given host version with plain arguments and returns the set of
        // event ids it fired.
        auto call = [&](const std::string& version) {
            // HostExitCommand ends the command; the host starts the next one.
            if (ctl->command_ended()) ctl->ZolInitCommand();
            host_version(version);
            host.clear_events();
            boxes().clear();
            std::vector<Variant> args;
            // Plain arguments: zeros for numbers and flags, "1" for text, "0" for an array so that
            // it has one element, and an empty variant for anything else.
            for (const ArgDef& a : row->args) {
                switch (a.kind) {
                    case Kind::I2:
                        args.push_back(Variant::i2(0));
                        break;
                    case Kind::Bool:
                        args.push_back(Variant::boolean(false));
                        break;
                    case Kind::I4:
                        args.push_back(Variant::i4(0));
                        break;
                    case Kind::R8:
                        args.push_back(Variant::r8(0));
                        break;
                    case Kind::Bstr:
                        args.push_back(Variant::bstr("1"));
                        break;
                    case Kind::R8Array:
                        args.push_back(Variant::bstr("0"));  // one element, index 0
                        break;
                    default:
                        args.push_back(Variant());
                        break;
                }
            }
            try {
                ctl->CallRequest(row->name, args);
            } catch (const platform::runtime::RuntimeError&) {
                // Empty arguments may not suit it; what it fired before counts all the same.
            }
            std::set<platform::com::DispId> fired;
            for (const auto& e : host.events())
                fired.insert(e.id);
            return fired;
        };
        const std::set<platform::com::DispId> listed = listed_ids(line.substr(bar + 3));
        // "99, 0, 0, 0" is above any gate, so every row must fire at least one event, fire only
        // listed ids and show no box.
        const std::set<platform::com::DispId> fired = call("99, 0, 0, 0");
        EXPECT_FALSE(fired.empty());
        for (auto id : fired)
            EXPECT_TRUE(listed.count(id)) << "fires " << id << " without listing it";
        EXPECT_TRUE(boxes().empty());
        if (gate == "-") {
            // On the oldest host too (where a request may choose an older event).
            const std::set<platform::com::DispId> old_host = call("0, 0, 0, 1");
            EXPECT_FALSE(old_host.empty()) << "an ungated request runs on any host";
            for (auto id : old_host)
                EXPECT_TRUE(listed.count(id)) << "fires " << id << " without listing it";
            EXPECT_TRUE(boxes().empty());
        } else {
            ASSERT_EQ(gate.front(), '"');
            // The gate text has its quotes dropped before conversion.
            const std::string at = gate.substr(1, gate.size() - 2);
            const int32_t n = ZolOptCmd120::VersionToNumber(at);
            // One version below the gate must fire nothing and show exactly one box; at the gate
            // the row fires the same ids as at version 99.
            EXPECT_TRUE(call(version_text(n - 1)).empty()) << "one version below its gate";
            EXPECT_EQ(boxes().size(), 1u);
            EXPECT_EQ(call(at), fired) << "at its gate";
        }
    }
}
