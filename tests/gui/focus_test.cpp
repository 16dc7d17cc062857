// Where the keyboard goes is where the person sees it go: the focused control shows the
// style's focus frame, the button Enter presses is the one that looks default, a box for
// typing opens with the caret in its text, and a click on a list moves the focus into it.
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "gui/control_views.h"
#include "gui/form_window.h"
#include "gui/session.h"
#include "tests/gui/gui_fixture.h"

namespace gui_test {
namespace {

QImage look(QWidget* w) {
    return w ? w->grab().toImage() : QImage();
}

bool looks_default(QWidget* w) {
    auto* b = dynamic_cast<QPushButton*>(w);
    return b && b->isDefault();
}

std::string focused_control(gui::Session& session, const std::string& form) {
    const ui::Control* c = session.window(form)->form().ActiveControl();
    return c ? c->Name() : "(none)";
}

// On to the drawing-conditions step with the sample file.
void to_conditions(Person& p) {
    p.to_preview("site.csv");
    p.click("frmPict", "cmdOK");
}

TEST_F(GuiTest, TheButtonThatLooksDefaultIsTheOneEnterPresses) {
    gui::Session session({});
    Person p(session);
    p.check([&] {
        // The dialog opens with the focus on OK, its default button.
        EXPECT_EQ(focused_control(session, "BComDlg"), "OK");
        EXPECT_TRUE(looks_default(p.widget("BComDlg", "OK")));
        EXPECT_FALSE(looks_default(p.widget("BComDlg", "Help")));
    });
    p.click("BComDlg", "Help");
    p.click("HelpDlg", "HClose");
    p.check([&] {
        // Back from the help, the focus is on ﾍﾙﾌﾟ: it looks default, OK does not.
        EXPECT_EQ(focused_control(session, "BComDlg"), "Help");
        EXPECT_TRUE(looks_default(p.widget("BComDlg", "Help")));
        EXPECT_FALSE(looks_default(p.widget("BComDlg", "OK")));
        EXPECT_EQ(session.window("BComDlg")->focusWidget(), p.widget("BComDlg", "Help"));
    });
    // Enter presses what looks default: the help again.
    p.press("BComDlg", Qt::Key_Return);
    p.check([&] { EXPECT_NE(session.window("HelpDlg"), nullptr); });
    p.press("HelpDlg", Qt::Key_Escape);
    // On the layer step the grid takes the focus: the form's default button looks default.
    p.click("BComDlg", "OK");
    p.click_cell("frmLayerList", "flgLayer", 3, 1);
    p.check([&] {
        EXPECT_EQ(focused_control(session, "frmLayerList"), "flgLayer");
        EXPECT_TRUE(looks_default(p.widget("frmLayerList", "cmdOK")));
        EXPECT_FALSE(looks_default(p.widget("frmLayerList", "cmdBack")));
    });
    p.press("frmLayerList", Qt::Key_Tab);
    p.check([&] {
        EXPECT_EQ(focused_control(session, "frmLayerList"), "cmdOK");
        EXPECT_TRUE(looks_default(p.widget("frmLayerList", "cmdOK")));
    });
    p.press("frmLayerList", Qt::Key_Tab);
    p.check([&] {
        const std::string now = focused_control(session, "frmLayerList");
        EXPECT_NE(now, "cmdOK");
        EXPECT_TRUE(looks_default(p.widget("frmLayerList", now)));
        EXPECT_FALSE(looks_default(p.widget("frmLayerList", "cmdOK")));
    });
    p.click("frmLayerList", "cmdBack");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
}

// Once the person works with the keyboard, the control that has the focus shows the style's
// focus frame (and a button the default frame): each control as it looks when Tab and
// Shift+Tab have brought the focus back to it, and once Tab has taken it on.
TEST_F(GuiTest, TheFocusedControlShowsTheFocusFrame) {
    gui::Session session({});
    Person p(session);
    to_conditions(p);
    p.tab("frmPlotProp", "tabPlot", "条件1");
    struct Look {
        const char* control;
        QImage focused, left;
    };
    // The check box is clicked first (it shows the condition's frame), the others next.
    std::vector<Look> looks{{"Check1", {}, {}}, {"cmdColor1", {}, {}}, {"List1", {}, {}}};
    for (Look& l : looks) {
        p.then([&] {
            QWidget* w = p.widget("frmPlotProp", l.control);
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
        });
        p.press("frmPlotProp", Qt::Key_Tab);
        p.press("frmPlotProp", Qt::Key_Tab, Qt::ShiftModifier);
        p.check([&] {
            EXPECT_EQ(focused_control(session, "frmPlotProp"), l.control);
            l.focused = look(p.widget("frmPlotProp", l.control));
        });
        p.press("frmPlotProp", Qt::Key_Tab);
        p.check([&] { l.left = look(p.widget("frmPlotProp", l.control)); });
    }
    p.click("frmPlotProp", "cmdCancel");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
    for (const Look& l : looks) {
        SCOPED_TRACE(l.control);
        ASSERT_FALSE(l.focused.isNull());
        EXPECT_NE(l.focused, l.left);
    }
}

TEST_F(GuiTest, TheInputBoxOpensWithTheFocusInItsText) {
    gui::Session session({});
    Person p(session);
    p.open_sample("site.csv");
    p.click_cell("frmEditFile", "flg", 2, 2);
    p.click("frmEditFile", "cmdColsAdd");
    // Typed straight away, then Enter: the value is the new column's.
    p.keys_in_box("7.5");
    p.press_in_box(Qt::Key_Return);
    p.check([&] {
        const auto* grid =
            dynamic_cast<const ui::Grid*>(session.window("frmEditFile")->form().control("flg"));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Cols(), 6);
        EXPECT_EQ(grid->TextMatrix(1, 5), "7.5");
    });
    p.click("frmEditFile", "cmdCancel");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
    EXPECT_NE(session.recorded_script().find("answer input \"7.5\""), std::string::npos)
        << session.recorded_script();
}

TEST_F(GuiTest, AClickOnTheBodyOfAOneLineListGivesItTheKeys) {
    gui::Session session({});
    Person p(session);
    p.to_preview("site.csv");
    // The body, left of the arrows: the list takes the focus, and Down chooses A2.
    p.then([&] {
        QWidget* list = p.widget("frmPict", "LstPaper");
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(4, list->height() / 2));
    });
    p.press("frmPict", Qt::Key_Down);
    p.check([&] {
        const ui::Form& f = session.window("frmPict")->form();
        EXPECT_EQ(focused_control(session, "frmPict"), "LstPaper");
        EXPECT_EQ(dynamic_cast<const ui::ListBox*>(f.control("LstPaper"))->Text(), "A2");
        EXPECT_EQ(dynamic_cast<const ui::TextBox*>(f.control("txtKaiten"))->Text(), "0");
        EXPECT_EQ(session.window("frmPict")->focusWidget(), p.widget("frmPict", "LstPaper"));
    });
    p.press("frmPict", Qt::Key_Up);
    p.press("frmPict", Qt::Key_Up);
    p.check([&] {
        const ui::Form& f = session.window("frmPict")->form();
        EXPECT_EQ(dynamic_cast<const ui::ListBox*>(f.control("LstPaper"))->Text(), "A0");
    });
    p.click("frmPict", "cmdBack");
    p.click("frmEditFile", "cmdCancel");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
}

// The folder list takes the keys as a list does: the arrows, Home and End move the
// highlight over the folders of the path and the subfolders, Enter opens the folder.
TEST_F(GuiTest, TheFolderListAnswersTheKeysAsAListDoes) {
    std::filesystem::create_directories(work / "aaa");
    const std::string start = std::filesystem::current_path().string();
    gui::Session session({});
    Person p(session);
    const auto dir = [&] {
        return dynamic_cast<const ui::DirListBox*>(
            session.window("frmFile")->form().control("Dir"));
    };
    const auto highlighted = [&] {
        auto* list = dynamic_cast<QListWidget*>(p.widget("frmFile", "Dir"));
        return list && list->currentItem() ? list->currentItem()->text().trimmed().toStdString()
                                           : std::string("(none)");
    };
    p.click("BComDlg", "OK");
    p.click("frmLayerList", "cmdOK");
    // A press on the open folder's line gives the list the focus.
    p.then([&] {
        auto* list = dynamic_cast<QListWidget*>(p.widget("frmFile", "Dir"));
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->currentItem()).center());
    });
    p.press("frmFile", Qt::Key_Down);
    p.press("frmFile", Qt::Key_Down);
    p.check([&] {
        EXPECT_EQ(focused_control(session, "frmFile"), "Dir");
        EXPECT_EQ(highlighted(), "examples");
        EXPECT_EQ(dir()->Path(), start);
    });
    p.press("frmFile", Qt::Key_Return);
    p.check([&] {
        EXPECT_EQ(dir()->Path(), start + "/examples");
        auto* files = dynamic_cast<QListWidget*>(p.widget("frmFile", "File"));
        ASSERT_NE(files, nullptr);
        EXPECT_FALSE(files->findItems("site.csv", Qt::MatchExactly).isEmpty());
    });
    // Up to the folder above, and open it; Home is the root.
    p.press("frmFile", Qt::Key_Up);
    p.check([&] { EXPECT_EQ(highlighted(), std::filesystem::path(start).filename().string()); });
    p.press("frmFile", Qt::Key_Return);
    p.check([&] { EXPECT_EQ(dir()->Path(), start); });
    p.press("frmFile", Qt::Key_Home);
    p.check([&] { EXPECT_EQ(highlighted(), "/"); });
    // End is the last subfolder.
    p.press("frmFile", Qt::Key_End);
    p.press("frmFile", Qt::Key_Return);
    p.check([&] { EXPECT_EQ(dir()->Path(), start + "/examples"); });
    p.pick("frmFile", "File", "site.csv");
    p.click("frmFile", "cmdCancel");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
}

}  // namespace
}  // namespace gui_test
