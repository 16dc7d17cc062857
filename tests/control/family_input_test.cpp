// Command-input requests: the cursor inputs hand the control's state properties to the
// host by reference and their flags by the true-only rule, taken once before the first
// event; the selection and debug requests pass the caller's variables.
#include "family_harness.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using platform::com::Variant;

namespace {

class InputTest : public FamilyTest {
  protected:
    void SetUp() override {
        FamilyTest::SetUp();
        ctl->ResetInputState();
        // Distinct values, so that a parameter taken from the wrong property shows.
        ctl->msg = "点を指示";
        ctl->Cursor = 2;
        ctl->Rubber = 3;
        ctl->nDrag = 4;
        ctl->CursorColor = 5;
        ctl->CursorStyle = 6;
        ctl->CursorWidth = 7;
        ctl->RubberColor = 8;
        ctl->RubberStyle = 9;
        ctl->RubberWidth = 10;
        ctl->DragColor = 11;
        ctl->DragStyle = 12;
        ctl->DragWidth = 13;
        ctl->sizeX = 1.5;
        ctl->sizeY = 2.5;
        ctl->x0 = 3.5;
        ctl->y0 = 4.5;
        ctl->x1 = 5.5;
        ctl->y1 = 6.5;
        ctl->x3 = 7.5;
        ctl->y3 = 8.5;
        ctl->z3 = 9.5;
        ctl->x4 = 10.5;
        ctl->y4 = 11.5;
        ctl->z4 = 12.5;
        host.clear_events();
    }

    // The 24 settings as ZolGCINStart and ZolGCIN2 receive them, with the given flags.
    static std::string settings(int snap, int button_up, int ctrl, int stream, int auto_drag) {
        return "BSTR& \"点を指示\", I2& " + std::to_string(snap) + ", I2& " +
               std::to_string(button_up) +
               ", I4& 2, I4& 3, I4& 4, I4& 5, I4& 6, I4& 7, I4& 8, I4& 9, I4& 10, I4& 11, I4& 12, "
               "I4& 13, R8& 1.5, R8& 2.5, R8& 3.5, R8& 4.5, R8& 5.5, R8& 6.5, I2& " +
               std::to_string(ctrl) + ", I2& " + std::to_string(stream) + ", I2& " +
               std::to_string(auto_drag);
    }
};

}  // namespace

TEST_F(InputTest, StartGCINSendsPointsSettingsAndFlagsTakenBeforeTheFirstEvent) {
    ctl->Snap = -1;
    ctl->ButtonUp = 1;  // not the command's true: sent as 0
    ctl->bCTRLIgnoreStrictSnap = -1;
    ctl->bStream = 0;
    ctl->bAutoDrag = -1;
    ctl->bNoDoc = -1;
    ctl->bNoView = 1;
    ctl->bAutoRotate = 0;
    // During the first event the host moves the second point and drops bAutoDrag; during
    // the second it rewrites a cursor setting.
    host.sink().override_answer(263, [this](std::span<Variant> a) {
        a[0].r8_value() = 70;
        ctl->bAutoDrag = 0;
    });
    host.sink().override_answer(3, [](std::span<Variant> a) { a[3].i4_value() = 99; });
    check({.request = "HostStartGCIN",
           .events = {"263(R8& 7.5, R8& 8.5, R8& 9.5, R8& 10.5, R8& 11.5, R8& 12.5, I2& 1, I2& 0, "
                      "I2& 0)",
                      "3(" + settings(1, 0, 1, 0, 1) + ")"}});
    host.sink().clear_override(263);
    host.sink().clear_override(3);
    EXPECT_EQ(ctl->x3, 70) << "the points travel by reference";
    EXPECT_EQ(ctl->Cursor, 99) << "the settings travel by reference";
}

TEST_F(InputTest, RunGCIN2FetchesTheInputIntoTheProperties) {
    ctl->Snap = 0;
    ctl->ButtonUp = -1;
    ctl->bCTRLIgnoreStrictSnap = 0;
    ctl->bStream = -1;
    ctl->bAutoDrag = -1;
    const std::string blanks(27, ' ');
    const std::string values =
        "318(I4& 0, I4& 0, I4& 0, I4& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, "
        "I4& 0, I4& 0, I4& 0, I4& 0, BSTR& \"" +
        blanks + "\")";
    const std::string titles = "255(BSTR& \"" + blanks + "\", BSTR& \"" + blanks + "\", I2& 0)";
    const std::string rest =
        "264(R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, R8& 0, "
        "R8& 0, R8& 0)";
    const std::vector<std::string> events = {"221(" + settings(0, 1, 0, 1, 1) + ")", values, titles,
                                             rest};

    // A silent host leaves every property as it was.
    check({.request = "HostRunGCIN2", .events = events, .silent = true});
    EXPECT_EQ(ctl->mcx, 0);
    EXPECT_EQ(ctl->Str, blanks);
    EXPECT_EQ(ctl->ZolwinDocName, blanks);

    check({.request = "HostRunGCIN2",
           .events = events,
           .answers = {{318, 0, Variant::i4(120)},
                       {318, 5, Variant::r8(-3.25)},
                       {318, 12, Variant::i4(1)},
                       {318, 15, Variant::i4(13)},
                       {318, 16, Variant::bstr("入力")},
                       {255, 0, Variant::bstr("図面1")},
                       {255, 1, Variant::bstr("ビュー1")},
                       {264, 0, Variant::r8(1.25)},
                       {264, 13, Variant::r8(-8)}}});
    EXPECT_EQ(ctl->mcx, 120);
    EXPECT_EQ(ctl->gcy, -3.25);
    EXPECT_EQ(ctl->sw, 1);
    EXPECT_EQ(ctl->key, 13);
    EXPECT_EQ(ctl->Str, "入力");
    EXPECT_EQ(ctl->ZolwinDocName, "図面1");
    EXPECT_EQ(ctl->ZolwinViewName, "ビュー1");
    EXPECT_EQ(ctl->vcx, 1.25);
    EXPECT_EQ(ctl->sczUp, -8);
}

TEST_F(InputTest, SelectionAndDebugRequests) {
    check_all({
        {.request = "HostSelectStart", .events = {"2()"}},
        // The result comes back as the host wrote it, not as a Boolean; the count reaches
        // the caller.
        {.request = "HostSelect2",
         .args = {Variant::i4(1), Variant::i4(0)},
         .events = {"222(I4& 1, I4& 0, I2& 0)"},
         .result = "I2 2",
         .args_after = {"I4 1", "I4 17"},
         .answers = {{222, 1, Variant::i4(17)}, {222, 2, Variant::i2(2)}}},
        {.request = "HostSelect2",
         .args = {Variant::i4(1), Variant::i4(5)},
         .events = {"222(I4& 1, I4& 5, I2& 0)"},
         .result = "I2 0",
         .args_after = {"I4 1", "I4 5"},
         .silent = true},
        {.request = "HostDebugPrint",
         .args = {Variant::bstr("デバッグ")},
         .events = {"223(BSTR& \"デバッグ\")"}},
        // None of them is gated.
        {.request = "HostSelectStart", .events = {"2()"}, .version = ""},
    });
}
