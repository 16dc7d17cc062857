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
// own (geometric), each new block being mapped at once. BulkArray is the array of plain
// values that the readers fill: it leaves what it grows by for the caller to write (a
// standard container would clear it first), and room reserved on an estimate is mapped but
// not touched, so an estimate beyond what is filled costs address space only.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform::heap {

// Blocks of at least this size are mapped on their own.
inline constexpr size_t kBulkMinimum = size_t{1} << 20;

// A block of `bytes` bytes (std::bad_alloc when none can be had), and its release with the
// same size. Huge pages and mapping ahead are best effort: without them the block works
// the same, only its first touch costs more. With `populate` false a large block is not
// mapped ahead: its pages are mapped as they are first written (a huge page at a time where
// the system gives them), for room that may stay unused.
void* bulk_allocate(size_t bytes, bool populate = true);
void bulk_free(void* p, size_t bytes) noexcept;

// The address space the process may still map under its limit (RLIMIT_AS, as `ulimit -v`
// sets it): SIZE_MAX when there is no limit.
size_t address_space_left();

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

// A growable array of trivially copyable values on bulk blocks. Elements it grows by with
// grow_by are left as they are for the caller to write; resize and push_back write theirs.
// Growth is geometric. Every operation that adds room may throw std::bad_alloc.
template <class T>
class BulkArray {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    BulkArray() = default;
    ~BulkArray() { release(); }
    BulkArray(const BulkArray& o) { append(o.data_, o.size_); }
    BulkArray& operator=(const BulkArray& o) {
        if (this != &o) {
            BulkArray copy(o);
            swap(copy);
        }
        return *this;
    }
    BulkArray(BulkArray&& o) noexcept { swap(o); }
    BulkArray& operator=(BulkArray&& o) noexcept {
        BulkArray gone(std::move(o));
        swap(gone);
        return *this;
    }

    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }
    T& back() { return data_[size_ - 1]; }
    const T& back() const { return data_[size_ - 1]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

    // Room for n elements in all, mapped ahead (an exact size).
    void reserve(size_t n) {
        if (n > capacity_) move_to(n, true);
    }
    // Room for n elements in all, mapped as it is written (an estimate).
    void reserve_estimate(size_t n) {
        if (n > capacity_) move_to(n, false);
    }
    // Appends n elements left as they are and returns the first of them.
    T* grow_by(size_t n) {
        if (n > capacity_ - size_) grow(n);
        T* const p = data_ + size_;
        size_ += n;
        return p;
    }
    void push_back(const T& v) {
        if (size_ == capacity_) grow(1);
        data_[size_++] = v;
    }
    void append(const T* p, size_t n) {
        if (n == 0) return;
        if (n > capacity_ - size_) {
            // p may lie in this array.
            BulkArray more;
            more.move_to(grown(n), false);
            if (size_ > 0) std::memcpy(more.data_, data_, size_ * sizeof(T));
            std::memcpy(more.data_ + size_, p, n * sizeof(T));
            more.size_ = size_ + n;
            swap(more);
            return;
        }
        std::memmove(data_ + size_, p, n * sizeof(T));
        size_ += n;
    }
    // n elements; those added hold `fill`.
    void resize(size_t n, const T& fill = T{}) {
        if (n <= size_) {
            size_ = n;
            return;
        }
        T* p = grow_by(n - size_);
        std::fill(p, data_ + size_, fill);
    }
    void pop_back() { --size_; }
    void insert(size_t at, const T& v) {
        const T copy = v;
        grow_by(1);
        std::memmove(data_ + at + 1, data_ + at, (size_ - 1 - at) * sizeof(T));
        data_[at] = copy;
    }
    void erase(size_t at) {
        std::memmove(data_ + at, data_ + at + 1, (size_ - at - 1) * sizeof(T));
        --size_;
    }
    void clear() { size_ = 0; }
    // Gives the memory back.
    void release() noexcept {
        if (data_) bulk_free(data_, capacity_ * sizeof(T));
        data_ = nullptr;
        size_ = capacity_ = 0;
    }
    void shrink_to_fit() {
        if (size_ == 0) {
            release();
        } else if (size_ < capacity_) {
            move_to(size_, true);
        }
    }
    void swap(BulkArray& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
    }
    // Bytes held.
    size_t memory_bytes() const { return capacity_ * sizeof(T); }

  private:
    size_t grown(size_t n) const {
        if (n > SIZE_MAX / sizeof(T) - size_) throw std::bad_array_new_length();
        return std::max(size_ + n, std::max<size_t>(2 * capacity_, 16));
    }
    void grow(size_t n) { move_to(grown(n), false); }
    void move_to(size_t capacity, bool populate) {
        if (capacity > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        T* p = static_cast<T*>(bulk_allocate(capacity * sizeof(T), populate));
        if (size_ > 0) std::memcpy(p, data_, size_ * sizeof(T));
        if (data_) bulk_free(data_, capacity_ * sizeof(T));
        data_ = p;
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace platform::heap
