/*
 * Compares names case-insensitively for ASCII and turns any exception into DISP_E_EXCEPTION, with
 * a number and description the dispatch client can read.
 */
#include "control/dispatch_util.h"

#include "platform/runtime/error.h"

namespace control {

using namespace platform::com;
using platform::runtime::RuntimeError;

// Only A to Z are folded, and other bytes must match exactly; "Name" equals "nAME", and names of
// different lengths are never equal.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

HRESULT exception_to_result(const char* source, ExcepInfo* excep, std::exception_ptr e) {
    ExcepInfo info;
    info.source = source;
    info.scode = DISP_E_EXCEPTION;
    // The exception is rethrown so its type can choose the branch. RuntimeError is tried first, so
    // its own number is used whenever it matches.
    try {
        std::rethrow_exception(e);
    } catch (const RuntimeError& err) {
        info.number = err.number();
        info.description = err.description();
    } catch (const std::bad_alloc&) {
        info.number = platform::runtime::err::kOutOfMemory;
        info.description = platform::runtime::error_description(info.number);
    } catch (const std::exception& err) {
        // Not a run-time error: an internal fault. The host still gets a number and a text.
        info.number = 51;
        info.description = err.what();
    } catch (...) {
        info.number = 51;
        info.description = platform::runtime::error_description(51);
    }
    // excep may be null; the client still gets DISP_E_EXCEPTION, only without details.
    if (excep) *excep = std::move(info);
    return DISP_E_EXCEPTION;
}

}  // namespace control
