#pragma once
// Helpers shared by the dialog runtime's tests.
#include "platform/runtime/error.h"

namespace ui_test {

// The run-time error number a call raises, 0 when it raises none.
int error_of(auto&& f) {
    try {
        f();
    } catch (const platform::runtime::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace ui_test
