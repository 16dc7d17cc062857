// The host's side for a person: the drawing window over the sample site's drawing (its
// layers, hiding one, fitting, zooming about the mouse, saving through the host's writers),
// and the colour chooser that answers the host's colour dialog with a colour number.
#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <map>

#include "command/dialog_script.h"
#include "command/mod_base.h"
#include "gui/colour_chooser.h"
#include "gui/drawing_window.h"
#include "gui/form_window.h"
#include "gui/translations.h"
#include "host/files/dxf.h"
#include "host/files/svg.h"
#include "host/library_loader.h"
#include "tests/gui/gui_fixture.h"

namespace gui_test {
namespace {

// How many pixels of the picture have this colour.
int pixels_of(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

class DrawingWindowTest : public GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        const ui::ScriptRun run = run_script(example_script("plot-csv.script"));
        ASSERT_EQ(run.end, ui::ScriptRun::End::kFinished) << run.summary();
    }
    QColor colour(int32_t number) {
        return QColor::fromRgb(gui::rgb_of(host().drawing().color(number)->rgb & 0xFFFFFF));
    }
};

TEST_F(DrawingWindowTest, ShowsTheLayersAsDrawnAndHidesOneOnRequest) {
    gui::DrawingWindow w(host().drawing());
    w.resize(800, 600);
    w.show();
    w.fit();
    QListWidget* layers = w.layer_list();
    ASSERT_EQ(layers->count(), 3);
    EXPECT_TRUE(layers->item(0)->text().startsWith("001:基準点"))
        << layers->item(0)->text().toStdString();
    EXPECT_TRUE(layers->item(1)->text().startsWith("004:境界点"));
    for (int i = 0; i < layers->count(); ++i)
        EXPECT_EQ(layers->item(i)->checkState(), Qt::Checked);

    // The boundary markers' colour is on the picture until their layer is unticked.
    const QColor markers = colour(16);
    const int before = pixels_of(w.picture(), markers);
    EXPECT_GT(before, 50);
    layers->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(w.layer_shown(4));
    const int after = pixels_of(w.picture(), markers);
    EXPECT_LT(after, before);
    EXPECT_GT(after, 0);  // the control points of layer 1 share the colour
    layers->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(pixels_of(w.picture(), markers), 0);
}

TEST_F(DrawingWindowTest, FitsZoomsAboutTheMouseAndPans) {
    gui::DrawingWindow w(host().drawing());
    w.resize(800, 600);
    w.show();
    w.fit();
    // Every entity within the view once fitted.
    const QRect view = w.canvas()->rect();
    host().drawing().for_each_entity([&](const host::EntityView& v) {
        EXPECT_TRUE(view.contains(w.to_view(w.to_sheet(v.x1, v.y1)).toPoint()))
            << v.x1 << ", " << v.y1;
    });
    // The sheet point under the mouse stays there while zooming.
    const QPointF mouse(300, 200);
    const QPointF sheet = w.to_view({0, 0});
    const double scale = w.scale();
    w.zoom(2, mouse);
    EXPECT_DOUBLE_EQ(w.scale(), 2 * scale);
    EXPECT_NEAR(w.to_view({0, 0}).x(), mouse.x() + (sheet.x() - mouse.x()) * 2, 1e-9);
    EXPECT_NEAR(w.to_view({0, 0}).y(), mouse.y() + (sheet.y() - mouse.y()) * 2, 1e-9);
    // A drag moves the view by what the mouse moved.
    const QPointF before = w.to_view({100, 100});
    QTest::mousePress(w.canvas(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(w.canvas(), QPoint(160, 130));
    QTest::mouseRelease(w.canvas(), Qt::LeftButton, {}, QPoint(160, 130));
    EXPECT_NEAR(w.to_view({100, 100}).x(), before.x() + 60, 1e-9);
    EXPECT_NEAR(w.to_view({100, 100}).y(), before.y() + 30, 1e-9);
    // And "全体表示" fits again.
    QTest::mouseClick(w.findChild<QPushButton*>("fit"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(w.scale(), scale);
}

// Turns the wheel over the view at a point, as a person zooms.
void wheel(QWidget* canvas, QPointF at, int notches) {
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent e(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, notches < 0 ? -120 : 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &e);
    }
}

// Each of the three lines of the origin note (TA=, X=, Y=) is on the picture at every zoom at
// which the lines lie on rows of pixels of their own, from far out (letters too small to
// read) to close in: taking the line out of the drawing changes the picture.
TEST_F(DrawingWindowTest, EveryLineOfTheOriginNoteShowsAtEveryZoom) {
    const host::Drawing& drawing = host().drawing();
    std::map<std::string, size_t> lines;  // the line's first word, its position
    drawing.for_each_entity([&](const host::EntityView& v) {
        if (v.is_text() && v.layer == 199)
            lines[std::string(v.text.substr(0, v.text.find(' ')))] = v.position;
    });
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_TRUE(lines.count("Y="));
    const host::EntityView y_line = [&] {
        host::EntityView found;
        drawing.for_each_entity([&](const host::EntityView& v) {
            if (static_cast<size_t>(v.position) == lines["Y="]) found = v;
        });
        return found;
    }();
    // The picture of a drawing after fitting and turning the wheel over the note.
    const auto picture = [&](const host::Drawing& d, int notches) {
        gui::DrawingWindow w(d);
        w.resize(800, 600);
        w.show();
        w.fit();
        wheel(w.canvas(), w.to_view(w.to_sheet(y_line.x1, y_line.y1)), notches);
        return w.picture();
    };
    for (int notches : {-3, -2, 0, 2, 4, 6}) {
        SCOPED_TRACE("wheel " + std::to_string(notches));
        const QImage all = picture(drawing, notches);
        for (const auto& [word, position] : lines) {
            SCOPED_TRACE(word);
            host::Drawing without = drawing;
            without.entities.update(position, [](host::Entity& e) { e.deleted = true; });
            EXPECT_TRUE(picture(without, notches) != all) << "the same picture without the line";
        }
    }
}

// Answers the file dialog that opens next with a name.
void answer_file_dialog(QString name) {
    QTimer::singleShot(0, [name] {
        auto* dialog = dynamic_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(name);
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Each save button writes its own format, whatever the name typed; the name gets the
// format's extension when it lacks it.
TEST_F(DrawingWindowTest, EachSaveButtonWritesItsFormat) {
    const std::string svg = host::to_svg(host().drawing());
    const std::string dxf = host::dxf::to_dxf(host().drawing());
    struct Case {
        const char* button;
        const char* typed;
        const char* written;
        const std::string& bytes;
    };
    const Case cases[] = {
        {"saveSvg", "site.svg", "site.svg", svg},       {"saveSvg", "plain", "plain.svg", svg},
        {"saveSvg", "copy.dxf", "copy.dxf.svg", svg},   {"saveSvg", "UPPER.SVG", "UPPER.SVG", svg},
        {"saveDxf", "site.dxf", "site.dxf", dxf},       {"saveDxf", "bare", "bare.dxf", dxf},
        {"saveDxf", "sheet.svg", "sheet.svg.dxf", dxf},
    };
    gui::DrawingWindow w(host().drawing());
    w.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.typed);
        answer_file_dialog(gui::qs((work / c.typed).string()));
        QTest::mouseClick(w.findChild<QPushButton*>(c.button), Qt::LeftButton);
        EXPECT_EQ(test_support::read_bytes(work / c.written), c.bytes);
        if (std::string(c.typed) != c.written) {
            EXPECT_FALSE(std::filesystem::exists(work / c.typed));
        }
    }
    std::string error;
    EXPECT_FALSE(w.save((work / "no-such-folder" / "site.svg").string(),
                        gui::DrawingWindow::Format::kSvg, &error));
    EXPECT_FALSE(error.empty());
}

// Answers the colour chooser that opens next: a colour, or Cancel.
void answer_chooser(std::optional<QColor> colour) {
    QTimer::singleShot(0, [colour] {
        auto* dialog = dynamic_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (colour) {
            dialog->setCurrentColor(*colour);
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
}

TEST_F(GuiTest, TheColourChooserAnswersTheHostsColourNumbers) {
    const host::Drawing& d = host().drawing();
    const auto rgb = [&](int32_t n) {
        return QColor::fromRgb(gui::rgb_of(d.color(n)->rgb & 0xFFFFFF));
    };
    answer_chooser(rgb(5));
    EXPECT_EQ(gui::choose_colour(d, 10, 20, 16), 5);
    // A colour the table does not hold: its nearest.
    QColor near = rgb(120);
    near.setRed(std::min(255, near.red() + 1));
    answer_chooser(near);
    EXPECT_EQ(gui::choose_colour(d, 10, 20, 16),
              gui::nearest_colour(d, near.red() | near.green() << 8 | near.blue() << 16));
    answer_chooser(std::nullopt);
    EXPECT_EQ(gui::choose_colour(d, 10, 20, 16), std::nullopt);
}

TEST_F(GuiTest, APersonPicksAConditionsColourInTheChooser) {
    gui::install_colour_chooser(host().drawing());
    const QColor chosen = QColor::fromRgb(gui::rgb_of(host().drawing().color(3)->rgb & 0xFFFFFF));
    gui::Session session({});
    Person p(session);
    p.to_preview("site.csv");
    p.click("frmPict", "cmdOK");
    p.then([&] {
        answer_chooser(chosen);
        QTest::mouseClick(p.widget("frmPlotProp", "cmdColorN"), Qt::LeftButton);
    });
    p.check([&] {
        // The swatch shows the colour chosen; the standard colour is its number.
        QWidget* swatch = p.widget("frmPlotProp", "pctN");
        EXPECT_EQ(swatch->grab().toImage().pixelColor(swatch->width() / 2, swatch->height() / 2),
                  chosen);
    });
    p.click("frmPlotProp", "cmdCancel");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
    EXPECT_EQ(host().drawing().dialog.colour_pick, 3);
}

// Cancelling the chooser leaves the swatch and the colour as they were (the first time too),
// and what the person chose and cancelled is recorded, so a replay draws the same colours.
TEST_F(GuiTest, ACancelledChooserLeavesTheSwatchAndARecordingKeepsTheColours) {
    const auto rgb = [this](int32_t n) {
        return QColor::fromRgb(gui::rgb_of(host().drawing().color(n)->rgb & 0xFFFFFF));
    };
    gui::Session session({});
    gui::install_colour_chooser(host().drawing(), [&session](std::optional<int32_t> chosen) {
        session.host_colour_chosen(chosen);
    });
    Person p(session);
    const auto swatch = [&p](const char* name) {
        QWidget* w = p.widget("frmPlotProp", name);
        return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2);
    };
    const auto pick = [&p](const char* button, std::optional<QColor> colour) {
        p.then([&p, button, colour] {
            answer_chooser(colour);
            QTest::mouseClick(p.widget("frmPlotProp", button), Qt::LeftButton);
        });
    };
    p.to_preview("site.csv");
    p.click("frmPict", "cmdOK");
    pick("cmdColorN", std::nullopt);
    p.check([&] {
        EXPECT_EQ(swatch("pctN"), rgb(16));
        EXPECT_EQ(command::mod_base().gColor, 16);
    });
    pick("cmdColorN", rgb(3));
    pick("cmdColorN", std::nullopt);
    p.check([&] {
        EXPECT_EQ(swatch("pctN"), rgb(3));
        EXPECT_EQ(command::mod_base().gColor, 3);
    });
    p.tab("frmPlotProp", "tabPlot", "条件1");
    p.click("frmPlotProp", "Check1");
    p.type_into("frmPlotProp", "Text1", "境界*");
    pick("cmdColor1", rgb(5));
    p.click("frmPlotProp", "cmdDraw");
    p.answer("OK");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
    const std::string drawn = svg();
    const std::string recorded = session.recorded_script();
    for (const char* line : {"colour cancel\n", "colour 3\n", "colour 5\n"})
        EXPECT_NE(recorded.find(line), std::string::npos) << line << recorded;
    EXPECT_LT(recorded.find("colour 5\n"), recorded.find("click frmPlotProp.cmdColor1\n"));

    // The replay's host asks the script what its colour dialog answers.
    fresh();
    host().drawing().dialog.colour_chooser = [](int32_t, int32_t, int32_t last) {
        return host::scripted_colour(&TessarkDialogScriptColour, last);
    };
    const ui::ScriptRun replay = run_script(ui::Script::parse(recorded, "recorded"));
    EXPECT_EQ(replay.end, ui::ScriptRun::End::kFinished) << replay.summary() << "\n" << recorded;
    EXPECT_EQ(replay.unused_actions, 0u);
    EXPECT_EQ(command::mod_base().gColor, 3);
    EXPECT_EQ(svg(), drawn);
}

// In a Japanese session the toolkit's own dialogs speak Japanese: the captions of the file
// dialog and of the colour chooser the person meets, read as the dialog opens; cancelled.
TEST_F(DrawingWindowTest, QtsOwnDialogsSpeakTheSessionsLanguage) {
    struct Seen {
        QStringList texts;
    };
    const auto cancel_and_read = [](Seen& seen) {
        QTimer::singleShot(0, [&seen] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
                seen.texts << b->text();
            for (const QLabel* l : dialog->findChildren<QLabel*>())
                seen.texts << l->text();
            static_cast<QDialog*>(dialog)->reject();
        });
    };
    Seen japanese_file, japanese_colour, english_colour;
    ASSERT_TRUE(gui::translate_toolkit(QLocale(QLocale::Japanese, QLocale::Japan)));
    gui::DrawingWindow w(host().drawing());
    w.show();
    cancel_and_read(japanese_file);
    QTest::mouseClick(w.findChild<QPushButton*>("saveSvg"), Qt::LeftButton);
    cancel_and_read(japanese_colour);
    EXPECT_EQ(gui::choose_colour(host().drawing(), 10, 20, 16), std::nullopt);
    gui::translate_toolkit(QLocale::c());
    cancel_and_read(english_colour);
    gui::choose_colour(host().drawing(), 10, 20, 16);

    EXPECT_TRUE(japanese_file.texts.contains("キャンセル"))
        << japanese_file.texts.join("|").toStdString();
    EXPECT_TRUE(japanese_file.texts.contains("保存(&S)") || japanese_file.texts.contains("保存"))
        << japanese_file.texts.join("|").toStdString();
    EXPECT_TRUE(japanese_colour.texts.contains("キャンセル"))
        << japanese_colour.texts.join("|").toStdString();
    EXPECT_TRUE(english_colour.texts.contains("Cancel"))
        << english_colour.texts.join("|").toStdString();
}

}  // namespace
}  // namespace gui_test
