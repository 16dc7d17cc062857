#pragma once
// Helpers shared by the dialog runtime's tests: the ones every test area uses come from
// tests/platform/test_support.h.
#include "tests/platform/test_support.h"

namespace ui_test {

// The run-time error number a call raises, 0 when it raises none.
using test_support::error_of;

}  // namespace ui_test
