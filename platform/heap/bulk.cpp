#include "platform/heap/bulk.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <new>

namespace platform::heap {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

size_t round_to_huge_pages(size_t bytes) {
    return (bytes + kHugePage - 1) & ~(kHugePage - 1);
}

}  // namespace

void* bulk_allocate(size_t bytes, bool populate) {
    if (bytes < kBulkMinimum) return ::operator new(bytes);
    if (bytes > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
    // Maps one huge page more than needed and gives back what lies before the first
    // boundary and after the block, so that every huge page of the block is whole.
    const size_t length = round_to_huge_pages(bytes);
    void* const mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE,
                                MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t{kHugePage - 1};
    if (aligned > start) ::munmap(mapped, aligned - start);
    const size_t tail = kHugePage - (aligned - start);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + length), tail);
    void* const block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(block, length, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    if (populate) ::madvise(block, length, MADV_POPULATE_WRITE);
#else
    (void)populate;
#endif
    return block;
}

void bulk_free(void* p, size_t bytes) noexcept {
    if (p == nullptr) return;
    if (bytes < kBulkMinimum) {
        ::operator delete(p);
        return;
    }
    ::munmap(p, round_to_huge_pages(bytes));
}

size_t address_space_left() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return SIZE_MAX;
    // The first figure of statm: the pages mapped now.
    unsigned long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    const size_t used = pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return limit.rlim_cur > used ? static_cast<size_t>(limit.rlim_cur) - used : 0;
}

}  // namespace platform::heap
