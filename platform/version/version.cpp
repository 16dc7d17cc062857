/*
 * Reads the string tables of a version block from a file and packs them into a flat buffer that
 * callers query by path. A FileSource wraps the file, and read_tables tries the ELF reader first,
 * then the PE reader. The ELF reader finds the named section and parses the NUL-separated block
 * inside it. The PE reader walks the optional header, the section table and three resource
 * directory levels to the version resource. Every read goes through read_bytes, which bounds it by
 * the source size and kMaxBlock, and all texts are converted to code page 932 with iconv.
 */
#include "platform/version/version.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/version/version_block.h"

namespace platform::version {

namespace {

// Exactly eight bytes of the literal are taken, so a NUL is part of the magic that parse_block
// checks and encode_info writes.
constexpr std::string_view kMagic{TESSARK_VERSION_MAGIC "\0", 8};
// The section name with one NUL kept after it. read_elf compares the whole name this way, so a
// longer name that merely begins with it does not match.
constexpr std::string_view kSection{TESSARK_VERSION_SECTION "\0", sizeof TESSARK_VERSION_SECTION};
// Version blocks are small; anything larger is not one.
constexpr uint64_t kMaxBlock = 1 << 20;
constexpr uint64_t kMaxSectionTable = 16 << 20;
constexpr uint32_t kMaxInfo = 1 << 24;

// Keeps the descriptor for the object's life. ok() is false when the open failed or the path is
// not a regular file. The size is taken once, at open.
class FileSource : public ByteSource {
  public:
    explicit FileSource(const char* path) {
        // Without O_NONBLOCK opening a named pipe would wait for a writer; anything but a
        // regular file is refused below anyway.
        fd_ = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ >= 0) size_ = static_cast<uint64_t>(st.st_size);
    }
    ~FileSource() override {
        if (fd_ >= 0) ::close(fd_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool ok() const { return fd_ >= 0; }
    uint64_t size() const override { return size_; }
    // Loops because pread may return fewer bytes than asked and is retried on EINTR. An error, or
    // an early end of file because the file shrank after fstat, gives false.
    bool read(uint64_t offset, size_t n, void* out) const override {
        if (offset > size_ || n > size_ - offset) return false;
        auto* p = static_cast<char*>(out);
        while (n > 0) {
            ssize_t got = ::pread(fd_, p, n, static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            p += got;
            offset += static_cast<uint64_t>(got);
            n -= static_cast<size_t>(got);
        }
        return true;
    }

  private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

// The bounds use subtraction so that offset plus n cannot overflow. With a size of 100, offset 90
// and n 20 fail because 20 > 10. Blocks over kMaxBlock are refused whatever the file size.
bool read_bytes(const ByteSource& src, uint64_t offset, uint64_t n, std::string& out) {
    if (n > kMaxBlock || offset > src.size() || n > src.size() - offset) return false;
    out.resize(static_cast<size_t>(n));
    return src.read(offset, out.size(), out.data());
}

// Little- or big-endian integers out of a byte buffer; the caller checks the bounds.
uint64_t get(std::string_view b, size_t at, int bytes, bool big_endian) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        // Bytes are shifted in from the most significant end. For the bytes 34 12 read
        // little-endian, b[at+1] comes first, giving 0x1234.
        const auto byte = static_cast<uint8_t>(b[at + (big_endian ? i : bytes - 1 - i)]);
        v = (v << 8) | byte;
    }
    return v;
}
uint32_t le16(std::string_view b, size_t at) {
    return static_cast<uint32_t>(get(b, at, 2, false));
}
uint32_t le32(std::string_view b, size_t at) {
    return static_cast<uint32_t>(get(b, at, 4, false));
}

// Converts text to code page 932; what has no counterpart there becomes "?".
std::string to_cp932(const char* from, std::string_view in, size_t unit) {
    std::string out;
    // When iconv lacks this conversion, the input comes back unconverted.
    iconv_t cd = ::iconv_open("CP932", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    // The buffer is only a working area. E2BIG means it filled, so its contents are appended and
    // the loop continues with the remaining input.
    std::vector<char> buf(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
        char* dst = buf.data();
        size_t room = buf.size();
        size_t r = ::iconv(cd, &src, &left, &dst, &room);
        out.append(buf.data(), static_cast<size_t>(dst - buf.data()));
        // Any other failure, such as an invalid or incomplete sequence, yields one '?'. It then
        // skips unit bytes: one for UTF-8, and two, one code unit, for UTF-16LE.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out += '?';
            size_t skip = std::min(unit, left);
            src += skip;
            left -= skip;
        }
    }
    ::iconv_close(cd);
    return out;
}

// --- ELF ---------------------------------------------------------------------------------

// Parses the block layout written by TESSARK_VERSION_BLOCK.
std::optional<StringTables> parse_block(std::string_view b) {
    // After the magic come NUL-ended texts: a table name, then name/value pairs closed by an empty
    // name, with the list closed by an empty table name. For example, magic, "T", "k", "v", "", ""
    // gives {("T","k"): "v"}. A text missing its NUL makes the block nullopt, and a repeated key
    // keeps the last value.
    if (b.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    size_t pos = kMagic.size();
    const auto next = [&](std::string& out) {
        size_t end = b.find('\0', pos);
        if (end == std::string_view::npos) return false;
        out = to_cp932("UTF-8", b.substr(pos, end - pos), 1);
        pos = end + 1;
        return true;
    };
    StringTables tables;
    std::string table, name, value;
    for (;;) {
        if (!next(table)) return std::nullopt;
        if (table.empty()) return tables;
        for (;;) {
            if (!next(name)) return std::nullopt;
            if (name.empty()) break;
            if (!next(value)) return std::nullopt;
            tables[{table, name}] = value;
        }
    }
}

std::optional<StringTables> read_elf(const ByteSource& src) {
    std::string hdr;
    // A 32-bit ELF header is 52 bytes, so a file too short for 64 bytes gets a second read. A
    // 64-bit header must still supply all 64 bytes.
    if (!read_bytes(src, 0, 64, hdr) && !read_bytes(src, 0, 52, hdr)) return std::nullopt;
    if (hdr.compare(0, 4,
                    "\x7F"
                    "ELF") != 0)
        return std::nullopt;
    // e_ident bytes 4 and 5 give the class (1 for 32-bit, 2 for 64-bit) and the data encoding (1
    // little-endian, 2 big-endian). Every later field is read in that byte order.
    const bool is64 = hdr[4] == 2;
    if (!is64 && hdr[4] != 1) return std::nullopt;
    if (hdr[5] != 1 && hdr[5] != 2) return std::nullopt;
    const bool be = hdr[5] == 2;
    if (is64 && hdr.size() < 64) return std::nullopt;
    const auto h = [&](size_t at, int n) { return get(hdr, at, n, be); };
    // These are e_shoff, e_shentsize, e_shnum and e_shstrndx at each class's offsets. Entries
    // shorter than a section header of that class are refused, so field never reads past one.
    const uint64_t shoff = is64 ? h(0x28, 8) : h(0x20, 4);
    const uint64_t shentsize = is64 ? h(0x3A, 2) : h(0x2E, 2);
    uint64_t shnum = is64 ? h(0x3C, 2) : h(0x30, 2);
    uint64_t shstrndx = is64 ? h(0x3E, 2) : h(0x32, 2);
    const uint64_t min_entry = is64 ? 64 : 40;
    if (shoff == 0 || shentsize < min_entry) return std::nullopt;

    // Field readers of one section header.
    const auto field = [&](std::string_view e, int which) -> uint64_t {
        // which: 0 name, 1 type, 2 offset, 3 size, 4 link
        static constexpr size_t at64[] = {0, 4, 24, 32, 40};
        // These are Elf32_Shdr offsets, where all five fields are 4 bytes wide. In the 64-bit
        // header, sh_offset and sh_size are 8 bytes.
        static constexpr size_t at32[] = {0, 4, 16, 20, 24};
        static constexpr int n64[] = {4, 4, 8, 8, 4};
        return is64 ? get(e, at64[which], n64[which], be) : get(e, at32[which], 4, be);
    };
    std::string first;
    if (!read_bytes(src, shoff, shentsize, first)) return std::nullopt;
    if (shnum == 0) shnum = field(first, 3);  // extended section numbering
    // An e_shstrndx of 0xFFFF means the real index is kept in section 0's sh_link.
    if (shstrndx == 0xFFFF) shstrndx = field(first, 4);
    // Dividing instead of multiplying keeps shnum * shentsize from overflowing. Past this check,
    // the product is at most kMaxSectionTable.
    if (shnum == 0 || shstrndx >= shnum || shnum > kMaxSectionTable / shentsize)
        return std::nullopt;
    // The whole section table lies in the file.
    if (shoff > src.size() || shnum * shentsize > src.size() - shoff) return std::nullopt;

    std::string table;
    if (shnum * shentsize > kMaxBlock) {
        // Huge section tables are read entry by entry below.
        table.clear();
    } else if (!read_bytes(src, shoff, shnum * shentsize, table)) {
        return std::nullopt;
    }
    std::string entry;
    // Yields entry i from the whole table, or, for a large table, from a fresh read into entry.
    // Such a view lasts only until the next call, which is why str_off and str_size are taken from
    // strtab before the loop.
    const auto section = [&](uint64_t i) -> std::optional<std::string_view> {
        if (!table.empty()) return std::string_view(table).substr(i * shentsize, shentsize);
        if (!read_bytes(src, shoff + i * shentsize, shentsize, entry)) return std::nullopt;
        return std::string_view(entry);
    };
    auto strtab = section(shstrndx);
    if (!strtab) return std::nullopt;
    const uint64_t str_off = field(*strtab, 2);
    const uint64_t str_size = field(*strtab, 3);
    if (str_off > src.size() || str_size > src.size() - str_off) return std::nullopt;

    std::string name;
    // Index 0 is the null entry. Only the first section with a matching name is used; if its data
    // cannot be read, for example because it exceeds kMaxBlock, the result is nullopt.
    for (uint64_t i = 1; i < shnum; ++i) {
        auto e = section(i);
        if (!e) return std::nullopt;
        const uint64_t name_at = field(*e, 0);
        if (field(*e, 1) == 8 /* no bits in the file */) continue;
        // The string table must have room for the whole name plus its NUL at name_at.
        if (name_at >= str_size || str_size - name_at < kSection.size()) continue;
        if (!read_bytes(src, str_off + name_at, kSection.size(), name) || name != kSection)
            continue;
        std::string block;
        if (!read_bytes(src, field(*e, 2), field(*e, 3), block)) return std::nullopt;
        return parse_block(block);
    }
    return std::nullopt;
}

// --- PE ----------------------------------------------------------------------------------

struct PeSection {
    // Filled from each 40-byte section header: VirtualAddress, VirtualSize, SizeOfRawData and
    // PointerToRawData.
    uint32_t va, vsize, raw_size, raw_at;
};

// A node of the version resource: length, value length, type, key, then value and
// children, each aligned to 4 bytes.
struct VerNode {
    size_t begin = 0, end = 0;  // the node's bytes
    uint32_t value_length = 0, type = 0;
    std::u16string key;
    size_t value = 0;     // offset of the value
    size_t children = 0;  // offset of the first child
};

size_t align4(size_t v) {
    return (v + 3) & ~size_t{3};
}

// Reads one node that must lie within limit. Its UTF-16LE key must end in a NUL inside the node.
// Value and children offsets are clamped to the node's end. For example, a node at 0 with a
// 15-unit key ends its key at 38 and its value starts at 40. A 52-byte binary value then puts the
// children at 92.
std::optional<VerNode> ver_node(std::string_view b, size_t at, size_t limit) {
    if (at > limit || limit - at < 6) return std::nullopt;
    VerNode n;
    const uint32_t length = le16(b, at);
    if (length < 6 || length > limit - at) return std::nullopt;
    n.begin = at;
    n.end = at + length;
    n.value_length = le16(b, at + 2);
    n.type = le16(b, at + 4);
    size_t p = at + 6;
    for (;;) {
        if (n.end - p < 2) return std::nullopt;
        char16_t c = static_cast<char16_t>(le16(b, p));
        p += 2;
        if (c == 0) break;
        n.key += c;
    }
    n.value = std::min(align4(p), n.end);
    // Type 1 marks a text value, whose length counts 16-bit units; any other type counts bytes.
    const size_t value_bytes = n.type == 1 ? size_t{n.value_length} * 2 : n.value_length;
    n.children = std::min(align4(n.value + std::min(value_bytes, n.end - n.value)), n.end);
    return n;
}

// Calls f for each child of a node.
template <typename F>
void ver_children(std::string_view b, const VerNode& parent, F f) {
    // Children sit on 4-byte boundaries. The first child that fails to parse ends the walk, and
    // the children already passed to f are kept.
    size_t at = parent.children;
    while (at < parent.end) {
        auto c = ver_node(b, at, parent.end);
        if (!c) return;
        f(*c);
        at = align4(c->end);
    }
}

// Spells the units out as UTF-16LE bytes for iconv; any unit that iconv rejects becomes '?'.
std::string u16_to_cp932(const std::u16string& s) {
    std::string bytes;
    for (char16_t c : s) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return to_cp932("UTF-16LE", bytes, 2);
}

// Only children keyed StringFileInfo are read. Each of their children is a table named by its key.
// Each grandchild's value runs until a NUL, value_length units or the node's end. The result may
// be empty.
std::optional<StringTables> parse_version_resource(std::string_view b) {
    auto root = ver_node(b, 0, b.size());
    if (!root || root->key != u"VS_VERSION_INFO") return std::nullopt;
    StringTables tables;
    ver_children(b, *root, [&](const VerNode& info) {
        if (info.key != u"StringFileInfo") return;
        ver_children(b, info, [&](const VerNode& table) {
            const std::string table_name = u16_to_cp932(table.key);
            ver_children(b, table, [&](const VerNode& str) {
                std::u16string value;
                const size_t limit = std::min(str.end, str.value + size_t{str.value_length} * 2);
                for (size_t p = str.value; p + 2 <= limit; p += 2) {
                    char16_t c = static_cast<char16_t>(le16(b, p));
                    if (c == 0) break;
                    value += c;
                }
                tables[{table_name, u16_to_cp932(str.key)}] = u16_to_cp932(value);
            });
        });
    });
    return tables;
}

std::optional<StringTables> read_pe(const ByteSource& src) {
    std::string dos;
    // e_lfanew at 0x3C locates the PE signature. NumberOfSections and SizeOfOptionalHeader sit at
    // 6 and 20 from that signature.
    if (!read_bytes(src, 0, 64, dos) || dos.compare(0, 2, "MZ") != 0) return std::nullopt;
    const uint64_t pe = le32(dos, 0x3C);
    std::string coff;
    if (!read_bytes(src, pe, 24, coff) || coff.compare(0, 4, std::string_view("PE\0\0", 4)) != 0)
        return std::nullopt;
    const uint32_t nsections = le16(coff, 6);
    const uint32_t opt_size = le16(coff, 20);
    std::string opt;
    if (!read_bytes(src, pe + 24, opt_size, opt) || opt.size() < 2) return std::nullopt;
    const uint32_t magic = le16(opt, 0);
    // The magic selects PE32 (0x10B) or PE32+ (0x20B), which fixes where NumberOfRvaAndSizes sits.
    // The 8-byte data directories follow it, and entry 2 is the resource table, so at least three
    // are required.
    const size_t count_at = magic == 0x20B ? 108 : magic == 0x10B ? 92 : 0;
    if (count_at == 0 || opt.size() < count_at + 4 + 3 * 8) return std::nullopt;
    if (le32(opt, count_at) < 3) return std::nullopt;
    const uint32_t res_rva = le32(opt, count_at + 4 + 2 * 8);
    const uint32_t res_size = le32(opt, count_at + 4 + 2 * 8 + 4);
    if (res_rva == 0 || res_size == 0) return std::nullopt;

    std::string table;
    // The section table is read through read_bytes, so a table over kMaxBlock, which means more
    // than 26214 sections, gives nullopt.
    if (!read_bytes(src, pe + 24 + opt_size, uint64_t{nsections} * 40, table)) return std::nullopt;
    std::vector<PeSection> sections;
    for (uint32_t i = 0; i < nsections; ++i)
        sections.push_back({le32(table, i * 40 + 12), le32(table, i * 40 + 8),
                            le32(table, i * 40 + 16), le32(table, i * 40 + 20)});
    // Reads n bytes at a relative virtual address that lies in one section's file data.
    const auto read_rva = [&](uint32_t rva, uint64_t n, std::string& out) {
        for (const auto& s : sections) {
            // Uses the first section whose raw data holds rva, and the whole request must fit
            // there. For example, with va 0x2000, raw_size 0x400 and rva 0x2100, it reads from
            // raw_at + 0x100, at most 0x300 bytes.
            if (rva < s.va || rva - s.va >= s.raw_size) continue;
            if (n > s.raw_size - (rva - s.va)) return false;
            return read_bytes(src, uint64_t{s.raw_at} + (rva - s.va), n, out);
        }
        return false;
    };
    std::string res;
    if (!read_rva(res_rva, std::min<uint64_t>(res_size, kMaxBlock), res)) return std::nullopt;

    // Three directory levels: type (16, the version resource), name, language.
    const auto find_entry = [&](uint32_t dir, bool want_id, uint32_t id, uint32_t& target) -> bool {
        // A directory has a 16-byte header with the named and ID entry counts at 12 and 14,
        // followed by 8-byte entries. With want_id, the entry must carry exactly that ID;
        // otherwise the first entry is taken.
        if (dir > res.size() || res.size() - dir < 16) return false;
        const uint32_t count = le16(res, dir + 12) + le16(res, dir + 14);
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t e = dir + 16 + uint64_t{i} * 8;
            if (e + 8 > res.size()) return false;
            const uint32_t name = le32(res, e);
            if (want_id && ((name & 0x80000000u) != 0 || name != id)) continue;
            target = le32(res, e + 4);
            return true;
        }
        return false;
    };
    uint32_t level2 = 0, level3 = 0, data = 0;
    // At the first two levels the target's high bit must be set, marking a subdirectory at the low
    // 31 bits. At the last level it must be clear, pointing to a data entry.
    if (!find_entry(0, true, 16, level2) || (level2 & 0x80000000u) == 0) return std::nullopt;
    if (!find_entry(level2 & 0x7FFFFFFFu, false, 0, level3) || (level3 & 0x80000000u) == 0)
        return std::nullopt;
    if (!find_entry(level3 & 0x7FFFFFFFu, false, 0, data) || (data & 0x80000000u) != 0 ||
        data > res.size() || res.size() - data < 16)
        return std::nullopt;
    std::string ver;
    // The data entry's first two words give the version data's RVA and size.
    if (!read_rva(le32(res, data), le32(res, data + 4), ver)) return std::nullopt;
    return parse_version_resource(ver);
}

// --- The information buffer ------------------------------------------------------------
// "TSKVER1" NUL, the total size (32-bit little-endian), then (table, name, value) triples of
// NUL-terminated texts, ended by an empty table name.

constexpr size_t kInfoHeader = 12;

}  // namespace

bool MemorySource::read(uint64_t offset, size_t n, void* out) const {
    if (offset > bytes_.size() || n > bytes_.size() - offset) return false;
    std::memcpy(out, bytes_.data() + offset, n);
    return true;
}

std::optional<StringTables> read_elf_tables(const ByteSource& src) {
    return read_elf(src);
}
std::optional<StringTables> read_pe_tables(const ByteSource& src) {
    return read_pe(src);
}

// A file that is not ELF, or that is ELF without the section, falls through to the PE reader.
std::optional<StringTables> read_tables(const ByteSource& src) {
    if (auto t = read_elf(src)) return t;
    return read_pe(src);
}

// The size field starts as four zero bytes and is filled in at the end. Entries are written in map
// order, so for example one entry ("a","b"): "c" gives 8 + 4 + 6 + 1 = 19 bytes.
std::string encode_info(const StringTables& tables) {
    std::string out(kMagic);
    out.append(4, '\0');
    for (const auto& [key, value] : tables) {
        for (const std::string* s : {&key.first, &key.second, &value}) {
            out.append(s->c_str());  // a text ends at its first NUL
            out += '\0';
        }
    }
    out += '\0';
    const auto n = static_cast<uint32_t>(out.size());
    for (int i = 0; i < 4; ++i)
        out[8 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
    return out;
}

namespace {

// Reopens and parses the file on every call, so the size and fill calls each read it. Empty tables
// count as no information.
std::optional<std::string> info_of(const char* file) {
    if (file == nullptr) return std::nullopt;
    FileSource src(file);
    if (!src.ok()) return std::nullopt;
    auto tables = read_tables(src);
    if (!tables || tables->empty()) return std::nullopt;
    std::string info = encode_info(*tables);
    if (info.size() > kMaxInfo) return std::nullopt;
    return info;
}

// Case-insensitive for ASCII letters only; every other byte, including each byte of a code page
// 932 character, must match exactly.
bool same_text(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto fa = static_cast<unsigned char>(a[i]), fb = static_cast<unsigned char>(b[i]);
        if (fa >= 'A' && fa <= 'Z') fa += 32;
        if (fb >= 'A' && fb <= 'Z') fb += 32;
        if (fa != fb) return false;
    }
    return true;
}

}  // namespace

uint32_t file_version_info_size(const char* file) {
    auto info = info_of(file);
    return info ? static_cast<uint32_t>(info->size()) : 0;
}

bool file_version_info(const char* file, uint32_t size, void* data) {
    auto info = info_of(file);
    // If the file grew after the size call, the larger result makes this return false instead of
    // overrunning data.
    if (!info || data == nullptr || size < info->size()) return false;
    std::memcpy(data, info->data(), info->size());
    return true;
}

bool query_version_value(const void* data, std::string_view path, const char** value,
                         uint32_t* length) {
    if (data == nullptr || value == nullptr || length == nullptr) return false;
    const char* base = static_cast<const char*>(data);
    // data must hold at least the 12-byte header. After that, the scan stays within the recorded
    // size, which must be at least 13 bytes so the closing empty name fits.
    if (std::memcmp(base, kMagic.data(), kMagic.size()) != 0) return false;
    const uint32_t size = le32(std::string_view(base, kInfoHeader), 8);
    if (size < kInfoHeader + 1 || size > kMaxInfo) return false;
    std::string_view b(base, size);

    // "\StringFileInfo\<table>\<name>"
    constexpr std::string_view kPrefix = "\\StringFileInfo\\";
    // The prefix ignores case. table runs up to the next backslash and name is all the rest. For
    // example, "\stringfileinfo\abc\Key\x" looks up table "abc" and name "Key\x".
    if (path.size() < kPrefix.size() || !same_text(path.substr(0, kPrefix.size()), kPrefix))
        return false;
    path.remove_prefix(kPrefix.size());
    const size_t sep = path.find('\\');
    if (sep == std::string_view::npos) return false;
    const std::string_view table = path.substr(0, sep), name = path.substr(sep + 1);

    size_t pos = kInfoHeader;
    const auto next = [&](std::string_view& out) {
        size_t end = b.find('\0', pos);
        if (end == std::string_view::npos) return false;
        out = b.substr(pos, end - pos);
        pos = end + 1;
        return true;
    };
    std::string_view t, n, v;
    // A cut-short triple, or a text with no NUL within size, ends the search with false. The first
    // match wins, and its value is followed by its NUL inside data.
    while (next(t) && !t.empty()) {
        if (!next(n) || !next(v)) return false;
        if (same_text(t, table) && same_text(n, name)) {
            *value = v.data();
            *length = static_cast<uint32_t>(v.size());
            return true;
        }
    }
    return false;
}

}  // namespace platform::version
