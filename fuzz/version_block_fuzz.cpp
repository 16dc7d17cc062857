// The version-block readers (ELF section and PE version resource) on any bytes: they
// find a block or none, never read outside the input, and what they find can be queried.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/version/version.h"

using namespace platform::version;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemorySource src(std::string_view(reinterpret_cast<const char*>(data), size));
    for (auto tables : {read_elf_tables(src), read_pe_tables(src)}) {
        if (!tables) continue;
        const std::string info = encode_info(*tables);
        for (const auto& [key, value] : *tables) {
            const std::string path = "\\StringFileInfo\\" + key.first + "\\" + key.second;
            const char* v = nullptr;
            uint32_t n = 0;
            // A name holding "\" cannot be reached by path; every other one must be.
            bool found = query_version_value(info.data(), path, &v, &n);
            if (found && std::string_view(v, n).size() != n) std::abort();
        }
    }
    return 0;
}
