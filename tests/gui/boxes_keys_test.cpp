// What a person answers in the real boxes reaches the command; keys typed into the windows
// pass the forms' key handlers; the window's close box closes a step; acts that no longer
// fit (a second click on a dialog that has closed) are dropped instead of ending the run.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "command/mod_base.h"
#include "gui/form_window.h"
#include "gui/session.h"
#include "tests/gui/gui_fixture.h"

namespace gui_test {
namespace {

std::string utf8(const QString& s) {
    return s.toStdString();
}

QString line_text(QWidget* w) {
    auto* line = dynamic_cast<QLineEdit*>(w);
    return line ? line->text() : "(not a text box)";
}

TEST_F(GuiTest, TheAnswersOfTheBoxesReachTheCommand) {
    gui::Session session({});
    Person p(session);
    p.click("BComDlg", "OK");
    p.click("frmLayerList", "cmdOK");
    // No file chosen: the warning box, with its icon and text; OK keeps the step open.
    p.click("frmFile", "cmdOK");
    p.check([&] {
        auto* box = dynamic_cast<QMessageBox*>(session.box_window());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "座標ファイルを選択してください。");
        EXPECT_EQ(box->windowTitle(), "Tessark");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->buttons().size(), 1);
    });
    p.answer("OK");
    p.open_folder("frmFile", "Dir", "examples");
    p.pick("frmFile", "File", "site.csv");
    p.click("frmFile", "cmdOK");
    // A column added with the value typed into the input box.
    p.click_cell("frmEditFile", "flg", 2, 2);
    p.click("frmEditFile", "cmdColsAdd");
    p.check([&] {
        ASSERT_NE(session.box_window(), nullptr);
        auto* prompt = session.box_window()->findChild<QLabel*>();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->text(), "規定値を入力してください。");
    });
    p.enter_input("9.9");
    p.check([&] {
        const auto* grid =
            dynamic_cast<const ui::Grid*>(session.window("frmEditFile")->form().control("flg"));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Cols(), 6);
        EXPECT_EQ(grid->TextMatrix(1, 5), "9.9");
        EXPECT_EQ(grid->TextMatrix(30, 5), "9.9");
        auto* table = dynamic_cast<QTableView*>(p.widget("frmEditFile", "flg"));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->model()->index(0, 4).data().toString(), "9.9");
    });
    // Cancelled, the input box gives the empty text: a column of empty cells.
    p.click("frmEditFile", "cmdColsAdd");
    p.answer("Cancel");
    p.check([&] {
        const auto* grid =
            dynamic_cast<const ui::Grid*>(session.window("frmEditFile")->form().control("flg"));
        ASSERT_EQ(grid->Cols(), 7);
        EXPECT_EQ(grid->TextMatrix(1, 6), "");
    });
    // Six columns: the step refuses to go on.
    p.click("frmEditFile", "cmdOK");
    p.check([&] {
        auto* box = dynamic_cast<QMessageBox*>(session.box_window());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().startsWith("データに不備があります。")) << utf8(box->text());
    });
    p.answer("OK");
    p.click("frmEditFile", "cmdCancel");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
    const std::string recorded = session.recorded_script();
    EXPECT_NE(recorded.find("expect msgbox \"座標ファイルを選択してください。\" OK"),
              std::string::npos)
        << recorded;
    EXPECT_NE(recorded.find("answer input \"9.9\""), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("cancel input"), std::string::npos) << recorded;
}

TEST_F(GuiTest, KeysPassTheFormsKeyHandlers) {
    gui::Session session({});
    Person p(session);
    p.click("BComDlg", "Setting");
    // The box has the focus and its text selected: typing replaces it; Enter formats it and
    // moves on.
    p.keys("frmINI", "1.26");
    p.press("frmINI", Qt::Key_Return);
    p.check([&] {
        EXPECT_EQ(line_text(p.widget("frmINI", "txtEn")), "1.3");
        const ui::Form& f = session.window("frmINI")->form();
        ASSERT_NE(f.ActiveControl(), nullptr);
        EXPECT_EQ(f.ActiveControl()->Name(), "txtTenEn");
        EXPECT_EQ(session.window("frmINI")->focusWidget(), p.widget("frmINI", "txtTenEn"));
    });
    // Enter on a text that is no number: the key handler's warning.
    p.keys("frmINI", "x");
    p.press("frmINI", Qt::Key_Return);
    p.check([&] {
        auto* box = dynamic_cast<QMessageBox*>(session.box_window());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "数値を入力してください");
        EXPECT_EQ(box->windowTitle(), "設定");
    });
    p.answer("OK");
    // Backspace and a mouse selection edit the text as the box does.
    p.press("frmINI", Qt::Key_Backspace);
    p.keys("frmINI", "2.5");
    p.check([&] { EXPECT_EQ(line_text(p.widget("frmINI", "txtTenEn")), "2.5"); });
    p.type_into("frmINI", "txtStrW", "");
    p.press("frmINI", Qt::Key_Backspace);
    p.keys("frmINI", "5");
    p.check([&] { EXPECT_EQ(line_text(p.widget("frmINI", "txtStrW")), "105"); });
    // Tab moves the focus in the form's tab order.
    p.press("frmINI", Qt::Key_Tab);
    p.check([&] { EXPECT_EQ(session.window("frmINI")->form().ActiveControl()->Name(), "cmdOK"); });
    p.press("frmINI", Qt::Key_Space);
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
    const command::ModBase& m = command::mod_base();
    EXPECT_DOUBLE_EQ(m.gMarkSize[1], 1.3);
    EXPECT_DOUBLE_EQ(m.gMarkSize[2], 2.5);
    EXPECT_DOUBLE_EQ(m.gElevationTextWidth, 105);
    const std::string recorded = session.recorded_script();
    EXPECT_NE(recorded.find("type frmINI.txtEn \"1.26{ENTER}\""), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("select frmINI.txtStrW 3 0"), std::string::npos) << recorded;
}

TEST_F(GuiTest, TheCloseBoxAndStrayClicks) {
    gui::Session session({});
    Person p(session);
    p.open_sample("site.csv");
    // The close box of a step: it closes, nothing opens, and the start dialog comes back.
    p.close("frmEditFile");
    p.check([&] {
        EXPECT_EQ(session.window("frmEditFile"), nullptr);
        EXPECT_NE(session.window("BComDlg"), nullptr);
    });
    // A double click on a button that closes its dialog: the second click finds no dialog
    // and is dropped.
    p.then([&] {
        QWidget* ok = p.widget("BComDlg", "OK");
        QTest::mouseClick(ok, Qt::LeftButton);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    p.click("frmLayerList", "cmdBack");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
}

// The help window can be resized: the form lays its text and button out anew.
TEST_F(GuiTest, AResizedHelpWindowLaysItselfOut) {
    gui::Session session({});
    Person p(session);
    p.click("BComDlg", "Help");
    QRect button_before;
    p.then([&] {
        button_before = p.widget("HelpDlg", "HClose")->geometry();
        session.window("HelpDlg")->resize(600, 400);
    });
    p.check([&] {
        gui::FormWindow* w = session.window("HelpDlg");
        EXPECT_EQ(w->size(), QSize(600, 400));
        EXPECT_NEAR(w->form().ScaleWidth(), 600 * 15, 1);
        const QRect button = p.widget("HelpDlg", "HClose")->geometry();
        EXPECT_NE(button, button_before);
        // Its right and bottom margins stay those of the form's layout (80 twips).
        EXPECT_NEAR(600 - button.right() - 1, 80 / 15.0, 1);
        EXPECT_NEAR(400 - button.bottom() - 1, 80 / 15.0, 1);
        EXPECT_NEAR(p.widget("HelpDlg", "Comment")->width(), 600 - 2 * 80 / 15.0, 1);
    });
    p.click("HelpDlg", "HClose");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
    EXPECT_NE(session.recorded_script().find("resize HelpDlg 9000 6000"), std::string::npos)
        << session.recorded_script();
}

}  // namespace
}  // namespace gui_test
