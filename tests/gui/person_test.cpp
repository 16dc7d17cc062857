// A person runs the whole command in the windows: every step clicked and typed into the
// real widgets, the drawing the same as the scripted run of examples/plot-csv.script makes,
// the session written down as a script that replays to the same drawing; and what the
// widgets show is what the forms hold.
#include <QAbstractItemModel>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include "command/mod_base.h"
#include "gui/form_window.h"
#include "gui/session.h"
#include "tests/gui/gui_fixture.h"

namespace gui_test {
namespace {

QString cell(QWidget* grid, int row, int col) {
    auto* table = dynamic_cast<QTableView*>(grid);
    if (!table) return "(no table)";
    return table->model()->index(row - 1, col - 1).data().toString();
}

std::string utf8(const QString& s) {
    return s.toStdString();
}

QString text_of(QWidget* w) {
    if (auto* line = dynamic_cast<QLineEdit*>(w)) return line->text();
    return "(not a text box)";
}

// The whole plot of examples/site.csv, as plot-csv.script does it, by a person.
void plot_the_site(Person& p) {
    p.to_preview("site.csv");
    p.pick("frmPict", "LstPaper", "A3");
    p.click("frmPict", "cmdOK");
    p.tab("frmPlotProp", "tabPlot", "条件1");
    p.click("frmPlotProp", "Check1");
    p.type_into("frmPlotProp", "Text1", "境界*");
    p.pick("frmPlotProp", "Combo16", "004:境界点");
    p.pick("frmPlotProp", "List1", "3-二重丸");
    p.tab("frmPlotProp", "tabPlot", "条件2");
    p.click("frmPlotProp", "Check2");
    p.type_into("frmPlotProp", "Text2", "[基K]*");
    p.pick("frmPlotProp", "Combo17", "001:基準点");
    p.pick("frmPlotProp", "List4", "6-十字・円");
    p.tab("frmPlotProp", "tabPlot", "標準");
    p.pick("frmPlotProp", "List12", "1-円");
    p.click("frmPlotProp", "cmdDraw");
    p.answer("OK");
    p.click("BComDlg", "Cancel");
}

TEST_F(GuiTest, APersonPlotsTheSiteAndGetsTheScriptedDrawing) {
    const ui::ScriptRun scripted = run_script(example_script("plot-csv.script"));
    ASSERT_EQ(scripted.end, ui::ScriptRun::End::kFinished) << scripted.summary();
    ASSERT_EQ(scripted.unused_actions, 0u);
    const std::string expected = svg();
    ASSERT_NE(expected.find("class=\"circle\""), std::string::npos);

    fresh();
    gui::Session session({});
    Person person(session);
    plot_the_site(person);
    run_person_to_the_end(session, person);
    EXPECT_EQ(svg(), expected);

    // What the person did, written down, replays to the same drawing.
    const std::string recorded = session.recorded_script();
    EXPECT_NE(recorded.find("type frmPlotProp.Text1 \"境界*\""), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("expect msgbox \"作図完了 !\" OK"), std::string::npos) << recorded;
    fresh();
    const ui::ScriptRun replay = run_script(ui::Script::parse(recorded, "recorded"));
    EXPECT_EQ(replay.end, ui::ScriptRun::End::kFinished) << replay.summary() << "\n" << recorded;
    EXPECT_EQ(replay.unused_actions, 0u);
    EXPECT_EQ(svg(), expected);
}

TEST_F(GuiTest, TheWidgetsShowWhatTheFormsHold) {
    gui::Session session({});
    Person p(session);
    p.choose_sample("site.csv");
    p.check([&] {
        // The list shows the file chosen, the label the path the step made of it.
        auto* files = dynamic_cast<QListWidget*>(p.widget("frmFile", "File"));
        ASSERT_NE(files, nullptr);
        ASSERT_NE(files->currentItem(), nullptr);
        EXPECT_EQ(files->currentItem()->text(), "site.csv");
        EXPECT_TRUE(files->currentItem()->isSelected());
    });
    p.click("frmFile", "cmdOK");
    p.check([&] {
        // The grid's cells as the table step read them, the line numbers in the fixed column.
        QWidget* grid = p.widget("frmEditFile", "flg");
        EXPECT_EQ(cell(grid, 1, 1), "基準点A");
        EXPECT_EQ(cell(grid, 1, 2), "-35404.602");
        EXPECT_EQ(cell(grid, 3, 1), "KBM1");
        auto* table = dynamic_cast<QTableView*>(grid);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->model()->headerData(0, Qt::Vertical).toString(), "1");
        EXPECT_EQ(table->model()->rowCount(), 30);
    });
    // A cell edited in the cell editor shows in the grid.
    p.dblclick_cell("frmEditFile", "flg", 3, 1);
    p.keys("frmEdit", "KBM9");
    p.click("frmEdit", "cmdOK");
    p.check([&] { EXPECT_EQ(cell(p.widget("frmEditFile", "flg"), 3, 1), "KBM9"); });
    p.click("frmEditFile", "cmdOK");
    // The scale the step proposes, as the box shows it and as the form holds it.
    const auto proposed = [&] {
        const QString shown = text_of(p.widget("frmPict", "txtScale"));
        const ui::Form& f = session.window("frmPict")->form();
        EXPECT_EQ(utf8(shown), dynamic_cast<const ui::TextBox*>(f.control("txtScale"))->Text());
        EXPECT_EQ("最大縮尺 1 / " + utf8(shown),
                  dynamic_cast<const ui::Label*>(f.control("Label3"))->Caption());
        return shown.toInt();
    };
    int on_a1 = 0;
    p.check([&] {
        // The paper list opens on A1 with the largest scale that fits it proposed.
        EXPECT_EQ(
            dynamic_cast<const ui::ListBox*>(session.window("frmPict")->form().control("LstPaper"))
                ->Text(),
            "A1");
        on_a1 = proposed();
        EXPECT_GT(on_a1, 100);
    });
    p.pick("frmPict", "LstPaper", "A3");
    p.check([&] {
        // A smaller paper, a smaller scale (a larger denominator), in the box and the label.
        const ui::Form& f = session.window("frmPict")->form();
        EXPECT_EQ(dynamic_cast<const ui::ListBox*>(f.control("LstPaper"))->Text(), "A3");
        EXPECT_NEAR(proposed(), on_a1 * 841.0 / 420.0, 3);
    });
    p.click("frmPict", "cmdBack");
    p.click("frmEditFile", "cmdCancel");
    p.check([&] {
        // Help.txt is missing: the start dialog's help button cannot be pressed.
        auto* help = dynamic_cast<QPushButton*>(p.widget("BComDlg", "Help"));
        ASSERT_NE(help, nullptr);
        EXPECT_FALSE(help->isEnabled());
        EXPECT_TRUE(p.widget("BComDlg", "Setting")->isEnabled());
    });
    p.click("BComDlg", "Cancel");
    std::filesystem::remove(support / "Help.txt");
    run_person_to_the_end(session, p);
}

// Folders below the folder the session started in are recorded relative to the folder
// shown, so the recording replays in another copy of the tree.
TEST_F(GuiTest, ARecordingNamesFoldersFromTheStartFolder) {
    const std::string start = std::filesystem::current_path().string();
    gui::Session session({});
    Person p(session);
    p.choose_sample("site.csv");
    // Up to the start folder by its line, and down again.
    p.open_folder("frmFile", "Dir", std::filesystem::current_path().filename().string());
    p.open_folder("frmFile", "Dir", "examples");
    p.pick("frmFile", "File", "site.csv");
    p.click("frmFile", "cmdOK");
    p.click("frmEditFile", "cmdCancel");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
    const std::string recorded = session.recorded_script();
    EXPECT_EQ(recorded.find(start), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("folder frmFile.Dir \"examples\"\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("folder frmFile.Dir \"..\"\n"), std::string::npos) << recorded;

    // Replayed in another tree, the first one gone.
    test_support::TempDir elsewhere;
    std::filesystem::create_directories(elsewhere / "examples");
    std::filesystem::copy_file(work / "examples" / "site.csv", elsewhere / "examples" / "site.csv");
    std::filesystem::rename(work / "examples", work / "moved");
    std::filesystem::current_path(elsewhere.path());
    fresh();
    const ui::ScriptRun replay = run_script(ui::Script::parse(recorded, "recorded"));
    EXPECT_EQ(replay.end, ui::ScriptRun::End::kFinished) << replay.summary() << "\n" << recorded;
    EXPECT_EQ(replay.unused_actions, 0u);
    EXPECT_EQ(command::mod_base().gCoordFilePath,
              (std::filesystem::current_path() / "examples" / "site.csv").string());
}

// A column left at the grid's default width fits the texts of the page the grid shows: short
// names on the first pages, long ones on the last, far beyond the rows the view measures
// from the top, and the paging button goes there.
TEST_F(GuiTest, AColumnWidensToTheTextsOfThePagePagedTo) {
    std::string csv;
    for (int i = 1; i <= 3000; ++i)
        csv += (i <= 2980 ? "P" : "BOUNDARYMARKER") + std::to_string(i) + ",1,2,3\r\n";
    work.write("examples/long.csv", csv);
    gui::Session session({});
    Person p(session);
    p.open_sample("long.csv");
    p.click("frmEditFile", "cmdLast");
    p.check([&] {
        auto* table = dynamic_cast<QTableView*>(p.widget("frmEditFile", "flg"));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(cell(table, 3000, 1), "BOUNDARYMARKER3000");
        EXPECT_GE(table->columnWidth(0),
                  table->fontMetrics().horizontalAdvance("BOUNDARYMARKER3000"));
    });
    p.click("frmEditFile", "cmdCancel");
    p.click("BComDlg", "Cancel");
    run_person_to_the_end(session, p);
}

// The start dialog opens under the real mouse, within the real screen's work area.
TEST_F(GuiTest, TheStartDialogOpensAtTheRealMouseWithinTheScreen) {
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QPoint mouse;
        const char* what;
    };
    for (const Case& c : {Case{{work.width() / 2, 100}, "in the middle"},
                          Case{{work.width() - 5, 40}, "at the right edge"}}) {
        SCOPED_TRACE(c.what);
        fresh();
        QCursor::setPos(c.mouse);
        gui::Session session({});
        Person p(session);
        QPoint placed;
        int width = 0;
        p.check([&] {
            gui::FormWindow* w = session.window("BComDlg");
            ASSERT_NE(w, nullptr);
            placed = w->pos();
            width = session.metrics().x(w->form().Width());
        });
        p.click("BComDlg", "Cancel");
        const ui::ScriptRun run = run_person(session, p);
        EXPECT_EQ(run.end, ui::ScriptRun::End::kFinished) << run.summary();
        // Centred under the mouse with its top edge there, pulled back inside the screen.
        const int left = std::min(c.mouse.x() - width / 2, work.width() - width);
        EXPECT_NEAR(placed.x(), left, 1);
        EXPECT_EQ(placed.y(), c.mouse.y());
        // A replay puts the mouse where the command found it.
        const std::string recorded = session.recorded_script();
        const std::string cursor =
            "cursor " + std::to_string(c.mouse.x()) + " " + std::to_string(c.mouse.y()) + "\n";
        EXPECT_NE(recorded.find(cursor), std::string::npos) << recorded;
        EXPECT_LT(recorded.find(cursor), recorded.find("click BComDlg.Cancel"));
    }
}

}  // namespace
}  // namespace gui_test
