#pragma once
// The command's support files — the settings, the help text and the layer names — live in
// the folder of the control's library (control::server::support_dir), in the build tree and
// when installed.
#include <filesystem>
#include <string_view>

namespace command {

inline constexpr const char* kSettingsFileName = "Vantrel.ini";
inline constexpr const char* kHelpFileName = "Help.txt";

// The path of a support file: the control's folder and the file's name.
std::filesystem::path support_file(std::string_view name);

// Whether a plain file (not a folder) is there, without raising anything.
bool file_exists(const std::filesystem::path& path);

}  // namespace command
