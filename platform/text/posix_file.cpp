#include "platform/text/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime/file_error.h"

namespace platform::text::detail {

using runtime::file_error;
using runtime::err::kDeviceIO;

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    close();
}

int UniqueFd::close() {
    if (fd_ < 0) return 0;
    const int r = ::close(std::exchange(fd_, -1));
    return r == 0 ? 0 : errno;
}

UniqueFd open_for_reading(const std::filesystem::path& path) {
    // Opened without waiting: a named pipe would otherwise block the open until some writer
    // came. Pipes and sockets are refused below; for everything else waiting is put back.
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        const int e = errno;
        // A missing folder on the way is "path not found", not "file not found".
        std::error_code ec;
        const std::filesystem::path folder = path.parent_path();
        if (e == ENOENT && !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            throw runtime::RuntimeError(runtime::err::kPathNotFound);
        }
        throw file_error(e);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw file_error(errno, kDeviceIO);
    if (S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
        throw runtime::RuntimeError(runtime::err::kPathFileAccess);
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throw file_error(errno, kDeviceIO);
    }
    return fd;
}

size_t read_some(int fd, char* buf, size_t n) {
    for (;;) {
        const ssize_t r = ::read(fd, buf, n);
        if (r >= 0) return static_cast<size_t>(r);
        if (errno != EINTR) throw file_error(errno, kDeviceIO);
    }
}

size_t read_some_at(int fd, char* buf, size_t n, uint64_t offset) {
    for (;;) {
        const ssize_t r = ::pread(fd, buf, n, static_cast<off_t>(offset));
        if (r >= 0) return static_cast<size_t>(r);
        if (errno != EINTR) throw file_error(errno, kDeviceIO);
    }
}

}  // namespace platform::text::detail
