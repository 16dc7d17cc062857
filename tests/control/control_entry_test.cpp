// The control as the host sees it: entry methods and properties through the dispatch
// interface, the hand-over to the command, the input reset and the control's end.
#include <gtest/gtest.h>

#include "control/command_seam.h"
#include "control_fixture.h"

using namespace control;
using control_test::ControlTest;
using platform::com::DispId;
using platform::com::Variant;

namespace {

// A command that records what the control hands it.
struct TestCommand final : CommandHandlers {
    void StartCommand(ZolOptCmd120& c) override {
        calls.push_back("start");
        version_seen = ZolOptModule120::gHostVersion;
        control = &c;
        if (on_start) on_start(c);
    }
    void HandleSelectEnd(int16_t sw, int32_t n) override {
        calls.push_back("select " + std::to_string(sw) + " " + std::to_string(n));
    }
    void HandleGCINEnd() override { calls.push_back("gcin"); }
    void HandleTransDrag() override { calls.push_back("drag"); }
    void HandleFromDrawingEnd(int16_t sw) override {
        calls.push_back("pick " + std::to_string(sw));
    }
    void EndCommand() override {
        calls.push_back("end");
        if (control) control->HostExitCommand();
    }
    std::vector<std::string> calls;
    std::string version_seen;
    ZolOptCmd120* control = nullptr;
    std::function<void(ZolOptCmd120&)> on_start;
};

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
    int count(DispId id) {
        int n = 0;
        for (auto e : host.event_ids())
            n += e == id;
        return n;
    }
    TestCommand command;
};

std::vector<Variant> refs(std::vector<int32_t>& v) {
    std::vector<Variant> out;
    for (auto& x : v)
        out.push_back(Variant::ref(x));
    return out;
}

}  // namespace

TEST_F(EntryTest, InitCommandStoresTheHostVersionThenRunsTheCommand) {
    host.set_version("2, 0, 2, 6");
    ASSERT_EQ(host.call("ZolInitCommand", {}), platform::com::S_OK);
    EXPECT_EQ(host.event_ids(), std::vector<DispId>{224});
    EXPECT_EQ(command.calls, std::vector<std::string>{"start"});
    EXPECT_EQ(command.version_seen, "2, 0, 2, 6");
    EXPECT_EQ(ZolOptModule120::gHostVersion, "2, 0, 2, 6");
}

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

    args[0] = Variant::i4(-32768);
    EXPECT_EQ(host.call("ZolFromDrawingEnd", args), platform::com::S_OK);
    EXPECT_EQ(command.calls, std::vector<std::string>{"pick -32768"});
}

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
    EXPECT_EQ(event(0).args.size(), 3u);
    EXPECT_EQ(event(0).args[2].vt, 0x4002);
    EXPECT_EQ(command.calls, std::vector<std::string>{"gcin"});

    // A host that does not answer the titles leaves them as they were.
    host.sink().silence(255);
    ASSERT_EQ(host.call("ZolGCINEnd", args), platform::com::S_OK);
    EXPECT_EQ(ctl->ZolwinDocName, "図面1");
}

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

TEST_F(EntryTest, PropertiesHaveTheirDispatchIds) {
    auto* disp = static_cast<platform::com::IDispatch*>(ctl.get());
    struct Case {
        const char* name;
        DispId id;
    } cases[] = {{"mcx", 0x40030000},           {"Str", 0x4003001E},
                 {"Snap", 0x40030022},          {"bAutoRotate", 0x40030041},
                 {"FDgcy2", 0x4003004D},        {"ZolInitCommand", 0x60030000},
                 {"ZolUrgentExit", 0x60030006}, {"ZolRestartCommand", 0x60030017}};
    for (const auto& c : cases) {
        DispId id = 0;
        ASSERT_EQ(disp->GetIDOfName(c.name, &id), platform::com::S_OK) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
    ASSERT_EQ(host.put_property("Snap", Variant::i4(5)), platform::com::S_OK);
    EXPECT_EQ(ctl->Snap, -1);
    EXPECT_EQ(host.get_property("Snap").vt(), platform::com::VT_BOOL);
    ASSERT_EQ(host.put_property("CursorColor", Variant::bstr("255")), platform::com::S_OK);
    EXPECT_EQ(host.get_property("cursorcolor").i4_value(), 255);
    EXPECT_EQ(host.put_property("CursorColor", Variant::bstr("x")),
              platform::com::DISP_E_EXCEPTION);
}

TEST_F(EntryTest, NewControlStartsAtZeroAndResetSetsTheInputDefaults) {
    EXPECT_EQ(ctl->Cursor, 0);
    EXPECT_EQ(ctl->Str, "");
    EXPECT_EQ(ctl->bNoDoc, 0);
    host.sink().override_answer(15, [](std::span<Variant> a) { a[0].i4_value() = 255; });
    ctl->mcx = 5;
    ctl->FDgcx1 = 2;
    ctl->ResetInputState();
    EXPECT_EQ(host.event_ids(), (std::vector<DispId>{4, 15}));
    EXPECT_EQ(ctl->CursorColor, 255);
    EXPECT_EQ(ctl->RubberColor, 255);
    EXPECT_EQ(ctl->DragColor, -1);
    EXPECT_EQ(ctl->DragWidth, -1);
    EXPECT_EQ(ctl->Cursor, 1);
    EXPECT_EQ(ctl->Str, std::string(27, ' '));
    EXPECT_EQ(ctl->msg, std::string(27, ' '));
    EXPECT_EQ(ctl->mcx, 0);
    EXPECT_EQ(ctl->FDgcx1, 0);
    EXPECT_EQ(ctl->bNoDoc, -1);
    EXPECT_EQ(ctl->bAutoDrag, -1);
    EXPECT_EQ(ctl->bStream, 0);
}

TEST_F(EntryTest, ExitCommandEmptiesTheRecordArrayAndTellsTheHost) {
    ZolOptModule120::gMPZArray.redim(4);
    auto held = ZolOptModule120::gMPZArray.at(3).hold();
    ctl->HostExitCommand();
    EXPECT_EQ(host.event_ids(), std::vector<DispId>{1});
    EXPECT_EQ(ZolOptModule120::gMPZArray.ubound(), 0);
    EXPECT_FALSE(ZolOptModule120::gMPZArray.at(0).exists());
}

TEST_F(EntryTest, DestroyingTheControlTellsTheHostOnceMore) {
    ctl.reset();  // only the host holds it now
    host.release();
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(ZolOptModule120::gMPZArray.ubound(), 0);
}

TEST_F(EntryTest, UrgentExitEndsTheCommandAndDestructionAddsOneMoreExit) {
    command.on_start = [](ZolOptCmd120&) {};
    host.call("ZolInitCommand", {});
    host.call("ZolUrgentExit", {});
    EXPECT_EQ(count(1), 1);
    ctl.reset();
    host.release();
    EXPECT_EQ(count(1), 2);
}

TEST_F(EntryTest, HostMayLetGoOfTheControlWhileAnEventIsFiring) {
    // The host drops its last reference from inside its answer to the version request; the
    // control must live until the entry call returns.
    ctl.reset();
    host.sink().override_answer(224, [this](std::span<Variant>) { host.release(); });
    platform::com::ComPtr<platform::com::IDispatch> keep_for_call(host.control());
    platform::com::DispId id = 0;
    keep_for_call->GetIDOfName("ZolInitCommand", &id);
    auto* raw = keep_for_call.get();
    keep_for_call = nullptr;  // the host's own reference is now the only one
    raw->AddRef();            // the call's own reference, as a caller holds one across a call
    Variant result;
    EXPECT_EQ(raw->Invoke(id, platform::com::DISPATCH_METHOD, {}, &result, nullptr),
              platform::com::S_OK);
    EXPECT_EQ(command.calls, std::vector<std::string>{"start"});
    raw->Release();  // the last reference: termination fires the exit
    EXPECT_EQ(count(1), 1);
}

TEST_F(EntryTest, EntryCallWithTheWrongArgumentsFails) {
    platform::com::ExcepInfo err;
    EXPECT_EQ(host.call("ZolSelectEnd", {Variant::i4(1)}, &err), platform::com::DISP_E_EXCEPTION);
    EXPECT_EQ(err.number, 450);
    EXPECT_EQ(host.call("ZolSelectEnd", {Variant::bstr("x"), Variant::i4(1)}, &err),
              platform::com::DISP_E_EXCEPTION);
    EXPECT_EQ(err.number, 13);
    EXPECT_EQ(host.call("NoSuchMethod", {}), platform::com::DISP_E_UNKNOWNNAME);
}
