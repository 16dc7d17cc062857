/*
 * Checks an event's argument kinds, reading through operator[], so index 0 is the first parameter
 * even though the array is stored last first.
 */
#include "host/event_args.h"

namespace host {

using platform::com::VarType;

bool EventArgs::shaped(std::initializer_list<VarType> kinds) const {
    if (kinds.size() != size()) return false;
    size_t i = 0;
    for (VarType k : kinds) {
        if ((*this)[i++].type() != k) return false;
    }
    return true;
}

bool EventArgs::all_of(size_t first, size_t count, VarType kind) const {
    if (first + count > size()) return false;
    for (size_t i = first; i < first + count; ++i) {
        if ((*this)[i].type() != kind) return false;
    }
    return true;
}

}  // namespace host
