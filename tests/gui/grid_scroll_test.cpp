// The table step's grid scrolled by a person: with its scroll bar, the mouse wheel or the
// keys, the name column fits the names brought on view, and the grid's top row and current
// row are those of the view, so the paging buttons go on from the page shown and a
// double-click edits the row under the mouse.
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "gui/form_window.h"
#include "platform/text/cp932.h"
#include "tests/gui/gui_fixture.h"

namespace gui_test {
namespace {

constexpr int kRows = 3000;
constexpr int kLongFrom = 2981;  // beyond the rows the view measures from the top

// Short names, and long ones at the end: "境界157180" cut after its fifth digit would still
// read as a name.
std::string long_name(int row) {
    return "境界1571" + std::to_string(row);
}

class GridScrollTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        std::string csv;
        for (int i = 1; i <= kRows; ++i)
            csv += (i < kLongFrom ? "P" + std::to_string(i) : long_name(i)) + ",1,2,3\r\n";
        work.write("examples/long.csv", platform::text::utf8_to_cp932(csv));
    }

    static QTableView* table(Person& p) {
        auto* t = dynamic_cast<QTableView*>(p.widget("frmEditFile", "flg"));
        EXPECT_NE(t, nullptr);
        return t;
    }
    static const ui::Grid& grid(gui::Session& session) {
        return dynamic_cast<const ui::Grid&>(*session.window("frmEditFile")->form().control("flg"));
    }
    // The grid rows (1 the first below the header) first shown whole at the top of the view,
    // and shown at its bottom.
    static int top_on_view(QTableView* t) {
        const int row = t->rowAt(0);
        return row + (t->rowViewportPosition(row) < 0 ? 1 : 0) + 1;
    }
    static int bottom_on_view(QTableView* t) { return t->rowAt(t->viewport()->height() - 1) + 1; }

    // The wheel turned by `notches` over the grid (negative: toward the end).
    static void wheel(QTableView* t, int notches) {
        const QPointF at = t->viewport()->rect().center();
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent e(at, t->viewport()->mapToGlobal(at), QPoint(),
                          QPoint(0, notches < 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QApplication::sendEvent(t->viewport(), &e);
        }
    }
    static void wheel_to_the_top(QTableView* t) {
        for (int i = 0; i < 10000 && t->verticalScrollBar()->value() > 0; ++i)
            wheel(t, 1);
    }
    static void wheel_to_the_end(QTableView* t) {
        const QScrollBar* bar = t->verticalScrollBar();
        for (int i = 0; i < 10000 && bar->value() < bar->maximum(); ++i)
            wheel(t, -1);
    }
    // The scroll bar's slider dragged to the bottom.
    static void drag_slider_to_the_end(QTableView* t) {
        QScrollBar* bar = t->verticalScrollBar();
        QStyleOptionSlider o;
        o.initFrom(bar);
        o.subControls = QStyle::SC_All;
        o.orientation = Qt::Vertical;
        o.minimum = bar->minimum();
        o.maximum = bar->maximum();
        o.sliderPosition = bar->sliderPosition();
        o.sliderValue = bar->value();
        o.singleStep = bar->singleStep();
        o.pageStep = bar->pageStep();
        const QRect slider =
            bar->style()->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, bar);
        ASSERT_FALSE(slider.isEmpty());
        QTest::mousePress(bar, Qt::LeftButton, {}, slider.center());
        for (int y = slider.center().y(); y <= bar->height(); y += 20)
            QTest::mouseMove(bar, QPoint(slider.center().x(), y));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(slider.center().x(), bar->height()));
    }
};

// Any scrolling that brings the long names on view widens the name column to them, and the
// grid's top row and current row are those on view.
TEST_F(GridScrollTest, AnyScrollingFitsTheNamesOnViewAndMovesTheGrid) {
    struct Case {
        const char* by;
        std::function<void(Person&)> scroll;
    } cases[] = {
        {"the scroll bar", [](Person& p) { drag_slider_to_the_end(table(p)); }},
        {"the wheel", [](Person& p) { wheel_to_the_end(table(p)); }},
        {"the keys",
         [](Person& p) { QTest::keyClick(table(p), Qt::Key_End, Qt::ControlModifier); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.by);
        fresh();
        gui::Session session({});
        Person p(session);
        p.open_sample("long.csv");
        p.then([&] { c.scroll(p); });
        p.check([&] {
            QTableView* t = table(p);
            ASSERT_NE(t, nullptr);
            const int top = top_on_view(t), bottom = bottom_on_view(t);
            EXPECT_EQ(bottom, kRows);
            int widest = 0;
            for (int row = top; row <= bottom; ++row)
                widest = std::max(widest, t->fontMetrics().horizontalAdvance(
                                              t->model()->index(row - 1, 0).data().toString()));
            EXPECT_GE(widest, t->fontMetrics().horizontalAdvance(gui::qs(long_name(kRows))));
            EXPECT_GE(t->columnWidth(0), widest);
            const ui::Grid& g = grid(session);
            EXPECT_EQ(g.TopRow(), top);
            EXPECT_GE(g.Row(), top);
            EXPECT_LE(g.Row(), bottom);
        });
        p.click("frmEditFile", "cmdCancel");
        p.click("BComDlg", "Cancel");
        run_person_to_the_end(session, p);
    }
}

// After the wheel, each paging button brings its page on screen, counted from the page
// shown; and a double-click edits the row under the mouse, not the one the grid last paged
// to.
TEST_F(GridScrollTest, PagingAndDoubleClicksFollowTheWheel) {
    gui::Session session({});
    Person p(session);
    p.open_sample("long.csv");
    int page = 0, top = 0;
    const auto wheel_and_look = [&](int notches) {
        p.then([&, notches] { wheel(table(p), notches); });
        p.check([&] {
            top = top_on_view(table(p));
            page = grid(session).page_rows();
            EXPECT_EQ(grid(session).TopRow(), top);
        });
    };
    const auto shows_top = [&](const char* button, std::function<int()> expected) {
        p.click("frmEditFile", button);
        p.check([&, button, expected] {
            SCOPED_TRACE(button);
            QTableView* t = table(p);
            EXPECT_EQ(top_on_view(t), expected());
            EXPECT_EQ(grid(session).TopRow(), top_on_view(t));
            EXPECT_GE(grid(session).Row(), top_on_view(t));
            EXPECT_LE(grid(session).Row(), bottom_on_view(t));
        });
    };
    wheel_and_look(-40);
    shows_top("cmdFirst", [] { return 1; });
    wheel_and_look(-40);
    shows_top("cmdNext", [&] { return top + page; });
    wheel_and_look(10);
    shows_top("cmdPrev", [&] { return top - page; });
    wheel_and_look(-100);
    p.click("frmEditFile", "cmdLast");
    p.check([&] { EXPECT_EQ(bottom_on_view(table(p)), kRows); });
    // The grid last paged to the end; the wheel brings the first rows back.
    p.then([&] { wheel_to_the_top(table(p)); });
    p.dblclick_cell("frmEditFile", "flg", 4, 1);
    p.check([&] {
        auto* editor = dynamic_cast<QLineEdit*>(p.widget("frmEdit", "Text1"));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), "P4");
    });
    p.keys("frmEdit", "EDITED");
    p.click("frmEdit", "cmdOK");
    p.check([&] {
        EXPECT_EQ(grid(session).TextMatrix(4, 1), "EDITED");
        EXPECT_EQ(table(p)->model()->index(3, 0).data().toString(), "EDITED");
    });
    p.click("frmEditFile", "cmdCancel");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
}

}  // namespace
}  // namespace gui_test
