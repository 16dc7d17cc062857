// The windows on the screen they open on, whatever its size and scale factor: a person plots
// the site, and every window shown on the way (the dialogs, the boxes, the colour chooser
// opened at the screen's far corner, the drawing window) lies within the screen's available
// area; the preview and the drawing are drawn at the screen's device pixel ratio, pixel for
// pixel. ctest runs these on the off-screen platform's own screen and again on a laptop's
// 1366 x 768 screen at 144 and at 192 dpi (tests/data/gui/laptop-*.json).
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "gui/colour_chooser.h"
#include "gui/control_views.h"
#include "gui/drawing_window.h"
#include "gui/form_window.h"
#include "tests/gui/gui_fixture.h"

namespace gui_test {
namespace {

QRect area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

std::string where(const QWidget& w) {
    const QRect f = w.frameGeometry();
    return w.objectName().toStdString() + " at " + std::to_string(f.x()) + "," +
           std::to_string(f.y()) + " " + std::to_string(f.width()) + "x" +
           std::to_string(f.height()) + " on " + std::to_string(area().width()) + "x" +
           std::to_string(area().height());
}

// Every window shown lies within the screen's available area; one that cannot be made that
// small (Qt's colour dialog on a screen of 384 lines) at least with its title bar on it.
void all_windows_within_the_screen() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        const QRect frame = w->frameGeometry();
        const QSize least = w->minimumSizeHint() + (frame.size() - w->size());
        if (least.width() <= area().width() && least.height() <= area().height())
            EXPECT_TRUE(area().contains(frame)) << where(*w);
        else
            EXPECT_TRUE(area().contains(frame.topLeft())) << where(*w);
    }
}

// A picture drawn for the screen: as many pixels as the screen shows over the widget.
void drawn_at_the_ratio(const QImage& picture, const QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    EXPECT_EQ(picture.devicePixelRatio(), ratio) << widget.objectName().toStdString();
    EXPECT_EQ(picture.size(), (QSizeF(widget.size()) * ratio).toSize())
        << widget.objectName().toStdString();
}

TEST_F(GuiTest, EveryWindowFitsTheScreenAndDrawsAtItsPixelRatio) {
    gui::install_colour_chooser(host().drawing());
    gui::Session session({});
    Person p(session);
    p.to_preview("site.csv");
    p.check([&] {
        gui::FormWindow* w = session.window("frmPict");
        ASSERT_NE(w, nullptr);
        w->finish_painting();
        QWidget* preview = p.widget("frmPict", "Pct");
        const QImage picture = gui::picture_of(*preview);
        drawn_at_the_ratio(picture, *preview);
        // The points are on it.
        int dark = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                dark += qGray(picture.pixel(x, y)) < 128;
        EXPECT_GT(dark, 100);
    });
    p.click("frmPict", "cmdOK");
    // The colour chooser opens at the mouse in the screen's far corner.
    bool chooser_seen = false;
    p.then([&] {
        QCursor::setPos(area().bottomRight() - QPoint(3, 3));
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            chooser_seen = true;
            all_windows_within_the_screen();
            dialog->reject();
        });
        QTest::mouseClick(p.widget("frmPlotProp", "cmdColorN"), Qt::LeftButton);
    });
    p.check([&] { EXPECT_TRUE(chooser_seen); });
    p.click("frmPlotProp", "cmdDraw");
    p.answer("OK");
    p.click("BComDlg", "Cancel");
    // At every step, before the person acts.
    session.person = [&] {
        all_windows_within_the_screen();
        p();
    };
    const ui::ScriptRun run = run_on_screen(session);
    EXPECT_EQ(run.end, ui::ScriptRun::End::kFinished) << run.summary();
    EXPECT_TRUE(p.done());

    // The drawing's window, as the runner shows it when the command has ended.
    gui::DrawingWindow drawing(host().drawing());
    drawing.show();
    QCoreApplication::processEvents();
    drawing.fit();
    all_windows_within_the_screen();
    drawn_at_the_ratio(drawing.picture(), *drawing.canvas());
}

}  // namespace
}  // namespace gui_test
