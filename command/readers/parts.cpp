/*
 * Gives the reading in parts its bytes, from an open file or from padded memory, with a trailing
 * end-of-file mark dropped from the size so no part holds it. split cuts those bytes into
 * whole-line parts, and blocks gives each part a reader: a file part is read in 256 KiB
 * LineBlocks, a memory part is handed over whole, once per pass. threads_within_address_space
 * sizes the thread count to the address space left.
 */
#include "command/readers/parts.h"

#include <sys/stat.h>

#include "platform/text/posix_file.h"

namespace command::readers {

namespace {

// The blocks a thread reads a part of a file in: small enough for several threads' to stay
// in the processors' caches.
constexpr size_t kPartBlock = size_t{256} << 10;

}  // namespace

PartSource::PartSource(int fd, uint64_t size) : fd_(fd), size_(size) {
    char last = 0;
    // If the last byte cannot be read, size_ stays the whole file.
    if (size_ > 0 && platform::text::detail::read_some_at(fd_, &last, 1, size_ - 1) == 1 &&
        last == platform::text::LineBlocks::kEndOfFileMark) {
        --size_;
    }
}

PartSource::PartSource(std::string_view padded) : memory_(padded), size_(padded.size()) {
    if (memory_.ends_with(platform::text::LineBlocks::kEndOfFileMark)) {
        memory_.remove_suffix(1);
        --size_;
    }
}

std::optional<PartSource> PartSource::of_file(const platform::text::LineBlocks& blocks) {
    struct stat st {};
    // A negative descriptor, a failed fstat or anything other than a regular file leaves the file
    // to the single reading.
    if (blocks.file() < 0 || ::fstat(blocks.file(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return PartSource(blocks.file(), static_cast<uint64_t>(st.st_size));
}

bool PartSource::starts_with_bom() const {
    if (fd_ < 0) return memory_.starts_with(kUtf8Bom);
    char first[3] = {};
    // A file shorter than three bytes cannot begin with the mark.
    return size_ >= kUtf8Bom.size() &&
           platform::text::detail::read_some_at(fd_, first, sizeof first, 0) == sizeof first &&
           std::string_view(first, sizeof first) == kUtf8Bom;
}

std::optional<std::vector<platform::text::FilePart>> PartSource::split(size_t parts) const {
    if (fd_ >= 0) return platform::text::split_file_at_lines(fd_, size_, parts, kMaxPartLine);
    std::vector<platform::text::FilePart> out;
    for (std::string_view part : platform::text::split_at_lines(memory_, parts)) {
        // Offsets are taken from the start of memory_, so a memory part is described like a file
        // part.
        const uint64_t begin = static_cast<uint64_t>(part.data() - memory_.data());
        out.push_back({begin, begin + part.size()});
    }
    return out;
}

PartSource::Blocks PartSource::blocks(const platform::text::FilePart& part) const {
    Blocks b;
    if (fd_ >= 0) {
        b.file_.emplace(fd_, part.begin, part.end,
                        platform::text::LineBlocks::Options{kPartBlock, kMaxPartLine});
    } else {
        b.memory_ = memory_.substr(part.begin, part.end - part.begin);
    }
    return b;
}

bool PartSource::Blocks::next(std::string_view& block) {
    if (file_) return file_->next(block);
    // A memory part is one block; rewind clears handed_ so the second pass sees it again.
    if (handed_ || memory_.empty()) return false;
    block = memory_;
    handed_ = true;
    return true;
}

void PartSource::Blocks::rewind() {
    if (file_) file_->rewind();
    handed_ = false;
}

size_t threads_within_address_space(size_t wanted, uint64_t fixed, uint64_t each) {
    const size_t left = platform::heap::address_space_left();
    if (left == SIZE_MAX) return wanted;
    // Room kept for what the reader's caller maps next.
    constexpr uint64_t kMargin = uint64_t{16} << 20;
    if (left < fixed + kMargin) return 0;
    // One thread is the calling one, which takes no more; more are threads of their own.
    const uint64_t threads = (left - fixed - kMargin) / each;
    return threads < 2 ? 1 : static_cast<size_t>(std::min<uint64_t>(threads, wanted));
}

}  // namespace command::readers
