#pragma once
// The command's settings file "Vantrel.ini" beside the control: the sizes of the six plot
// marks that have a size and the text height and character width of the elevation labels,
// in the section "Tessark". The start dialog loads it into the shared state every time it
// opens (creating it with the defaults when it is missing); the settings dialog writes all
// eight values back.
//
// Loading takes each key on its own: a key that is missing, empty or not a number gets its
// default, and the others are read as they are. A missing key is the file's normal way of
// leaving a value at its default; a value that is there but empty or not a number is
// reported, so that the start dialog can say which keys and why. Saving replaces the file in one
// step (a temporary file renamed over it), so a failed save reports why and leaves the old file
// whole; sections, lines and line endings of the file other than these keys are kept as they
// were. A file the user may not write is not saved; one the user may write in a folder they
// may not is written in place (platform/text/file.h). Every failure of the file names it.
#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "command/mod_base.h"

namespace command::settings {

inline constexpr const char* kSection = "Tessark";

struct Key {
    const char* name;          // the key in the file
    const char* default_text;  // written when the file is created, used when a value is bad
    const char* pattern;       // how the settings dialog shows the value
};

inline constexpr size_t kKeyCount = 8;

// The keys, in the order in which they are always read and written.
inline constexpr std::array<Key, kKeyCount> kKeys = {{
    {"Pmark_1", "1.2", "#0.0"},
    {"Pmark_2", "1.2", "#0.0"},
    {"Pmark_3", "2.0", "#0.0"},
    {"Pmark_4", "2.0", "#0.0"},
    {"Pmark_5", "1.5", "#0.0"},
    {"Pmark_6", "1.5", "#0.0"},
    {"標高文字高", "1.2", "#0.0"},
    {"標高文字幅", "100", "#0"},
}};

// The value in memory that key i stands for: gMarkSize(1..6), gElevationTextHeight,
// gElevationTextWidth.
double& value(ModBase& state, size_t i);

// The settings file's path.
std::filesystem::path file_path();

// A key whose value is there but cannot be used: `text` is the value as the file holds it
// (empty for a key written with no value).
struct BadValue {
    std::string key;
    std::string text;
};

struct LoadReport {
    bool created = false;          // the file was missing and has been written
    std::vector<BadValue> unused;  // present but empty or not a number: given their default
};

// The warning that names the unused values and why each cannot be used (a long value quoted
// by its start only), or the empty text when there is none.
std::string unused_values_warning(const LoadReport& report);

// Reads the file into the shared state, or, when there is no file, puts the defaults in
// memory and writes a file holding them. A file that cannot be read (or written, when it is
// created) raises a RuntimeError, whose description ends with the file's path, after the
// defaults are in memory.
LoadReport load();

// Writes the eight texts as they are, in key order, into the file (created when missing).
// RuntimeError naming the file on failure; the old file then stays as it was.
void save(const std::array<std::string, kKeyCount>& texts);

}  // namespace command::settings
