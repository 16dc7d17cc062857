// The grid: growing and shrinking, cells across column changes (checked against a plain
// model), row append and removal, its errors, its keyboard paging as the paging buttons of
// a dialog drive it, and clicks on cells.
#include <gtest/gtest.h>

#include <fstream>

#include <random>
#include <string>
#include <vector>

#include "platform/runtime/error.h"
#include "ui/ui.h"
#include "ui_test_util.h"

using platform::runtime::RuntimeError;
using ui::Grid;
using ui::Script;

namespace {

using ui_test::error_of;

// The grid as a plain table resized eagerly on every change.
struct Model {
    std::vector<std::vector<std::string>> cells{2, std::vector<std::string>(2)};
    int cols = 2;
    void set_rows(int n) { cells.resize(static_cast<size_t>(n), std::vector<std::string>(cols)); }
    void set_cols(int n) {
        cols = n;
        for (auto& r : cells)
            r.resize(static_cast<size_t>(n));
    }
};

TEST(Grid, CellsFollowAnyMixOfRowAndColumnChanges) {
    std::mt19937 rng(12345);
    Grid g;
    Model m;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int step = 0; step < 4000; ++step) {
        int rows = g.Rows();
        switch (pick(0, 5)) {
            case 0: {
                int n = pick(2, 40);
                g.SetRows(n);
                m.set_rows(n);
                break;
            }
            case 1: {
                int n = pick(2, 12);
                g.SetCols(n);
                m.set_cols(n);
                break;
            }
            case 2:
            case 3: {
                int r = pick(0, rows - 1), c = pick(0, g.Cols() - 1);
                std::string v = std::to_string(step);
                g.SetTextMatrix(r, c, v);
                m.cells[static_cast<size_t>(r)][static_cast<size_t>(c)] = v;
                break;
            }
            case 4: {
                int at = pick(0, 1) ? -1 : pick(0, rows);
                std::string first = std::to_string(step);
                first.insert(0, 1, 'a');
                std::string text = first + "\tb\t\tc";
                g.AddItem(text, at);
                std::vector<std::string> row(static_cast<size_t>(m.cols));
                const char* parts[] = {nullptr, "b", "", "c"};
                row[0] = first;
                for (size_t i = 1; i < row.size() && i < 4; ++i)
                    row[i] = parts[i];
                m.cells.insert(at < 0 ? m.cells.end() : m.cells.begin() + at, row);
                break;
            }
            case 5:
                if (rows > 2) {
                    int r = pick(1, rows - 1);
                    g.RemoveItem(r);
                    m.cells.erase(m.cells.begin() + r);
                }
                break;
        }
        ASSERT_EQ(g.Rows(), static_cast<int>(m.cells.size()));
        ASSERT_EQ(g.Cols(), m.cols);
        for (int r = 0; r < g.Rows(); ++r)
            for (int c = 0; c < g.Cols(); ++c)
                ASSERT_EQ(g.TextMatrix(r, c),
                          m.cells[static_cast<size_t>(r)][static_cast<size_t>(c)])
                    << "step " << step << " cell " << r << "," << c;
    }
}

TEST(Grid, NarrowedColumnsComeBackEmpty) {
    Grid g;
    g.SetRows(4);
    g.SetCols(6);
    g.SetTextMatrix(1, 5, "five");
    g.SetTextMatrix(2, 3, "three");
    g.SetCols(4);
    g.SetCols(5);
    g.SetTextMatrix(3, 1, "x");
    g.SetCols(6);
    EXPECT_EQ(g.TextMatrix(1, 5), "");
    EXPECT_EQ(g.TextMatrix(2, 3), "three");
    g.SetCols(3);
    g.SetCols(6);
    EXPECT_EQ(g.TextMatrix(2, 3), "");
    EXPECT_EQ(g.TextMatrix(3, 1), "x");
    EXPECT_DOUBLE_EQ(g.ColWidth(5), Grid::kDefaultColWidth);
}

TEST(Grid, ErrorsForCellsCountsAndRemovals) {
    Grid g;
    g.SetRows(3);
    g.SetCols(3);
    struct Case {
        const char* what;
        std::function<void()> f;
        int number;
    } cases[] = {
        {"row below 0", [&] { g.TextMatrix(-1, 0); }, 9},
        {"row past the end", [&] { g.TextMatrix(3, 0); }, 9},
        {"column past the end", [&] { g.SetTextMatrix(0, 3, "x"); }, 9},
        {"current row past the end", [&] { g.SetRow(3); }, 9},
        {"column width past the end", [&] { g.SetColWidth(3, 100); }, 9},
        {"no non-fixed row", [&] { g.SetRows(1); }, ui::err::kInvalidProperty},
        {"no non-fixed column", [&] { g.SetCols(1); }, ui::err::kInvalidProperty},
        {"too many rows", [&] { g.SetRows(Grid::kMaxRows + 1); }, ui::err::kInvalidProperty},
        {"fixed rows cover all", [&] { g.SetFixedRows(3); }, ui::err::kInvalidProperty},
        {"top row fixed", [&] { g.SetTopRow(0); }, ui::err::kInvalidProperty},
        {"remove a fixed row", [&] { g.RemoveItem(0); }, 5},
        {"remove past the end", [&] { g.RemoveItem(3); }, 9},
        {"add past the end", [&] { g.AddItem("", 4); }, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(error_of(c.f), c.number) << c.what;

    g.RemoveItem(2);
    EXPECT_EQ(error_of([&] { g.RemoveItem(1); }), 5) << "the last non-fixed row stays";
    EXPECT_EQ(g.Rows(), 2);
    try {
        g.TextMatrix(7, 1);
    } catch (const RuntimeError& e) {
        EXPECT_NE(e.description().find("行 7、列 1"), std::string::npos) << e.description();
    }
}

TEST(Grid, AddItemSplitsAtTabsAndRemoveItemShiftsRows) {
    Grid g;
    g.SetCols(3);
    g.AddItem("1\tP1\tX\tdropped");
    g.AddItem("0\tP0", 1);
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 1), "P0");
    EXPECT_EQ(g.TextMatrix(3, 2), "X");
    g.RemoveItem(1);
    EXPECT_EQ(g.TextMatrix(2, 1), "P1");
    g.SetRow(2);
    g.SetTextMatrix(2, 2, "y");
    EXPECT_EQ(g.Text(), "P1");
    g.SetCol(2);
    EXPECT_EQ(g.Text(), "y");
    g.Clear();
    EXPECT_EQ(g.TextMatrix(2, 2), "");
    EXPECT_EQ(g.Rows(), 3);
}

// The table page of a wizard: paging buttons that focus the grid and send keys, and a
// double-click that opens an editor on the cell.
class Table : public ui::Form {
  public:
    ui::Grid flg{*this, "flg"};
    ui::CommandButton cmdFirst{*this, "cmdFirst"};
    ui::CommandButton cmdLast{*this, "cmdLast"};
    ui::CommandButton cmdPrev{*this, "cmdPrev"};
    ui::CommandButton cmdNext{*this, "cmdNext"};
    std::vector<std::string> seen;
    int r = 0, c = 0;
    Table() : Form("Table") {
        flg.SetHeight(11 * Grid::kDefaultRowHeight);  // a page of 10 rows
        cmdFirst.Click = [this] { page("^{HOME}"); };
        cmdLast.Click = [this] { page("^{END}{HOME}"); };
        cmdPrev.Click = [this] { page("{PGUP}"); };
        cmdNext.Click = [this] { page("{PGDN}"); };
        flg.Click = [this] {
            r = flg.Row();
            c = flg.Col();
        };
        flg.DblClick = [this] { seen.push_back(flg.TextMatrix(r, c)); };
    }
    void Form_Load() override {
        flg.SetRows(101);
        flg.SetCols(5);
        for (int i = 1; i <= 100; ++i)
            flg.SetTextMatrix(i, 1, std::string("P").append(std::to_string(i)));
    }
    void page(const char* keys) {
        flg.SetFocus();
        ui::SendKeys(keys);
    }
    std::string where() const {
        return std::to_string(flg.Row()) + "," + std::to_string(flg.Col()) + " top " +
               std::to_string(flg.TopRow());
    }
};

// A step on the table page: a paging button clicked, or the grid scrolled to a top row; and
// where the grid stands after it.
struct PageStep {
    const char* button;  // null: scroll
    int scroll;
    const char* where;
};

// Runs the steps with a probe after each, and checks where the grid stood.
void expect_where(const std::vector<PageStep>& steps) {
    Script s;
    for (const PageStep& st : steps) {
        if (st.button)
            s.click("Table", st.button);
        else
            s.scroll("Table", "flg", st.scroll);
        s.call("where");
    }
    s.close("Table");
    ui::Runtime rt(s);
    auto f = std::make_shared<Table>();
    std::vector<std::string> where;
    rt.on_call("where", [&] { where.push_back(f->where()); });
    ui::ShowModal(f);
    std::vector<std::string> expected;
    for (const PageStep& st : steps)
        expected.push_back(st.where);
    EXPECT_EQ(where, expected);
}

TEST(Grid, PagingButtonsMoveTheCurrentCellByKeys) {
    expect_where({{"cmdNext", 0, "11,1 top 11"},
                  {"cmdNext", 0, "21,1 top 21"},
                  {"cmdPrev", 0, "11,1 top 11"},
                  {"cmdLast", 0, "100,1 top 91"},
                  {"cmdNext", 0, "100,1 top 91"},
                  {"cmdFirst", 0, "1,1 top 1"},
                  {"cmdPrev", 0, "1,1 top 1"}});
}

// Scrolling the view (its scroll bar or the wheel) sets the top row; the current row
// follows onto the page shown, so the paging buttons go on from there.
TEST(Grid, ScrollingSetsTheTopRowAndPagingGoesOnFromThere) {
    expect_where({
        {nullptr, 50, "50,1 top 50"},   // the current row left the page: onto its first row
        {"cmdNext", 0, "60,1 top 60"},  // the next page after the one shown
        {nullptr, 55, "60,1 top 55"},   // still on the page: the current row stays
        {nullptr, 1, "10,1 top 1"},     // onto the last row of the page
        {"cmdPrev", 0, "1,1 top 1"},
        {"cmdLast", 0, "100,1 top 91"},
        {nullptr, 20, "29,1 top 20"},
        {"cmdFirst", 0, "1,1 top 1"},
        {nullptr, 500, "100,1 top 100"},  // beyond the last row: the last row
    });
}

TEST(Grid, CellClicksAndDoubleClicks) {
    Script s = Script()
                   .dblclick("Table", "flg", 3, 1)
                   .click("Table", "flg", 0, 1)  // a header cell: the current cell stays
                   .dblclick("Table", "flg", 7, 1)
                   .close("Table");
    ui::Runtime rt(s);
    auto f = ui::ShowModalNew<Table>();
    EXPECT_EQ(f->seen, (std::vector<std::string>{"P3", "P7"}));
    EXPECT_EQ(f->flg.Row(), 7);

    Script outside = Script().dblclick("Table", "flg", 101, 1);
    rt.set_driver(&outside);
    try {
        ui::ShowModalNew<Table>();
        FAIL();
    } catch (const ui::ScriptError& e) {
        EXPECT_NE(e.message().find("outside the grid of 101 rows and 5 columns"), std::string::npos)
            << e.message();
    }
}

// Resident memory of this process, KiB.
long resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
    return -1;
}

// One 100-field line followed by many blank ones, written as the table step writes them (the
// number, or the empty text of a blank line, in column 0, then the fields): memory follows
// the cells that hold text, not the rows times the columns.
TEST(Grid, BlankRowsOfAWideTableCostNoCells) {
    constexpr int kBlank = 200'000;
    const long before = resident_kib();
    Grid g;
    g.SetCols(101);
    g.SetRows(kBlank + 2);
    g.SetTextMatrix(1, 0, "1");
    for (int c = 1; c <= 100; ++c)
        g.SetTextMatrix(1, c, "f" + std::to_string(c));
    for (int r = 2; r < kBlank + 2; ++r)
        g.SetTextMatrix(r, 0, "");
    EXPECT_LT(resident_kib() - before, 16 * 1024) << "KiB for " << kBlank << " blank rows";
    EXPECT_LT(g.cell_memory(), 32u * kBlank);
    EXPECT_EQ(g.TextMatrix(1, 100), "f100");
    EXPECT_EQ(g.Cell(kBlank + 1, 100), "");
    // A cell far to the right costs its row the cells up to it, and no other row anything.
    g.SetTextMatrix(kBlank, 100, "x");
    EXPECT_EQ(g.TextMatrix(kBlank, 100), "x");
    EXPECT_EQ(g.TextMatrix(kBlank - 1, 100), "");
    EXPECT_LT(g.cell_memory(), 32u * kBlank);
}

}  // namespace
