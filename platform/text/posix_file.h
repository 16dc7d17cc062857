#pragma once
// Small POSIX file helpers shared by the line reader and the whole-file functions: an owned
// descriptor, opening a file for reading (a folder is refused) and reading with retries.
// Every failure is a RuntimeError with the run time's file error numbers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>

namespace platform::text::detail {

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    // Closes now; the errno of a failed close, 0 on success.
    int close();

  private:
    int fd_ = -1;
};

// Opens an existing file for reading; error 53 when it is missing, 76 when its folder is,
// 75 for a folder.
UniqueFd open_for_reading(const std::filesystem::path& path);

// Reads up to n bytes; 0 at the end of the file. Error 57 (or the matching file error) on
// failure.
size_t read_some(int fd, char* buf, size_t n);
// The same from `offset` on, the file's position left as it is.
size_t read_some_at(int fd, char* buf, size_t n, uint64_t offset);

}  // namespace platform::text::detail
