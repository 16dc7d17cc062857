#pragma once
// Private-profile files: the command's settings file "Vantrel.ini" and any other file of
// "[section]" headers and "key=value" lines. The rules are the ones users of that format
// expect:
// - section and key names compare case-insensitively (ASCII letters only) and blanks (space,
//   tab) around names and values are trimmed; a value in matching double quotes loses them;
// - lines starting with ";" are comments; the first matching section and key win; a line
//   that is neither a header, a comment nor "key=value" (also "[name" without "]") is kept
//   and otherwise ignored, as are keys before the first header;
// - a write changes one line and nothing else: an existing key has its line replaced in
//   place, a new key goes after the last key of its section, a new section at the end of the
//   file. Other sections, keys, comments and their order are left alone, byte for byte.
//
// On disk the file is code page 932; CR, LF and CR LF all end a line when reading. A write
// keeps every line's own ending, a line written in place of a key included; a new line takes
// the ending of the file's first line (CR LF in a file that has none), and a last line without
// one keeps it missing unless a line is added after it. A line that is not valid code page
// 932 is kept as it was; only its reading suffers. A write goes through a file replacement
// (platform/text/file.h), so a failed write leaves the old file whole; every failure is a
// RuntimeError, never silent.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile {

// Larger files are not read: reading gives the defaults, writing is refused with error 7.
constexpr size_t kMaxProfileBytes = size_t{1} << 20;

// A profile file in memory: its lines as they were read.
class Profile {
  public:
    // Parses code page 932 bytes. Never fails: what cannot be read is ignored.
    static Profile parse(std::string_view bytes);

    // The value of the first key of that name in the first section of that name. Names are
    // compared in the form code page 932 gives them ("¥" is stored as the backslash); a name
    // with a character code page 932 cannot hold is in no file.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;

    // Sets a key, adding it (and its section) when missing. Names are trimmed first; the
    // value is written as given. RuntimeError 5 when a name is empty or could not be read
    // back as written (a section name with "]", a key with "=" or starting with ";" or "["),
    // when a text holds CR, LF or NUL, or a character that code page 932 cannot hold.
    void set(std::string_view section, std::string_view key, std::string_view value);

    // The file's bytes: every line in code page 932 followed by its own ending. A file that
    // was only parsed comes back byte for byte.
    std::string serialize() const;

  private:
    // A line is a span of the parsed bytes or, once written, a text of its own; lines are
    // read for their meaning only when a section or key is looked up.
    struct Line {
        size_t begin = 0;
        size_t size = 0;
        size_t written = 0;  // 0: a span of source_; k: written_[k - 1]
        uint8_t ending = 0;  // an index into kEndings: the bytes that end the line
    };
    static constexpr std::string_view kEndings[] = {"", "\r\n", "\n", "\r"};
    static constexpr uint8_t kNoEnding = 0;
    // Where a key is: its section header, its line, and where a new key of it would go.
    struct Place {
        size_t section;
        size_t key;
        size_t insert;
    };

    std::string_view raw(const Line& line) const;
    Place locate(std::string_view section, std::string_view key) const;

    std::string source_;
    std::vector<std::string> written_;
    std::vector<Line> lines_;
    uint8_t new_ending_ = 1;  // the ending of added lines: the first line's, or CR LF
};

// The value of a key, or `default_value` when the file, the section or the key is missing or
// the file cannot be read (too large, not readable). A value holding a NUL character ends
// there.
std::string read_profile_string(const std::filesystem::path& file, std::string_view section,
                                std::string_view key, std::string_view default_value);

// Writes a key, creating the file and the section as needed. RuntimeError on failure, the old
// file left whole: 5 as for Profile::set, 7 when the existing file is too large to be read,
// 70 when it may not be read or written, 76 when its folder is missing, 61 disk full, 75 or
// 57 for other failures.
void write_profile_string(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view value);

}  // namespace platform::profile
