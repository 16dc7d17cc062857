// The point table: cells addressed column first, error 9 outside the table, rows appended
// and allocated, and texts rewritten in any order (shorter, longer, from the table's own
// cells) against a plain model of strings, with the block of text kept within bounds.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "command/mod_base.h"
#include "tests/platform/test_support.h"

using command::PointTable;
using test_support::error_of;

namespace {

constexpr int kSubscript = platform::runtime::err::kSubscript;

using Model = std::vector<std::array<std::string, PointTable::kColumns>>;

void expect_table_is(const PointTable& t, const Model& model) {
    ASSERT_EQ(t.row_count(), model.size());
    for (size_t r = 0; r < model.size(); ++r) {
        const PointTable::Row row = t.row(static_cast<int32_t>(r));
        for (int32_t c = 0; c < PointTable::kColumns; ++c) {
            ASSERT_EQ(t.cell(c, static_cast<int32_t>(r)), model[r][static_cast<size_t>(c)])
                << "cell (" << c << ", " << r << ")";
            ASSERT_EQ(row[static_cast<size_t>(c)], model[r][static_cast<size_t>(c)]);
        }
    }
}

}  // namespace

TEST(PointTable, OutsideTheTableIsError9) {
    PointTable t;
    EXPECT_FALSE(t.allocated());
    EXPECT_EQ(t.row_count(), 0u);
    EXPECT_EQ(error_of([&] { t.last_row(); }), kSubscript);
    EXPECT_EQ(error_of([&] { t.cell(0, 0); }), kSubscript);
    EXPECT_EQ(error_of([&] { t.set_cell(0, 0, "x"); }), kSubscript);
    EXPECT_EQ(error_of([&] { t.row(0); }), kSubscript);
    EXPECT_EQ(error_of([&] { t.redim(-1); }), kSubscript);
    EXPECT_FALSE(t.allocated());

    t.redim(2);
    EXPECT_TRUE(t.allocated());
    EXPECT_EQ(t.last_row(), 2);
    expect_table_is(t, Model(3));
    const std::array<std::array<int32_t, 2>, 6> outside = {
        {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {3, 3}, {-1, -1}}};
    for (const auto& at : outside) {
        const int32_t column = at[0], row = at[1];
        EXPECT_EQ(error_of([&] { t.cell(column, row); }), kSubscript) << column << ", " << row;
        EXPECT_EQ(error_of([&] { t.set_cell(column, row, "x"); }), kSubscript);
    }
    EXPECT_EQ(error_of([&] { t.row(3); }), kSubscript);
    expect_table_is(t, Model(3));

    t.erase();
    EXPECT_FALSE(t.allocated());
    EXPECT_EQ(error_of([&] { t.cell(0, 0); }), kSubscript);
}

TEST(PointTable, RowsAppendedAndRedimStartsAfresh) {
    PointTable t;
    t.reserve(10, 100);
    EXPECT_FALSE(t.allocated());
    t.push_row({"P1", "1.5", "2.5", ""});
    EXPECT_TRUE(t.allocated());
    const std::string long_name(300, 'n');
    t.push_row({long_name, "測点", "", "12.345"});
    expect_table_is(t, {{"P1", "1.5", "2.5", ""}, {long_name, "測点", "", "12.345"}});
    EXPECT_EQ(t.last_row(), 1);

    t.redim(0);
    expect_table_is(t, Model(1));
    t.erase();
    t.push_row({"a", "b", "c", "d"});
    expect_table_is(t, {{"a", "b", "c", "d"}});
}

// Random rewrites and appends against the model. Texts come from outside and from the
// table's own cells, whose views the table must not lose while it moves its text.
TEST(PointTable, RewritesKeepEveryOtherCell) {
    std::mt19937 random(4);
    PointTable t;
    Model model;
    t.redim(19);
    model.resize(20);
    for (int step = 0; step < 3000; ++step) {
        const auto column = static_cast<int32_t>(random() % PointTable::kColumns);
        const auto row = static_cast<int32_t>(random() % model.size());
        std::string& want = model[static_cast<size_t>(row)][static_cast<size_t>(column)];
        switch (random() % 4) {
            case 0:
            case 1: {
                const std::string text(random() % 40, static_cast<char>('a' + step % 26));
                t.set_cell(column, row, text);
                want = text;
                break;
            }
            case 2: {
                const auto from_row = static_cast<int32_t>(random() % model.size());
                const auto from_column = static_cast<int32_t>(random() % PointTable::kColumns);
                const std::string_view text = t.cell(from_column, from_row);
                want = model[static_cast<size_t>(from_row)][static_cast<size_t>(from_column)];
                t.set_cell(column, row, text);
                break;
            }
            case 3:
                t.push_row(t.row(row));
                model.push_back(model[static_cast<size_t>(row)]);
                break;
        }
        expect_table_is(t, model);
        if (HasFatalFailure()) return;
    }
}

TEST(PointTable, RewritingACellAgainAndAgainKeepsTheTextBounded) {
    PointTable t;
    t.redim(9);
    for (int32_t r = 0; r < 10; ++r)
        t.set_cell(0, r, "P" + std::to_string(r));
    const size_t others = t.text_bytes();
    for (int i = 0; i < 10000; ++i)
        t.set_cell(1, 5, std::string(static_cast<size_t>(100 + i % 2), 'x'));
    EXPECT_EQ(t.cell(1, 5), std::string(101, 'x'));
    EXPECT_EQ(t.cell(0, 9), "P9");
    EXPECT_LE(t.text_bytes(), 2 * (others + 101));
}

// Cells handed out (to the preview, which keeps its points' names so) stay as they were
// handed out whatever the table does next: a cell rewritten, a row appended, cells given back
// to the grid, the table emptied or given other cells. The numbers of every row are handed
// out only while they are those of every row.
TEST(PointTable, CellsHandedOutStayAsTheyWere) {
    const auto table = [] {
        ui::TextCells cells;
        cells.start_row();  // a header row before the points
        for (const char* name : {"P1", "P2", "P3"}) {
            cells.start_row();
            for (const char* cell : {"", name, "1", "2", "3"})
                cells.add_cell(cell);
        }
        cells.watch_columns(2, 4);
        for (uint32_t r = 1; r <= 3; ++r)
            cells.set_tag(r, r);
        auto numbers = std::make_shared<command::PointNumberTable>();
        for (int i = 0; i < 3; ++i)
            numbers->push_back({2, 1});
        PointTable t;
        t.adopt(std::move(cells), 1, {1, 3, 2, 4}, numbers);
        return t;
    };
    const auto names = [](const std::shared_ptr<const ui::TextCells>& cells, const PointTable& t) {
        std::string out;
        for (size_t r = 0; r < 3; ++r)
            out += std::string(cells->get(t.first_row() + r, t.column(0))) + " ";
        return out;
    };
    struct Case {
        const char* name;
        std::function<void(PointTable&)> change;
    };
    const Case cases[] = {
        {"a cell rewritten", [](PointTable& t) { t.set_cell(0, 1, "changed"); }},
        {"a row appended",
         [](PointTable& t) {
             t.push_row({"P4", "1", "2", "3"});
         }},
        {"the cells given back", [](PointTable& t) { (void)t.release(); }},
        {"the table emptied", [](PointTable& t) { t.erase(); }},
        {"other cells adopted",
         [](PointTable& t) {
             t.adopt(ui::TextCells(), 0, {0, 1, 2, 3});
         }},
        {"the table copied and the copy changed",
         [](PointTable& t) {
             PointTable copy = t;
             copy.set_cell(0, 0, "copy");
             EXPECT_EQ(t.cell(0, 0), "P1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointTable t = table();
        ASSERT_NE(t.numbers_of_every_row(), nullptr);
        const std::shared_ptr<const ui::TextCells> handed = t.shared_cells();
        const PointTable before = t;
        c.change(t);
        EXPECT_EQ(names(handed, before), "P1 P2 P3 ");
    }
    // A coordinate rewritten: its row's numbers are no longer kept, so not every row's are.
    PointTable t = table();
    t.set_cell(1, 2, "9");
    EXPECT_EQ(t.numbers_of_every_row(), nullptr);
}
