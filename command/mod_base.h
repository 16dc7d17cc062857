#pragma once
// ModBase: the coordinate plot command's shared state. One instance for the whole command;
// the wizard's steps hand their results on through it to each other and to the plot. The
// tables start unallocated and are erased (unallocated again) at fixed points of the
// wizard; using an unallocated table, or an index outside it, is run-time error 9.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/heap/bulk.h"
#include "platform/runtime/error.h"
#include "ui/text_cells.h"

namespace command {

// Layer number and name; entry i of the layer table stands for layer i + 1.
struct LayerEntry {
    int32_t Number = 0;
    std::string Name;
};

// The font name that stands for the host's own font rather than a system font.
inline constexpr const char* kHostFont = "ZOL-CAD";

// One drawing condition: the points whose names match the pattern get their own layer
// (mark and both labels), mark kind, font and name-text size.
struct PlotCondition {
    int16_t Enabled = 0;  // -1: takes part in the plot
    std::string NamePattern;
    int32_t Layer = 0;
    int16_t MarkKind = 0;  // 0..6
    std::string FontName;  // kHostFont: the host's own font
    double TextWidth = 0;  // percent of the height
    double TextHeight = 0;
};

// A one-dimensional table with lower bound 0 that may be unallocated.
template <class T>
class Table {
  public:
    bool allocated() const { return allocated_; }
    // Allocates the indices 0..upper with fresh elements (any earlier content is dropped).
    void redim(int32_t upper) {
        if (upper < 0) throw platform::runtime::RuntimeError(platform::runtime::err::kSubscript);
        items_.assign(static_cast<size_t>(upper) + 1, T{});
        allocated_ = true;
    }
    void erase() {
        items_.clear();
        items_.shrink_to_fit();
        allocated_ = false;
    }
    int32_t ubound() const {
        check_allocated();
        return static_cast<int32_t>(items_.size()) - 1;
    }
    T& operator()(int32_t i) {
        check_allocated();
        if (i < 0 || static_cast<size_t>(i) >= items_.size()) {
            throw platform::runtime::RuntimeError(platform::runtime::err::kSubscript);
        }
        return items_[static_cast<size_t>(i)];
    }

  private:
    void check_allocated() const {
        if (!allocated_) throw platform::runtime::RuntimeError(platform::runtime::err::kSubscript);
    }
    bool allocated_ = false;
    std::vector<T> items_;
};

// The numbers of a point as a reader read them from its file: Y (east) and X (north), each
// exactly what the strict conversion reads from the text the reader wrote into the point's
// cells. A reader keeps them only for a point whose elevation is empty or a number within
// range as well (readers::read_point_values), so that the elevation need not be kept.
struct PointNumbers {
    double east = 0;
    double north = 0;
};

// The smallest and largest of a run of values, as a run through them in order finds them:
// the first of equal ones stays (+0 before -0 stays the smallest), a value that is no number
// changes neither. A run of finite values cut in pieces, the pieces' ranges added in order,
// gives the range of the whole run.
struct ValueRange {
    double min = 0, max = 0;
    bool empty = true;
    void add(double v) {
        if (empty) {
            min = max = v;
            empty = false;
            return;
        }
        // Without a branch a value: a value above the largest is never below the smallest.
        max = v > max ? v : max;
        min = v < min ? v : min;
    }
    // Adds the range of the values that follow.
    void add(const ValueRange& later) {
        if (later.empty) return;
        add(later.min);
        add(later.max);
    }
};

// The extremes of the east and north of a run of PointNumbers.
struct PointRange {
    ValueRange east, north;
    void add(const PointNumbers& p) {
        east.add(p.east);
        north.add(p.north);
    }
    void add(const PointRange& later) {
        east.add(later.east);
        north.add(later.north);
    }
};

// The numbers a reader kept, one a row, and, when the reader found them as it wrote them
// (on the threads it read with, where the numbers are at hand), their extremes: the preview
// takes them rather than going through a million numbers again. A reader sets them once
// the table is written; whoever changes the numbers after that must clear them.
class PointNumberTable : public platform::heap::BulkArray<PointNumbers> {
  public:
    // The extremes of all the numbers, in order; nullptr when not found.
    const PointRange* extremes() const { return has_extremes_ ? &extremes_ : nullptr; }
    void set_extremes(const PointRange& r) {
        extremes_ = r;
        has_extremes_ = true;
    }
    void clear_extremes() { has_extremes_ = false; }

  private:
    PointRange extremes_;
    bool has_extremes_ = false;
};

// The point table: four text columns per point — point name, survey Y (east), survey X
// (north), elevation — addressed column first. The cells live in one text arena (TextCells),
// so a million points take a few large blocks rather than four strings each; rows grow by
// amortised appends, and rewriting a cell keeps memory within twice the texts held. The
// table step hands its grid's cells over as they are: the table then reads its columns from
// the grid's rows and columns (name, Y, X, elevation = grid columns 1, 3, 2, 4 of rows 1..),
// without copying a cell.
//
// The SIMA reader also keeps the numbers it read (PointNumberTable), so that the preview and
// the plot do not read back the texts it wrote from them: a row's numbers are found by its
// row tag (TextCells), which the reader sets and any write to the row's coordinate or
// elevation cells clears; a row without them is read from its texts.
class PointTable {
  public:
    static constexpr int32_t kColumns = 4;
    // A row's cells, as views into the table (valid until it next changes) or, for
    // push_row, into texts of the caller's.
    using Row = std::array<std::string_view, kColumns>;

    bool allocated() const { return allocated_; }
    // Allocates rows 0..last_row, every cell empty.
    void redim(int32_t last_row);
    // Appends a row (allocating the table when it is not).
    void push_row(const Row& row);
    // Room for `rows` rows and `text_bytes` bytes of cell text in all (hints).
    void reserve(size_t rows, size_t text_bytes = 0);
    void erase();
    // Index of the last row: error 9 when the table is unallocated.
    int32_t last_row() const;
    size_t row_count() const { return allocated_ ? cells_->rows() - first_ : 0; }
    // Cell (column, row): error 9 outside the table.
    std::string_view cell(int32_t column, int32_t row) const {
        if (column < 0 || column >= kColumns) {
            throw platform::runtime::RuntimeError(platform::runtime::err::kSubscript);
        }
        return cells_->get(cell_row(row), columns_[static_cast<size_t>(column)]);
    }
    void set_cell(int32_t column, int32_t row, std::string_view text);
    // The cells of row r: error 9 outside the table.
    Row row(int32_t r) const {
        const size_t at = cell_row(r);
        return {cells_->get(at, columns_[0]), cells_->get(at, columns_[1]),
                cells_->get(at, columns_[2]), cells_->get(at, columns_[3])};
    }
    // Bytes of the block that holds the cells' text, those no cell refers to any more
    // included.
    size_t text_bytes() const { return cells_->text_size(); }
    // The cells as they are now, kept as they are for whoever holds them (the table copies
    // them before it next changes while they are held): point row r is their row
    // first_row() + r, table column k their column column(k). The preview keeps its points'
    // names so, without a copy.
    std::shared_ptr<const ui::TextCells> shared_cells() const { return cells_; }
    size_t first_row() const { return first_; }
    uint32_t column(int32_t k) const { return columns_[static_cast<size_t>(k)]; }

    // Takes cells over as the table (any earlier content is dropped): point row r is row
    // first_row + r of the cells, and table column k their column columns[k]. A row tagged t
    // has its numbers at numbers[t - 1].
    void adopt(ui::TextCells cells, size_t first_row, const std::array<uint32_t, kColumns>& columns,
               std::shared_ptr<const PointNumberTable> numbers = nullptr);
    // The numbers of row r as its reader read them while its cells are as the reader wrote
    // them; null when there are none (the texts are to be read). Error 9 outside the table.
    const PointNumbers* numbers(int32_t r) const {
        const uint32_t tag = cells_->tag(cell_row(r));
        if (tag == 0 || !numbers_ || tag > numbers_->size()) return nullptr;
        return &(*numbers_)[tag - 1];
    }
    // The numbers of every row in row order (row r's at [r]), when its reader kept them for
    // every row and no row has changed since; null otherwise.
    std::shared_ptr<const PointNumberTable> numbers_of_every_row() const;
    // Gives the cells back as they were adopted (rows before first_row included) and
    // leaves the table unallocated.
    ui::TextCells release();

  private:
    size_t cell_row(int32_t row) const {
        if (!allocated_ || row < 0 || static_cast<size_t>(row) >= row_count()) {
            throw platform::runtime::RuntimeError(platform::runtime::err::kSubscript);
        }
        return first_ + static_cast<size_t>(row);
    }

    // The cells to change: copied first when shared_cells() handed them out.
    ui::TextCells& own_cells();

    bool allocated_ = false;
    std::shared_ptr<ui::TextCells> cells_ = std::make_shared<ui::TextCells>();
    size_t first_ = 0;
    std::array<uint32_t, kColumns> columns_{0, 1, 2, 3};
    std::shared_ptr<const PointNumberTable> numbers_;
};

// A paper the command offers: its name, the host's paper type and its size in millimetres,
// long side first.
struct PaperSize {
    const char* name;
    int32_t type;
    double width;
    double height;
};
inline constexpr std::array<PaperSize, 5> kPaperSizes{{{"A0", 1, 1189, 841},
                                                       {"A1", 2, 841, 594},
                                                       {"A2", 3, 594, 420},
                                                       {"A3", 4, 420, 297},
                                                       {"A4", 5, 297, 210}}};
// The paper of exactly that name (case counts), or null.
const PaperSize* find_paper(std::string_view name);

struct ModBase {
    int32_t gMarkLayer = 0;
    int32_t gNameLayer = 0;
    int32_t gElevationLayer = 0;
    int16_t gMarkKind = 0;
    std::string gFontName;
    double gNameTextHeight = 0;
    double gNameTextWidth = 0;
    Table<LayerEntry> gLayerTable;     // 200 entries when allocated
    Table<PlotCondition> gConditions;  // 5 entries when allocated
    std::string gPaperName;
    double gScale = 0;
    double gRotationAngle = 0;
    double gOriginY = 0;
    double gOriginX = 0;
    std::string gCoordFilePath;
    int32_t gColor = 0;
    int32_t gConditionColor1 = 0;
    int32_t gConditionColor2 = 0;
    int32_t gConditionColor3 = 0;
    int32_t gConditionColor4 = 0;
    int32_t gConditionColor5 = 0;
    PointTable gPointTable;
    int16_t gSimaFile = 0;
    // Plot-mark size in paper millimetres by mark kind; kind 0 (the point) stays 0.
    std::array<double, 7> gMarkSize{};
    double gElevationTextHeight = 0;
    double gElevationTextWidth = 0;
    int16_t gPointTableLoaded = 0;
    // The start dialog has said what is wrong with the settings file (it cannot be read, or
    // holds values that cannot be used) in this command (cleared when a command starts).
    bool settings_warned = false;

    // The colour number of condition k (0..4).
    int32_t& condition_color(int k);
    // Erases the point table when the table step handed it over (gPointTableLoaded -1) and
    // clears that mark: what the start dialog, the file step and going back from the scale
    // step do before a table is read again.
    void drop_loaded_point_table();
};

// The command's one shared state.
ModBase& mod_base();

// The mark kinds as the conditions step lists them ("0-点" .. "6-十字・円").
extern const std::array<const char*, 7> kMarkKindTexts;

}  // namespace command
