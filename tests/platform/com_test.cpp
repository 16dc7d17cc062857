// The object model: GUID text form, variants by value and by reference, smart pointers and
// the sink list through which events are fired.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <vector>

#include "platform/com/connection.h"
#include "platform/com/dispatch.h"
#include "platform/com/guid.h"
#include "platform/com/variant.h"
#include "platform/runtime/error.h"

using namespace platform::com;

// Parsing accepts lower case, and text without braces too. str() always prints upper case inside
// braces.
TEST(Guid, ParsesAndPrintsTheRegistryForm) {
    auto g = Guid::parse("{b0f75b8d-156b-4b6c-9a31-983b213d7668}");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->str(), "{B0F75B8D-156B-4B6C-9A31-983B213D7668}");
    EXPECT_EQ(Guid::parse("B0F75B8D-156B-4B6C-9A31-983B213D7668"), g);
}

TEST(Guid, RejectsMalformedText) {
    // The cases are: empty, empty braces, a last group one digit short, a digit that is not hex,
    // '+' for a separator, and no closing brace.
    for (const char* bad :
         {"", "{}", "{B0F75B8D-156B-4B6C-9A31-983B213D766}",
          "{B0F75B8D-156B-4B6C-9A31-983B213D766G}", "{B0F75B8D+156B-4B6C-9A31-983B213D7668}",
          "{B0F75B8D-156B-4B6C-9A31-983B213D7668"}) {
        EXPECT_FALSE(Guid::parse(bad)) << bad;
    }
}

// The type words are 0 for empty, 2 for i2, 3 for i4, 5 for r8, 8 for bstr and 11 for boolean.
// True reads as -1 through i2_value.
TEST(Variant, ByValueKindsCarryTheirTypeWords) {
    EXPECT_EQ(Variant().vt(), 0);
    EXPECT_EQ(Variant::i2(-2).vt(), 2);
    EXPECT_EQ(Variant::i4(5).vt(), 3);
    EXPECT_EQ(Variant::r8(1.5).vt(), 5);
    EXPECT_EQ(Variant::bstr("あ").vt(), 8);
    EXPECT_EQ(Variant::boolean(true).vt(), 11);
    EXPECT_EQ(Variant::boolean(true).i2_value(), -1);
}

// ref() sets 0x4000 over the base type word, and the accessors then give the caller's own variable
// to write.
TEST(Variant, ByReferenceWritesLandInTheCallersVariable) {
    int16_t s = 1;
    int32_t l = 2;
    double d = 3;
    std::string t = "x";
    std::vector<Variant> args{Variant::ref(s), Variant::ref(l), Variant::ref(d), Variant::ref(t)};
    EXPECT_EQ(args[0].vt(), 0x4002);
    EXPECT_EQ(args[1].vt(), 0x4003);
    EXPECT_EQ(args[2].vt(), 0x4005);
    EXPECT_EQ(args[3].vt(), 0x4008);
    args[0].i2_value() = -7;
    args[1].i4_value() = 70000;
    args[2].r8_value() = 0.25;
    args[3].str_value() = "測点";
    EXPECT_EQ(s, -7);
    EXPECT_EQ(l, 70000);
    EXPECT_EQ(d, 0.25);
    EXPECT_EQ(t, "測点");
    // A copy of a reference variant refers to the same variable.
    Variant copy = args[1];
    copy.i4_value() = 9;
    EXPECT_EQ(l, 9);
    // value() detaches.
    Variant v = args[1].value();
    EXPECT_EQ(v.vt(), VT_I4);
    v.i4_value() = 10;
    EXPECT_EQ(l, 9);
}

// The type word shows a reference to a variant, while type() reports the type of the variant
// referred to. target() is that variant itself, so assigning to it changes inner.
TEST(Variant, ReferenceToVariantIsFollowed) {
    Variant inner = Variant::i4(3);
    Variant outer = Variant::ref(inner);
    EXPECT_EQ(outer.vt(), VT_VARIANT | VT_BYREF);
    EXPECT_EQ(outer.type(), VT_I4);
    outer.target() = Variant::boolean(true);
    EXPECT_EQ(inner.vt(), VT_BOOL);
    // A variant referring to itself does not loop.
    Variant self;
    // The variant now refers to itself. type() stops at VT_VARIANT instead of following the
    // reference forever.
    self = Variant::ref(self);
    EXPECT_EQ(self.type(), VT_VARIANT);
}

// A bstr holding "1" is not converted to a number: the wrong accessor throws std::logic_error.
TEST(Variant, WrongTypedAccessIsAProgrammingError) {
    Variant v = Variant::bstr("1");
    EXPECT_THROW(v.i4_value(), std::logic_error);
    EXPECT_THROW(Variant().r8_value(), std::logic_error);
}

namespace {

// A sink that records the events it receives and answers one of them.
class RecordingSink final : public IDispatch {
  public:
    // Only IUnknown and IDispatch are answered, each with one AddRef. Any other interface gets
    // null and E_NOINTERFACE.
    HRESULT QueryInterface(const Guid& iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // refs only counts. The sink lives on the stack and is never deleted by Release.
    uint32_t AddRef() override { return ++refs; }
    uint32_t Release() override { return --refs; }
    HRESULT GetIDOfName(std::string_view, DispId*) override { return DISP_E_UNKNOWNNAME; }
    // The id is recorded before fail runs, so a throwing sink still counts as having had the
    // event. For event 49, the first argument is written, and through a reference variant that
    // write reaches the caller's variable.
    HRESULT Invoke(DispId id, uint16_t, std::span<Variant> args, Variant*, ExcepInfo*) override {
        ids.push_back(id);
        if (fail) fail();
        if (id == 49 && !args.empty()) args[0].r8_value() = 0.002;
        return S_OK;
    }
    uint32_t refs = 0;
    std::vector<DispId> ids;
    std::function<void()> fail;  // throws while the sink handles an event
};

}  // namespace

// advise takes one reference and unadvise gives it back. A cookie that was already unadvised gives
// CONNECT_E_NOCONNECTION.
TEST(SinkList, FiresToTheAdvisedSinkAndReleasesOnUnadvise) {
    RecordingSink sink;
    SinkList list(Guid::from("{F46B01CE-C2F1-43FC-B956-4E3010E97761}"));
    uint32_t cookie = 0;
    ASSERT_EQ(list.advise(&sink, &cookie), S_OK);
    EXPECT_EQ(sink.refs, 1u);
    double scale = 0;
    Variant arg = Variant::ref(scale);
    list.fire(49, std::span<Variant>(&arg, 1));
    EXPECT_EQ(scale, 0.002);
    EXPECT_EQ(sink.ids, std::vector<DispId>{49});
    EXPECT_EQ(list.unadvise(cookie), S_OK);
    EXPECT_EQ(sink.refs, 0u);
    EXPECT_EQ(list.unadvise(cookie), CONNECT_E_NOCONNECTION);
}

// What a failing sink does to the call that fires: an exception becomes the run-time failure
// of that call once every sink has had the event; the kind of failure decides its number.
TEST(SinkList, AnExceptionFromASinkBecomesTheRunTimeFailureOfTheEvent) {
    namespace rt = platform::runtime;
    struct Case {
        const char* what;
        std::function<void()> fail;
        int number;
        std::string description;
    };
    // A RuntimeError passes through unchanged. Any other exception becomes error 440, with the
    // event id and its text. std::bad_alloc becomes error 7, with that error's own description.
    const Case cases[] = {
        {"a run-time error keeps its number and text",
         [] { throw rt::RuntimeError(57, "読めません"); }, 57, "読めません"},
        {"any other failure is an automation error with its text",
         [] { throw std::runtime_error("disk gone"); }, 440,
         "ホストがイベント 49 の処理に失敗しました: disk gone"},
        {"memory", [] { throw std::bad_alloc(); }, 7, rt::error_description(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first sink fails and the second records. The cookie is overwritten, since neither
        // sink is unadvised by it.
        RecordingSink first, second;
        first.fail = c.fail;
        SinkList list(IID_IDispatch);
        uint32_t cookie = 0;
        ASSERT_EQ(list.advise(&first, &cookie), S_OK);
        ASSERT_EQ(list.advise(&second, &cookie), S_OK);
        double scale = 0;
        Variant arg = Variant::ref(scale);
        try {
            list.fire(49, std::span<Variant>(&arg, 1));
            ADD_FAILURE() << "no failure";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.description(), c.description);
        }
        // The other sink had the event all the same.
        EXPECT_EQ(second.ids, std::vector<DispId>{49});
        // The failing sink throws before it writes, so the 0.002 comes from the second sink.
        EXPECT_EQ(scale, 0.002);
        // Empties the list so that the first sink can be advised again on its own.
        list.clear();

        // The only sink fails alike.
        ASSERT_EQ(list.advise(&first, &cookie), S_OK);
        try {
            list.fire(49, std::span<Variant>(&arg, 1));
            ADD_FAILURE() << "no failure";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
        list.clear();
    }
}

// A sink that answers with a failure result is ignored, as event results are.
TEST(SinkList, AFailureResultOfASinkIsIgnored) {
    // Its reference count is fixed, and Invoke always answers DISP_E_EXCEPTION.
    class FailingSink final : public IDispatch {
      public:
        HRESULT QueryInterface(const Guid& iid, void** out) override {
            *out = iid == IID_IDispatch || iid == IID_IUnknown ? this : nullptr;
            return *out ? S_OK : E_NOINTERFACE;
        }
        uint32_t AddRef() override { return 1; }
        uint32_t Release() override { return 1; }
        HRESULT GetIDOfName(std::string_view, DispId*) override { return DISP_E_UNKNOWNNAME; }
        HRESULT Invoke(DispId, uint16_t, std::span<Variant>, Variant*, ExcepInfo*) override {
            return DISP_E_EXCEPTION;
        }
    } failing;
    RecordingSink after;
    SinkList list(IID_IDispatch);
    uint32_t cookie = 0;
    ASSERT_EQ(list.advise(&failing, &cookie), S_OK);
    ASSERT_EQ(list.advise(&after, &cookie), S_OK);
    // Event 7 is fired with no arguments. The failure result raises nothing, and the next sink
    // still gets the event.
    EXPECT_NO_THROW(list.fire(7, {}));
    EXPECT_EQ(after.ids, std::vector<DispId>{7});
}
