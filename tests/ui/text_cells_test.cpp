// The grid's cell store: rows written in place by an appender read back as rows built cell
// by cell, and row tags (what the SIMA reader keys its numbers by) go with their rows and
// are cleared exactly when a cell they stand for changes — checked against a plain model
// over random edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/text_cells.h"

using ui::TextCells;

namespace {

constexpr uint32_t kFirstWatched = 2;
constexpr uint32_t kLastWatched = 3;

// A row: its stored cells (a write of the empty text beyond them stores nothing: the cell
// is empty already) and its tag.
struct ModelRow {
    std::vector<std::string> cells;
    uint32_t tag = 0;
    std::string cell(size_t c) const { return c < cells.size() ? cells[c] : std::string(); }
};

void expect_same(const TextCells& t, const std::vector<ModelRow>& model, int step) {
    ASSERT_EQ(t.rows(), model.size()) << "step " << step;
    for (size_t r = 0; r < model.size(); ++r) {
        for (size_t c = 0; c < 8; ++c)
            ASSERT_EQ(t.get(r, c), model[r].cell(c))
                << "step " << step << " cell " << r << "," << c;
        ASSERT_EQ(t.stored(r), model[r].cells.size()) << "step " << step << " row " << r;
        ASSERT_EQ(t.tag(r), model[r].tag) << "step " << step << " row " << r;
    }
}

// Appends a row of these cells through an appender.
void append(TextCells& t, const std::vector<std::string>& cells, uint32_t tag) {
    size_t bytes = 0;
    for (const std::string& c : cells)
        bytes += c.size();
    TextCells::Appender out(t, 1, cells.size(), bytes);
    ASSERT_TRUE(out.room(cells.size(), bytes));
    out.begin_row();
    for (const std::string& c : cells) {
        c.copy(out.text(), c.size());
        out.end_cell(c.size());
    }
    out.end_row(tag);
}

TEST(TextCells, TagsGoWithTheirRowsUntilAWatchedCellChanges) {
    std::mt19937 gen(4242);
    const auto pick = [&](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
    TextCells t;
    t.watch_columns(kFirstWatched, kLastWatched);
    std::vector<ModelRow> model;
    uint32_t next_tag = 1;
    for (int step = 0; step < 6000; ++step) {
        const size_t rows = model.size();
        switch (pick(9)) {
            case 0:
            case 1: {  // a row appended in place, tagged
                std::vector<std::string> cells(static_cast<size_t>(pick(6)));
                for (std::string& c : cells)
                    c = pick(4) == 0 ? "" : std::to_string(step * 7 + pick(100));
                append(t, cells, next_tag);
                model.push_back({cells, next_tag});
                ++next_tag;
                break;
            }
            case 2:
            case 3: {  // a cell written
                if (rows == 0) break;
                const size_t r = static_cast<size_t>(pick(static_cast<int>(rows)));
                const size_t c = static_cast<size_t>(pick(6));
                const std::string text = pick(5) == 0 ? "" : "w" + std::to_string(step);
                ModelRow& m = model[r];
                t.set(r, c, text);
                if (text.empty() && c >= m.cells.size()) break;
                if (c >= kFirstWatched && c <= kLastWatched) m.tag = 0;
                if (m.cells.size() <= c) m.cells.resize(c + 1);
                m.cells[c] = text;
                break;
            }
            case 4:  // a row inserted
                if (rows < 200) {
                    const size_t at = static_cast<size_t>(pick(static_cast<int>(rows) + 1));
                    t.insert_row(at);
                    model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), ModelRow{});
                }
                break;
            case 5:  // a row erased
                if (rows > 0) {
                    const size_t at = static_cast<size_t>(pick(static_cast<int>(rows)));
                    t.erase_row(at);
                    model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                }
                break;
            case 6: {  // columns cut
                const size_t cols = static_cast<size_t>(3 + pick(4));
                t.limit_columns(cols);
                for (ModelRow& m : model) {
                    if (m.cells.size() <= cols) continue;
                    // Watched cells cut off.
                    if (cols <= kLastWatched && m.cells.size() > kFirstWatched) m.tag = 0;
                    m.cells.resize(cols);
                }
                break;
            }
            case 7: {  // an appender that fails half way keeps nothing of its row
                const size_t before = t.rows();
                try {
                    TextCells::Appender out(t, 1, 3, 30);
                    out.begin_row();
                    std::string("half").copy(out.text(), 4);
                    out.end_cell(4);
                    throw std::runtime_error("stop");
                } catch (const std::runtime_error&) {
                }
                ASSERT_EQ(t.rows(), before);
                break;
            }
            case 8:
                if (pick(40) == 0) {
                    t.clear_cells();
                    for (ModelRow& m : model)
                        m = ModelRow{};
                }
                break;
        }
        expect_same(t, model, step);
    }
}

TEST(TextCells, AnAppendersRowsReadAsRowsBuiltCellByCell) {
    TextCells built, appended;
    const std::vector<std::vector<std::string>> rows = {
        {"1", "P1", "100.5"}, {}, {"", "", ""}, {"3", std::string(70, 'x'), "", "z"}};
    for (const auto& row : rows) {
        built.start_row();
        for (const std::string& c : row)
            built.add_cell(c);
    }
    {
        TextCells::Appender out(appended, rows.size(), 16, 256);
        for (const auto& row : rows) {
            out.begin_row();
            for (const std::string& c : row) {
                c.copy(out.text(), c.size());
                out.end_cell(c.size());
            }
            out.end_row();
        }
        EXPECT_EQ(out.rows(), rows.size());
    }
    ASSERT_EQ(appended.rows(), built.rows());
    for (size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(appended.stored(r), built.stored(r));
        for (size_t c = 0; c < 5; ++c)
            EXPECT_EQ(appended.get(r, c), built.get(r, c));
    }
    // Rows written later, cell by cell, go on from there.
    appended.set(1, 2, "later");
    appended.start_row();
    appended.add_cell("last");
    EXPECT_EQ(appended.get(1, 2), "later");
    EXPECT_EQ(appended.get(4, 0), "last");
    EXPECT_EQ(appended.get(3, 1), std::string(70, 'x'));
}

// Parts written side by side (each by an appender of its own, as threads write them) read
// as the same rows appended in order; the room a part did not use is no part of any row,
// and an edit afterwards moves one row rather than compacting the whole table.
TEST(TextCells, PartsWrittenSideBySideReadAsRowsAppendedInOrder) {
    const std::vector<std::vector<std::vector<std::string>>> parts = {
        {{"1", "P1", "100.5"}, {}, {"3", std::string(70, 'x')}},
        {},
        {{"4", "", "z"}, {"5"}},
    };
    TextCells built, written;
    built.start_row();
    built.add_cell("header");
    written.start_row();
    written.add_cell("header");
    std::vector<TextCells::PartRoom> rooms;
    for (const auto& part : parts) {
        rooms.push_back({part.size(), 40, 4096});
        for (const auto& row : part) {
            built.start_row();
            for (const std::string& c : row)
                built.add_cell(c);
        }
    }
    std::vector<TextCells::Part> room = written.set_aside(rooms);
    ASSERT_EQ(room.size(), parts.size());
    // The last part first: the parts do not depend on one another.
    for (size_t p = parts.size(); p-- > 0;) {
        TextCells::Appender out(written, room[p]);
        for (const auto& row : parts[p]) {
            ASSERT_TRUE(out.room(row.size() + 1, 100));
            out.begin_row();
            for (const std::string& c : row) {
                c.copy(out.text(), c.size());
                out.end_cell(c.size());
            }
            out.end_row(static_cast<uint32_t>(p));
        }
        EXPECT_FALSE(out.room(1, 1)) << "room for a row beyond the part's";
    }
    written.keep_parts(room);
    ASSERT_EQ(written.rows(), built.rows());
    for (size_t r = 0; r < built.rows(); ++r) {
        EXPECT_EQ(written.stored(r), built.stored(r)) << "row " << r;
        for (size_t c = 0; c < 4; ++c)
            EXPECT_EQ(written.get(r, c), built.get(r, c)) << "row " << r << " cell " << c;
    }
    EXPECT_EQ(written.tag(1), 0u);
    EXPECT_EQ(written.tag(4), 2u);
    const size_t before = written.text_size();
    written.set(1, 1, "edited");
    EXPECT_EQ(written.get(1, 1), "edited");
    EXPECT_EQ(written.get(3, 1), std::string(70, 'x'));
    EXPECT_GT(written.text_size(), before) << "compacted for one edit";
    written.start_row();
    written.add_cell("last");
    EXPECT_EQ(written.get(written.rows() - 1, 0), "last");
}


// A table whose rows all fit is left as it is without going through its rows; whichever way
// a row came to store more cells than are kept (a cell written beyond, cells added, a row
// appended whole or in place, by an appender, by a part, a table swapped in, a row widened
// again after a cut), the cut still reaches it.
TEST(TextCells, EveryWayARowWidensIsCutByLimitColumns) {
    const std::vector<std::string> wide = {"a", "b", "c", "d"};
    const auto narrow = [](TextCells& t) {
        for (int i = 0; i < 3; ++i) {
            t.start_row();
            t.add_cell("n");
        }
    };
    struct Case {
        const char* name;
        std::function<void(TextCells&)> widen;
    };
    const Case cases[] = {
        {"a cell written beyond", [&](TextCells& t) { t.set(1, 3, "d"); }},
        {"cells added",
         [&](TextCells& t) {
             t.start_row();
             for (const std::string& c : wide)
                 t.add_cell(c);
         }},
        {"a row appended whole",
         [&](TextCells& t) {
             const std::vector<std::string_view> views(wide.begin(), wide.end());
             t.append_row(views);
         }},
        {"a row appended in place",
         [&](TextCells& t) {
             t.append_row_in_place(4, 4, [](char* text, uint32_t* ends) {
                 for (uint32_t i = 0; i < 4; ++i) {
                     text[i] = static_cast<char>('a' + i);
                     ends[i] = i + 1;
                 }
                 return size_t{4};
             });
         }},
        {"an appender", [&](TextCells& t) { append(t, wide, 0); }},
        {"a part",
         [&](TextCells& t) {
             const std::vector<TextCells::PartRoom> rooms = {{1, 8, 64}, {1, 8, 64}};
             std::vector<TextCells::Part> room = t.set_aside(rooms);
             for (size_t p = 0; p < 2; ++p) {
                 TextCells::Appender out(t, room[p]);
                 out.begin_row();
                 for (size_t c = 0; c < (p == 1 ? 4u : 1u); ++c) {
                     *out.text() = p == 1 ? wide[c][0] : 'n';
                     out.end_cell(1);
                 }
                 out.end_row();
             }
             t.keep_parts(room);
         }},
        {"a table swapped in",
         [&](TextCells& t) {
             TextCells other;
             narrow(other);
             append(other, wide, 0);
             t.swap(other);
         }},
        {"a row widened again after a cut",
         [&](TextCells& t) {
             t.set(1, 3, "d");
             t.limit_columns(2);
             t.set(2, 3, "d");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextCells t;
        narrow(t);
        c.widen(t);
        size_t widest = 0;
        for (size_t r = 0; r < t.rows(); ++r)
            widest = std::max<size_t>(widest, t.stored(r));
        ASSERT_EQ(widest, 4u);
        t.limit_columns(4);  // nothing to cut
        t.limit_columns(3);
        for (size_t r = 0; r < t.rows(); ++r)
            EXPECT_LE(t.stored(r), 3u) << "row " << r;
        t.limit_columns(2);
        for (size_t r = 0; r < t.rows(); ++r) {
            EXPECT_LE(t.stored(r), 2u) << "row " << r;
            if (t.get(r, 0) == "a") {
                EXPECT_EQ(t.get(r, 1), "b") << "row " << r;
            }
        }
    }
}

}  // namespace
