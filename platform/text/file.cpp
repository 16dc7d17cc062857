#include "platform/text/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>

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

// Removes the temporary file unless it was renamed into place.
class TempFileGuard {
  public:
    explicit TempFileGuard(fs::path p) : path_(std::move(p)) {}
    ~TempFileGuard() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    void release() { path_.clear(); }

  private:
    fs::path path_;
};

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

}  // namespace

void replace_file(const fs::path& path, std::string_view bytes) {
    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) throw file_error(EISDIR);

    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    static std::atomic<unsigned> counter{0};
    detail::UniqueFd fd;
    fs::path temp;
    for (int attempt = 0;; ++attempt) {
        std::string name = ".";
        name.append(target.filename().string()).append(".tmp");
        name.append(std::to_string(::getpid())).append("-").append(std::to_string(counter++));
        temp = folder / name;
        // 0666 lets the process's file-creation mask decide, as for any new file.
        const int raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int e = errno;
        if (raw >= 0) {
            fd = detail::UniqueFd(raw);
            break;
        }
        if (e == EEXIST && attempt < 100) continue;
        // No such file while creating one means the folder is not there.
        throw e == ENOENT ? RuntimeError(err::kPathNotFound) : file_error(e);
    }
    TempFileGuard guard(temp);
    if (existed) (void)::fchmod(fd.get(), old.st_mode & 07777);
    write_all(fd.get(), bytes);
    if (::fsync(fd.get()) != 0) throw file_error(errno, err::kDeviceIO);
    if (const int e = fd.close(); e != 0) throw file_error(e, err::kDeviceIO);
    if (::rename(temp.c_str(), target.c_str()) != 0) throw file_error(errno);
    guard.release();

    // Make the rename itself durable; a failure here no longer endangers either file.
    detail::UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) (void)::fsync(dir.get());
}

}  // namespace platform::text
