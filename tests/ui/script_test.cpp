// The script format (reading, writing back, malformed lines), key texts, the driver's
// errors, and the observer's printed account of a run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/screen/screen.h"
#include "ui/ui.h"

using ui::Action;
using ui::Script;
using ui::ScriptParseError;

namespace {

TEST(ScriptFormat, ReadsEveryActionAndWritesItBack) {
    const char* text = R"(# a run through the dialogs
set frmPict.txtScale "500"
type frmINI.txtEn "1.5{ENTER}"     # trailing comment
keys frmEditFile "^{HOME}"
choose frmPict.LstPaper A3
check frmPlotProp.Check1 1
tab frmPlotProp.SSTab1 "条件1"
drive frmFile.Drv "/"
folder frmFile.Dir "/tmp/a b"
file frmFile.File "site.csv"
click BComDlg.cmdOK
click frmEditFile.flg 3 2
dblclick frmEditFile.Grid1 3 2
focus frmINI.txtEn
close frmPict
resize HelpDlg 7000 -0

answer msgbox OK
expect msgbox "作図完了 !" ok
expect msgbox "13\r\n値の型が合いません" Cancel
answer input "text \"quoted\" \\ \x41"
expect input "規定値を入力してください。" ""
cancel input
cursor 100 -200
call urgent-exit
scroll frmEditFile.flg 120
colour 12
colour cancel
)";
    Script s = Script::parse(text, "run.txt");
    ASSERT_EQ(s.actions().size(), 26u);
    const Action& type = s.actions()[1];
    EXPECT_EQ(type.kind, Action::Kind::kType);
    EXPECT_EQ(type.form, "frmINI");
    EXPECT_EQ(type.control, "txtEn");
    EXPECT_EQ(type.text, "1.5{ENTER}");
    // The origin is the name passed to parse plus the 1-based line in the text. The leading
    // comment line still counts, so the type action on the third line reads "run.txt:3". Its
    // trailing "# trailing comment" is not part of the text.
    EXPECT_EQ(type.origin, "run.txt:3");
    EXPECT_EQ(s.actions()[3].text, "A3");
    // Index 10 is "click frmEditFile.flg 3 2": the row and column land in a and b and set cell.
    // The plain click at index 9 leaves cell false.
    EXPECT_EQ(s.actions()[10].a, 3);
    EXPECT_EQ(s.actions()[10].b, 2);
    EXPECT_TRUE(s.actions()[10].cell);
    EXPECT_FALSE(s.actions()[9].cell);
    // The OK button word is read into a as a ui::answer value, not kept as text.
    EXPECT_EQ(s.actions()[15].a, ui::answer::kOk);
    EXPECT_EQ(s.actions()[16].text, "作図完了 !");
    EXPECT_EQ(s.actions()[17].text, "13\r\n値の型が合いません");
    EXPECT_EQ(s.actions()[17].a, ui::answer::kCancel);
    EXPECT_EQ(s.actions()[18].text, "text \"quoted\" \\ A");
    EXPECT_EQ(s.actions()[20].kind, Action::Kind::kCancelInput);
    EXPECT_EQ(s.actions()[22].text, "urgent-exit");
    EXPECT_EQ(s.actions()[23].kind, Action::Kind::kScroll);
    EXPECT_EQ(s.actions()[23].a, 120);
    // to_string writes an action back in script syntax; a number needs no quotes.
    EXPECT_EQ(s.actions()[23].to_string(), "scroll frmEditFile.flg 120");
    EXPECT_EQ(s.actions()[24].kind, Action::Kind::kColour);
    EXPECT_EQ(s.actions()[24].a, 12);
    EXPECT_EQ(s.actions()[25].to_string(), "colour cancel");

    // Written back and read again, the script is the same.
    Script again = Script::parse(s.text());
    // Every parsed and re-parsed action must compare equal. The builder actions below carry
    // origins like "action 2", yet they equal parsed ones with file origins, so equality must
    // leave origin out.
    EXPECT_EQ(again.actions(), s.actions());
    // Written back, the carriage return and line feed become \r\n escapes again inside quotes.
    EXPECT_EQ(s.actions()[17].to_string(), "expect msgbox \"13\\r\\n値の型が合いません\" Cancel");

    // The builder makes the same actions.
    Script built = Script()
                       .type("frmINI", "txtEn", "1.5{ENTER}")
                       .answer_msgbox(ui::answer::kOk)
                       .colour(12)
                       .colour(std::nullopt);
    // Builder index 0 matches parsed index 1 (type), 1 matches 15 (answer msgbox), 2 and 3 match
    // 24 and 25 (colour 12 and colour cancel, the latter from std::nullopt).
    EXPECT_EQ(built.actions()[0], s.actions()[1]);
    EXPECT_EQ(built.actions()[1], s.actions()[15]);
    EXPECT_EQ(built.actions()[2], s.actions()[24]);
    EXPECT_EQ(built.actions()[3], s.actions()[25]);
    // A builder action's origin is "action N", with N its 1-based place in the chain.
    EXPECT_EQ(built.actions()[1].origin, "action 2");
}

TEST(ScriptFormat, MalformedLinesNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"clik BComDlg.cmdOK", 1, "unknown action \"clik\""},
        {"\n\nclick BComDlg", 3, "expected FORM.CONTROL"},
        {"click BComDlg.cmdOK extra", 1, "expected: click FORM.CONTROL [ROW COL]"},
        {"dblclick f.g 1", 1, "expected: dblclick FORM.CONTROL ROW COL"},
        {"set f.t \"open", 1, "is not closed"},
        {"set f.t \"a\"b", 1, "followed by a blank"},
        {"set f.t a\"b", 1, "a quote inside a word"},
        {"set f.t \"\\q\"", 1, "unknown escape \\q"},
        {"set f.t \"\\x4\"", 1, "two hexadecimal digits"},
        {"set f.t \"\\xff\"", 1, "not valid UTF-8"},
        {"check f.c 7", 1, "0, 1 or 2"},
        {"check f.c one", 1, "expected a whole number"},
        {"cursor 1 99999999999", 1, "(out of range)"},
        {"type f.t \"{HOME\"", 1, "bad key text"},
        {"type f.t \"{NOPE}\"", 1, "unknown key {NOPE}"},
        {"keys f \"+\"", 1, "a modifier has no key"},
        {"answer msgbox Maybe", 1, "unknown button \"Maybe\""},
        {"answer", 1, "needs \"msgbox\" or \"input\""},
        {"cancel msgbox", 1, "answer msgbox Cancel"},
        {"call \"two words\"", 1, "bad hook name"},
        {"colour -3", 1, "a colour number is 0 or more"},
        {"colour red", 1, "expected a whole number"},
        {"set 1f.t x", 1, "bad form name \"1f\""},
        {"set f.t-x x", 1, "bad control name \"t-x\""},
        {"close f.g", 1, "bad form name \"f.g\""},
        {"\"set\" f.t x", 1, "starts with an action name"},
        {"set f.t x\n\xe6\x97", 2, "not valid UTF-8"},
        {"set f.t x\rclick f.c", 1, "a control character"},
        {"resize f -5 10", 1, "a size is 0 or more"},
        {"scroll f.g", 1, "expected: scroll FORM.CONTROL ROW"},
        {"scroll f.g -1", 1, "a grid's top row is 0 or more"},
    };
    // Each malformed text must throw a ScriptParseError whose line, file prefix and message
    // fragment all match.
    for (const auto& c : cases) {
        try {
            Script::parse(c.text, "bad.txt");
            // Reaching here means parse accepted text it should have refused.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptParseError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            std::string prefix = "bad.txt:" + std::to_string(c.line) + ": ";
            // rfind(prefix, 0) == 0 is a starts-with test: the message must begin with
            // "bad.txt:LINE: ".
            EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << " -> " << e.what();
        }
    }
    // Builder methods check their arguments too: an unclosed key text, or a check value outside 0,
    // 1 or 2, throws as soon as the action is built.
    EXPECT_THROW(Script().type("f", "t", "{"), ScriptParseError);
    EXPECT_THROW(Script().check("f", "c", 5), ScriptParseError);
    // A missing path and a directory both come back as ScriptParseError rather than as an empty
    // script.
    EXPECT_THROW(Script::load("/nonexistent/script.txt"), ScriptParseError);
    EXPECT_THROW(Script::load("/"), ScriptParseError) << "a folder is no script";

    Script file = Script::load(TESSARK_TEST_DATA "/ui/settings.txt");
    ASSERT_EQ(file.actions().size(), 4u);
    EXPECT_EQ(file.actions()[1].text, "1.5{ENTER}");
    EXPECT_EQ(file.actions()[2].text, "数値を入力してください");
    EXPECT_EQ(file.actions()[3].origin, TESSARK_TEST_DATA "/ui/settings.txt:6");
}

// Editors may save UTF-8 with a byte-order mark; in front of the script it is skipped, and
// the lines keep their numbers. Anywhere else it is still no part of an action.
TEST(ScriptFormat, AByteOrderMarkInFrontIsSkipped) {
    const Script s =
        Script::parse("\xEF\xBB\xBF# saved with a mark\nclick BComDlg.Cancel\n", "bom.txt");
    ASSERT_EQ(s.actions().size(), 1u);
    EXPECT_EQ(s.actions()[0], Script().click("BComDlg", "Cancel").actions()[0]);
    EXPECT_EQ(s.actions()[0].origin, "bom.txt:2");
    // The same bytes at the start of the second line are not skipped, so the line fails to parse.
    EXPECT_THROW(Script::parse("click BComDlg.OK\n\xEF\xBB\xBF"
                               "click BComDlg.Cancel\n"),
                 ScriptParseError);
}

// "~" is Enter, "{PGDN 2}" repeats a key, "^(ab)" applies Ctrl to each key of the group, and
// "{{}", "{}}" and "{+}" give literal braces and plus. That yields twelve strokes, each written
// back in its shortest key text.
TEST(KeyText, ReadsKeysModifiersGroupsAndRepeats) {
    using ui::KeyStroke;
    auto keys = ui::parse_keys("a~+{TAB}^{HOME}{PGDN 2}^(ab){{}{}}{+}測");
    std::vector<std::string> written;
    for (const KeyStroke& k : keys)
        written.push_back(ui::key_text(k));
    std::vector<std::string> expected = {"a",  "{ENTER}", "+{TAB}", "^{HOME}", "{PGDN}", "{PGDN}",
                                         "^a", "^b",      "{{}",    "{}}",     "{+}",    "測"};
    EXPECT_EQ(written, expected);
    // The "~" at index 1 is stored as character 13 and written back as "{ENTER}".
    EXPECT_EQ(keys[1].ch, 13u);
    EXPECT_EQ(keys[3].code, ui::key::kHome);
    EXPECT_TRUE(keys[3].ctrl);
    EXPECT_EQ(keys[11].ch, U'測');
    // Refused: unbalanced braces or parentheses, a modifier with no key, repeat counts 0 and 1001
    // (outside the accepted range), an unknown key name and an empty group.
    for (const char* bad : {"{", "}", "(a", "a)", "^", "{PGDN 0}", "{PGDN 1001}", "{F13}", "()"})
        EXPECT_THROW(ui::parse_keys(bad), ui::KeyTextError) << bad;
    // The length argument keeps the embedded NUL in the string; a plain literal would stop at it
    // and read only "a".
    EXPECT_THROW(ui::parse_keys(std::string("a\0b", 3)), ui::KeyTextError);
    // Every stroke's text reads back as the same stroke.
    for (const KeyStroke& k : keys)
        EXPECT_EQ(ui::parse_keys(ui::key_text(k)).at(0), k);
}

// Groups nest to a bounded depth: up to it a key text reads, one level deeper it is a key
// text error at the "(" too many, and any depth, however large, is refused the same way
// (never by running out of stack), also when it stands in a script's type action.
TEST(KeyText, GroupsNestToABoundedDepth) {
    // Builds one Shift over a group nested depth levels deep, e.g. depth 2 gives "+((a))".
    const auto nested = [](size_t depth) {
        return "+" + std::string(depth, '(') + "a" + std::string(depth, ')');
    };
    const struct {
        size_t depth;
        bool read;
    } cases[] = {{1, true}, {32, true}, {33, false}, {5'400, false}, {40'000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        const std::string text = nested(c.depth);
        if (c.read) {
            const std::vector<ui::KeyStroke> keys = ui::parse_keys(text);
            ASSERT_EQ(keys.size(), 1u);
            // However deep the nesting, it collapses to one stroke, Shift+a.
            EXPECT_EQ(ui::key_text(keys[0]), "+a");
            continue;
        }
        try {
            ui::parse_keys(text);
            ADD_FAILURE() << "accepted";
        } catch (const ui::KeyTextError& e) {
            EXPECT_STREQ(e.what(), "groups nested deeper than 32 levels");
            // The "+" is byte 0 and the parentheses start at byte 1, so byte 33 is the 33rd "(",
            // the first one past the limit.
            EXPECT_EQ(e.offset(), 33u);
        }
        try {
            Script::parse("type f.t \"" + text + "\"\n", "deep.txt");
            ADD_FAILURE() << "script accepted";
        } catch (const ScriptParseError& e) {
            EXPECT_EQ(e.line(), 1);
            const std::string what = e.what();
            // The script error repeats the key-text message with the byte offset inside the key
            // text, not inside the line.
            EXPECT_NE(what.find("groups nested deeper than 32 levels at byte 33"),
                      std::string::npos)
                << what.substr(0, 200);
            // At depth 40000 the message still stays under 200 bytes, so the offending text is
            // quoted shortened rather than in full.
            EXPECT_LT(what.size(), 200u) << "the text is quoted shortened";
        }
    }
}

// Two forms: a start dialog that opens a second one; the second has a disabled button.
class Second : public ui::Form {
  public:
    ui::CommandButton cmdOff{*this, "cmdOff"};
    ui::CheckBox Check1{*this, "Check1"};
    Second() : Form("Second") {
        SetCaption("二番目");
        cmdOff.SetCaption("無効");
        // A disabled button, used by the driver case expecting "cmdOff is disabled".
        cmdOff.SetEnabled(false);
        Check1.SetCaption("有効にする");
    }
};

class First : public ui::Form {
  public:
    ui::CommandButton cmdOK{*this, "cmdOK"};
    ui::CommandButton cmdAsk{*this, "cmdAsk"};
    ui::TextBox txtName{*this, "txtName"};
    ui::CommandButton cmdOver{*this, "cmdOver"};
    ui::CommandButton cmdInput{*this, "cmdInput"};
    First() : Form("First") {
        SetCaption("最初");
        cmdOK.SetCaption("次へ  >");
        cmdOK.SetDefault(true);
        // First unloads itself before opening Second modally, so after this click First is no
        // longer open. The driver cases expecting "no form First is open (Second is on top)" rely
        // on this order.
        cmdOK.Click = [this] {
            Unload();
            ui::ShowModalNew<Second>();
        };
        // Opens Second over First without unloading it, giving the "form First is not on top"
        // case.
        cmdOver.Click = [] { ui::ShowModalNew<Second>(); };
        cmdInput.Click = [] { ui::InputBox("規定値を入力してください。"); };
        cmdAsk.SetCaption("質問");
        cmdAsk.Click = [] { ui::MsgBox("よろしいですか", ui::mb::kYesNo | ui::mb::kQuestion); };
    }
    // Sets the text on load. The observer test then types "2" and sees "2P1", so typing inserts
    // before the existing text.
    void Form_Load() override { txtName.SetText("P1"); }
};

// Runs First under the script and returns the ScriptError's message. On failure it also checks
// that the runtime recorded the same message, every modal loop unwound, and that further boxes are
// refused.
std::string run_error(Script s) {
    ui::Runtime rt(s);
    try {
        ui::ShowModalNew<First>();
    } catch (const ui::ScriptError& e) {
        EXPECT_EQ(rt.failure(), e.message());
        EXPECT_TRUE(rt.open_forms().empty()) << "every loop unwound";
        // Nothing more runs on a failed runtime.
        EXPECT_THROW(ui::MsgBox("x"), ui::ScriptError);
        return e.message();
    }
    // Reached only when no ScriptError escaped the run, so a case expecting an error fails on its
    // find.
    return "no script error";
}

TEST(Driver, ErrorsNameTheActionAndTheForm) {
    struct Case {
        Script script;
        const char* message;
    } cases[] = {
        {Script().click("First", "cmdOK").click("First", "cmdOK"),
         "action 2: click First.cmdOK: no form First is open (Second is on top)"},
        {Script().click("First", "cmdOK").click("Ghost", "cmdOK"), "no form Ghost is open"},
        {Script().click("First", "cmdOver").click("First", "cmdAsk"),
         "click First.cmdAsk: form First is not on top (Second is)"},
        {Script().click("First", "cmdok"),
         "action 1: click First.cmdok: First has no control cmdok (did you mean cmdOK?)"},
        {Script().click("First", "cmdOK").click("Second", "cmdOff"), "cmdOff is disabled"},
        {Script().click("First", "cmdOK"),
         "the script ended while Second waits for an action (last action: action 1: click "
         "First.cmdOK)"},
        {Script().click("First", "cmdAsk").click("First", "cmdOK"),
         "action 2: click First.cmdOK: a message box is waiting, \"よろしいですか\"; the script "
         "must answer it first"},
        {Script().click("First", "cmdAsk"),
         "the script ended while a message box waits: \"よろしいですか\""},
        {Script().click("First", "cmdAsk").answer_msgbox(ui::answer::kOk),
         "the message box has no OK button"},
        {Script().click("First", "cmdAsk").expect_msgbox("違う", ui::answer::kYes),
         "the message box says \"よろしいですか\""},
        {Script().answer_msgbox(ui::answer::kOk),
         "no message or input box is waiting for an answer (First waits for an action)"},
        {Script().cancel_input(), "no message or input box is waiting"},
        {Script().click("First", "cmdAsk").cancel_input(), "a message box is waiting"},
        {Script().call("nobody"), "no hook of that name (hooks: none)"},
        {Script().click("First", "cmdInput").expect_input("値", "1"),
         "the input box asks \"規定値を入力してください。\""},
        {Script().click("First", "cmdInput").click("First", "cmdOK"),
         "an input box is waiting, \"規定値を入力してください。\""},
        {Script().click("First", "cmdInput").answer_msgbox(ui::answer::kOk),
         "an input box is waiting"},
        {Script().click("First", "cmdInput"), "the script ended while an input box waits"},
        {Script().click("First", "cmdOK").set("Second", "Check1", "x"),
         "Check1 is a check box; this action needs a text box"},
        {Script().choose("First", "txtName", "x"), "txtName is a text box"},
        {Script().resize("First", 100, 100), "First cannot be resized"},
    };
    // Each script is passed by value to run_error, which builds its own Runtime.
    for (auto& c : cases) {
        std::string msg = run_error(c.script);
        EXPECT_NE(msg.find(c.message), std::string::npos) << msg << "\nwanted: " << c.message;
    }
}

// The comment and blank lines count, so the failing click is reported at "demo.txt:5". The answer
// Yes dismisses the message box first, so the run gets that far.
TEST(Driver, ParsedScriptsReportTheirLines) {
    Script s = Script::parse("# comment\nclick First.cmdAsk\n\nanswer msgbox Yes\nclick Nope.x\n",
                             "demo.txt");
    EXPECT_NE(run_error(s).find("demo.txt:5: click Nope.x: no form Nope is open"),
              std::string::npos);
}

TEST(Observer, PrintsFormsActionsAndBoxes) {
    Script s = Script()
                   .type("First", "txtName", "2")
                   .click("First", "cmdAsk")
                   .answer_msgbox(ui::answer::kYes)
                   .click("First", "cmdOK")
                   .check("Second", "Check1", 1)
                   .close("Second");
    std::ostringstream out;
    ui::TextPrinter printer(out);
    ui::Runtime rt(s, &printer);
    // The title set here appears as the message box's title in the printed line. It is cleared
    // afterwards so later tests start with an empty title.
    platform::screen::set_app_title("Tessark");
    ui::ShowModalNew<First>();
    platform::screen::set_app_title("");
    const char* expected = R"(=== First "最初"
    cmdOK: [次へ  >] (default) (focus)
    cmdAsk: [質問]
    txtName: "P1"
    cmdOver: []
    cmdInput: []
> type First.txtName "2"
    txtName: "2P1"
> click First.cmdAsk
! msgbox "よろしいですか" [title "Tessark", question, Yes/No] -> Yes
> click First.cmdOK
--- First unloaded
=== Second "二番目"
    cmdOff: [無効] (disabled)
    Check1: [ ] 有効にする (focus)
> check Second.Check1 1
    Check1: [x] 有効にする
> close Second
--- Second unloaded
)";
    // The header lists controls in declaration order with their state. cmdOff is skipped for focus
    // because it is disabled, so Check1 gets it.
    EXPECT_EQ(out.str(), expected);
}

// A form whose handlers change other controls: the paper list rewrites the scale label and
// hides the note, the tabs show one page at a time, a button writes a grid cell, and a
// nested editor writes the current cell when it closes.
class Sheet : public ui::Form {
  public:
    ui::TabControl tabs{*this, "tabs"};
    ui::CheckBox chkOn{*this, "chkOn"};
    ui::TextBox txtName{*this, "txtName"};
    ui::ListBox lstPaper{*this, "lstPaper"};
    ui::Label lblScale{*this, "lblScale"};
    ui::Label lblNote{*this, "lblNote"};
    ui::Frame fraGrid{*this, "fraGrid"};
    ui::Grid grid{*this, "grid"};
    ui::CommandButton cmdFill{*this, "cmdFill"};
    ui::CommandButton cmdEdit{*this, "cmdEdit"};
    Sheet() : Form("Sheet") {
        SetCaption("用紙");
        tabs.SetTabs(2);
        tabs.SetTabCaption(0, "条件");
        tabs.SetTabCaption(1, "名前");
        // chkOn and fraGrid go on the first page and txtName on the second. grid sits inside
        // fraGrid, so leaving the first page hides the grid as well.
        tabs.Place(0, chkOn);
        tabs.Place(1, txtName);
        tabs.Place(0, fraGrid);
        grid.SetContainer(fraGrid);
        // Hidden until cmdFill shows it, so the first printed listing leaves cmdEdit out.
        cmdEdit.SetVisible(false);
        chkOn.SetCaption("有効");
        lblNote.SetCaption("用紙を選んでください");
        cmdFill.SetCaption("埋める");
        cmdEdit.SetCaption("編集");
        for (const char* paper : {"A4", "A3"})
            lstPaper.AddItem(paper);
        grid.SetRows(3);
        grid.SetCols(3);
        // Choosing "A3" writes 250 and any other paper writes 500, and the note is hidden after
        // the first choice.
        lstPaper.Click = [this] {
            lblScale.SetCaption(std::string("最大縮尺 1 / ") +
                                (lstPaper.Text() == "A3" ? "250" : "500"));
            lblNote.SetVisible(false);
        };
        // Writes cell (1, 2) and then moves the current cell there, so the editor opened next
        // starts with "12.5".
        cmdFill.Click = [this] {
            grid.SetTextMatrix(1, 2, "12.5");
            grid.SetRow(1);
            grid.SetCol(2);
            cmdEdit.SetVisible(true);
        };
        cmdEdit.Click = [this] {
            // The editor holds a reference to this form's grid and runs modally, so it is gone
            // before the Sheet that owns the grid.
            auto editor = std::make_shared<Editor>(grid);
            ui::ShowModal(editor);
        };
    }
    class Editor : public ui::Form {
      public:
        ui::TextBox txtCell{*this, "txtCell"};
        explicit Editor(ui::Grid& g) : Form("Editor"), grid_(g) {
            // Starts from the current cell's text.
            txtCell.SetText(g.Text());
            // The key is passed by reference. On Enter (13) the editor writes its text to the
            // grid's current cell and unloads, which the observer prints as "12.50" back on Sheet.
            txtCell.KeyPress = [this](int& key) {
                if (key == 13) {
                    grid_.SetText(txtCell.Text());
                    Unload();
                }
            };
        }

      private:
        // A reference, so the Editor must not outlive the grid it writes to.
        ui::Grid& grid_;
    };
};

TEST(Observer, PrintsWhatEachActionChanged) {
    Script s = Script()
                   .choose("Sheet", "lstPaper", "A3")
                   .check("Sheet", "chkOn", 1)
                   .tab("Sheet", "tabs", "名前")
                   .set("Sheet", "txtName", "境界*")
                   .tab("Sheet", "tabs", "条件")
                   .click("Sheet", "cmdFill")
                   .click("Sheet", "cmdEdit")
                   .type("Editor", "txtCell", "{END}0{ENTER}")
                   .close("Sheet");
    std::ostringstream out;
    ui::TextPrinter printer(out);
    ui::Runtime rt(s, &printer);
    // The printer reports only what each action changed, plus a header whenever a form is shown or
    // regains the top.
    ui::ShowModalNew<Sheet>();
    const char* expected = R"(=== Sheet "用紙"
    tabs: tab "条件" (1 of 2) (focus)
    chkOn: [ ] 有効
    lstPaper: "" (2 items, none chosen)
    lblNote: "用紙を選んでください"
    grid: grid 3 x 3, current cell (1, 1) "", top row 1
    cmdFill: [埋める]
> choose Sheet.lstPaper "A3"
    lstPaper: "A3" (item 2 of 2)
    lblScale: "最大縮尺 1 / 250"
    hidden: lblNote
> check Sheet.chkOn 1
    chkOn: [x] 有効
> tab Sheet.tabs "名前"
    tabs: tab "名前" (2 of 2)
    txtName: ""
    hidden: chkOn, fraGrid, grid
> set Sheet.txtName "境界*"
    txtName: "境界*"
> tab Sheet.tabs "条件"
    tabs: tab "条件" (1 of 2)
    chkOn: [x] 有効
    grid: grid 3 x 3, current cell (1, 1) "", top row 1
    hidden: txtName
> click Sheet.cmdFill
    grid: grid 3 x 3, current cell (1, 2) "12.5", top row 1
    cmdEdit: [編集]
> click Sheet.cmdEdit
=== Editor ""
    txtCell: "12.5" (focus)
> type Editor.txtCell "{END}0{ENTER}"
    txtCell: "12.50"
--- Editor unloaded
=== back to Sheet
    grid: grid 3 x 3, current cell (1, 2) "12.50", top row 1
> close Sheet
--- Sheet unloaded
)";
    EXPECT_EQ(out.str(), expected);
}

TEST(Observer, ListsEveryControlWithKindCaptionAndPlace) {
    // Listed without showing the form: kind, caption, and for placed controls the tab and frame
    // that hold them. lblScale's empty caption prints nothing.
    Sheet sheet;
    EXPECT_EQ(ui::list_controls(sheet), R"(Sheet "用紙"
    tabs      tab control  tabs "条件", "名前"
    chkOn     check box    "有効" (on tab "条件" of tabs)
    txtName   text box     (on tab "名前" of tabs)
    lstPaper  list box
    lblScale  label
    lblNote   label        "用紙を選んでください"
    fraGrid   frame        (on tab "条件" of tabs)
    grid      grid         (in fraGrid on tab "条件" of tabs)
    cmdFill   button       "埋める"
    cmdEdit   button       "編集" (hidden)
)");
}

}  // namespace

namespace {

TEST(Session, ReportsHowTheRunEndedEvenWhenTheCodeSwallowedIt) {
    // Finished, with actions left over.
    Script extra = Script().click("First", "cmdOK").close("Second").close("First");
    ui::ScriptRun run =
        ui::run_scripted(extra, nullptr, [](ui::Runtime&) { ui::ShowModalNew<First>(); });
    // cmdOK unloads First and close("Second") ends the run, so the last close("First") is never
    // used and is counted.
    EXPECT_EQ(run.end, ui::ScriptRun::End::kFinished);
    EXPECT_EQ(run.unused_actions, 1u);
    EXPECT_EQ(run.summary(), "finished (1 actions of the script not used)");

    // A script error caught by a catch-all on the way out is still reported.
    Script bad = Script().click("First", "cmdNope");
    // The catch-all swallows the ScriptError, yet run.end still reports it, so the outcome is
    // recorded by the runtime and not taken from what escapes the code.
    run = ui::run_scripted(bad, nullptr, [](ui::Runtime&) {
        try {
            ui::ShowModalNew<First>();
        } catch (...) {
        }
    });
    EXPECT_EQ(run.end, ui::ScriptRun::End::kScriptError);
    EXPECT_NE(run.message.find("First has no control cmdNope"), std::string::npos);

    // An urgent exit from a hook.
    Script urgent = Script().call("urgent-exit");
    run = ui::run_scripted(urgent, nullptr, [](ui::Runtime& rt) {
        // The hook is registered before the form is shown. UnwindAll closes every dialog, and the
        // run ends as an urgent exit with all actions used.
        rt.on_call("urgent-exit", [] { ui::UnwindAll(); });
        ui::ShowModalNew<First>();
    });
    EXPECT_EQ(run.end, ui::ScriptRun::End::kUrgentExit);
    EXPECT_EQ(run.unused_actions, 0u);
}

}  // namespace

namespace {

TEST(Observer, PrintsFailuresScriptErrorsAndUrgentExits) {
    std::ostringstream out;
    ui::TextPrinter printer(out);
    Script s = Script().call("urgent-exit");
    ui::run_scripted(s, &printer, [](ui::Runtime& rt) {
        rt.on_call("urgent-exit", [] { ui::UnwindAll(); });
        // The urgent exit prints each unload before the closing "***" line.
        ui::ShowModalNew<Second>();
    });
    EXPECT_NE(out.str().find("> call urgent-exit\n--- Second unloaded\n*** every dialog closed "
                             "(urgent exit)\n"),
              std::string::npos)
        << out.str();

    // Clears the stream so the next run's output is checked alone while the same printer is
    // reused.
    out.str("");
    Script bad = Script().click("Second", "nothing");
    ui::run_scripted(bad, &printer, [](ui::Runtime&) { ui::ShowModalNew<Second>(); });
    // A script error is printed before the unloads that the unwinding causes.
    EXPECT_NE(out.str().find("> click Second.nothing\n*** script error: action 1: click "
                             "Second.nothing: Second has no control nothing\n--- Second "
                             "unloaded\n"),
              std::string::npos)
        << out.str();
}

}  // namespace
