#include "platform/text/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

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

// Writes everything; 0, or the errno of the write that failed.
int write_bytes(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

void write_all(int fd, std::string_view bytes) {
    if (const int e = write_bytes(fd, bytes)) throw file_error(e, err::kDeviceIO);
}

// write_all to a pipe or a device with SIGPIPE held back: a reader that has gone away is a
// failed write (EPIPE), not the end of the process.
void write_all_to_stream(int fd, std::string_view bytes) {
    sigset_t pipe_signal, old;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &old);
    sigset_t pending;
    sigpending(&pending);
    const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    const int e = write_bytes(fd, bytes);
    // The signal this write raised is taken away before signals are let through again.
    if (e == EPIPE && !was_pending) {
        const timespec none{};
        while (::sigtimedwait(&pipe_signal, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (e != 0) throw file_error(e, err::kDeviceIO);
}

// The part of a file name the temporary file's name repeats: enough to tell whose it is,
// short enough that the temporary name stays within the file system's limit whenever the
// target's own name does.
constexpr size_t kNameInTemp = 32;

// What every temporary file of a target's name starts with; the writer's process number,
// "-" and a count follow.
std::string temp_prefix(const fs::path& target) {
    std::string base = target.filename().string();
    if (base.size() > kNameInTemp) base.resize(kNameInTemp);
    return "." + base + ".tmp";
}

// The process number in a temporary file's name, or 0 when the name is not one.
pid_t temp_owner(std::string_view name, std::string_view prefix) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    const size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size()) return 0;
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(name.substr(0, dash)) || !digits(name.substr(dash + 1)) || dash > 9) return 0;
    return static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
}

// Removes the temporary files of the target's name that processes left when they were
// killed: those whose process no longer runs. One of a process that runs (or whose number
// has been given to another) is left alone. Best effort: a folder that cannot be listed is
// not cleaned.
void remove_stale_temporaries(int folder, const std::string& prefix) {
    // The folder's entries read straight from its descriptor (one that may be read), from
    // its start, without a directory stream of its own.
    if (::lseek(folder, 0, SEEK_SET) != 0) return;
    alignas(dirent64) char buffer[16384];
    std::vector<std::string> stale;
    for (ssize_t n; (n = ::getdents64(folder, buffer, sizeof buffer)) > 0;) {
        for (ssize_t at = 0; at < n;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const pid_t owner = temp_owner(entry->d_name, prefix);
            if (owner <= 0 || owner == ::getpid()) continue;
            if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
            struct stat st {};
            if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode)) {
                stale.emplace_back(entry->d_name);
            }
        }
    }
    for (const std::string& name : stale)
        (void)::unlinkat(folder, name.c_str(), 0);
}

// The temporary files that exist right now, where the signal handlers can reach them
// without allocating or locking: a slot holds the folder and the name while its state is
// kLive. Replacements beyond the slots' number go without; their files are then left to the
// clean-up of the next replacement.
constexpr int kFree = 0, kBusy = 1, kLive = 2;
struct TempSlot {
    std::atomic<int> state{kFree};
    int folder = -1;
    char name[NAME_MAX + 1] = {};
};
constexpr int kSlots = 64;
TempSlot g_slots[kSlots];
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_temporaries_and_stop(int signal_number) {
    const int saved = errno;
    for (TempSlot& slot : g_slots) {
        if (slot.state.load() == kLive) (void)::unlinkat(slot.folder, slot.name, 0);
    }
    // The signal then does what it would have done: it stops the process.
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
    errno = saved;
}

// Installs the handlers for the signals the program leaves at their default action, looked
// at anew for every temporary file (the program may have changed them since); a program that
// handles a signal itself, or ignores it, ends its replacements in its own way.
void install_signal_clean_up() {
    for (const int s : kCleanedSignals) {
        struct sigaction old {};
        if (::sigaction(s, nullptr, &old) != 0) continue;
        if ((old.sa_flags & SA_SIGINFO) || old.sa_handler != SIG_DFL) continue;
        struct sigaction act {};
        act.sa_handler = remove_temporaries_and_stop;
        sigemptyset(&act.sa_mask);
        for (const int other : kCleanedSignals)
            sigaddset(&act.sa_mask, other);
        (void)::sigaction(s, &act, nullptr);
    }
}

int take_slot(int folder, const std::string& name) {
    if (name.size() > NAME_MAX) return -1;
    install_signal_clean_up();
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kBusy)) continue;
        g_slots[i].folder = folder;
        std::memcpy(g_slots[i].name, name.c_str(), name.size() + 1);
        g_slots[i].state.store(kLive);
        return i;
    }
    return -1;
}

void release_slot(int& slot) {
    if (slot < 0) return;
    g_slots[slot].state.store(kBusy);
    g_slots[slot].state.store(kFree);
    slot = -1;
}

// A file of no name in the system's temporary folder, gone when it is closed.
int nameless_temporary() {
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    if (ec) folder = "/tmp";
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
    // A file system without nameless files: a named one, unlinked at once.
    std::string name = (folder / "tessark-XXXXXX").string();
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) throw file_error(errno);
    ::unlink(name.c_str());
    return fd;
}

// Copies the whole of `from` into `to` from its start, and cuts `to` to that size. The room
// is reserved first, so that a full disk is found before the old content is touched.
void copy_into(int from, int to) {
    struct stat st {};
    if (::fstat(from, &st) != 0) throw file_error(errno, err::kDeviceIO);
    const off_t size = st.st_size;
    if (size > 0) {
        const int r = ::posix_fallocate(to, 0, size);
        if (r != 0 && r != EOPNOTSUPP && r != EINVAL) throw file_error(r, err::kDeviceIO);
    }
    std::string buffer(size_t{1} << 16, '\0');
    off_t at = 0;
    while (at < size) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw file_error(n < 0 ? errno : EIO, err::kDeviceIO);
        for (ssize_t done = 0; done < n;) {
            const ssize_t w =
                ::pwrite(to, buffer.data() + done, static_cast<size_t>(n - done), at + done);
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) throw file_error(errno, err::kDeviceIO);
            done += w;
        }
        at += n;
    }
    if (::ftruncate(to, size) != 0) throw file_error(errno, err::kDeviceIO);
    if (::fsync(to) != 0) throw file_error(errno, err::kDeviceIO);
}

// The path and where the link at it points, for the message that refuses it.
std::string link_text(const fs::path& path) {
    std::error_code ec;
    const fs::path to = fs::read_symlink(path, ec);
    return ec ? path.string() : path.string() + " -> " + to.string();
}

}  // namespace

FileReplacement::FileReplacement(const fs::path& path, Durability durability)
    : path_(path), target_(path), durability_(durability) {
    struct stat st {};
    const bool found = ::stat(path.c_str(), &st) == 0;
    const int stat_error = found ? 0 : errno;
    struct stat own {};
    const bool link = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    if (!found) {
        if (stat_error == ELOOP) {
            throw RuntimeError(err::kPathFileAccess,
                               "リンクがたどり着く先のない輪になっています: " + link_text(path));
        }
        if (link && stat_error == ENOENT) {
            throw RuntimeError(err::kFileNotFound,
                               "リンクの指す先がありません: " + link_text(path));
        }
        if (stat_error == ENOTDIR) throw RuntimeError(err::kPathNotFound);
        if (stat_error != ENOENT) throw file_error(stat_error);
        open_beside(nullptr);
        return;
    }
    if (S_ISDIR(st.st_mode)) throw file_error(EISDIR);
    if (!S_ISREG(st.st_mode)) {
        open_stream(st);
        return;
    }
    if (link) {
        std::error_code ec;
        fs::path resolved = fs::canonical(path, ec);
        if (ec) throw file_error(ec.value());
        target_ = std::move(resolved);
    }
    // The folder's permission would let even a read-only file be renamed over.
    if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) throw file_error(errno);
    if (!open_beside(&st)) open_for_copy_in();
}

bool FileReplacement::open_beside(const struct stat* old) {
    fs::path folder = target_.parent_path();
    if (folder.empty()) folder = ".";
    // Open for reading, so that one descriptor serves to list the folder, to make the
    // temporary file in it, to rename and to flush the rename; a folder that may be searched
    // but not read is only not listed nor flushed.
    bool readable = true;
    folder_fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd_ < 0 && errno == EACCES) {
        readable = false;
        folder_fd_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (folder_fd_ < 0) {
        const int e = errno;
        throw e == ENOENT || e == ENOTDIR ? RuntimeError(err::kPathNotFound) : file_error(e);
    }
    const std::string prefix = temp_prefix(target_);
    if (readable) remove_stale_temporaries(folder_fd_, prefix);
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0;; ++attempt) {
        temp_ = prefix + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // Known to the signal handlers before it exists, so that no signal finds it unknown.
        slot_ = take_slot(folder_fd_, temp_);
        // 0666 lets the process's file-creation mask decide, as for any new file.
        fd_ = ::openat(folder_fd_, temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        const int e = errno;
        if (fd_ >= 0) break;
        release_slot(slot_);
        temp_.clear();
        if (e == EEXIST && attempt < 100) continue;
        if (old && (e == EACCES || e == EPERM)) {
            ::close(std::exchange(folder_fd_, -1));
            return false;
        }
        // No such file while creating one means the folder is not there.
        throw e == ENOENT ? RuntimeError(err::kPathNotFound) : file_error(e);
    }
    if (old) {
        // Root writing a user's file leaves it the user's; then the old permission bits.
        if (::geteuid() == 0 && (old->st_uid != 0 || old->st_gid != ::getegid()))
            (void)::fchown(fd_, old->st_uid, old->st_gid);
        (void)::fchmod(fd_, old->st_mode & 07777);
    }
    return true;
}

void FileReplacement::open_for_copy_in() {
    way_ = Way::copy_in;
    target_fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (target_fd_ < 0) throw file_error(errno);
    fd_ = nameless_temporary();
}

void FileReplacement::open_stream(const struct stat& st) {
    way_ = Way::stream;
    // Not waiting for a reader: a pipe that nobody reads is refused rather than waited on.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        const int e = errno;
        if (e == ENXIO && S_ISFIFO(st.st_mode))
            throw RuntimeError(err::kPathFileAccess,
                               "パイプを読む相手がいません: " + path_.string());
        if (e == ENXIO && S_ISSOCK(st.st_mode))
            throw RuntimeError(err::kPathFileAccess, "ソケットには書けません: " + path_.string());
        throw file_error(e);
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0)
        throw file_error(errno, err::kDeviceIO);
}

void FileReplacement::forget_temporary() {
    if (temp_.empty()) return;
    (void)::unlinkat(folder_fd_, temp_.c_str(), 0);
    temp_.clear();
}

FileReplacement::~FileReplacement() {
    if (fd_ >= 0) ::close(fd_);
    if (target_fd_ >= 0) ::close(target_fd_);
    forget_temporary();
    release_slot(slot_);
    if (folder_fd_ >= 0) ::close(folder_fd_);
}

void FileReplacement::write(std::string_view bytes) {
    if (way_ == Way::stream)
        write_all_to_stream(fd_, bytes);
    else
        write_all(fd_, bytes);
}

void FileReplacement::commit() {
    if (way_ == Way::stream) {
        // A pipe or a terminal cannot be flushed to a disk; a device that can is.
        if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
            throw file_error(errno, err::kDeviceIO);
        if (::close(std::exchange(fd_, -1)) != 0) throw file_error(errno, err::kDeviceIO);
        return;
    }
    if (way_ == Way::copy_in) {
        copy_into(fd_, target_fd_);
        ::close(std::exchange(fd_, -1));
        if (::close(std::exchange(target_fd_, -1)) != 0) throw file_error(errno, err::kDeviceIO);
        return;
    }
    if (::fsync(fd_) != 0) throw file_error(errno, err::kDeviceIO);
    if (::close(std::exchange(fd_, -1)) != 0) throw file_error(errno, err::kDeviceIO);
    if (::renameat(folder_fd_, temp_.c_str(), folder_fd_, target_.filename().c_str()) != 0) {
        const int e = errno;
        if (e != EPERM && e != EACCES) throw file_error(e);
        // A folder that lets files be made but not others' files be replaced (the sticky
        // folder of /tmp): a file the user may write is then written in place.
        detail::UniqueFd in_place(::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (in_place.get() < 0) throw file_error(e);
        detail::UniqueFd from(::openat(folder_fd_, temp_.c_str(), O_RDONLY | O_CLOEXEC));
        if (from.get() < 0) throw file_error(errno);
        copy_into(from.get(), in_place.get());
        if (const int closed = in_place.close()) throw file_error(closed, err::kDeviceIO);
        forget_temporary();
        release_slot(slot_);
        return;
    }
    temp_.clear();
    release_slot(slot_);

    // Make the rename itself durable; a failure here no longer endangers either file.
    if (durability_ == Durability::rename_flushed) (void)::fsync(folder_fd_);
}

void replace_file(const fs::path& path, std::string_view bytes, Durability durability) {
    FileReplacement file(path, durability);
    file.write(bytes);
    file.commit();
}

}  // namespace platform::text
