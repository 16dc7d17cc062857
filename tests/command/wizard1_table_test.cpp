// The table-check step: the grid that the text and SIMA readers fill, the paging, row and
// column buttons, the cell editor, the check of the table's shape and the hand-over into
// the point table, and the boxes for missing, empty, broken and unreadable files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "command/forms/frm_edit_file.h"
#include "command/forms/frm_pict.h"
#include "command/mod_base.h"
#include "command/readers/point_values.h"
#include "command/wizard.h"
#include "wizard1_support.h"

namespace wizard1_test {
namespace {

using command::mod_base;
using command::forms::frmEdit;
using command::forms::frmEditFile;
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

constexpr const char* kBadShape = "データに不備があります。";
// The refusal of the empty grid a failed read leaves.
const std::string kEmptyGrid =
    kBadShape + std::string("\r\nデータ 1 行目の項目数が 0 です（4 項目が必要です）。");

class TableStep : public WizardTest {
  protected:
    void SetUp() override {
        WizardTest::SetUp();
        // "call snap" keeps the grid as it is at that point of the script.
        on("snap", [this](ui::Runtime& rt) {
            snaps.push_back(grid_texts(open_form<frmEditFile>(rt, "frmEditFile").flg));
        });
    }
    // Shows the table step on `file` (written from `utf8` as code page 932 first when given).
    StepRun run_step(ui::Script& script, const fs::path& file, int16_t sima = 0) {
        mod_base().gCoordFilePath = file.string();
        mod_base().gSimaFile = sima;
        return run(script, [] { command::wizard::ShowTableStep(); });
    }
    // Shows the table step on `file`, answers the box that reading it shows, keeps the grid
    // and closes the step.
    StepRun snap_after_box(const fs::path& file, int16_t sima = 0) {
        snaps.clear();
        ui::Script script;
        script.answer_msgbox(ui::answer::kOk).call("snap").close("frmEditFile");
        return run_step(script, file, sima);
    }
    // Presses `button` on the first data cell `times` times, then once more where the grid
    // refuses: answers its box, keeps the grid and closes the step.
    static void delete_until_refused(ui::Script& script, const char* button, int times) {
        for (int i = 0; i < times; ++i)
            script.click("frmEditFile", "flg", 1, 1).click("frmEditFile", button);
        script.click("frmEditFile", button)
            .answer_msgbox(ui::answer::kOk)
            .call("snap")
            .close("frmEditFile");
    }
    fs::path table_file(std::string_view utf8, const char* name = "table.csv") {
        write_cp932(dir / name, utf8);
        return dir / name;
    }
    // The point table as rows of its four columns.
    static Rows point_rows() {
        Rows rows;
        const command::PointTable& t = mod_base().gPointTable;
        for (size_t i = 0; i < t.row_count(); ++i) {
            const auto& row = t.row(static_cast<int32_t>(i));
            rows.emplace_back(row.begin(), row.end());
        }
        return rows;
    }
    std::vector<Rows> snaps;
};

TEST_F(TableStep, CommaAndBlankSeparatedFilesGiveOneGridAndHandItOver) {
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"commas, CR LF", "P1,100.5,200.25,10.0\r\n測点２,101,201,11\r\n"},
        {"runs of blanks, LF", "  P1   100.5 200.25  10.0\n測点２ 101 201 11"},
        {"commas, CR", "P1,100.5,200.25,10.0\r測点２,101,201,11\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        snaps.clear();
        const fs::path file = table_file(c.text);
        on("look", [&file](ui::Runtime& rt) {
            auto& f = open_form<frmEditFile>(rt, "frmEditFile");
            EXPECT_EQ(f.Caption(), "STEP 3/5  ファイル内容の確認");
            EXPECT_EQ(f.Label1.Caption(), file.string());
            EXPECT_DOUBLE_EQ(f.Left(), (ui::ScreenWidth() - f.Width()) / 2);
            EXPECT_TRUE(f.Frame1.Enabled());
            EXPECT_TRUE(f.Frame2.Enabled());
            EXPECT_EQ(f.DefaultButton(), nullptr);
            EXPECT_EQ(f.CancelButton(), nullptr);
        });
        ui::Script script;
        script.call("look").call("snap").click("frmEditFile", "cmdOK");
        StepRun r = run_step(script, file);
        expect_clean(r);
        EXPECT_TRUE(r.boxes.empty()) << testing::PrintToString(r.box_texts());
        ASSERT_EQ(snaps.size(), 1u);
        EXPECT_EQ(snaps[0], (Rows{{"", "", "", "", ""},
                                  {"1", "P1", "100.5", "200.25", "10.0"},
                                  {"2", "測点２", "101", "201", "11"}}));
        EXPECT_EQ(mod_base().gPointTableLoaded, -1);
        EXPECT_EQ(point_rows(),
                  (Rows{{"P1", "200.25", "100.5", "10.0"}, {"測点２", "201", "101", "11"}}))
            << "name, Y, X, elevation";
        EXPECT_TRUE(r.was_shown("frmPict"));
    }
}

TEST_F(TableStep, EveryLineKeepsItsFieldsAndItsRow) {
    // Tabs stay inside a field, blanks after a comma stay in front of the field, and a
    // narrower line after a wider one drops nothing: the grid is as wide as the widest
    // line. Blank lines hold no point and give no row, the empty line after the last
    // included, so nothing has to be deleted by hand; the rows are numbered as shown.
    const fs::path file = table_file(
        "P1\tX 100 200 5\r\n"
        "P2, 101, 201, 6\r\n"
        "\r\n"
        "P4,1,2,3,4\r\n"
        "  \r\n"
        "P5,1\r\n"
        "P6 7 8 9\r\n"
        "\r\n");
    ui::Script script;
    script.call("snap").close("frmEditFile");
    StepRun r = run_step(script, file);
    expect_clean(r);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0], (Rows{{"", "", "", "", "", ""},
                              {"1", "P1\tX", "100", "200", "5", ""},
                              {"2", "P2", " 101", " 201", " 6", ""},
                              {"3", "P4", "1", "2", "3", "4"},
                              {"4", "P5", "1", "", "", ""},
                              {"5", "P6", "7", "8", "9", ""}}));
}

// A table whose last line is followed by an empty line, or written with CR CR LF endings,
// goes on to the scale step as it is: no empty row for the scale step to refuse.
TEST_F(TableStep, ATableWithBlankLinesGoesOnAsItIs) {
    for (const char* text : {"P1,100.5,200.25,10.0\r\nP2,101,201,11\r\n\r\n",
                             "P1,100.5,200.25,10.0\r\r\nP2,101,201,11\r\r\n"}) {
        SCOPED_TRACE(text);
        ui::Script script;
        script.click("frmEditFile", "cmdOK");
        StepRun r = run_step(script, table_file(text));
        expect_clean(r);
        EXPECT_TRUE(r.boxes.empty()) << testing::PrintToString(r.box_texts());
        EXPECT_EQ(point_rows(),
                  (Rows{{"P1", "200.25", "100.5", "10.0"}, {"P2", "201", "101", "11"}}));
        EXPECT_TRUE(r.was_shown("frmPict"));
    }
}

TEST_F(TableStep, ATableOfOtherWidthIsRefusedUntilAColumnIsDeleted) {
    const fs::path file = table_file("1,P1,100,200,10\r\n2,P2,101,201,11\r\n");
    const std::string refusal =
        kBadShape + std::string("\r\nデータ 1 行目の項目数が 5 です（4 項目が必要です）。");
    ui::Script script;
    script.click("frmEditFile", "cmdOK")
        .expect_msgbox(refusal, ui::answer::kOk)
        .click("frmEditFile", "flg", 1, 1)
        .click("frmEditFile", "cmdColDelete")
        .call("snap")
        .click("frmEditFile", "cmdOK");
    StepRun r = run_step(script, file);
    expect_clean(r);
    ASSERT_EQ(r.boxes.size(), 1u);
    expect_warning_box(r.boxes[0], refusal);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0][1], (Row{"1", "P1", "100", "200", "10"}));
    EXPECT_EQ(point_rows(), (Rows{{"P1", "200", "100", "10"}, {"P2", "201", "101", "11"}}));
    EXPECT_EQ(mod_base().gPointTableLoaded, -1);
}

// The refusal names the first row whose field count is not four, and both counts, so the
// user knows which line to mend; extra columns that hold nothing are named as such.
TEST_F(TableStep, TheWidthRefusalNamesTheFirstRowOfAnotherWidth) {
    struct Case {
        const char* what;
        const char* text;
        const char* why;
    } cases[] = {
        {"one line wider than the others", "P1,1,2,3\r\nP2,1,2,3\r\nP3,1,2,3,4\r\nP4,1,2,3,4,5\r\n",
         "データ 3 行目の項目数が 5 です（4 項目が必要です）。"},
        {"every line narrower", "P1,1,2\r\nP2,1,2\r\n",
         "データ 1 行目の項目数が 3 です（4 項目が必要です）。"},
        {"a trailing comma on every line", "P1,1,2,3,\r\nP2,1,2,3,\r\n",
         "表の項目数が 5 です（4 項目が必要です）。5 列目から後は空です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string refusal = kBadShape + std::string("\r\n") + c.why;
        ui::Script script;
        script.click("frmEditFile", "cmdOK")
            .expect_msgbox(refusal, ui::answer::kOk)
            .close("frmEditFile");
        StepRun r = run_step(script, table_file(c.text));
        expect_clean(r);
        ASSERT_EQ(r.boxes.size(), 1u);
        expect_warning_box(r.boxes[0], refusal);
        EXPECT_FALSE(mod_base().gPointTable.allocated());
    }
}

TEST_F(TableStep, SimaRecordsAreShownFormattedAndHandedOver) {
    const fs::path file = table_file(
        "G00,01,現場\r\n"
        "A01,1,P1,100.5,200.25,10.0\r\n"
        "A01,2,  点 二  ,-5,0.1234567,\n"
        "Z00,end\r\n",
        "site.sim");
    on("look", [](ui::Runtime& rt) {
        auto& f = open_form<frmEditFile>(rt, "frmEditFile");
        const double widths[] = {700, 1600, 1600, 1600, 1200};
        for (int c = 0; c < 5; ++c)
            EXPECT_DOUBLE_EQ(f.flg.ColWidth(c), widths[c]);
        EXPECT_EQ(f.flg.ColAlignment(0), ui::grid_align::kLeftCenter);
        EXPECT_TRUE(f.Frame1.Enabled());
        EXPECT_TRUE(f.Frame2.Enabled());
    });
    ui::Script script;
    script.call("look").call("snap").click("frmEditFile", "cmdOK");
    StepRun r = run_step(script, file, -1);
    expect_clean(r);
    EXPECT_TRUE(r.boxes.empty()) << testing::PrintToString(r.box_texts());
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0], (Rows{{"", "", "", "", ""},
                              {"1", "P1", "100.500000", "200.250000", "10.000"},
                              {"2", "点 二", "-5.000000", "0.123457", "0.000"}}));
    EXPECT_EQ(point_rows(), (Rows{{"P1", "200.250000", "100.500000", "10.000"},
                                  {"点 二", "0.123457", "-5.000000", "0.000"}}));
}

// The SIMA reader keeps the numbers it read, and the point table and the preview take them
// instead of reading the grid's texts again; they are exactly what those texts read as.
// Numbers go with their rows when rows are deleted, and a cell the user edits is read from
// its new text, with the check and the message of any text.
TEST_F(TableStep, SimaNumbersGoWithTheirRowsAndAnEditedCellIsReadFromItsText) {
    const fs::path file = table_file(
        "A01,1,P1,100.5,200.25,10.0\r\n"
        "A01,2,P2,11.5,12.25,1\r\n"
        "A01,3,P3,-0.0000,4.25,\r\n"          // zero, written without its sign
        "A01,4,P4,5e2,6,7\r\n"                // an exponent: written by the general formatting
        "A01,5,P5,8.125,9.1234567,10.5\r\n",  // seven decimals: written rounded
        "kept.sim");
    // Every row's numbers, and whether the table kept them, as the preview and the plot read
    // them; the same as the texts read.
    std::vector<std::vector<bool>> kept;
    Rows handed_over;
    on("check", [&](ui::Runtime&) {
        handed_over = point_rows();
        const command::PointTable& t = mod_base().gPointTable;
        std::vector<bool> k;
        for (int32_t r = 0; r <= t.last_row(); ++r) {
            const command::readers::PointValues v = command::readers::read_point_values(t, r);
            const command::readers::PointValues text =
                command::readers::read_point_values(t.row(r));
            EXPECT_EQ(std::memcmp(&v, &text, sizeof v), 0) << "row " << r;
            k.push_back(t.numbers(r) != nullptr);
        }
        kept.push_back(k);
    });
    ui::Script script;
    // Row 1 deleted; X of the row now first (P2) made no number: the scale step refuses it
    // by its text.
    script.click("frmEditFile", "flg", 1, 1).click("frmEditFile", "cmdRowDelete");
    edit_cell(script, "frmEditFile", "flg", "frmEdit", 1, 2, "abc");
    script.click("frmEditFile", "cmdOK").answer_msgbox(ui::answer::kOk);
    // Mended: the scale step opens on the numbers.
    edit_cell(script, "frmEditFile", "flg", "frmEdit", 1, 2, "7.25");
    script.click("frmEditFile", "cmdOK")
        .call("check")
        .click("frmPict", "cmdBack")
        .close("frmEditFile");
    StepRun r = run_step(script, file, -1);
    expect_clean(r);
    ASSERT_EQ(r.boxes.size(), 1u) << testing::PrintToString(r.box_texts());
    EXPECT_EQ(r.boxes[0].text, "13\r\nデータ 1 行目（測点 P2）: 値の型が合いません");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(handed_over, (Rows{{"P2", "12.250000", "7.25", "1.000"},
                                 {"P3", "4.250000", "0.000000", "0.000"},
                                 {"P4", "6.000000", "500.000000", "7.000"},
                                 {"P5", "9.123457", "8.125000", "10.500"}}));
}

// A text table keeps the numbers of its rows too; an edited coordinate is read from its
// new text.
TEST_F(TableStep, AnEditedCoordinateOfATextTableIsReadFromItsText) {
    const fs::path file = table_file("P1,1.5,2.5,3\r\nP2,4,5,6\r\n");
    ui::Script script;
    edit_cell(script, "frmEditFile", "flg", "frmEdit", 1, 2, "abc");
    script.click("frmEditFile", "cmdOK").answer_msgbox(ui::answer::kOk).close("frmEditFile");
    StepRun r = run_step(script, file);
    expect_clean(r);
    ASSERT_EQ(r.boxes.size(), 1u) << testing::PrintToString(r.box_texts());
    EXPECT_EQ(r.boxes[0].text, "13\r\nデータ 1 行目（測点 P1）: 値の型が合いません");
}

// Lines of a SIMA file that were meant as point records but cannot be read as ones are
// counted and the first named, once, after the file was read: 59 of 60 points are never
// plotted without a word. A record that leaves out its elevation is read with elevation 0.
TEST_F(TableStep, SimaLinesThatAreNotReadAreCountedAndTheFirstNamed) {
    const fs::path file = table_file(
        "G00,01,現場\r\n"
        "A01,1,P1,100.5,200.25,10.0\r\n"
        "a01,2,lower,1,2,3\r\n"
        "A01,3,P3,1,2\r\n"
        " A01,4,blank,1,2,3\r\n"
        "A011,5,longer,1,2,3\r\n"
        "A01,6,short,1\r\n"
        "Z00,end\r\n",
        "site.sim");
    const std::string unread =
        "A01 レコードとして読めない行が 4 行あります（最初はファイルの 3 "
        "行目）。点の記録は行頭に半角大文字の"
        "「A01」、続けて点番号、点名、X、Y と標高をカンマで区切って書きます。";
    ui::Script script;
    script.expect_msgbox(unread, ui::answer::kOk).call("snap").close("frmEditFile");
    StepRun r = run_step(script, file, -1);
    expect_clean(r);
    ASSERT_EQ(r.boxes.size(), 1u);
    expect_warning_box(r.boxes[0], unread);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0], (Rows{{"", "", "", "", ""},
                              {"1", "P1", "100.500000", "200.250000", "10.000"},
                              {"2", "P3", "1.000000", "2.000000", "0.000"}}));
}

// A UTF-8 file keeps its names, and the step says once that it was read as UTF-8.
TEST_F(TableStep, AUtf8FileIsReadAsUtf8AndTheStepSaysSo) {
    const std::string said =
        "このファイルは UTF-8 で書かれているため、UTF-8 として読み込みました。";
    struct Case {
        const char* name;
        std::string bytes;
        int16_t sima;
        Rows rows;
    } cases[] = {
        {"utf8.csv",
         "基準点A,-35404.602,-6188.098,12.224\n境界1,-35405.999,-6170.259,\n",
         0,
         {{"", "", "", "", ""},
          {"1", "基準点A", "-35404.602", "-6188.098", "12.224"},
          {"2", "境界1", "-35405.999", "-6170.259", ""}}},
        {"utf8.sim",
         "\xEF\xBB\xBFG00,01,現場\r\nA01,1,基準点A,1,2,3\r\nA01,2,境界1,4,5,\r\n",
         -1,
         {{"", "", "", "", ""},
          {"1", "基準点A", "1.000000", "2.000000", "3.000"},
          {"2", "境界1", "4.000000", "5.000000", "0.000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snaps.clear();
        write_bytes(dir / c.name, c.bytes);
        ui::Script script;
        script.expect_msgbox(said, ui::answer::kOk).call("snap").close("frmEditFile");
        StepRun r = run_step(script, dir / c.name, c.sima);
        expect_clean(r);
        ASSERT_EQ(r.boxes.size(), 1u);
        EXPECT_EQ(r.boxes[0].icon(), ui::mb::kInformation);
        ASSERT_EQ(snaps.size(), 1u);
        EXPECT_EQ(snaps[0], c.rows);
    }
}

// A SIMA file that fails to read shows the reader's box alone and no point at all; the
// step stays with its empty grid, which the check then refuses.
TEST_F(TableStep, AFailedSimaFileShowsOneBoxAndNoPoints) {
    struct Case {
        const char* what;
        const char* text;
        int error;
    } cases[] = {
        {"a point number that is no number", "A01,1,P1,1,2,3\r\nA01,x,P2,1,2,3\r\n", 13},
        {"no point record", "G00,01,現場\r\nZ00,end\r\n", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        snaps.clear();
        const fs::path file = table_file(c.text, "broken.sim");
        on("look", [](ui::Runtime& rt) {
            auto& f = open_form<frmEditFile>(rt, "frmEditFile");
            EXPECT_FALSE(f.Frame1.Enabled());
            EXPECT_FALSE(f.Frame2.Enabled());
        });
        ui::Script script;
        script.answer_msgbox(ui::answer::kOk)
            .call("look")
            .call("snap")
            .click("frmEditFile", "cmdOK")
            .expect_msgbox(kEmptyGrid, ui::answer::kOk)
            .close("frmEditFile");
        StepRun r = run_step(script, file, -1);
        expect_clean(r);
        ASSERT_EQ(r.boxes.size(), 2u);
        expect_failure_box(r.boxes[0], c.error, "Pelsant");
        expect_warning_box(r.boxes[1], kEmptyGrid);
        ASSERT_EQ(snaps.size(), 1u);
        EXPECT_EQ(snaps[0], (Rows{{"", ""}, {"", ""}}));
        EXPECT_FALSE(mod_base().gPointTable.allocated());
        EXPECT_EQ(mod_base().gPointTableLoaded, 0);
    }
}

// Names that are not code page 932 text are shown with replacement characters, and a box
// names the first record that had one, as for a text table.
TEST_F(TableStep, SimaNamesThatAreNoTextAreShownReplacedWithABox) {
    const fs::path file = dir / "odd.sim";
    write_bytes(file, "A01,1,P1,1,2,3\r\nA01,2,\xff\x81,4,5,6\r\nA01,3,Q\x80,7,8,9\r\n");
    StepRun r = snap_after_box(file, -1);
    expect_clean(r);
    ASSERT_EQ(r.boxes.size(), 1u);
    EXPECT_EQ(r.boxes[0].text.rfind("データ 2 行目（ファイルの 2 行目）など 2 行に", 0), 0u)
        << r.boxes[0].text;
    ASSERT_EQ(snaps.size(), 1u);
    ASSERT_EQ(snaps[0].size(), 4u);
    EXPECT_EQ(snaps[0][2][1], "\uFFFD\uFFFD");
    EXPECT_EQ(snaps[0][3], (Row{"3", "Q\uFFFD", "7.000000", "8.000000", "9.000"}));
}

TEST_F(TableStep, AMissingFileSaysSoAndOpensTheFileStepInstead) {
    fs::create_directories(dir / "a folder.csv");
    for (const char* name : {"gone.csv", "a folder.csv"}) {
        SCOPED_TRACE(name);
        ui::Script script;
        script.expect_msgbox("指定されたファイルがありません", ui::answer::kOk).close("frmFile");
        StepRun r = run_step(script, dir / name);
        expect_clean(r);
        EXPECT_EQ(r.own_shown(), (std::vector<std::string>{"frmFile"}));
        ASSERT_EQ(r.boxes.size(), 1u);
        expect_warning_box(r.boxes[0], "指定されたファイルがありません");
    }
}

// Blank lines give no row, so a line of the file and the row of the grid that shows it
// differ: the box names both, the row by the number the grid shows beside it.
TEST_F(TableStep, TheUnreadableCharacterBoxNamesTheRowAndTheLine) {
    std::string bytes;
    for (int i = 1; i <= 12; ++i) {
        if (i == 4) bytes += "\r\n\r\n  \r\n";
        bytes += "P" + std::to_string(i) + (i == 10 ? "\xff" : "") + ",1,2,3\r\n";
    }
    write_bytes(dir / "blank lines.csv", bytes);
    StepRun r = snap_after_box(dir / "blank lines.csv");
    expect_clean(r);
    ASSERT_EQ(r.boxes.size(), 1u);
    expect_warning_box(r.boxes[0],
                       "データ 10 行目（ファイルの 13 行目）に読み取れない文字があります"
                       "（「\uFFFD」で表示します）。");
    ASSERT_EQ(snaps.size(), 1u);
    ASSERT_EQ(snaps[0].size(), 13u);
    EXPECT_EQ(snaps[0][10], (Row{"10", "P10\uFFFD", "1", "2", "3"}));
}

TEST_F(TableStep, EmptyAndUnreadableTextFilesGiveClearBoxes) {
    // An empty file: the box says so and the grid keeps one empty row.
    write_bytes(dir / "empty.csv", "");
    {
        StepRun r = snap_after_box(dir / "empty.csv");
        expect_clean(r);
        ASSERT_EQ(r.boxes.size(), 1u);
        expect_warning_box(r.boxes[0], "5\r\nファイルにデータがありません");
        ASSERT_EQ(snaps.size(), 1u);
        EXPECT_EQ(snaps[0], (Rows{{"", ""}, {"", ""}}));
    }
    // Bytes that are no code page 932 text: the lines are shown with replacement
    // characters and a box names the first such line.
    static const char kBinary[] = "\x00\x01\xff\xfe\r\nP1,1,2,3\r\nP2,4,5,\x81";
    write_bytes(dir / "binary.csv", std::string(kBinary, sizeof kBinary - 1));
    {
        StepRun r = snap_after_box(dir / "binary.csv");
        expect_clean(r);
        ASSERT_EQ(r.boxes.size(), 1u);
        EXPECT_EQ(r.boxes[0].text.rfind("データ 1 行目（ファイルの 1 行目）など 2 行に", 0), 0u)
            << r.boxes[0].text;
        ASSERT_EQ(snaps.size(), 1u);
        ASSERT_EQ(snaps[0].size(), 4u);
        EXPECT_EQ(snaps[0][2], (Row{"2", "P1", "1", "2", "3"}));
        EXPECT_EQ(snaps[0][3][4], "\xEF\xBF\xBD");
    }
}

TEST_F(TableStep, RowButtonsKeepTheNumbersInPlace) {
    const fs::path file = table_file("A,1,1,1\r\nB,2,2,2\r\nC,3,3,3\r\nD,4,4,4\r\n");
    ui::Script script;
    script.click("frmEditFile", "flg", 2, 3)
        .click("frmEditFile", "cmdRowDelete")
        .call("snap")
        .click("frmEditFile", "cmdRowAdd")
        .call("snap")
        .click("frmEditFile", "flg", 4, 1)
        .click("frmEditFile", "cmdRowDelete");
    // The last data row stays: the grid refuses and the box says why.
    delete_until_refused(script, "cmdRowDelete", 2);
    StepRun r = run_step(script, file);
    expect_clean(r);
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[0], (Rows{{"", "", "", "", ""},
                              {"1", "A", "1", "1", "1"},
                              {"2", "C", "3", "3", "3"},
                              {"3", "D", "4", "4", "4"}}));
    EXPECT_EQ(snaps[1].size(), 5u);
    EXPECT_EQ(snaps[1][4], (Row{"4", "", "", "", ""}));
    EXPECT_EQ(snaps[2], (Rows{{"", "", "", "", ""}, {"1", "D", "4", "4", "4"}}));
    ASSERT_EQ(r.boxes.size(), 1u);
    expect_failure_box(r.boxes[0], 5);
}

TEST_F(TableStep, ColumnButtonsAddAValueToEveryRowAndDeleteTheCurrentColumn) {
    const fs::path file = table_file("A,1,2,3\r\nB,4,5,6\r\n");
    ui::Script script;
    script.click("frmEditFile", "cmdColsAdd")
        .expect_input("規定値を入力してください。", "0")
        .click("frmEditFile", "cmdColsAdd")
        .cancel_input()
        .call("snap")
        .click("frmEditFile", "flg", 2, 2)
        .click("frmEditFile", "cmdColDelete")
        .call("snap");
    // Down to the number column and one more; deleting that one is refused.
    delete_until_refused(script, "cmdColDelete", 4);
    StepRun r = run_step(script, file);
    expect_clean(r);
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[0], (Rows{{"", "", "", "", "", "", ""},
                              {"1", "A", "1", "2", "3", "0", ""},
                              {"2", "B", "4", "5", "6", "0", ""}}));
    EXPECT_EQ(snaps[1], (Rows{{"", "", "", "", "", ""},
                              {"1", "A", "2", "3", "0", ""},
                              {"2", "B", "5", "6", "0", ""}}));
    EXPECT_EQ(snaps[2], (Rows{{"", ""}, {"1", ""}, {"2", ""}}));
    ASSERT_EQ(r.boxes.size(), 3u);
    EXPECT_EQ(r.boxes[0].kind, ui::ShownBox::Kind::kInput);
    EXPECT_EQ(r.boxes[0].title, "Tessark");
    expect_failure_box(r.boxes[2], 380);
}

TEST_F(TableStep, TheCellEditorWritesOnlyOnOK) {
    const fs::path file = table_file("P1,100.5,200.25,10.0\r\nP2,101,201,11\r\n");
    on("editor", [](ui::Runtime& rt) {
        auto& e = open_form<frmEdit>(rt, "frmEdit");
        EXPECT_EQ(e.Caption(), "編集");
        EXPECT_DOUBLE_EQ(e.Left(), 0);
        EXPECT_DOUBLE_EQ(e.Top(), 0);
        EXPECT_EQ(e.Text1.Text(), "201");
        EXPECT_EQ(e.ActiveControl(), &e.Text1);
        EXPECT_EQ(e.Text1.SelStart(), 0);
        EXPECT_EQ(e.Text1.SelLength(), 3);
        auto& f = open_form<frmEditFile>(rt, "frmEditFile");
        EXPECT_EQ(f.r, 2);
        EXPECT_EQ(f.c, 3);
        EXPECT_EQ(f.Str, "201");
    });
    on("after", [](ui::Runtime& rt) {
        auto& f = open_form<frmEditFile>(rt, "frmEditFile");
        EXPECT_EQ(f.ActiveControl(), &f.flg) << "the focus goes back to the grid";
        EXPECT_EQ(f.flg.TextMatrix(2, 3), "199.5");
    });
    on("clicked", [](ui::Runtime& rt) {
        auto& f = open_form<frmEditFile>(rt, "frmEditFile");
        EXPECT_EQ(f.r, 1);
        EXPECT_EQ(f.c, 4);
    });
    ui::Script script;
    script.dblclick("frmEditFile", "flg", 2, 3)
        .call("editor")
        .set("frmEdit", "Text1", "199.5")
        .click("frmEdit", "cmdOK")
        .call("after")
        .dblclick("frmEditFile", "flg", 1, 1)
        .set("frmEdit", "Text1", "捨てる")
        .close("frmEdit")
        .click("frmEditFile", "flg", 1, 4)
        .call("clicked")
        .click("frmEditFile", "cmdOK");
    StepRun r = run_step(script, file);
    expect_clean(r);
    EXPECT_EQ(point_rows(),
              (Rows{{"P1", "200.25", "100.5", "10.0"}, {"P2", "199.5", "101", "11"}}));
}

TEST_F(TableStep, PagingButtonsMoveTheGridsCurrentCell) {
    std::string text;
    for (int i = 1; i <= 100; ++i)
        text += "P" + std::to_string(i) + ",1,2,3\r\n";
    const fs::path file = table_file(text);
    std::vector<std::pair<int, int>> cells;
    on("cell", [&cells](ui::Runtime& rt) {
        auto& f = open_form<frmEditFile>(rt, "frmEditFile");
        EXPECT_EQ(f.ActiveControl(), &f.flg);
        cells.emplace_back(f.flg.Row(), f.flg.Col());
    });
    ui::Script script;
    script.click("frmEditFile", "flg", 1, 3)
        .click("frmEditFile", "cmdNext")
        .call("cell")
        .click("frmEditFile", "cmdLast")
        .call("cell")
        .click("frmEditFile", "cmdPrev")
        .call("cell")
        .click("frmEditFile", "flg", 5, 3)
        .click("frmEditFile", "cmdFirst")
        .call("cell")
        .close("frmEditFile");
    StepRun r = run_step(script, file);
    expect_clean(r);
    int page = 0;
    {
        frmEditFile probe;
        page = probe.flg.page_rows();
    }
    ASSERT_GT(page, 1);
    EXPECT_EQ(cells,
              (std::vector<std::pair<int, int>>{{1 + page, 3}, {100, 1}, {100 - page, 1}, {1, 1}}));
}

// The scale step opens inside the hand-over; when it fails while loading (a coordinate that
// is no number), its failure shows here and the table stays open as the user left it.
TEST_F(TableStep, AScaleStepThatFailsToOpenLeavesTheTableOpen) {
    const fs::path file = table_file("P1,abc,2,3\r\nP2,1,2,3\r\n");
    on("handed-over", [](ui::Runtime&) {
        // The table stays handed over while the grid shows the cells again.
        EXPECT_EQ(mod_base().gPointTableLoaded, -1);
        ASSERT_EQ(mod_base().gPointTable.row_count(), 2u);
        EXPECT_EQ(mod_base().gPointTable.row(1),
                  (command::PointTable::Row{"編集済み", "2", "1", "3"}));
    });
    ui::Script script;
    edit_cell(script, "frmEditFile", "flg", "frmEdit", 2, 1, "編集済み");
    script.click("frmEditFile", "cmdOK")
        .answer_msgbox(ui::answer::kOk)
        .call("snap")
        .call("handed-over")
        .click("frmEditFile", "cmdCancel");
    StepRun r = run_step(script, file);
    expect_clean(r);
    ASSERT_EQ(r.boxes.size(), 1u);
    expect_failure_box(r.boxes[0], 13);
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_EQ(snaps[0][2], (Row{"2", "編集済み", "1", "2", "3"})) << "the edit is still there";
}

// Once the scale step is up, the table step has closed and let go of its grid, and a scale
// step left by its back button lets go of its preview: going back and forth between the two
// steps keeps no copy of the table per pass.
TEST_F(TableStep, EachPassBetweenTableAndScaleStepLetsGoOfTheLastOne) {
    const fs::path file = table_file("P1,1,2,3\r\nP2,4,5,6\r\nP3,7,9,9\r\n");
    frmEditFile* table = nullptr;
    command::frmPict* scale = nullptr;
    on("table", [&](ui::Runtime& rt) { table = &open_form<frmEditFile>(rt, "frmEditFile"); });
    on("scale-up", [&](ui::Runtime& rt) {
        scale = &open_form<command::frmPict>(rt, "frmPict");
        EXPECT_FALSE(scale->Pct.items().empty());
        EXPECT_EQ(rt.find<frmEditFile>("frmEditFile"), nullptr) << "the table step is closed";
        ASSERT_NE(table, nullptr);
        EXPECT_FALSE(table->Loaded());
        EXPECT_EQ(table->flg.Rows(), 2);
        EXPECT_EQ(mod_base().gPointTable.row_count(), 3u);
    });
    on("table-again", [&](ui::Runtime& rt) {
        EXPECT_NE(&open_form<frmEditFile>(rt, "frmEditFile"), table);
        ASSERT_NE(scale, nullptr);
        EXPECT_FALSE(scale->Loaded());
        EXPECT_TRUE(scale->Pct.items().empty());
    });
    ui::Script script;
    script.call("table").click("frmEditFile", "cmdOK").call("scale-up");
    script.click("frmPict", "cmdBack").call("table-again").close("frmEditFile");
    StepRun r = run_step(script, file);
    expect_clean(r);
    EXPECT_TRUE(r.boxes.empty()) << testing::PrintToString(r.box_texts());
}

TEST_F(TableStep, BackAndCancelLeaveTheStep) {
    const fs::path file = table_file("P1,1,2,3\r\n");
    {
        ui::Script script;
        script.click("frmEditFile", "cmdBack").close("frmFile");
        StepRun r = run_step(script, file);
        expect_clean(r);
        EXPECT_EQ(r.own_shown(), (std::vector<std::string>{"frmEditFile", "frmFile"}));
        EXPECT_EQ(mod_base().gCoordFilePath, "");
    }
    {
        ui::Script script;
        script.click("frmEditFile", "cmdCancel");
        StepRun r = run_step(script, file);
        expect_clean(r);
        EXPECT_EQ(r.own_shown(), (std::vector<std::string>{"frmEditFile"}));
        EXPECT_TRUE(r.was_shown("BComDlg"));
        EXPECT_FALSE(mod_base().gPointTable.allocated());
    }
}

}  // namespace
}  // namespace wizard1_test
