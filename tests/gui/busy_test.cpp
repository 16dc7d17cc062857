// A person plots a larger file: while the plot works the cursor is busy, a progress window
// tells how far it is and the windows are painted; the drawing is shown in the host's view
// as soon as the plot has drawn it, behind the message that says so, long before the
// command ends; and the cursor is the person's again when the message waits.
#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include "gui/drawing_window.h"
#include "gui/host_view.h"
#include "platform/text/cp932.h"
#include "tests/gui/gui_fixture.h"

namespace gui_test {
namespace {

// What the windows do while the plot works, looked at whenever the event loop runs.
class Watch : public QObject {
  public:
    Watch() {
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
    }
    void start() {
        qApp->installEventFilter(this);
        timer_.start();
    }
    void stop() {
        timer_.stop();
        qApp->removeEventFilter(this);
    }

    int looks = 0;
    bool busy_cursor = false;
    int progress_shown = 0;  // looks at which the progress window was shown
    std::vector<int> progress_values;
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }

  private:
    void look() {
        ++looks;
        if (const QCursor* c = QGuiApplication::overrideCursor())
            busy_cursor |= c->shape() == Qt::WaitCursor;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* progress = dynamic_cast<QProgressDialog*>(w);
            if (!progress || !progress->isVisible()) continue;
            ++progress_shown;
            progress_values.push_back(progress->value());
        }
    }
    QTimer timer_;
};

TEST_F(GuiTest, APlotShowsItsProgressAndTheDrawingWhileTheCommandGoesOn) {
    std::string csv;
    for (int i = 1; i <= 20000; ++i)
        csv += "P" + std::to_string(i) + "," + std::to_string(i % 200) + "," +
               std::to_string(i / 200) + ",10\r\n";
    work.write("examples/many.csv", platform::text::utf8_to_cp932(csv));
    gui::Session::Options options;
    options.progress_after_ms = 0;  // a plot of any length shows its progress
    gui::Session session(options);
    gui::HostView view(host().drawing());
    Person p(session);
    Watch watch;
    p.to_preview("many.csv");
    p.click("frmPict", "cmdOK");
    p.then([&] {
        watch.start();
        QTest::mouseClick(p.widget("frmPlotProp", "cmdDraw"), Qt::LeftButton);
    });
    p.check([&] {
        // "作図完了 !" waits: the plot has ended.
        watch.stop();
        EXPECT_GT(watch.looks, 1) << "the event loop ran while the plot worked";
        EXPECT_TRUE(watch.busy_cursor);
        EXPECT_GT(watch.progress_shown, 0);
        ASSERT_FALSE(watch.progress_values.empty());
        EXPECT_TRUE(std::is_sorted(watch.progress_values.begin(), watch.progress_values.end()));
        EXPECT_GT(watch.progress_values.back(), watch.progress_values.front());
        EXPECT_GT(watch.paints, 0) << "no window was painted while the plot worked";
        // The cursor is the person's again, the progress window gone.
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(dynamic_cast<QProgressDialog*>(w) && w->isVisible());
        // The drawing is on screen behind the message, every point of it.
        gui::DrawingWindow* drawing = view.window();
        ASSERT_NE(drawing, nullptr);
        EXPECT_TRUE(drawing->isVisible());
        EXPECT_NE(drawing->findChild<QWidget*>("status"), nullptr);
        const QImage picture = drawing->picture();
        int ink = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ink += qGray(picture.pixel(x, y)) < 200;
        EXPECT_GT(ink, 1000);
    });
    p.answer("OK");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
}

}  // namespace
}  // namespace gui_test
