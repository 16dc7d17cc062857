// The layer-name step: the grid filled from the layer file, the name editor, and what each
// button sends to the host — all 200 names, none, or only the names that were read or
// edited when the file could not be read in full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/forms/frm_layer_list.h"
#include "command/mod_base.h"
#include "command/readers/layer_file.h"
#include "command/support_files.h"
#include "command/wizard.h"
#include "control/module.h"
#include "host/answers/answers.h"
#include "platform/text/cp932.h"
#include "wizard1_support.h"

namespace wizard1_test {
namespace {

using command::mod_base;
using command::forms::frmEditLname;
using command::forms::frmLayerList;

// "i,レイヤi" for lines first..last, each followed by `end`.
std::string numbered_lines(int first, int last, const std::string& end = "\r\n") {
    // numbered_lines(1, 2) gives "1,レイヤ1\r\n2,レイヤ2\r\n"; when first is greater than last the
    // result is empty.
    std::string s;
    for (int i = first; i <= last; ++i)
        s += std::to_string(i) + ",レイヤ" + std::to_string(i) + end;
    return s;
}

// The first five lines show how a line splits; line 4 carries the number 9. Lines end in
// CR LF, LF and CR alike, and the five lines after the 200th are never read.
std::string sample_layer_file() {
    return "12,道路中心線\r\n3,A,B\n5,\r9,法面\r\n7,  先頭に空白\n" + numbered_lines(6, 200) +
           numbered_lines(201, 205);
}

// Fixture for the layer step; each test writes its own layer file into dir before running.
class LayerStep : public WizardTest {
  protected:
    void SetUp() override {
        WizardTest::SetUp();
        fresh_case();
    }
    // The host's own names, to see which ones the step overwrites, and nothing received.
    void fresh_case() {
        for (int i = 1; i <= 200; ++i)
            drawing().layer(i)->Name = "元" + std::to_string(i);
        host.clear_events();
        mod_base() = command::ModBase{};
    }
    void write_layer_file(std::string_view utf8) { write_cp932(dir / "Zol_Layer.dat", utf8); }
    StepRun run_step(ui::Script& script) {
        return run(script, [] { command::wizard::ShowLayerStep(); });
    }
    // One get and one set event per layer, in that order, so set_events(200) lists 400 ids; tests
    // compare it with the host's events to count the layers sent.
    std::vector<platform::com::DispId> set_events(int layers) {
        std::vector<platform::com::DispId> ids;
        for (int i = 0; i < layers; ++i) {
            ids.push_back(host::ev::ZolGetLayerStr);
            ids.push_back(host::ev::ZolSetLayerStr);
        }
        return ids;
    }
};

TEST_F(LayerStep, OpensWithTheFirst200LinesOfTheLayerFile) {
    write_layer_file(sample_layer_file());
    on("look", [](ui::Runtime& rt) {
        auto& f = open_form<frmLayerList>(rt, "frmLayerList");
        EXPECT_EQ(f.Caption(), "STEP 1/1  レイヤ名設定");
        EXPECT_DOUBLE_EQ(f.Left(), (ui::ScreenWidth() - f.Width()) / 2);
        EXPECT_DOUBLE_EQ(f.Top(), (ui::ScreenHeight() - f.Height()) / 2);
        EXPECT_EQ(f.DefaultButton(), &f.cmdOK);
        EXPECT_EQ(f.cmdOK.Caption(), "次へ  >");
        EXPECT_EQ(f.cmdSkip.Caption(), "ｽｷｯﾌﾟ  >>");
        EXPECT_EQ(f.cmdBack.Caption(), "<  戻る");
        const ui::Grid& g = f.flgLayer;
        // One header row plus one row for each of the 200 lines read, so the lines after the 200th
        // never show.
        ASSERT_EQ(g.Rows(), 201);
        ASSERT_EQ(g.Cols(), 2);
        EXPECT_EQ(g.FixedRows(), 1);
        EXPECT_EQ(g.FixedCols(), 1);
        EXPECT_DOUBLE_EQ(g.ColWidth(0), 600);
        EXPECT_DOUBLE_EQ(g.ColWidth(1), 3500);
        auto rows = grid_texts(g);
        using Row = std::vector<std::string>;
        EXPECT_EQ(rows[0], (Row{"番号", "レイヤ名"}));
        EXPECT_EQ(rows[1], (Row{"12", "道路中心線"}));
        EXPECT_EQ(rows[2], (Row{"3", "A,B"}));
        EXPECT_EQ(rows[3], (Row{"5", ""}));
        EXPECT_EQ(rows[4], (Row{"9", "法面"}));
        EXPECT_EQ(rows[5], (Row{"7", "  先頭に空白"}));
        EXPECT_EQ(rows[200], (Row{"200", "レイヤ200"}));
        auto& layers = mod_base().gLayerTable;
        // An upper bound of 199 means entries 0 to 199, so entry 3 is the fourth line, whose
        // number is 9.
        EXPECT_EQ(layers.ubound(), 199);
        EXPECT_EQ(layers(3).Number, 9);
        EXPECT_EQ(layers(3).Name, "法面");
    });
    ui::Script script;
    script.call("look").close("frmLayerList");
    StepRun r = run_step(script);
    expect_clean(r);
    EXPECT_TRUE(r.boxes.empty());
    EXPECT_TRUE(events().empty()) << "closing the step sends nothing";
    EXPECT_TRUE(mod_base().gLayerTable.allocated());
    // Closing ends the step without going on to the file step.
    EXPECT_FALSE(r.was_shown("frmFile"));
}

// Names that are not code page 932 text show with replacement characters, and a box names
// the first line that had one before the step shows.
TEST_F(LayerStep, NamesThatAreNoTextAreShownReplacedWithABox) {
    std::string bytes = platform::text::utf8_to_cp932(numbered_lines(1, 2));
    bytes += "3,\xff\x80\r\n";
    bytes += platform::text::utf8_to_cp932(numbered_lines(4, 6));
    bytes += "7,A\x81\r\n";
    bytes += platform::text::utf8_to_cp932(numbered_lines(8, 200));
    write_bytes(dir / "Zol_Layer.dat", bytes);
    on("look", [](ui::Runtime& rt) {
        const ui::Grid& g = open_form<frmLayerList>(rt, "frmLayerList").flgLayer;
        // Each bad byte shows as one replacement character, and the good lines after it still read
        // as usual.
        EXPECT_EQ(g.TextMatrix(3, 1), "\uFFFD\uFFFD");
        EXPECT_EQ(g.TextMatrix(7, 1), "A\uFFFD");
        EXPECT_EQ(g.TextMatrix(200, 1), "レイヤ200");
    });
    ui::Script script;
    // The box comes before the form shows, so its answer is scripted ahead of the hook.
    script.answer_msgbox(ui::answer::kOk).call("look").close("frmLayerList");
    StepRun r = run_step(script);
    expect_clean(r);
    ASSERT_EQ(r.boxes.size(), 1u);
    // The box text starts with the first bad line, 3, and the number of such lines, 2.
    EXPECT_EQ(r.boxes[0].text.rfind("ファイルの 3 行目など 2 行に", 0), 0u) << r.boxes[0].text;
    EXPECT_TRUE(events().empty());
}

TEST_F(LayerStep, NextGivesEveryNameToItsLayerByLineAndOpensTheFileStep) {
    write_layer_file(sample_layer_file());
    // Colour and priority on layer 4 are set here to show that next changes only the name.
    drawing().layer(4)->ColorNo = 7;
    drawing().layer(4)->Priority = 3;
    ui::Script script;
    script.click("frmLayerList", "cmdOK").close("frmFile");
    StepRun r = run_step(script);
    expect_clean(r);
    EXPECT_EQ(r.own_shown(), (std::vector<std::string>{"frmLayerList", "frmFile"}));
    // 200 get and set pairs, one for each grid row, including row 3 whose name is empty.
    EXPECT_EQ(events(), set_events(200));
    EXPECT_EQ(drawing().layer(1)->Name, "道路中心線");
    EXPECT_EQ(drawing().layer(2)->Name, "A,B");
    EXPECT_EQ(drawing().layer(3)->Name, "") << "an empty name read from the file is sent";
    EXPECT_EQ(drawing().layer(4)->Name, "法面") << "line 4 names layer 4, whatever its number";
    EXPECT_EQ(drawing().layer(4)->ColorNo, 7) << "only the name changes";
    EXPECT_EQ(drawing().layer(4)->Priority, 3);
    EXPECT_EQ(drawing().layer(9)->Name, "レイヤ9");
    EXPECT_EQ(drawing().layer(200)->Name, "レイヤ200");
    EXPECT_FALSE(mod_base().gLayerTable.allocated());
}

TEST_F(LayerStep, TheEditorChangesTheGridAndOnlyNextSendsTheChange) {
    write_layer_file(sample_layer_file());
    on("editor", [](ui::Runtime& rt) {
        auto& e = open_form<frmEditLname>(rt, "frmEditLname");
        EXPECT_EQ(e.Caption(), "レイヤ名編集");
        EXPECT_DOUBLE_EQ(e.Left(), 0);
        EXPECT_DOUBLE_EQ(e.Top(), 0);
        // The editor opens with the double-clicked cell's text, wholly selected.
        EXPECT_EQ(e.Text1.Text(), "道路中心線");
        EXPECT_EQ(e.ActiveControl(), &e.Text1);
        EXPECT_EQ(e.Text1.SelStart(), 0);
        // "道路中心線" is five characters, though it takes fifteen bytes in UTF-8 and ten in code page
        // 932.
        EXPECT_EQ(e.Text1.SelLength(), 5) << "the whole name, counted in characters";
        EXPECT_EQ(e.DefaultButton(), nullptr);
        EXPECT_EQ(e.CancelButton(), nullptr);
    });
    on("edited", [this](ui::Runtime& rt) {
        auto& f = open_form<frmLayerList>(rt, "frmLayerList");
        EXPECT_EQ(f.flgLayer.TextMatrix(1, 1), "新しい名前");
        // The list form remembers the edited cell and the text it held before the edit.
        EXPECT_EQ(f.GridRow, 1);
        EXPECT_EQ(f.GridCol, 1);
        EXPECT_EQ(f.GridData, "道路中心線");
        EXPECT_TRUE(events().empty()) << "nothing reaches the host before next";
    });
    on("closed", [](ui::Runtime& rt) {
        auto& f = open_form<frmLayerList>(rt, "frmLayerList");
        EXPECT_EQ(f.flgLayer.TextMatrix(5, 1), "  先頭に空白") << "the close box keeps the cell";
    });
    on("header", [](ui::Runtime& rt) {
        // A double-click on the fixed header edits the current cell, which is row 5's name.
        EXPECT_EQ(open_form<frmEditLname>(rt, "frmEditLname").Text1.Text(), "  先頭に空白");
    });
    ui::Script script;
    // Script: edit row 1 and confirm, edit row 5 and close the editor by its box, double-click the
    // header so the current cell (row 5, from the last double-click) is edited to empty, then
    // next.
    script.dblclick("frmLayerList", "flgLayer", 1, 1)
        .call("editor")
        .set("frmEditLname", "Text1", "新しい名前")
        .click("frmEditLname", "cmdOK")
        .call("edited")
        .dblclick("frmLayerList", "flgLayer", 5, 1)
        .set("frmEditLname", "Text1", "捨てる名前")
        .close("frmEditLname")
        .call("closed")
        .dblclick("frmLayerList", "flgLayer", 0, 1)
        .call("header")
        .set("frmEditLname", "Text1", "")
        .click("frmEditLname", "cmdOK")
        .click("frmLayerList", "cmdOK")
        .close("frmFile");
    StepRun r = run_step(script);
    expect_clean(r);
    // Only next sends, and its 200 pairs carry both confirmed edits.
    EXPECT_EQ(events(), set_events(200));
    EXPECT_EQ(drawing().layer(1)->Name, "新しい名前");
    EXPECT_EQ(drawing().layer(5)->Name, "") << "an empty name typed in the editor is sent";
    EXPECT_EQ(drawing().layer(2)->Name, "A,B");
}

TEST_F(LayerStep, SkipSendsNothingAndKeepsTheTable) {
    write_layer_file(sample_layer_file());
    ui::Script script;
    // The edit reaches only the grid: skip sends nothing, and the table keeps the file's text.
    edit_cell(script, "frmLayerList", "flgLayer", "frmEditLname", 2, 1, "失われる名前");
    script.click("frmLayerList", "cmdSkip").close("frmFile");
    StepRun r = run_step(script);
    expect_clean(r);
    EXPECT_TRUE(r.was_shown("frmFile"));
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(drawing().layer(2)->Name, "元2");
    ASSERT_TRUE(mod_base().gLayerTable.allocated());
    EXPECT_EQ(mod_base().gLayerTable(1).Name, "A,B") << "the table holds the file, not the edit";
}

TEST_F(LayerStep, BackErasesTheTableAndLeavesForTheStartDialog) {
    write_layer_file(sample_layer_file());
    ui::Script script;
    // With a file read, back sends nothing, frees the table and brings up BComDlg instead of the
    // file step.
    script.click("frmLayerList", "cmdBack");
    StepRun r = run_step(script);
    expect_clean(r);
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(mod_base().gLayerTable.allocated());
    EXPECT_FALSE(r.was_shown("frmFile"));
    EXPECT_TRUE(r.was_shown("BComDlg"));
}

// An older host cannot take layer names: its version message shows once, not for each of
// the 200 layers, nothing is sent, and the step goes on to the file step as usual.
TEST_F(LayerStep, AnOlderHostShowsTheVersionMessageOnceAndTheStepGoesOn) {
    write_layer_file(sample_layer_file());
    // Below the "2, 0, 2, 6" that the expected message names as required.
    control::ZolOptModule120::gHostVersion = "2, 0, 2, 5";
    ui::Script script;
    script.click("frmLayerList", "cmdOK");
    script.expect_msgbox(version_message("2, 0, 2, 6"), ui::answer::kOk);
    script.close("frmFile");
    StepRun r = run_step(script);
    expect_clean(r);
    // One box for the whole send, not one per layer.
    EXPECT_EQ(r.boxes.size(), 1u);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(drawing().layer(1)->Name, "元1");
    EXPECT_TRUE(r.was_shown("frmFile"));
    // After the refusal the table is freed and the step goes on, as after a send.
    EXPECT_FALSE(mod_base().gLayerTable.allocated());
}

TEST_F(LayerStep, AFailureWhileSendingKeepsTheStepOpenWithItsTable) {
    write_layer_file(sample_layer_file());
    control::ZolOptModule120::gHostVersion = "abcd";  // the gate cannot read it
    on("still-open", [this](ui::Runtime& rt) {
        EXPECT_EQ(rt.top_form()->Name(), "frmLayerList");
        EXPECT_TRUE(mod_base().gLayerTable.allocated());
        EXPECT_TRUE(events().empty());
        // A readable version set inside the hook lets the second next send all 200 names.
        control::ZolOptModule120::gHostVersion = "2, 0, 3, 4";
    });
    ui::Script script;
    script.click("frmLayerList", "cmdOK")
        .answer_msgbox(ui::answer::kOk)
        .call("still-open")
        .click("frmLayerList", "cmdOK")
        .close("frmFile");
    StepRun r = run_step(script);
    expect_clean(r);
    ASSERT_EQ(r.boxes.size(), 1u);
    // The failure box's first line must be 5.
    expect_failure_box(r.boxes[0], 5);
    EXPECT_EQ(events(), set_events(200));
}

// A layer file that cannot be read in full: the failure box names the cause, the grid
// shows the lines read, and next sends those and the edited rows only.
TEST_F(LayerStep, AFileReadInPartSendsOnlyTheRowsReadOrEdited) {
    struct Case {
        const char* what;
        std::string bytes;  // the file as written (code page 932 already)
        // The number that the failure box's first line must show.
        int error;
        int read;  // lines read before the failure
    };
    auto cp932 = [](const std::string& utf8) { return platform::text::utf8_to_cp932(utf8); };
    const Case cases[] = {
        {"150 lines", cp932(numbered_lines(1, 150)), 62, 150},
        {"a line without a comma", cp932(numbered_lines(1, 49) + "名前だけ\r\n"), 5, 49},
        {"a number that is no number", cp932(numbered_lines(1, 29) + "abc,名前\r\n"), 13, 29},
        {"a number out of range", cp932(numbered_lines(1, 9) + "99999999999,名前\r\n"), 6, 9},
        {"binary bytes", cp932(numbered_lines(1, 3)) + std::string("\x00\x01\xff\xfe\r\n", 6), 5,
         3},
        {"an empty file", "", 62, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_case();
        write_bytes(dir / "Zol_Layer.dat", c.bytes);
        on("look", [&c](ui::Runtime& rt) {
            auto& g = open_form<frmLayerList>(rt, "frmLayerList").flgLayer;
            EXPECT_EQ(g.TextMatrix(0, 1), "レイヤ名");
            // With no line read there is no last read row to check.
            if (c.read > 0) {
                EXPECT_EQ(g.TextMatrix(c.read, 0), std::to_string(c.read));
                EXPECT_EQ(g.TextMatrix(c.read, 1), "レイヤ" + std::to_string(c.read));
            }
            // The row after the last one read stays empty.
            EXPECT_EQ(g.TextMatrix(c.read + 1, 0), "");
            EXPECT_EQ(g.TextMatrix(c.read + 1, 1), "");
        });
        ui::Script script;
        script.answer_msgbox(ui::answer::kOk).call("look");
        // Row 200 lies past every case's read lines, so its edit must be sent as well.
        edit_cell(script, "frmLayerList", "flgLayer", "frmEditLname", 200, 1, "追加した名前");
        script.click("frmLayerList", "cmdOK").close("frmFile");
        StepRun r = run_step(script);
        expect_clean(r);
        ASSERT_EQ(r.boxes.size(), 1u);
        expect_failure_box(r.boxes[0], c.error);
        // The rows read plus the edited row 200, so "150 lines" gives 151 pairs and the empty file
        // gives one.
        EXPECT_EQ(events(), set_events(c.read + 1));
        for (int i = 1; i <= c.read; ++i)
            ASSERT_EQ(drawing().layer(i)->Name, "レイヤ" + std::to_string(i));
        // Rows between the last one read and 200 keep the host's own names.
        for (int i = c.read + 1; i < 200; ++i)
            ASSERT_EQ(drawing().layer(i)->Name, "元" + std::to_string(i)) << "layer " << i;
        EXPECT_EQ(drawing().layer(200)->Name, "追加した名前");
    }
}

// Without the layer file the step says where the file belongs, then shows its empty grid:
// "次へ  >" is off (it would send names never read), skip goes on to the file step and back
// returns to the start dialog, neither sending anything.
TEST_F(LayerStep, AMissingLayerFileSaysWhereItBelongsAndTheStepStillGoesOn) {
    const std::string missing = "レイヤ設定ファイルがありません。\r\n" +
                                command::support_file("Zol_Layer.dat").string() +
                                " に置いてください。レイヤ名を送らずに進むには「ｽｷｯﾌﾟ」を押して"
                                "ください。";
    on("look", [](ui::Runtime& rt) {
        auto& f = open_form<frmLayerList>(rt, "frmLayerList");
        // Next is off while skip and back stay on.
        EXPECT_FALSE(f.cmdOK.Enabled());
        EXPECT_TRUE(f.cmdSkip.Enabled());
        EXPECT_TRUE(f.cmdBack.Enabled());
        const ui::Grid& g = f.flgLayer;
        ASSERT_EQ(g.Rows(), 201);
        EXPECT_EQ(g.TextMatrix(0, 1), "レイヤ名");
        for (int i = 1; i <= 200; ++i)
            ASSERT_EQ(g.TextMatrix(i, 0) + g.TextMatrix(i, 1), "") << "row " << i;
        // An unread row is not sendable.
        EXPECT_FALSE(f.row_sendable(1));
    });
    struct Case {
        const char* button;
        const char* opens;
    };
    for (const Case& c : {Case{"cmdSkip", "frmFile"}, Case{"cmdBack", "BComDlg"}}) {
        SCOPED_TRACE(c.button);
        fresh_case();
        ui::Script script;
        script.expect_msgbox(missing, ui::answer::kOk).call("look").click("frmLayerList", c.button);
        // Only skip opens a form that waits; BComDlg is left to the stop action, which
        // expect_clean allows because it is not an own dialog.
        if (std::string(c.opens) == "frmFile") script.close("frmFile");
        StepRun r = run_step(script);
        expect_clean(r);
        ASSERT_EQ(r.boxes.size(), 1u);
        expect_warning_box(r.boxes[0], missing, "Tessarkコマンド");
        // The full list, host forms included, shows that exactly one form follows the step.
        EXPECT_EQ(r.shown, (std::vector<std::string>{"frmLayerList", c.opens}));
        EXPECT_FALSE(mod_base().gLayerTable.allocated());
        EXPECT_TRUE(events().empty());
    }
}

TEST_F(LayerStep, TheSampleLayerFileBesideTheLibraryReadsInFull) {
    // A copy of the file the build ships beside the library, in a folder of the test's own.
    test_support::SupportDir shipped(test_support::SupportDir::kShipped);
    on("look", [](ui::Runtime& rt) {
        auto& g = open_form<frmLayerList>(rt, "frmLayerList").flgLayer;
        EXPECT_EQ(g.TextMatrix(1, 0), "1");
        EXPECT_EQ(g.TextMatrix(1, 1), "基準点");
        EXPECT_EQ(g.TextMatrix(6, 1), "道路中心線");
        EXPECT_EQ(g.TextMatrix(200, 0), "200");
        // Every one of the 200 shipped names is non-empty.
        for (int i = 1; i <= 200; ++i)
            ASSERT_FALSE(g.TextMatrix(i, 1).empty()) << "row " << i;
    });
    ui::Script script;
    script.call("look").close("frmLayerList");
    StepRun r = run_step(script);
    expect_clean(r);
    EXPECT_TRUE(r.boxes.empty());
}

}  // namespace
}  // namespace wizard1_test
