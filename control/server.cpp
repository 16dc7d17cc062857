/*
 * Counts live objects and server locks in atomics, which can_unload checks together, and resolves
 * the support folder. A folder set through set_support_dir comes first, then a non-empty
 * TESSARK_SUPPORT_DIR, then the folder of the loaded library.
 */
#include "control/server.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace control::server {

namespace {
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};
std::string g_support_dir;

std::string loaded_from() {
    Dl_info info{};
    // dladdr on a function in this library names the file holding it. If canonical fails, the raw
    // name's parent is used, and if dladdr fails, the current directory.
    if (dladdr(reinterpret_cast<void*>(&loaded_from), &info) && info.dli_fname) {
        std::error_code ec;
        auto path = std::filesystem::canonical(info.dli_fname, ec);
        if (!ec) return path.parent_path().string();
        return std::filesystem::path(info.dli_fname).parent_path().string();
    }
    return std::filesystem::current_path().string();
}
}  // namespace

void object_created() {
    ++g_objects;
}
void object_destroyed() {
    --g_objects;
}
void lock(bool on) {
    on ? ++g_locks : --g_locks;
}
bool can_unload() {
    return g_objects == 0 && g_locks == 0;
}
long live_objects() {
    return g_objects;
}

std::string support_dir() {
    if (!g_support_dir.empty()) return g_support_dir;
    if (const char* env = std::getenv("TESSARK_SUPPORT_DIR"); env && *env) return env;
    return loaded_from();
}

void set_support_dir(std::string dir) {
    g_support_dir = std::move(dir);
}

}  // namespace control::server
