#include "platform/text/lines.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime/error.h"
#include "platform/text/file.h"

namespace platform::text {

namespace {

// The first line-ending byte in [p, end), or end.
const char* find_break(const char* p, const char* end, LineEnds ends) {
    if (ends == LineEnds::cr_crlf) {
        const void* cr = std::memchr(p, '\r', static_cast<size_t>(end - p));
        return cr ? static_cast<const char*>(cr) : end;
    }
    return std::find_if(p, end, [](char c) { return c == '\r' || c == '\n'; });
}

}  // namespace

std::vector<std::string_view> split_lines(std::string_view data, LineEnds ends) {
    std::vector<std::string_view> lines;
    // Every line but the last ends in a CR or an LF: counting them first (a fast scan) saves
    // growing a large vector step by step.
    lines.reserve(static_cast<size_t>(std::count(data.begin(), data.end(), '\n') +
                                      std::count(data.begin(), data.end(), '\r')) +
                  1);
    const char* p = data.data();
    const char* const end = p + data.size();
    while (p < end) {
        const char* brk = find_break(p, end, ends);
        lines.emplace_back(p, static_cast<size_t>(brk - p));
        p = brk;
        if (p < end && *p++ == '\r' && p < end && *p == '\n') ++p;
    }
    return lines;
}

LineReader::LineReader(const std::filesystem::path& path) : LineReader(path, Options{}) {}

LineReader::LineReader(const std::filesystem::path& path, Options options)
    : fd_(detail::open_for_reading(path)),
      options_(options),
      buf_(std::max<size_t>(options.buffer_size, 1)) {}

bool LineReader::fill() {
    if (eof_) return false;
    pos_ = 0;
    end_ = detail::read_some(fd_.get(), buf_.data(), buf_.size());
    eof_ = end_ == 0;
    return !eof_;
}

bool LineReader::next(std::string& line) {
    line.clear();
    if (skip_lf_) {
        skip_lf_ = false;
        if (pos_ == end_ && !fill()) return false;
        if (buf_[pos_] == '\n') ++pos_;
    }
    bool started = false;
    for (;;) {
        if (pos_ == end_ && !fill()) {
            if (started) ++lines_;
            return started;
        }
        started = true;
        const char* p = buf_.data() + pos_;
        const char* end = buf_.data() + end_;
        const char* brk = find_break(p, end, options_.ends);
        const size_t n = static_cast<size_t>(brk - p);
        if (n > options_.max_line - line.size()) {
            throw runtime::RuntimeError(runtime::err::kOutOfMemory,
                                        std::string(kTooLargeDescription));
        }
        line.append(p, n);
        pos_ += n;
        if (brk == end) continue;
        ++pos_;
        skip_lf_ = *brk == '\r';
        ++lines_;
        return true;
    }
}

}  // namespace platform::text
