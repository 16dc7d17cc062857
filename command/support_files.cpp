/*
 * Builds paths to support files in the control's support folder and checks for plain files without
 * raising errors.
 */
#include "command/support_files.h"

#include "control/server.h"

namespace command {

std::filesystem::path support_file(std::string_view name) {
    return std::filesystem::path(control::server::support_dir()) / name;
}

bool file_exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace command
