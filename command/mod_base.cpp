#include "command/mod_base.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace command {

namespace rt = platform::runtime;

void PointTable::redim(int32_t last_row) {
    if (last_row < 0) throw rt::RuntimeError(rt::err::kSubscript);
    erase();
    rows_.assign(static_cast<size_t>(last_row) + 1, Cells{});
    allocated_ = true;
}

void PointTable::reserve(size_t rows, size_t text_bytes) {
    rows_.reserve(rows);
    text_.reserve(std::min(text_bytes, kMaxTextBytes));
}

bool PointTable::inside(std::string_view text) const {
    const std::less_equal<const char*> le;
    return !text.empty() && le(text_.data(), text.data()) &&
           le(text.data() + text.size(), text_.data() + text_.size());
}

PointTable::Cell PointTable::append(std::string_view text) {
    if (text.size() > kMaxTextBytes - text_.size()) {
        throw rt::RuntimeError(rt::err::kOutOfMemory);
    }
    const Cell c{static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(text.size())};
    text_.append(text);
    return c;
}

void PointTable::push_row(const Row& row) {
    if (std::any_of(row.begin(), row.end(), [&](std::string_view t) { return inside(t); })) {
        // Cells of this very table: copied out first, since appending may move the block.
        const std::array<std::string, kColumns> own = {std::string(row[0]), std::string(row[1]),
                                                       std::string(row[2]), std::string(row[3])};
        push_row({own[0], own[1], own[2], own[3]});
        return;
    }
    size_t bytes = 0;
    for (std::string_view t : row)
        bytes += t.size();
    if (bytes > kMaxTextBytes - text_.size()) throw rt::RuntimeError(rt::err::kOutOfMemory);
    // An unallocated table holds no rows (only, maybe, room reserved for them).
    allocated_ = true;
    Cells cells;
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = append(row[i]);
    rows_.push_back(cells);
}

void PointTable::erase() {
    platform::heap::BulkString().swap(text_);
    platform::heap::BulkVector<Cells>().swap(rows_);
    unused_ = 0;
    allocated_ = false;
}

int32_t PointTable::last_row() const {
    if (!allocated_) throw rt::RuntimeError(rt::err::kSubscript);
    return static_cast<int32_t>(rows_.size()) - 1;
}

const PointTable::Cells& PointTable::cells_of(int32_t row) const {
    if (!allocated_ || row < 0 || static_cast<size_t>(row) >= rows_.size()) {
        throw rt::RuntimeError(rt::err::kSubscript);
    }
    return rows_[static_cast<size_t>(row)];
}

PointTable::Cells& PointTable::cells_of(int32_t row) {
    return const_cast<Cells&>(std::as_const(*this).cells_of(row));
}

std::string_view PointTable::cell(int32_t column, int32_t row) const {
    if (column < 0 || column >= kColumns) throw rt::RuntimeError(rt::err::kSubscript);
    return text_of(cells_of(row)[static_cast<size_t>(column)]);
}

void PointTable::set_cell(int32_t column, int32_t row, std::string_view text) {
    if (column < 0 || column >= kColumns) throw rt::RuntimeError(rt::err::kSubscript);
    Cell& c = cells_of(row)[static_cast<size_t>(column)];
    if (inside(text)) {
        const std::string own(text);
        set_cell(column, row, own);
        return;
    }
    if (text.size() <= c.size) {
        // In place: every cell has bytes of its own.
        std::copy(text.begin(), text.end(), text_.begin() + c.begin);
        unused_ += c.size - text.size();
        c.size = static_cast<uint32_t>(text.size());
    } else {
        const Cell moved = append(text);
        unused_ += c.size;
        c = moved;
    }
    if (unused_ > text_.size() / 2) compact();
}

void PointTable::compact() {
    platform::heap::BulkString packed;
    packed.reserve(text_.size() - unused_);
    for (Cells& cells : rows_) {
        for (Cell& c : cells) {
            const uint32_t begin = static_cast<uint32_t>(packed.size());
            packed.append(text_of(c));
            c.begin = begin;
        }
    }
    text_.swap(packed);
    unused_ = 0;
}

PointTable::Row PointTable::row(int32_t r) const {
    const Cells& cells = cells_of(r);
    return {text_of(cells[0]), text_of(cells[1]), text_of(cells[2]), text_of(cells[3])};
}

int32_t& ModBase::condition_color(int k) {
    switch (k) {
        case 0:
            return gConditionColor1;
        case 1:
            return gConditionColor2;
        case 2:
            return gConditionColor3;
        case 3:
            return gConditionColor4;
        case 4:
            return gConditionColor5;
        default:
            throw rt::RuntimeError(rt::err::kSubscript);
    }
}

void ModBase::drop_loaded_point_table() {
    if (gPointTableLoaded == -1) gPointTable.erase();
    gPointTableLoaded = 0;
}

const PaperSize* find_paper(std::string_view name) {
    for (const PaperSize& p : kPaperSizes)
        if (name == p.name) return &p;
    return nullptr;
}

ModBase& mod_base() {
    static ModBase state;
    return state;
}

const std::array<const char*, 7> kMarkKindTexts = {
    "0-点", "1-円", "2-点・円", "3-二重丸", "4-二重丸・点", "5-十字", "6-十字・円"};

}  // namespace command
