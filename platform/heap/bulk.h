#pragma once
// Storage for the large tables that are filled at once (the readers' tables, the point
// table). Fresh memory is otherwise mapped a 4 KiB page at a time when first touched, and on
// a virtual machine each of those faults costs far more than filling the page: a million
// points would spend most of their reading time in them. A large block here is instead
// mapped on its own, aligned to the 2 MiB of a huge page, marked for huge pages and mapped
// in one call before it is used: one fault per 2 MiB at most, and none while it is filled.
// Small blocks come from the ordinary heap.
//
// BulkAllocator puts a standard container on such blocks; its growth stays the container's
// own (geometric), each new block being mapped at once.
#include <cstddef>
#include <string>
#include <vector>

namespace platform::heap {

// Blocks of at least this size are mapped on their own.
inline constexpr size_t kBulkMinimum = size_t{1} << 20;

// A block of `bytes` bytes (std::bad_alloc when none can be had), and its release with the
// same size. Huge pages and mapping ahead are best effort: without them the block works
// the same, only its first touch costs more.
void* bulk_allocate(size_t bytes);
void bulk_free(void* p, size_t bytes) noexcept;

template <class T>
struct BulkAllocator {
    using value_type = T;
    BulkAllocator() = default;
    template <class U>
    BulkAllocator(const BulkAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(bulk_allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { bulk_free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BulkAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using BulkVector = std::vector<T, BulkAllocator<T>>;
using BulkString = std::basic_string<char, std::char_traits<char>, BulkAllocator<char>>;

}  // namespace platform::heap
