#pragma once
// Builds tiny Windows program files (PE) with a version resource, as fixtures for the
// version-block reader: a DOS stub header, the PE headers, one ".rsrc" section holding the
// resource directory (type 16, name 1, one language) and the version data.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_pe {

inline void put16(std::string& b, size_t at, uint32_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void put32(std::string& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
inline void pad4(std::string& b) {
    while (b.size() % 4)
        b += '\0';
}
inline void append_u16(std::string& b, const std::u16string& s) {
    for (char16_t c : s) {
        b += static_cast<char>(c & 0xFF);
        b += static_cast<char>(c >> 8);
    }
    b.append(2, '\0');
}

// One node of the version data: length, value length, type, key, value, children.
inline std::string node(const std::u16string& key, uint32_t type, const std::string& value,
                        uint32_t value_length, const std::vector<std::string>& children) {
    std::string b(6, '\0');
    append_u16(b, key);
    pad4(b);
    b += value;
    for (const auto& c : children) {
        pad4(b);
        b += c;
    }
    put16(b, 0, static_cast<uint32_t>(b.size()));
    put16(b, 2, value_length);
    put16(b, 4, type);
    return b;
}

inline std::string text_node(const std::u16string& key, const std::u16string& value) {
    std::string v;
    append_u16(v, value);
    return node(key, 1, v, static_cast<uint32_t>(value.size() + 1), {});
}

// VS_VERSIONINFO with a fixed-info block and one string table.
inline std::string version_data(const std::u16string& table,
                                const std::vector<std::pair<std::u16string, std::u16string>>& s) {
    std::vector<std::string> strings;
    for (const auto& [k, v] : s)
        strings.push_back(text_node(k, v));
    std::string fixed(52, '\0');
    put32(fixed, 0, 0xFEEF04BDu);
    put32(fixed, 4, 0x00010000u);
    std::string translation(4, '\0');
    put16(translation, 0, 0x0411);
    put16(translation, 2, 0x04B0);
    return node(u"VS_VERSION_INFO", 0, fixed, 52,
                {node(u"StringFileInfo", 1, "", 0, {node(table, 1, "", 0, strings)}),
                 node(u"VarFileInfo", 1, "", 0, {node(u"Translation", 0, translation, 4, {})})});
}

// A PE file (PE32, or PE32+ when wide) whose resource section holds the version data.
inline std::string pe_file(const std::string& version, bool wide = false) {
    constexpr uint32_t kRva = 0x1000, kRaw = 0x200;
    // Resource directory: root, name level, language level, data entry, then the data.
    std::string res(88, '\0');
    put16(res, 14, 1);
    put32(res, 16, 16);
    put32(res, 20, 0x80000000u | 24);
    put16(res, 24 + 14, 1);
    put32(res, 24 + 16, 1);
    put32(res, 24 + 20, 0x80000000u | 48);
    put16(res, 48 + 14, 1);
    put32(res, 48 + 16, 0x0411);
    put32(res, 48 + 20, 72);
    put32(res, 72, kRva + 88);
    put32(res, 76, static_cast<uint32_t>(version.size()));
    res += version;
    pad4(res);

    const uint32_t opt_size = wide ? 240 : 224;
    const size_t pe = 0x40, opt = pe + 24, sect = opt + opt_size;
    std::string f(kRaw, '\0');
    f[0] = 'M';
    f[1] = 'Z';
    put32(f, 0x3C, pe);
    f.replace(pe, 4, std::string("PE\0\0", 4));
    put16(f, pe + 4, wide ? 0x8664 : 0x14C);
    put16(f, pe + 6, 1);
    put16(f, pe + 20, opt_size);
    put16(f, opt, wide ? 0x20B : 0x10B);
    const size_t dirs = wide ? 108 : 92;
    put32(f, opt + dirs, 16);
    put32(f, opt + dirs + 4 + 16, kRva);
    put32(f, opt + dirs + 4 + 20, static_cast<uint32_t>(res.size()));
    f.replace(sect, 5, ".rsrc");
    put32(f, sect + 8, static_cast<uint32_t>(res.size()));
    put32(f, sect + 12, kRva);
    put32(f, sect + 16, static_cast<uint32_t>(res.size()));
    put32(f, sect + 20, kRaw);
    return f + res;
}

}  // namespace test_pe
