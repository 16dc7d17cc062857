#pragma once
// A support folder of a test's own: the folder where the control reads and writes its
// support files (Vantrel.ini, Zol_Layer.dat, Help.txt), so that no test touches the build
// folder's. With RegistryStore (tests/platform/test_support.h) for the registry store, this
// is how a test keeps every file it causes inside its own temporary folders.
//
//   test_support::SupportDir support;                  // an empty support folder
//   test_support::SupportDir shipped(test_support::SupportDir::kShipped);
//                                                      // starts with the build's Zol_Layer.dat
//                                                      // and Help.txt
//   support.write("Vantrel.ini", bytes);               // a file of the folder (TempDir)
//   test_support::RegistryStore registry;              // a fresh registry store file
//
// While a SupportDir lives, the control linked into the test (control::server::support_dir)
// and every program the test starts (TESSARK_SUPPORT_DIR) use it; while a RegistryStore
// lives, TESSARK_REGISTRY names its file. Both put back what was there before (the
// control's own override is cleared). Every test program also starts with both variables
// pointing at a fresh folder of its process (tests/test_main.cpp); these helpers give each
// test a folder of its own that it can fill and read, even when many tests share a process.
#include <filesystem>

#include "control/server.h"
#include "tests/platform/test_support.h"

namespace test_support {

// A fresh support folder of the control while it lives.
class SupportDir : public TempDir {
  public:
    enum Start { kEmpty, kShipped };
    explicit SupportDir(Start start = kEmpty) : env_("TESSARK_SUPPORT_DIR", path().string()) {
        if (start == kShipped) {
            for (const char* name : {"Zol_Layer.dat", "Help.txt"})
                std::filesystem::copy_file(std::filesystem::path(TESSARK_BUILD_DIR) / name,
                                           path() / name);
        }
        control::server::set_support_dir(path().string());
    }
    ~SupportDir() { control::server::set_support_dir(""); }

  private:
    ScopedEnv env_;
};

}  // namespace test_support
