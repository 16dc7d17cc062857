#pragma once
// Version blocks read by file name. Two kinds of file carry one:
// - ELF shared libraries of the project, in their ".tessark_version" section
//   (declared with TESSARK_VERSION_BLOCK, platform/version/version_block.h);
// - Windows program files (PE) with a version resource (its string tables).
// Both readers check every offset and size against the file before using it; a file that
// is truncated, malformed or of another kind simply has no version information.
//
// The query follows three steps: the size of the file's version information, the
// information itself into a caller's buffer of that size, and a value out of it by path,
// "\StringFileInfo\<table>\<name>", for example "\StringFileInfo\041104b0\FileVersion".
// Texts in the information are code page 932 bytes.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform::version {

// Size in bytes of the file's version information; 0 when it has none or cannot be read.
uint32_t file_version_info_size(const char* file);
// Fills data (size bytes) with the file's version information. False when the file has
// none, cannot be read, or size is too small.
bool file_version_info(const char* file, uint32_t size, void* data);
// Finds a value in version information. *value points into data at the NUL-terminated
// text, *length is its length in bytes without the terminator. False when absent or when
// data is not version information.
bool query_version_value(const void* data, std::string_view path, const char** value,
                         uint32_t* length);

// The string tables of a version block: (table, name) -> value.
using StringTables = std::map<std::pair<std::string, std::string>, std::string>;

// A source of bytes the readers work on: a file or memory.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual uint64_t size() const = 0;
    // Reads exactly n bytes at offset; false when they are not all there.
    virtual bool read(uint64_t offset, size_t n, void* out) const = 0;
};

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }
    bool read(uint64_t offset, size_t n, void* out) const override;

  private:
    std::string_view bytes_;
};

// The readers, by kind of file; nullopt when the source is not of that kind or has no
// readable version block. read_tables tries both.
std::optional<StringTables> read_elf_tables(const ByteSource& src);
std::optional<StringTables> read_pe_tables(const ByteSource& src);
std::optional<StringTables> read_tables(const ByteSource& src);

// The version information (the buffer format of file_version_info) of string tables.
std::string encode_info(const StringTables& tables);

}  // namespace platform::version
