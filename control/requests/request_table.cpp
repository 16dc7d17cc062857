/*
 * Owns the parsed rows and keeps a name index over them. Each row lives behind a `unique_ptr` in
 * `rows_`, so the `by_name_` pointers stay valid as `rows_` grows. Lookups fold names to lower
 * case, so "Redraw" and "REDRAW" are the same request. `table()` builds the full table once, on
 * first call, family by family, and a name declared twice anywhere throws during that build.
 */
#include "control/requests/request_table.h"

#include <stdexcept>

#include "control/requests/families.h"

namespace control::requests {

namespace {

// Only 'A' through 'Z' are folded; every other byte, including non-ASCII, passes unchanged.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

}  // namespace

// The duplicate check runs before anything is stored, so a refused row leaves the table unchanged.
const Row& RequestTable::insert(std::unique_ptr<Row> row) {
    std::string key = lower(row->name);
    if (by_name_.count(key)) throw std::logic_error("request declared twice: " + row->name);
    const Row* p = row.get();
    rows_.push_back(std::move(row));
    by_name_.emplace(std::move(key), p);
    return *p;
}

// Parsing runs before `insert`, so a malformed line throws before its name is checked.
const Row& RequestTable::add(std::string_view declaration) {
    return insert(parse_row(declaration, false));
}

const Row& RequestTable::add_custom(std::string_view declaration, CustomBody body) {
    auto row = parse_row(declaration, true);
    row->custom = std::move(body);
    return insert(std::move(row));
}

const Row* RequestTable::find(std::string_view name) const {
    auto it = by_name_.find(lower(name));
    return it == by_name_.end() ? nullptr : it->second;
}

const Row& RequestTable::get(std::string_view name) const {
    const Row* r = find(name);
    if (!r) throw std::logic_error("no request named " + std::string(name));
    return *r;
}

const RequestTable& table() {
    // A function-local static is built once, even with several threads. If a family throws, the
    // static stays unbuilt and the next call tries again.
    static const RequestTable t = [] {
        RequestTable t;
        add_core_requests(t);
        add_plot_requests(t);
        add_record_requests(t);
        add_text_requests(t);
        add_edit_requests(t);
        add_work_buffer_requests(t);
        add_view_requests(t);
        add_search_requests(t);
        add_gated_requests(t);
        add_table_entry_requests(t);
        add_clip_print_requests(t);
        add_selection_requests(t);
        add_wbz_pack_requests(t);
        add_input_requests(t);
        add_settings_requests(t);
        add_tables_requests(t);
        add_documents_requests(t);
        add_environment_requests(t);
        add_paper_requests(t);
        add_layers_requests(t);
        add_change_data_requests(t);
        add_complex_requests(t);
        return t;
    }();
    return t;
}

}  // namespace control::requests
