/*
 * Creates a uniquely named folder under the system temporary folder with mkdtemp, and removes it
 * with all its contents on destruction.
 */
#include "tests/host/host_fixture.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace host_test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessark-host-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace host_test
