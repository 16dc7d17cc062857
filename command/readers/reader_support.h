#pragma once
// What the command's readers share: walking the lines of a file (streamed) or of bytes in
// memory, decoding a line from code page 932 only when it needs it, and failures that name
// where they happened ("12 行目: 値の型が合いません").
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "platform/text/lines.h"

namespace command::readers {

// Inside a catch block: raises the failure in flight again as a RuntimeError of the same
// number whose description starts with `context` (anything that is not a RuntimeError
// becomes error 7 when it is an allocation failure, 51 otherwise).
[[noreturn]] void rethrow_with_context(const std::string& context);

// "12 行目: ", the context of a failure on line 12.
std::string line_context(int64_t line);

// The line as UTF-8: the bytes themselves when they are plain ASCII, else decoded into
// `scratch`. `replaced` is set when a sequence was not code page 932.
std::string_view decode_line(std::string_view raw, std::string& scratch, bool& replaced);

// Has the kernel map the whole pages of a block at once. Fresh memory is otherwise mapped a
// page at a time when first touched, and on a virtual machine each of those faults costs
// more than filling the page: for the readers' large tables one call per block is many
// times faster. Small blocks, and kernels without the call, are left as they are.
void populate(void* data, size_t bytes);

// Reserves room for at least n elements (geometrically, like the container's own growth) in
// a new block that is populated before the elements move into it.
template <class C>
void reserve_populated(C& c, size_t n) {
    if (n <= c.capacity()) return;
    C bigger;
    bigger.reserve(std::max(n, c.capacity() * 2));
    populate(bigger.data(), bigger.capacity() * sizeof(*bigger.data()));
    bigger.insert(bigger.end(), std::make_move_iterator(c.begin()),
                  std::make_move_iterator(c.end()));
    c.swap(bigger);
}

// push_back whose growth goes through reserve_populated.
template <class V, class T>
void push_populated(V& v, T&& value) {
    reserve_populated(v, v.size() + 1);
    v.push_back(std::forward<T>(value));
}

// Calls f(raw_line, line_number) for each line of the file, lines ending at CR, LF or CR LF,
// until f returns false. A failure while reading a line or inside f is raised again with the
// line's number in front of its description. Returns the number of lines read.
template <class F>
int64_t for_each_line(const std::filesystem::path& path, F&& f) {
    platform::text::LineReader reader(path);
    std::string line;
    int64_t number = 0;
    bool reading = true;  // a failure now is in the line not yet returned
    try {
        for (;;) {
            reading = true;
            if (!reader.next(line)) break;
            ++number;
            reading = false;
            if (!f(std::string_view(line), number)) break;
        }
    } catch (...) {
        rethrow_with_context(line_context(reading ? number + 1 : number));
    }
    return number;
}

// The same over bytes in memory.
template <class F>
int64_t for_each_line(std::string_view bytes, F&& f) {
    int64_t number = 0;
    try {
        for (std::string_view line : platform::text::split_lines(bytes)) {
            ++number;
            if (!f(line, number)) break;
        }
    } catch (...) {
        rethrow_with_context(line_context(number));
    }
    return number;
}

}  // namespace command::readers
