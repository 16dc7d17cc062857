#include "platform/text/line_blocks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/runtime/error.h"
#include "platform/text/file.h"

namespace platform::text {

namespace {

bool is_break(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

LineBlocks::LineBlocks(const std::filesystem::path& path, Options options)
    : fd_(detail::open_for_reading(path)), options_(options) {
    struct stat st {};
    if (::fstat(fd_.get(), &st) == 0 && st.st_size > 0)
        size_hint_ = static_cast<uint64_t>(st.st_size);
    make_buffer();
}

LineBlocks::LineBlocks(std::string_view bytes, Options options)
    : bytes_(bytes), options_(options), size_hint_(bytes.size()) {
    make_buffer();
}

LineBlocks::LineBlocks(int fd, uint64_t begin, uint64_t end, Options options)
    : range_fd_(fd),
      range_begin_(begin),
      range_end_(end),
      range_at_(begin),
      options_(options),
      size_hint_(end - begin) {
    make_buffer();
}

void LineBlocks::make_buffer() {
    options_.block_size = std::clamp<size_t>(options_.block_size, 1, options_.max_line + 2);
    buf_.resize(options_.block_size + kPadding);
}

void LineBlocks::rewind() {
    range_at_ = range_begin_;
    if (fd_.get() >= 0) {
        if (::lseek(fd_.get(), 0, SEEK_SET) != 0) {
            throw runtime::RuntimeError(runtime::err::kDeviceIO);
        }
    }
    bytes_read_ = 0;
    begin_ = end_ = 0;
    eof_ = false;
}

bool LineBlocks::fill() {
    const size_t room = buf_.size() - kPadding - end_;
    size_t got = 0;
    if (range_fd_ >= 0) {
        got = detail::read_some_at(
            range_fd_, buf_.data() + end_,
            static_cast<size_t>(std::min<uint64_t>(room, range_end_ - range_at_)), range_at_);
        range_at_ += got;
        end_ += got;
        if (got == 0) eof_ = true;
        return got > 0;
    }
    if (fd_.get() >= 0) {
        got = detail::read_some(fd_.get(), buf_.data() + end_, room);
    } else {
        got = std::min(room, bytes_.size() - bytes_read_);
        if (got > 0) std::memcpy(buf_.data() + end_, bytes_.data() + bytes_read_, got);
        bytes_read_ += got;
    }
    end_ += got;
    if (got == 0) {
        eof_ = true;
        // An end-of-file mark (Ctrl-Z) as the file's last byte is no part of its text: files
        // written by older survey software end so. The last byte is always still here: a
        // block ends after a line ending, and the mark is none.
        if (end_ > begin_ && buf_[end_ - 1] == kEndOfFileMark) --end_;
    }
    return got > 0;
}

bool LineBlocks::next(std::string_view& block) {
    for (;;) {
        // The block ends after the last line ending in the data, but not after a CR that
        // ends the data while more may follow: its LF would start the next block.
        size_t last = end_;
        if (!eof_ && last > begin_ && buf_[last - 1] == '\r') --last;
        while (last > begin_ && !is_break(buf_[last - 1]))
            --last;
        if (last > begin_) {
            block = std::string_view(buf_.data() + begin_, last - begin_);
            begin_ = last;
            return true;
        }
        if (eof_) {
            if (begin_ == end_) return false;
            block = std::string_view(buf_.data() + begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
        // One line, not yet ended: it moves to the front, and the buffer grows when the
        // line fills it.
        const size_t pending = end_ - begin_;
        if (begin_ > 0) {
            std::memmove(buf_.data(), buf_.data() + begin_, pending);
            begin_ = 0;
            end_ = pending;
        }
        if (end_ == buf_.size() - kPadding) {
            const size_t line = pending - (pending > 0 && buf_[pending - 1] == '\r');
            if (line > options_.max_line) {
                throw runtime::RuntimeError(runtime::err::kOutOfMemory,
                                            std::string(kTooLargeDescription));
            }
            const size_t capacity = buf_.size() - kPadding;
            const size_t grown =
                std::min(std::max(2 * capacity, capacity + 1), options_.max_line + 2);
            buf_.grow_by(grown + kPadding - buf_.size());
            std::memset(buf_.data() + grown, 0, kPadding);
        }
        fill();
    }
}

}  // namespace platform::text
