#pragma once
// The layer file Zol_Layer.dat beside the control: the names of layers 1..200, one line
// each, "number,name" in code page 932. Line j (1..200) is layer j, whatever number it
// carries (the number is only shown); lines after the 200th are ignored. The number is the
// text before the first comma as a 32-bit integer; the name is everything after it,
// unchanged (further commas and blanks belong to it).
//
// Reading stops at the first line that cannot be read — no comma, a number that is no
// number or out of range, the end of the file before line 200 — and the result tells how
// many entries were read, so the layer step never sends names it did not read over the
// host's layer names.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string_view>

#include "command/mod_base.h"

namespace command::readers {

inline constexpr int32_t kLayerCount = 200;
inline constexpr const char* kLayerFileName = "Zol_Layer.dat";

struct LayerFileRead {
    // Entries 0 .. entries_read - 1 of the table hold lines 1 .. entries_read of the file.
    int32_t entries_read = 0;
    // Why reading stopped before line 200 (a RuntimeError whose description names the
    // line); null when all 200 lines were read. The caller shows it in the failure box.
    std::exception_ptr failure;
    // Lines whose name held bytes that are not code page 932 text (read as U+FFFD): how
    // many, and the first.
    int32_t replaced_lines = 0;
    int32_t first_replaced_line = 0;

    bool complete() const { return entries_read == kLayerCount; }
    bool was_read(int32_t entry) const { return entry >= 0 && entry < entries_read; }
};

// Allocates `table` with 200 fresh entries and reads the file into it. Never throws a
// failure of the file itself: a file that cannot be opened is a failure with no entry read.
LayerFileRead read_layer_file(const std::filesystem::path& path, Table<LayerEntry>& table);

// The same reading of bytes already in memory.
LayerFileRead parse_layer_file(std::string_view bytes, Table<LayerEntry>& table);

}  // namespace command::readers
