#include "platform/text/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/runtime/file_error.h"
#include "platform/text/posix_file.h"

namespace platform::text {

namespace fs = std::filesystem;
using runtime::file_error;
using runtime::RuntimeError;
namespace err = runtime::err;

std::string read_file(const fs::path& path, size_t max_bytes) {
    detail::UniqueFd fd = detail::open_for_reading(path);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw file_error(errno, err::kDeviceIO);
    const auto too_large = [] {
        return RuntimeError(err::kOutOfMemory, std::string(kTooLargeDescription));
    };
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > max_bytes) throw too_large();

    // One byte beyond the limit is enough to tell that the file is too large.
    const size_t limit = max_bytes < SIZE_MAX ? max_bytes + 1 : max_bytes;
    std::string data;
    // The size is a hint only: the file may change while it is read, or be a device.
    data.resize(S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) + 1 : 64 * 1024);
    size_t used = 0;
    for (;;) {
        if (used == data.size()) data.resize(std::min(data.size() * 2, limit));
        const size_t n = detail::read_some(fd.get(), data.data() + used, data.size() - used);
        if (n == 0) break;
        used += n;
        if (used > max_bytes) throw too_large();
    }
    data.resize(used);
    return data;
}

namespace {

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw file_error(errno, err::kDeviceIO);
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

// The part of a file name the temporary file's name repeats: enough to tell whose it is,
// short enough that the temporary name stays within the file system's limit whenever the
// target's own name does.
constexpr size_t kNameInTemp = 32;

}  // namespace

FileReplacement::FileReplacement(const fs::path& path) : target_(path) {
    std::error_code ec;
    if (fs::is_symlink(target_, ec)) {
        fs::path resolved = fs::weakly_canonical(target_, ec);
        if (!ec) target_ = resolved;
    }
    struct stat old {};
    const bool existed = ::stat(target_.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) throw file_error(EISDIR);

    folder_ = target_.parent_path();
    if (folder_.empty()) folder_ = ".";
    static std::atomic<unsigned> counter{0};
    std::string base = target_.filename().string();
    if (base.size() > kNameInTemp) base.resize(kNameInTemp);
    for (int attempt = 0;; ++attempt) {
        std::string name = ".";
        name.append(base).append(".tmp");
        name.append(std::to_string(::getpid())).append("-").append(std::to_string(counter++));
        temp_ = folder_ / name;
        // 0666 lets the process's file-creation mask decide, as for any new file.
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int e = errno;
        if (fd_ >= 0) break;
        temp_.clear();
        if (e == EEXIST && attempt < 100) continue;
        // No such file while creating one means the folder is not there.
        throw e == ENOENT ? RuntimeError(err::kPathNotFound) : file_error(e);
    }
    if (existed) (void)::fchmod(fd_, old.st_mode & 07777);
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

void FileReplacement::write(std::string_view bytes) {
    write_all(fd_, bytes);
}

void FileReplacement::commit() {
    if (::fsync(fd_) != 0) throw file_error(errno, err::kDeviceIO);
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw file_error(errno, err::kDeviceIO);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) throw file_error(errno);
    temp_.clear();

    // Make the rename itself durable; a failure here no longer endangers either file.
    detail::UniqueFd dir(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) (void)::fsync(dir.get());
}

void replace_file(const fs::path& path, std::string_view bytes) {
    FileReplacement file(path);
    file.write(bytes);
    file.commit();
}

}  // namespace platform::text
