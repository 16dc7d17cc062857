// The plain controls as dialogs use them, driven through scripts: lists chosen by text,
// combo boxes edited and chosen, frames hiding their children, tabs, key-press filtering
// and swallowing, text selection and check boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "ui/ui.h"
#include "ui_test_util.h"

using platform::runtime::RuntimeError;
using ui::Script;

namespace {

using ui_test::error_of;

// Runs a script on a new form of class F and returns the form; a script error fails the
// test with its message.
template <class F>
std::shared_ptr<F> run(Script& s) {
    // The Runtime feeds the script's steps to the form for this scope; a ModalAbort adds a failure
    // but still returns the form, so the test can check its state afterwards.
    ui::Runtime rt(s);
    auto f = std::make_shared<F>();
    try {
        ui::ShowModal(f);
    } catch (const ui::ModalAbort& e) {
        ADD_FAILURE() << e.message();
    }
    // Also fails the test when the form closed before every step was used, reporting where the
    // script stopped.
    EXPECT_TRUE(s.done()) << "script left unfinished at " << s.position();
    return f;
}

// The message of the script error a script ends in.
template <class F>
std::string script_error(Script& s) {
    // Returns "no script error" when the form ends normally, so a caller's find for the expected
    // message fails instead of passing.
    ui::Runtime rt(s);
    try {
        ui::ShowModalNew<F>();
    } catch (const ui::ScriptError& e) {
        // A ScriptError must also leave the Runtime marked as failed.
        EXPECT_TRUE(rt.failed());
        return e.message();
    }
    return "no script error";
}

// LstPaper is a list box, Combo12 an editable combo box and Combo13 a drop-down list, and every
// Click or Change handler logs its control and text.
class Lists : public ui::Form {
  public:
    ui::ListBox LstPaper{*this, "LstPaper"};
    ui::ComboBox Combo12{*this, "Combo12"};
    ui::ComboBox Combo13{*this, "Combo13"};
    std::vector<std::string> log;
    Lists() : Form("Lists") {
        // The style is set in the constructor, before Form_Load fills the items.
        Combo13.SetStyle(ui::combo_style::kDropdownList);
        LstPaper.Click = [this] { log.push_back("Paper " + LstPaper.Text()); };
        Combo12.Click = [this] { log.push_back("12 click " + Combo12.Text()); };
        Combo12.Change = [this] { log.push_back("12 change " + Combo12.Text()); };
        Combo13.Click = [this] { log.push_back("13 click " + Combo13.Text()); };
    }
    void Form_Load() override {
        for (const char* p : {"A0", "A1", "A2", "A3", "A4"})
            LstPaper.AddItem(p);
        // Setting the index in code fires Click, so the log starts with "Paper A1"; the two combo
        // boxes below add "12 change 1.5" and "13 click 001:道路" in the same way.
        LstPaper.SetListIndex(1);
        for (const char* h : {"1.0", "1.2", "1.5", "2.0"})
            Combo12.AddItem(h);
        Combo12.SetText("1.5");
        // The item "002:" has nothing after its colon, and the SetText test of Combo13 chooses it.
        for (const char* l : {"001:道路", "002:", "200:境界"})
            Combo13.AddItem(l);
        Combo13.SetListIndex(0);
    }
};

// Choosing A3 a second time logs nothing more, so the log gains only "Paper A3" and "13 click
// 200:境界" after the three load entries.
TEST(ListControls, ChooseByTextFiresClickOnlyOnChange) {
    Script s = Script()
                   .choose("Lists", "LstPaper", "A3")
                   .choose("Lists", "LstPaper", "A3")
                   .choose("Lists", "Combo13", "200:境界")
                   .close("Lists");
    auto f = run<Lists>(s);
    EXPECT_EQ(f->LstPaper.ListIndex(), 3);
    EXPECT_EQ(f->Combo13.Text(), "200:境界");
    std::vector<std::string> expected = {"Paper A1", "12 change 1.5", "13 click 001:道路",
                                         "Paper A3", "13 click 200:境界"};
    EXPECT_EQ(f->log, expected);

    Script missing = Script().choose("Lists", "LstPaper", "B5");
    std::string msg = script_error<Lists>(missing);
    EXPECT_NE(msg.find("no item \"B5\""), std::string::npos) << msg;
    // The message names the missing item and then lists the items that exist.
    EXPECT_NE(msg.find("\"A0\", \"A1\""), std::string::npos) << msg;
}

// Each typed key fires Change: "5" gives 2.25, and the two backspaces give 2.2 and 2.; choosing
// 1.0 from the list logs only Click.
TEST(ListControls, EditableComboTakesTextDropDownListDoesNot) {
    Script s = Script()
                   .set("Lists", "Combo12", "2.2")
                   .type("Lists", "Combo12", "5{BS}{BS}")
                   .choose("Lists", "Combo12", "1.0")
                   .close("Lists");
    auto f = run<Lists>(s);
    EXPECT_EQ(f->Combo12.Text(), "1.0");
    EXPECT_EQ(f->Combo12.ListIndex(), 0);
    std::vector<std::string> expected = {"12 change 1.5", "12 change 2.2", "12 change 2.25",
                                         "12 change 2.2", "12 change 2.",  "12 click 1.0"};
    // Keeps the entries that begin with "12" (rfind at 0 tests the prefix), dropping the Paper and
    // Combo13 entries made at load.
    f->log.erase(std::remove_if(f->log.begin(), f->log.end(),
                                [](const std::string& l) { return l.rfind("12", 0) != 0; }),
                 f->log.end());
    EXPECT_EQ(f->log, expected);

    Script typed = Script().set("Lists", "Combo13", "999:x");
    EXPECT_NE(script_error<Lists>(typed).find("Combo13 is a drop-down list"), std::string::npos);

    // In code a drop-down list takes only the text of one of its items.
    Lists l;
    l.Form_Load();
    // In code, text equal to an item chooses that item (index 1 here); text that matches no item
    // raises kReadOnlyText.
    l.Combo13.SetText("002:");
    EXPECT_EQ(l.Combo13.ListIndex(), 1);
    EXPECT_EQ(error_of([&] { l.Combo13.SetText("003:"); }), ui::err::kReadOnlyText);
}

// The choice follows its item: inserting "first" at 0 moves "b" to index 2, removing index 0 moves
// it back, and removing "b" itself leaves no choice.
TEST(ListControls, ItemsKeepTheChoiceAcrossInsertAndRemove) {
    ui::ListBox l("l");
    for (const char* t : {"a", "b", "c"})
        l.AddItem(t);
    l.SetListIndex(1);
    l.AddItem("first", 0);
    EXPECT_EQ(l.Text(), "b");
    l.RemoveItem(0);
    EXPECT_EQ(l.Text(), "b");
    l.RemoveItem(1);
    EXPECT_EQ(l.ListIndex(), -1);
    EXPECT_EQ(l.Text(), "");
    // Two items ("a", "c") remain, so index 2 is out of range for SetListIndex, for List and for
    // RemoveItem, and 4 is past the end for AddItem.
    EXPECT_EQ(error_of([&] { l.SetListIndex(2); }), ui::err::kInvalidProperty);
    EXPECT_EQ(error_of([&] { l.List(5); }), ui::err::kInvalidIndex);
    EXPECT_EQ(error_of([&] { l.RemoveItem(2); }), platform::runtime::err::kInvalidCall);
    EXPECT_EQ(error_of([&] { l.AddItem("x", 4); }), platform::runtime::err::kInvalidCall);
}

// A condition tab page: a check box showing or hiding its frame, a tab control.
class Conditions : public ui::Form {
  public:
    ui::TabControl SSTab1{*this, "SSTab1"};
    ui::CheckBox Check1{*this, "Check1"};
    ui::Frame Frame1{*this, "Frame1"};
    ui::TextBox Text1{*this, "Text1"};
    ui::Frame Frame2{*this, "Frame2"};
    ui::CommandButton cmdInner{*this, "cmdInner"};
    ui::TextBox txtStd{*this, "txtStd"};
    std::vector<int> clicks;
    std::vector<int> previous_tabs;
    Conditions() : Form("Conditions") {
        // Tab 0 holds Check1 and Frame1 with Text1, tab 1 holds Frame2 with cmdInner, and tab 2
        // holds txtStd.
        SSTab1.SetTabs(3);
        SSTab1.SetTabCaption(0, "条件1");
        SSTab1.SetTabCaption(1, "条件2");
        SSTab1.SetTabCaption(2, "標準");
        SSTab1.Place(0, Check1);
        SSTab1.Place(0, Frame1);
        Text1.SetContainer(Frame1);
        SSTab1.Place(1, Frame2);
        cmdInner.SetContainer(Frame2);
        SSTab1.Place(2, txtStd);
        // Disabling Frame2 leaves cmdInner unusable, and a script click on it fails.
        Frame2.SetEnabled(false);
        Check1.Click = [this] {
            clicks.push_back(Check1.Value());
            Frame1.SetVisible(Check1.Value() == 1);
        };
        // Click receives the tab that was shown before, so previous_tabs records each switch.
        SSTab1.Click = [this](int PreviousTab) { previous_tabs.push_back(PreviousTab); };
        // Swallows '!' by setting KeyAscii to 0 and hides Frame1, which also holds this text box.
        Text1.KeyPress = [this](int& KeyAscii) {
            if (KeyAscii != '!') return;
            KeyAscii = 0;
            Frame1.SetVisible(false);
        };
    }
    void Form_Load() override {
        // Switching tabs in code fires Click too, so previous_tabs gets 0 here; Frame1 starts
        // hidden because Check1 does not start at 1.
        SSTab1.SetTab(2);
        Frame1.SetVisible(Check1.Value() == 1);
    }
};

// Trace: the tab switch logs 2; the check logs 1 and shows Frame1; the click toggles to 0 and
// hides it; the next check logs 1; the last check leaves the value unchanged and logs nothing.
// That gives clicks {1, 0, 1}.
TEST(Containers, FrameHidesItsChildrenAndTabsShowTheirPage) {
    Script s = Script()
                   .tab("Conditions", "SSTab1", "条件1")
                   .check("Conditions", "Check1", 1)
                   .set("Conditions", "Text1", "K*")
                   .click("Conditions", "Check1")
                   .check("Conditions", "Check1", 1)
                   .check("Conditions", "Check1", 1)
                   .close("Conditions");
    auto f = run<Conditions>(s);
    EXPECT_EQ(f->clicks, (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(f->Text1.shown());
    EXPECT_EQ(f->Text1.Text(), "K*");
    EXPECT_EQ(f->previous_tabs, (std::vector<int>{0, 2}));
    EXPECT_FALSE(f->txtStd.shown()) << "on another tab";
    EXPECT_FALSE(f->cmdInner.usable());

    // Each case runs on a fresh form, so the second case shows that Text1 stays hidden on its own
    // tab until Check1 is set.
    struct Case {
        Script script;
        const char* message;
    } cases[] = {
        {Script().set("Conditions", "Text1", "x"), "Text1 is not visible"},
        {Script()
             .set("Conditions", "txtStd", "x")
             .tab("Conditions", "SSTab1", "条件1")
             .set("Conditions", "Text1", "y"),
         "Text1 is not visible"},
        {Script().tab("Conditions", "SSTab1", "条件2").click("Conditions", "cmdInner"),
         "cmdInner is disabled"},
        {Script().tab("Conditions", "SSTab1", "条件9"),
         "no tab \"条件9\" (\"条件1\", \"条件2\", \"標準\")"},
        {Script().check("Conditions", "SSTab1", 1), "SSTab1 is a tab control"},
    };
    for (auto& c : cases) {
        std::string msg = script_error<Conditions>(c.script);
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
}

// The '!' hides Frame1 while Text1 has the focus, so the focus is taken away and the following 'x'
// reaches no control.
TEST(Containers, HidingTheFocusedControlsFrameTakesTheFocusAway) {
    Script s = Script()
                   .tab("Conditions", "SSTab1", "条件1")
                   .check("Conditions", "Check1", 1)
                   .type("Conditions", "Text1", "!x")
                   .close("Conditions");
    auto f = run<Conditions>(s);
    EXPECT_EQ(f->ActiveControl(), nullptr);
    EXPECT_EQ(f->Text1.Text(), "") << "the key after the hiding went nowhere";
    // Tabs are numbered 0 to 2, so 3 is out of range.
    EXPECT_EQ(error_of([&] { f->SSTab1.SetTab(3); }), ui::err::kInvalidProperty);
}

// Key filters as dialogs write them.
class Keys : public ui::Form {
  public:
    ui::TextBox txtScale{*this, "txtScale"};    // digits only; others warned but entered
    ui::TextBox txtDigits{*this, "txtDigits"};  // non-digits swallowed
    ui::TextBox txtUpper{*this, "txtUpper"};    // letters raised to upper case
    ui::TextBox txtEn{*this, "txtEn"};          // Enter reformats and moves on
    ui::TextBox txtNext{*this, "txtNext"};
    int enters = 0;
    Keys() : Form("Keys") {
        txtScale.KeyPress = [this](int& KeyAscii) { txtScale_KeyPress(KeyAscii); };
        // Lets through backspace (ASCII 8) and the digits, and swallows every other key.
        txtDigits.KeyPress = [](int& KeyAscii) {
            if (KeyAscii != 8 && (KeyAscii < '0' || KeyAscii > '9')) KeyAscii = 0;
        };
        txtUpper.KeyPress = [](int& KeyAscii) {
            // Subtracting 32 turns an ASCII lower-case letter into its upper-case form.
            if (KeyAscii >= 'a' && KeyAscii <= 'z') KeyAscii -= 32;
        };
        txtEn.KeyPress = [this](int& KeyAscii) { txtEn_KeyPress(KeyAscii); };
        // On focus the whole text is selected, its length counted in characters by utf8_length, so
        // the next typed key replaces it.
        for (ui::TextBox* t : {&txtEn, &txtNext})
            t->GotFocus = [t] {
                t->SetSelStart(0);
                t->SetSelLength(static_cast<int>(ui::utf8_length(t->Text())));
            };
    }
    void Form_Load() override {
        txtEn.SetText("2.0");
        txtNext.SetText("旧値");
    }
    void txtScale_KeyPress(int& KeyAscii) {
        // Enter (ASCII 13) is swallowed and counted.
        if (KeyAscii == 13) {
            KeyAscii = 0;
            ++enters;
            return;
        }
        if (KeyAscii == 8) return;
        // A key that is not a number on its own gets a warning, but KeyAscii is left as it is, so
        // the key is still entered.
        if (!platform::runtime::is_number(std::string(1, static_cast<char>(KeyAscii))))
            ui::MsgBox("数値を入力してください", ui::mb::kExclamation);
    }
    void txtEn_KeyPress(int& KeyAscii) {
        if (KeyAscii != 13) return;
        KeyAscii = 0;
        txtNext.SetFocus();
    }
};

// Trace: "a" is warned but entered, and "{BS}2" then makes "12"; in txtEn the focus selects "2.0",
// "1" replaces it, and Enter moves to txtNext, whose "旧値" is selected and replaced by "9".
TEST(TextBoxes, KeyPressFiltersSwallowsAndChangesKeys) {
    Script s = Script()
                   .type("Keys", "txtScale", "1a")
                   .expect_msgbox("数値を入力してください", ui::answer::kOk)
                   .keys("Keys", "{BS}2{ENTER}")
                   .type("Keys", "txtDigits", "1x2-3")
                   .type("Keys", "txtUpper", "ab1")
                   .type("Keys", "txtEn", "1.5{ENTER}9")
                   .close("Keys");
    auto f = run<Keys>(s);
    EXPECT_EQ(f->txtScale.Text(), "12");
    EXPECT_EQ(f->enters, 1);
    EXPECT_EQ(f->txtDigits.Text(), "123");
    EXPECT_EQ(f->txtUpper.Text(), "AB1");
    EXPECT_EQ(f->txtEn.Text(), "1.5") << "the selected text was replaced by what was typed";
    EXPECT_EQ(f->txtNext.Text(), "9") << "Enter moved the focus, which selected the old text";
}

// Positions count characters, not bytes: in 道路中心線 start 2 and length 2 select 中心, and after the
// replacement the caret stands just past X, at 3.
TEST(TextBoxes, SelectionCountsCharactersAndEditsInPlace) {
    ui::TextBox t("t");
    t.SetText("道路中心線");
    t.SetSelStart(2);
    t.SetSelLength(2);
    EXPECT_EQ(t.SelText(), "中心");
    t.SetSelText("X");
    EXPECT_EQ(t.Text(), "道路X線");
    EXPECT_EQ(t.SelStart(), 3);
    // A start past the end is clamped to the text length of 4, and there a length of 5 becomes 0.
    t.SetSelStart(99);
    EXPECT_EQ(t.SelStart(), 4);
    t.SetSelLength(5);
    EXPECT_EQ(t.SelLength(), 0);
    EXPECT_EQ(error_of([&] { t.SetSelStart(-1); }), ui::err::kInvalidProperty);
    EXPECT_EQ(error_of([&] { t.SetSelLength(-1); }), ui::err::kInvalidProperty);
}

// 2 is a valid value, 3 is not, and toggle from 2 gives 1.
TEST(TextBoxes, CheckBoxValueRange) {
    ui::CheckBox c("c");
    c.SetValue(2);
    EXPECT_EQ(c.Value(), 2);
    c.toggle();
    EXPECT_EQ(c.Value(), 1);
    EXPECT_EQ(error_of([&] { c.SetValue(3); }), ui::err::kInvalidProperty);
}

}  // namespace
