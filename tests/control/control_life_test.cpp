// The control's life as a host can shape it: the end of the command holds every later
// request back, the host may let go of its last reference while it answers an event, and
// may take a new one while it is told of the control's end.
#include <gtest/gtest.h>

#include <functional>

#include "control/command_seam.h"
#include "control/server.h"
#include "control_fixture.h"
#include "tests/platform/test_support.h"

using namespace control;
using control_test::ControlTest;
using platform::com::ComPtr;
using platform::com::DispId;
using platform::com::IDispatch;
using platform::com::Variant;

namespace {

constexpr DispId kExit = ev::ZolExitCommand;
constexpr DispId kAddData = 104, kSetCreateDate = 127, kGetLayerStr = 226, kSetLayerStr = 312;

// A command whose start runs what the test gives it.
struct ScriptedCommand final : CommandHandlers {
    void StartCommand(ZolOptCmd120& c) override {
        if (body) body(c);
    }
    void HandleSelectEnd(int16_t, int32_t) override {}
    void HandleGCINEnd() override {}
    void HandleTransDrag() override {}
    void HandleFromDrawingEnd(int16_t) override {}
    void EndCommand() override {}
    std::function<void(ZolOptCmd120&)> body;
};

class LifeTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        set_command_handlers(&command);
        host_version("2, 0, 3, 4");
    }
    void TearDown() override {
        set_command_handlers(nullptr);
        ControlTest::TearDown();
    }
    // The error number a request of the control raises, 0 when none.
    static int error_of(auto&& f) { return test_support::error_of(f); }

    ScriptedCommand command;
};

// ---------------------------------------------------------------- the end holds requests back

TEST_F(LifeTest, AfterTheEndEveryRequestFailsAtOnceUntilTheNextStart) {
    ctl->HostExitCommand();
    host.clear_events();
    int32_t layer = 3;
    std::string name = "x";
    // Typed requests, a request by name, a gated request on a host too old for it (no
    // version box either), the record requests and the input reset.
    EXPECT_EQ(error_of([&] { ctl->HostGetView(); }), 91);
    EXPECT_EQ(error_of([&] { ctl->HostSetLayerName(layer, name); }), 91);
    EXPECT_EQ(error_of([&] { ctl->CallRequest("HostIncNumberUndo", {}); }), 91);
    EXPECT_EQ(error_of([&] { ctl->HostAddData(); }), 91);
    EXPECT_EQ(error_of([&] { ctl->HostGetCurrentTextAtr(); }), 91);
    EXPECT_EQ(error_of([&] { ctl->ResetInputState(); }), 91);
    host_version("2, 0, 0, 0");
    EXPECT_EQ(error_of([&] { ctl->HostRefresh(); }), 91);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(host.events().empty());
    EXPECT_FALSE(ZolOptModule120::gSharedMPZ.exists());

    // The host starts the next command: requests reach it again.
    command.body = [](ZolOptCmd120& c) { c.HostIncNumberUndo(); };
    ASSERT_EQ(host.call("ZolInitCommand", {}), platform::com::S_OK);
    EXPECT_EQ(host.event_ids(), (std::vector<DispId>{224, 126}));
}

TEST_F(LifeTest, RequestDuringWhichTheCommandEndsFailsAndSendsNothingMore) {
    struct Case {
        const char* what;
        DispId ends_in;  // the event during whose answer the host ends the command
        std::function<void()> request;
        std::vector<DispId> events;
    };
    int32_t layer = 3;
    std::string name = "x";
    const Case cases[] = {
        {"an addition: no creation stamp",
         kAddData,
         [&] { ctl->HostAddData(); },
         {kAddData, kExit}},
        {"a get-then-set: no write of the entry",
         kGetLayerStr,
         [&] { ctl->HostSetLayerName(layer, name); },
         {kGetLayerStr, kExit}},
        {"the text style: the record is not taken up again",
         237,
         [&] { ctl->HostGetCurrentTextAtr(); },
         {237, kExit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctl->ZolInitCommand();
        host.clear_events();
        host.sink().override_answer(c.ends_in, [this](std::span<Variant>) {
            ZolOptModule120::gSharedMPZ.reset();
            ctl->HostExitCommand();
        });
        EXPECT_EQ(error_of(c.request), 91);
        EXPECT_EQ(host.event_ids(), c.events);
        EXPECT_FALSE(ZolOptModule120::gSharedMPZ.exists());
        host.sink().clear_override(c.ends_in);
    }
}

// ---------------------------------------------------------------- references

// The host holds the only reference and lets go of it while it answers the first event of a
// call; the control lives to the end of that call (every one of its events reaches the host,
// its answers are stored), and only then terminates: the exit comes last.
TEST_F(LifeTest, HostLettingGoDuringAnEventKeepsTheControlToTheEndOfTheCall) {
    struct Case {
        const char* what;
        DispId first;  // the host lets go while answering this event
        std::function<void(ZolOptCmd120&)> call;
        std::vector<DispId> events;
    };
    const Case cases[] = {
        {"an entry call of the host (two events)",
         255,
         [this](ZolOptCmd120&) {
             std::vector<Variant> args;
             for (int i = 0; i < 4; ++i)
                 args.push_back(Variant::i4(1));
             for (int i = 0; i < 8; ++i)
                 args.push_back(Variant::r8(1));
             for (int i = 0; i < 4; ++i)
                 args.push_back(Variant::i4(1));
             args.push_back(Variant::bstr("s"));
             ComPtr<IDispatch> call_only(host.control());
             DispId id = 0;
             call_only->GetIDOfName("ZolGCINEnd", &id);
             std::vector<Variant> last_first(args.rbegin(), args.rend());
             IDispatch* raw = call_only.get();
             call_only = nullptr;  // the host's reference is the only one
             EXPECT_EQ(
                 raw->Invoke(id, platform::com::DISPATCH_METHOD, last_first, nullptr, nullptr),
                 platform::com::S_OK);
         },
         {255, 264, kExit}},
        {"an addition: the record, then its stamp",
         kAddData,
         [](ZolOptCmd120& c) { EXPECT_EQ(c.HostAddData(), 7); },
         {kAddData, kSetCreateDate, kExit}},
        {"a get-then-set of a layer name",
         kGetLayerStr,
         [](ZolOptCmd120& c) {
             int32_t no = 5;
             std::string name = "名前";
             EXPECT_EQ(c.HostSetLayerName(no, name), -1);
         },
         {kGetLayerStr, kSetLayerStr, kExit}},
        {"a command run by the host's start",
         224,
         [this](ZolOptCmd120&) {
             command.body = [](ZolOptCmd120& c) { c.HostAddData(); };
             ComPtr<IDispatch> call_only(host.control());
             DispId id = 0;
             call_only->GetIDOfName("ZolInitCommand", &id);
             IDispatch* raw = call_only.get();
             call_only = nullptr;
             EXPECT_EQ(raw->Invoke(id, platform::com::DISPATCH_METHOD, {}, nullptr, nullptr),
                       platform::com::S_OK);
         },
         {224, kAddData, kSetCreateDate, kExit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctl = ZolOptCmd120::create();
        host.attach(ctl.get(), DIID___ZolOptCmd120);
        host.clear_events();
        host.sink().override_answer(kAddData, [](std::span<Variant> a) { a[58].i4_value() = 7; });
        std::vector<DispId> fired;
        host.sink().set_observer([&](const host::EventRecord& e) {
            fired.push_back(e.id);
            if (e.id == c.first && host.control()) host.release();
        });
        ZolOptCmd120* raw = ctl.get();
        ctl = nullptr;  // the host's reference is the only one
        c.call(*raw);
        // Every event of the call reached the host, and the termination came after them.
        EXPECT_EQ(fired, c.events);
        host.sink().set_observer(nullptr);
        host.sink().clear_override(kAddData);
    }
}

TEST_F(LifeTest, HostTakingAReferenceWhileToldOfTheEndKeepsALiveControl) {
    const long before = server::live_objects();
    // The host answers the termination's exit by keeping the control for later.
    IDispatch* raw = host.control();
    ComPtr<IDispatch> kept;
    host.sink().override_answer(kExit, [&](std::span<Variant>) {
        if (!kept) kept = ComPtr<IDispatch>(raw);
    });
    ctl = nullptr;
    host.release();  // the last reference: the termination tells the host
    ASSERT_TRUE(kept);
    if (server::live_objects() != before) {
        kept.detach();  // freed under the host's reference: do not touch it again
        FAIL() << "the control was destroyed while the host holds a reference";
    }
    EXPECT_EQ(host.event_ids(), std::vector<DispId>{kExit});
    // The control still answers its properties, and its requests fail: its command ended.
    DispId id = 0;
    ASSERT_EQ(kept->GetIDOfName("Cursor", &id), platform::com::S_OK);
    Variant v;
    EXPECT_EQ(kept->Invoke(id, platform::com::DISPATCH_PROPERTYGET, {}, &v, nullptr),
              platform::com::S_OK);
    EXPECT_EQ(v.i4_value(), 0);
    EXPECT_EQ(error_of([&] { static_cast<ZolOptCmd120*>(raw)->HostIncNumberUndo(); }), 91);
    // Letting go of it now destroys it, without telling the host a second time.
    kept = nullptr;
    EXPECT_EQ(server::live_objects(), before - 1);
    EXPECT_EQ(host.event_ids(), std::vector<DispId>{kExit});
}

}  // namespace
