#pragma once
// Helpers for the hand-written requests of the families: the parts of their protocol that
// are plain rows are declared in the request grammar and parsed once when the table is
// built; the body only adds what a row cannot say (a branch, a loop, a choice).
#include <memory>
#include <string>
#include <string_view>

#include "control/requests/request_table.h"

namespace control::requests {

// A row that a hand-written request runs as one of its steps. It is not in the table (not
// listed, not callable by name); its declaration follows the grammar of the table's rows.
inline std::shared_ptr<const Row> part(std::string_view declaration) {
    return parse_row(declaration, false);
}

// The text of a declaration after its signature: events and answers, for the listing.
inline std::string_view events_of(const Row& row) {
    std::string_view d = row.declaration;
    const size_t close = d.find(')');
    const size_t colon = d.find(':', close == std::string_view::npos ? 0 : close);
    if (colon == std::string_view::npos) return {};
    d.remove_prefix(colon + 1);
    while (!d.empty() && d.front() == ' ')
        d.remove_prefix(1);
    return d;
}

// The caller's variable behind an argument reference of a hand-written body.
template <class T>
T& var(const ArgRef& a) {
    return *static_cast<T*>(a.ptr);
}

}  // namespace control::requests
