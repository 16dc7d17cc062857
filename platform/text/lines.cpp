/*
 * Splits bytes into lines, either text already in memory (split_lines) or a file streamed through
 * a fixed buffer (LineReader). Both use BreakFinder, which remembers the offsets of the next CR
 * and the next LF in the current block, so memchr passes over each byte about once per block.
 * LineReader resets the finder whenever it refills its buffer. A line that crosses the end of the
 * buffer is gathered in carry_, and a CR ending sets skip_lf_ so that an LF arriving after a
 * refill is taken as part of that ending.
 */
#include "platform/text/lines.h"

#include <algorithm>
#include <cstring>

#include "platform/runtime/error.h"
#include "platform/text/file.h"

namespace platform::text {

namespace detail {

size_t BreakFinder::find(std::string_view block, size_t from) {
    const auto next = [&](size_t& cached, char c) {
        // A cached offset is reused while it still lies at or after `from`. For "a\rb\nc" from 2,
        // the stale CR at 1 is searched again and gives 5, while the LF at 3 still holds, so 3 is
        // returned.
        if (cached == kUnknown || cached < from) {
            const void* hit = std::memchr(block.data() + from, c, block.size() - from);
            cached = hit ? static_cast<size_t>(static_cast<const char*>(hit) - block.data())
                         : block.size();
        }
        return cached;
    };
    const size_t cr = next(cr_, '\r');
    // In cr_crlf mode LF is never searched for.
    return ends_ == LineEnds::cr_crlf ? cr : std::min(cr, next(lf_, '\n'));
}

}  // namespace detail

std::vector<std::string_view> split_lines(std::string_view data, LineEnds ends) {
    std::vector<std::string_view> lines;
    // Every line but the last ends in a CR or an LF: counting them first (a fast scan) saves
    // growing a large vector step by step.
    lines.reserve(static_cast<size_t>(std::count(data.begin(), data.end(), '\n') +
                                      std::count(data.begin(), data.end(), '\r')) +
                  1);
    detail::BreakFinder breaks(ends);
    size_t p = 0;
    while (p < data.size()) {
        const size_t brk = breaks.find(data, p);
        lines.push_back(data.substr(p, brk - p));
        p = brk;
        // The break byte is skipped, along with an LF right after a CR. A final ending adds no
        // empty line: "a\r\nb\n" gives "a" and "b".
        if (p < data.size() && data[p++] == '\r' && p < data.size() && data[p] == '\n') ++p;
    }
    return lines;
}

LineReader::LineReader(const std::filesystem::path& path) : LineReader(path, Options{}) {}

// The buffer has at least one byte, so that fill always has room to read.
LineReader::LineReader(const std::filesystem::path& path, Options options)
    : fd_(detail::open_for_reading(path)),
      options_(options),
      buf_(std::max<size_t>(options.buffer_size, 1)),
      breaks_(options.ends) {}

bool LineReader::fill() {
    if (eof_) return false;
    pos_ = 0;
    end_ = detail::read_some(fd_.get(), buf_.data(), buf_.size());
    // Cached offsets belong to the previous block and are no longer valid.
    breaks_.reset();
    eof_ = end_ == 0;
    return !eof_;
}

bool LineReader::next(std::string& line) {
    std::string_view view;
    const bool got = next(view);
    line.assign(view);
    return got;
}

bool LineReader::next(std::string_view& line) {
    // Clearing carry_ ends the validity of a view returned by the previous call.
    carry_.clear();
    line = {};
    if (skip_lf_) {
        skip_lf_ = false;
        if (pos_ == end_ && !fill()) return false;
        // An LF that follows a CR across a refill is consumed here.
        if (buf_[pos_] == '\n') ++pos_;
    }
    bool started = false;
    for (;;) {
        // A file that ends right after a line ending returns false, because `started` is never
        // set.
        if (pos_ == end_ && !fill()) {
            if (started) ++lines_;
            line = carry_;
            return started;
        }
        started = true;
        const std::string_view block(buf_.data(), end_);
        const size_t brk = breaks_.find(block, pos_);
        const std::string_view part = block.substr(pos_, brk - pos_);
        // The check is written as a subtraction because carry_ never exceeds max_line, so the sum
        // cannot overflow.
        if (part.size() > options_.max_line - carry_.size()) {
            throw runtime::RuntimeError(runtime::err::kOutOfMemory,
                                        std::string(kTooLargeDescription));
        }
        pos_ = brk;
        if (brk == end_) {
            // The line goes on in the next block.
            carry_.append(part);
            continue;
        }
        ++pos_;
        skip_lf_ = block[brk] == '\r';
        ++lines_;
        // Without a carry, the line is a view into buf_ and no copy is made.
        if (carry_.empty()) {
            line = part;
        } else {
            carry_.append(part);
            line = carry_;
        }
        return true;
    }
}

}  // namespace platform::text
