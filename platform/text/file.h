#pragma once
// Whole files as bytes: reading one with a size limit, so a huge or endless file is reported
// instead of exhausting memory, and replacing one safely, so a failed write never leaves a
// half-written file behind: the new content goes to a temporary file in the same folder, is
// flushed to the disk and only then renamed over the old file. What is not a regular file
// (a device, a pipe) is written in place and never replaced by one.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

struct stat;

namespace platform::text {

// Raised (as error 7, with its own description) when a file or a line is larger than the
// limit its reader allows.
constexpr std::string_view kTooLargeDescription = "ファイルまたは行が大きすぎます";

// The whole file. RuntimeError 53 when it is missing, 76 when its folder is, 75 for a folder,
// 70 when it may not be read, 57 on a read failure, 7 (kTooLargeDescription) when it holds more
// than max_bytes.
std::string read_file(const std::filesystem::path& path, size_t max_bytes);

// Replaces the content of the file (or creates it) with `bytes`: readers see the old file or
// the new one, never a mix. What stands at the path decides how:
// - a regular file (or none): the new content goes to a temporary file beside it that is
//   flushed and renamed over it; the file keeps its permission bits (and, written by root,
//   its owner); a new one gets the default ones. A file the user may not write is refused
//   (70) although its folder would let it be renamed over. When the folder may not be
//   written but the file may, the file is written in place: the new content is collected in
//   a nameless temporary file first and copied in once complete, the room for it reserved
//   before the old content is touched;
// - a link is followed and what it points at is written, the link staying; a dangling link
//   or a loop of links is refused with the path named;
// - a device, a named pipe (or any other file that is neither regular nor a folder) is
//   written in place as the pieces come, never renamed over; a pipe nobody reads and a
//   socket are refused with the path named, as is a folder (75).
// On failure the old file is left as it was, the temporary file is removed and a
// RuntimeError reports the cause: 76 the folder is missing, 70 permission denied, 61 disk
// full, 53 a dangling link, 75 or 57 otherwise.
//
// By default the rename is made durable too (the folder flushed), so that the new file
// survives a power cut once the call has returned; a store that can live with finding its
// previous version after one skips that second flush.
enum class Durability { rename_flushed, file_flushed };
void replace_file(const std::filesystem::path& path, std::string_view bytes,
                  Durability durability = Durability::rename_flushed);

// replace_file for content written piece by piece (a drawing streamed out): the pieces go to
// the temporary file as they come, and commit() puts it in place. Until then the old file
// stays as it was; a replacement dropped without commit() (an error on the way) removes its
// temporary file. Errors are those of replace_file.
//
// A temporary file beside the target is named after the target and the writing process
// (".NAME.tmpPID-N"). It is removed when the process is stopped by SIGINT, SIGTERM or SIGHUP
// (unless the program handles those signals itself), and one left by a process that no
// longer runs (killed outright, or a crash) is removed by the next replacement of the same
// target.
class FileReplacement {
  public:
    explicit FileReplacement(const std::filesystem::path& path,
                             Durability durability = Durability::rename_flushed);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    void write(std::string_view bytes);
    // Flushes the file to the disk and puts it in place.
    void commit();

  private:
    enum class Way {
        rename,   // a temporary file beside the target, renamed over it
        copy_in,  // a nameless temporary file, copied into the target
        stream,   // the target itself (a device, a pipe), written as the pieces come
    };
    // Opens a temporary file in the target's folder; false when the folder may not be
    // written and the target exists (then it can still be written in place).
    bool open_beside(const struct stat* old);
    void open_for_copy_in();
    void open_stream(const struct stat& st);
    void forget_temporary();

    std::filesystem::path path_;    // as given, for messages
    std::filesystem::path target_;  // the file written or renamed over (links followed)
    Way way_ = Way::rename;
    int fd_ = -1;         // where the pieces go
    int folder_fd_ = -1;  // rename: the target's folder
    int target_fd_ = -1;  // copy_in: the target, open for writing
    std::string temp_;    // rename: the temporary file's name in the folder; empty once gone
    int slot_ = -1;       // rename: where the signal handlers find the temporary file
    Durability durability_;
};

}  // namespace platform::text
