// libmurvel.so as shipped: it exports exactly its 75 names, and each resolves by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

// An absolute path makes dlopen load exactly this built file instead of searching the library
// path.
const std::string kLibrary = std::string(TESSARK_BUILD_DIR) + "/libmurvel.so";

std::set<std::string> expected_names() {
    std::ifstream in(std::string(TESSARK_SOURCE_DIR) + "/murvel/exports.txt");
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.insert(line);
    return names;
}

TEST(MurvelExports, ExactlyTheSeventyFiveNames) {
    const std::set<std::string> want = expected_names();
    ASSERT_EQ(want.size(), 75u);
    // nm lists the defined dynamic symbols, one per line. stderr is merged in, so an error line
    // becomes a stray name, and pclose then reports a nonzero status.
    FILE* p = ::popen(("nm -D --defined-only " + kLibrary + " 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::set<std::string> got;
    char line[512];
    while (std::fgets(line, sizeof line, p) != nullptr) {
        std::string s(line);
        s.erase(s.find_last_not_of("\r\n") + 1);
        // The name is the last space-separated field of each nm line, once the line ending is
        // trimmed.
        got.insert(s.substr(s.rfind(' ') + 1));
    }
    EXPECT_EQ(::pclose(p), 0);
    EXPECT_EQ(got, want);
}

TEST(MurvelExports, EveryNameResolvesAndTheTwoArcPointNamesAreOneFunction) {
    void* lib = ::dlopen(kLibrary.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << ::dlerror();
    for (const std::string& name : expected_names())
        EXPECT_NE(::dlsym(lib, name.c_str()), nullptr) << name;
    EXPECT_EQ(::dlsym(lib, "GetArcPoint"), ::dlsym(lib, "GetAnglePosition"));
    // gTransform and DllMain must not be visible by name.
    EXPECT_EQ(::dlsym(lib, "gTransform"), nullptr);
    EXPECT_EQ(::dlsym(lib, "DllMain"), nullptr);
    using Parse = int (*)(const char*, double*);
    double v = 0;
    // The resolved pointer is called directly: "6*7" must return 0 and store 42.
    EXPECT_EQ(reinterpret_cast<Parse>(::dlsym(lib, "ParseString"))("6*7", &v), 0);
    EXPECT_EQ(v, 42);
    ::dlclose(lib);
}

}  // namespace
