#pragma once
// A column of the entity store: a growing array of plain values that grows by reallocating
// its block. A large block is moved by the allocator's page mapping rather than copied, so
// a column of millions of values is written once, where a vector copies all it holds each
// time it grows and touches twice the memory.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace host {

template <class T>
class Column {
    static_assert(std::is_trivially_copyable_v<T>);

  public:
    Column() = default;
    Column(const Column& o) { append(o.data_, o.size_); }
    Column(Column&& o) noexcept
        : data_(std::exchange(o.data_, nullptr)),
          size_(std::exchange(o.size_, 0)),
          capacity_(std::exchange(o.capacity_, 0)) {}
    Column& operator=(Column o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(capacity_, o.capacity_);
        return *this;
    }
    ~Column() { std::free(data_); }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_t capacity() const { return capacity_; }
    const T* data() const { return data_; }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }

    void push_back(const T& v) {
        if (size_ == capacity_) grow(size_ + 1);
        data_[size_++] = v;
    }
    void pop_back() { --size_; }
    // Appends n values.
    void append(const T* v, size_t n) {
        if (n == 0) return;
        if (size_ + n > capacity_) grow(size_ + n);
        std::memcpy(data_ + size_, v, n * sizeof(T));
        size_ += n;
    }
    // Grows to n values, the new ones zero; or drops the values from n on.
    void resize(size_t n) {
        if (n > capacity_) grow(n);
        if (n > size_) std::memset(static_cast<void*>(data_ + size_), 0, (n - size_) * sizeof(T));
        size_ = n;
    }

  private:
    void grow(size_t at_least) {
        size_t n = capacity_ < 16 ? 16 : capacity_ * 2;
        if (n < at_least) n = at_least;
        void* p = std::realloc(data_, n * sizeof(T));
        if (!p) throw std::bad_alloc();
        data_ = static_cast<T*>(p);
        capacity_ = n;
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// The bytes a column holds.
template <class T>
size_t heap_bytes(const Column<T>& c) {
    return c.capacity() * sizeof(T);
}

}  // namespace host
