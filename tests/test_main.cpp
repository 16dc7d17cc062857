// The main program of every GoogleTest program of the project. Before any test runs it
// points the control's support folder (TESSARK_SUPPORT_DIR), the registry store
// (TESSARK_REGISTRY) and the registry's default folder (XDG_CONFIG_HOME) at a fresh folder
// of the process, removed at the end: a test that forgets to give itself folders of its own
// (tests/support/support_dir.h) still cannot write the build folder's support files or
// the user's registry store. CTest runs every test case in a process of its own, so each
// case gets its own folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    std::string tmpl =
        (std::filesystem::temp_directory_path() / "tessark-test-process-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    const std::filesystem::path dir = tmpl;
    std::filesystem::create_directory(dir / "support");
    std::filesystem::create_directory(dir / "config");
    ::setenv("TESSARK_SUPPORT_DIR", (dir / "support").c_str(), 1);
    ::setenv("TESSARK_REGISTRY", (dir / "registry").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}
