/*
 * Allocates through malloc or calloc unless the atomically swapped test hook fails the request
 * first.
 */
#include "platform/heap/heap.h"

#include <atomic>
#include <cstdlib>

namespace platform::heap {

namespace {
std::atomic<FailureHook> g_fail{nullptr};
}

void* heap_alloc(size_t n, bool zero) {
    if (FailureHook f = g_fail.load(); f != nullptr && f(n)) return nullptr;
    // One byte instead, so a success never returns the null pointer that means failure.
    if (n == 0) n = 1;
    return zero ? std::calloc(1, n) : std::malloc(n);
}

void heap_free(void* p) {
    std::free(p);
}

FailureHook install_failure_hook(FailureHook hook) {
    return g_fail.exchange(hook);
}

}  // namespace platform::heap
