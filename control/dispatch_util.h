#pragma once
// Small helpers shared by the control's dispatch implementations: ASCII case-insensitive
// name comparison, and turning a failure into the error result a dispatch client sees.
#include <exception>
#include <string_view>

#include "platform/com/dispatch.h"

namespace control {

bool same_name(std::string_view a, std::string_view b);

// Runs f; a RuntimeError (or any other exception) becomes DISP_E_EXCEPTION with the error's
// number and description in excep. `source` names the failing component.
template <class F>
platform::com::HRESULT guarded_invoke(const char* source, platform::com::ExcepInfo* excep, F&& f);

// Fills excep from the exception in flight and returns DISP_E_EXCEPTION.
platform::com::HRESULT exception_to_result(const char* source, platform::com::ExcepInfo* excep,
                                           std::exception_ptr e);

template <class F>
platform::com::HRESULT guarded_invoke(const char* source, platform::com::ExcepInfo* excep, F&& f) {
    try {
        return f();
    } catch (...) {
        return exception_to_result(source, excep, std::current_exception());
    }
}

}  // namespace control
