#include "command/mod_base.h"

namespace command {

namespace rt = platform::runtime;

void PointTable::redim(int32_t last_row) {
    if (last_row < 0) throw rt::RuntimeError(rt::err::kSubscript);
    rows_.assign(static_cast<size_t>(last_row) + 1, Row{});
    allocated_ = true;
}

void PointTable::push_row(Row row) {
    if (!allocated_) {
        rows_.clear();
        allocated_ = true;
    }
    rows_.push_back(std::move(row));
}

void PointTable::erase() {
    std::vector<Row>().swap(rows_);
    allocated_ = false;
}

int32_t PointTable::last_row() const {
    if (!allocated_) throw rt::RuntimeError(rt::err::kSubscript);
    return static_cast<int32_t>(rows_.size()) - 1;
}

std::string& PointTable::operator()(int32_t column, int32_t row) {
    if (!allocated_ || column < 0 || column >= kColumns || row < 0 ||
        static_cast<size_t>(row) >= rows_.size()) {
        throw rt::RuntimeError(rt::err::kSubscript);
    }
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

const PointTable::Row& PointTable::row(int32_t r) const {
    if (!allocated_ || r < 0 || static_cast<size_t>(r) >= rows_.size()) {
        throw rt::RuntimeError(rt::err::kSubscript);
    }
    return rows_[static_cast<size_t>(r)];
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
