// The coordinate-file step: what it resets when it opens, the file list's patterns and the
// folder navigation over a temporary folder, the path it keeps, how the extension decides
// a SIMA file, and where each button leads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/forms/frm_edit_file.h"
#include "command/forms/frm_file.h"
#include "command/mod_base.h"
#include "command/wizard.h"
#include "wizard1_support.h"

namespace wizard1_test {
namespace {

using command::mod_base;
using command::forms::frmFile;

// Both files hold the same two points, each line ending in CR LF: kTable gives a name and three
// values per line, and kSima puts two more fields in front, so the reader the step picks shows in
// how 100.5 comes out in the table step's grid.
constexpr const char* kTable = "P1,100.5,200.25,10.0\r\nP2,101,201,11\r\n";
constexpr const char* kSima = "A01,1,P1,100.5,200.25,10.0\r\nA01,2,P2,101,201,11\r\n";
// The exact text of the box that next shows whenever no file is chosen.
constexpr const char* kChooseFile = "座標ファイルを選択してください。";

class FileStep : public WizardTest {
  protected:
    // Five files match the list pattern with mixed extension case, while notes.doc and a.csv.bak
    // must stay out of the list; sub holds one file for the navigation test, and the empty folder
    // must still be listed as a folder.
    void SetUp() override {
        WizardTest::SetUp();
        data = dir / "data";
        fs::create_directories(data / "sub");
        fs::create_directories(data / "空のフォルダ");
        for (const char* name : {"a.csv", "b.TXT"})
            write_cp932(data / name, kTable);
        for (const char* name : {"c.sim", "d.SIM", "e.Sim"})
            write_cp932(data / name, kSima);
        write_cp932(data / "notes.doc", "x");
        write_cp932(data / "a.csv.bak", "x");
        write_cp932(data / "sub" / "内側.csv", kTable);
    }
    // Each test drives the step from its entry point through the script it builds.
    StepRun run_step(ui::Script& script) {
        return run(script, [] { command::wizard::ShowFileStep(); });
    }
    fs::path data;
};

// Each case starts from a remembered path and a two-row point table, and the "look" hook checks
// the form while it is open.
TEST_F(FileStep, OpeningForgetsTheLastChoiceAndALoadedTable) {
    struct Case {
        int16_t loaded;
        bool table_kept;
    } cases[] = {{-1, false}, {0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        command::ModBase& state = mod_base();
        state.gCoordFilePath = "/earlier/pass.csv";
        state.gPointTable.redim(2);
        state.gPointTableLoaded = c.loaded;
        on("look", [](ui::Runtime& rt) {
            auto& f = open_form<frmFile>(rt, "frmFile");
            EXPECT_EQ(f.Caption(), "STEP 2/5  座標ファイル選択");
            EXPECT_EQ(f.Label1.Caption(), "ここにファイル名が表示されます。");
            EXPECT_EQ(f.File.Pattern(), "*.csv;*.txt;*.sim");
            EXPECT_EQ(f.cmdOK.Caption(), "次へ  >");
            EXPECT_EQ(f.cmdCancel.Caption(), "中止");
            EXPECT_EQ(f.DefaultButton(), nullptr);
            EXPECT_EQ(f.CancelButton(), nullptr);
            EXPECT_DOUBLE_EQ(f.Left(), (ui::ScreenWidth() - f.Width()) / 2);
            EXPECT_DOUBLE_EQ(f.Top(), (ui::ScreenHeight() - f.Height()) / 2);
            // The folder list starts at the process's current folder, and the remembered path is
            // already empty before any choice is made.
            EXPECT_EQ(f.Dir.Path(), fs::current_path().string());
            EXPECT_EQ(mod_base().gCoordFilePath, "");
        });
        ui::Script script;
        script.call("look").close("frmFile");
        StepRun r = run_step(script);
        expect_clean(r);
        EXPECT_EQ(state.gPointTable.allocated(), c.table_kept);
        EXPECT_EQ(state.gPointTableLoaded, 0);
    }
}

TEST_F(FileStep, ListsMatchingFilesAndKeepsTheChoiceAcrossFolders) {
    const std::string a = (data / "a.csv").string();
    const std::string inner = (data / "sub" / "内側.csv").string();
    on("listed", [this](ui::Runtime& rt) {
        auto& f = open_form<frmFile>(rt, "frmFile");
        // Extension case is ignored, and names that only contain ".csv" inside them are left out;
        // the names come in this order.
        EXPECT_EQ(f.File.items(),
                  (std::vector<std::string>{"a.csv", "b.TXT", "c.sim", "d.SIM", "e.Sim"}));
        EXPECT_EQ(f.Dir.folders(), (std::vector<std::string>{"sub", "空のフォルダ"}));
        EXPECT_EQ(f.File.Path(), data.string());
    });
    on("chosen", [a](ui::Runtime& rt) {
        auto& f = open_form<frmFile>(rt, "frmFile");
        EXPECT_EQ(mod_base().gCoordFilePath, a);
        EXPECT_EQ(f.Label1.Caption(), a);
    });
    on("moved", [this, a](ui::Runtime& rt) {
        auto& f = open_form<frmFile>(rt, "frmFile");
        EXPECT_EQ(f.File.Path(), (data / "sub").string());
        EXPECT_EQ(f.File.items(), (std::vector<std::string>{"内側.csv"}));
        EXPECT_EQ(mod_base().gCoordFilePath, a) << "another folder keeps the choice";
        EXPECT_EQ(f.Label1.Caption(), a);
    });
    on("inner", [inner](ui::Runtime& rt) {
        EXPECT_EQ(mod_base().gCoordFilePath, inner);
        EXPECT_EQ(open_form<frmFile>(rt, "frmFile").Label1.Caption(), inner);
    });
    on("back-up", [this](ui::Runtime& rt) {
        EXPECT_EQ(open_form<frmFile>(rt, "frmFile").File.Path(), data.string());
    });
    ui::Script script;
    // Trace: choose a.csv, switch the drive to "/" and check that the choice and label survive,
    // enter sub, choose its file, then ".." returns to data.
    script.folder("frmFile", "Dir", data.string())
        .call("listed")
        .file("frmFile", "File", "a.csv")
        .call("chosen")
        .drive("frmFile", "Drv", "/")
        .call("chosen")
        .folder("frmFile", "Dir", "sub")
        .call("moved")
        .file("frmFile", "File", "内側.csv")
        .call("inner")
        .folder("frmFile", "Dir", "..")
        .call("back-up")
        .close("frmFile");
    StepRun r = run_step(script);
    expect_clean(r);
    // Moving between folders and choosing files never raises a box.
    EXPECT_TRUE(r.boxes.empty());
}

TEST_F(FileStep, NextWithoutAFileAsksForOneAndStays) {
    ui::Script script;
    // The box comes both before any folder is opened and after moving into sub without choosing
    // there, so a folder change alone is not a choice.
    script.click("frmFile", "cmdOK")
        .expect_msgbox(kChooseFile, ui::answer::kOk)
        .folder("frmFile", "Dir", data.string())
        .folder("frmFile", "Dir", "sub")
        .click("frmFile", "cmdOK")
        .expect_msgbox(kChooseFile, ui::answer::kOk)
        .close("frmFile");
    StepRun r = run_step(script);
    expect_clean(r);
    ASSERT_EQ(r.boxes.size(), 2u);
    expect_warning_box(r.boxes[0], kChooseFile);
    EXPECT_FALSE(r.was_shown("frmEditFile"));
}

// The extension "sim" marks a SIMA file in any case: the list shows "x.Sim" among the
// SIMA files, and it is read as one, not as a text table of eight columns.
TEST_F(FileStep, TheSimExtensionInAnyCaseMarksASimaFile) {
    struct Case {
        const char* file;
        int16_t sima;
    } cases[] = {{"c.sim", -1}, {"d.SIM", -1}, {"e.Sim", -1}, {"a.csv", 0}, {"b.TXT", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // 99 is neither expected value, so the check below sees what the step wrote for this case.
        mod_base().gSimaFile = 99;
        on("read", [&c](ui::Runtime& rt) {
            const ui::Grid& g = open_form<command::forms::frmEditFile>(rt, "frmEditFile").flg;
            EXPECT_EQ(g.Cols(), 5);
            // A SIMA read turns 100.5 into "100.500000" in this cell, while a table read keeps the
            // text as written.
            EXPECT_EQ(g.TextMatrix(1, 2), c.sima ? "100.500000" : "100.5");
        });
        ui::Script script;
        script.folder("frmFile", "Dir", data.string())
            .file("frmFile", "File", c.file)
            .click("frmFile", "cmdOK")
            .call("read")
            .close("frmEditFile");
        StepRun r = run_step(script);
        expect_clean(r);
        EXPECT_TRUE(r.boxes.empty()) << testing::PrintToString(r.box_texts());
        EXPECT_EQ(mod_base().gSimaFile, c.sima);
        EXPECT_EQ(mod_base().gCoordFilePath, (data / c.file).string());
        // Only own dialogs are listed, so the step passes straight from the file list to the table
        // step.
        EXPECT_EQ(r.own_shown(), (std::vector<std::string>{"frmFile", "frmEditFile"}));
    }
}

TEST_F(FileStep, CancelLeavesForTheStartDialog) {
    ui::Script script;
    // A file is chosen first to show that cancel ignores it and goes to BComDlg, never to the
    // table step.
    script.folder("frmFile", "Dir", data.string())
        .file("frmFile", "File", "a.csv")
        .click("frmFile", "cmdCancel");
    StepRun r = run_step(script);
    expect_clean(r);
    EXPECT_FALSE(r.was_shown("frmEditFile"));
    EXPECT_TRUE(r.was_shown("BComDlg"));
}

TEST_F(FileStep, ComingBackFromTheTableStepNeedsANewChoice) {
    ui::Script script;
    // Back from the table step reopens the file list with an empty path, so the second next asks
    // for a file again.
    script.folder("frmFile", "Dir", data.string())
        .file("frmFile", "File", "a.csv")
        .click("frmFile", "cmdOK")
        .click("frmEditFile", "cmdBack")
        .click("frmFile", "cmdOK")
        .expect_msgbox(kChooseFile, ui::answer::kOk)
        .close("frmFile");
    StepRun r = run_step(script);
    expect_clean(r);
    EXPECT_EQ(r.own_shown(), (std::vector<std::string>{"frmFile", "frmEditFile", "frmFile"}));
    EXPECT_EQ(mod_base().gCoordFilePath, "");
}

// From the layer step through the file step to the table step's hand-over, in one run.
TEST_F(FileStep, TheFirstThreeStepsHandTheirResultsOn) {
    // 200 numbered lines let the layer file be read in full, so the layer step raises no box.
    std::string layers;
    for (int i = 1; i <= 200; ++i)
        layers += std::to_string(i) + ",層" + std::to_string(i) + "\r\n";
    write_cp932(dir / "Zol_Layer.dat", layers);
    ui::Script script;
    script.click("frmLayerList", "cmdOK")
        .folder("frmFile", "Dir", data.string())
        .file("frmFile", "File", "c.sim")
        .click("frmFile", "cmdOK")
        .click("frmEditFile", "cmdOK");
    // Starting at the layer step shows what each step hands to the next.
    StepRun r = run(script, [] { command::wizard::ShowLayerStep(); });
    expect_clean(r);
    EXPECT_TRUE(r.boxes.empty()) << testing::PrintToString(r.box_texts());
    EXPECT_EQ(r.own_shown(), (std::vector<std::string>{"frmLayerList", "frmFile", "frmEditFile"}));
    // frmPict is not an own dialog, so it is looked for in the full list of shown forms.
    EXPECT_TRUE(r.was_shown("frmPict"));
    EXPECT_EQ(drawing().layer(200)->Name, "層200");
    // The layer table is freed once the layer step's next has sent the names.
    EXPECT_FALSE(mod_base().gLayerTable.allocated());
    EXPECT_EQ(mod_base().gCoordFilePath, (data / "c.sim").string());
    EXPECT_EQ(mod_base().gSimaFile, -1);
    EXPECT_EQ(mod_base().gPointTableLoaded, -1);
    ASSERT_EQ(mod_base().gPointTable.row_count(), 2u);
    // Index 1 is the second point; its fourth and fifth file fields come out swapped, 101 and 201
    // becoming "201.000000" then "101.000000", and the height 11 becomes "11.000".
    EXPECT_EQ(mod_base().gPointTable.row(1),
              (command::PointTable::Row{"P2", "201.000000", "101.000000", "11.000"}));
}

}  // namespace
}  // namespace wizard1_test
