#pragma once
// Process heap allocation for code that hands raw buffers around (the C interfaces):
// allocation that reports failure by a null pointer instead of throwing, and a hook that
// tests use to make allocations fail.
#include <cstddef>

namespace platform::heap {

// A block of n bytes (zeroed when zero is set), or nullptr when none can be had.
void* heap_alloc(size_t n, bool zero = false);
// Frees a block of heap_alloc; nullptr is ignored.
void heap_free(void* p);

// Decides whether an allocation of n bytes fails; nullptr (the default) lets all succeed.
using FailureHook = bool (*)(size_t n);
FailureHook install_failure_hook(FailureHook hook);

}  // namespace platform::heap
