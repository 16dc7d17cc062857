#pragma once
// Whole files as bytes: reading one with a size limit, so a huge or endless file is reported
// instead of exhausting memory, and replacing one safely, so a failed write never leaves a
// half-written file behind: the new content goes to a temporary file in the same folder, is
// flushed to the disk and only then renamed over the old file.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::text {

// Raised (as error 7, with its own description) when a file or a line is larger than the
// limit its reader allows.
constexpr std::string_view kTooLargeDescription = "ファイルまたは行が大きすぎます";

// The whole file. RuntimeError 53 when it is missing, 76 when its folder is, 75 for a folder,
// 70 when it may not be read, 57 on a read failure, 7 (kTooLargeDescription) when it holds more
// than max_bytes.
std::string read_file(const std::filesystem::path& path, size_t max_bytes);

// Replaces the content of the file (or creates it) with `bytes`: readers see the old file or
// the new one, never a mix. A link is followed and the file it points at is replaced. The
// file keeps its permission bits; a new one gets the default ones. On failure the old file
// is left as it was, the temporary file is removed and a RuntimeError reports the cause:
// 76 the folder is missing, 70 permission denied, 61 disk full, 75 or 57 otherwise.
void replace_file(const std::filesystem::path& path, std::string_view bytes);

// replace_file for content written piece by piece (a drawing streamed out): the pieces go to
// the temporary file as they come, and commit() puts it in place. Until then the old file
// stays as it was; a replacement dropped without commit() (an error on the way) removes its
// temporary file. Errors are those of replace_file.
class FileReplacement {
  public:
    explicit FileReplacement(const std::filesystem::path& path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(std::string_view bytes);
    // Flushes the file to the disk and renames it over the target.
    void commit();

  private:
    std::filesystem::path target_;
    std::filesystem::path folder_;
    std::filesystem::path temp_;  // empty once committed
    int fd_ = -1;
};

}  // namespace platform::text
