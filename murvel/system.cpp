// System services: the counting beep, palette colours, the grey value of a colour, registry
// clean-up and the version text of a file.
#include <cstring>
#include <string_view>
#include <vector>

#include "murvel/internal.h"
#include "platform/beep/beep.h"
#include "platform/heap/heap.h"
#include "platform/registry/registry.h"
#include "platform/version/version.h"

using namespace murvel;
namespace reg = platform::registry;

namespace murvel {
std::atomic<int32_t> gBeepCount{0};
}

namespace {

reg::HKey to_key(MURVEL_HKEY h) {
    return reg::HKey{reinterpret_cast<std::uintptr_t>(h)};
}

// A sub-key that names a key below the handle: not null, not empty, not only separators.
bool names_a_sub_key(const char* subkey) {
    if (subkey == nullptr) return false;
    for (const char* p = subkey; *p != '\0'; ++p)
        if (*p != '\\') return true;
    return false;
}

enum class Pass { kNothing, kDeeper, kSelf };

// One pass of the clean-up: deletes key\subkey when it has no sub-keys left, otherwise the
// deepest key of its first-sub-key chain. The chain is walked in a loop, its open handles
// and name buffers kept on the heap, so depth costs no stack.
Pass delete_pass(reg::HKey key, const char* subkey) {
    struct Level {
        reg::HKey handle;
        char* name;  // the name of this key's sub-key 0
    };
    std::vector<Level> chain;
    reg::HKey parent = key;
    const char* name = subkey;
    Pass result = Pass::kNothing;
    for (;;) {
        if (reg::delete_key(parent, name) == reg::kSuccess) {
            result = chain.empty() ? Pass::kSelf : Pass::kDeeper;
            break;
        }
        reg::HKey opened{};
        if (reg::open_key(parent, name, reg::kKeyAllAccess, &opened) != reg::kSuccess) break;
        chain.push_back({opened, nullptr});
        reg::KeyInfo info;
        if (reg::query_info(opened, &info) != reg::kSuccess ||
            (info.sub_keys == 0 && info.values == 0))
            break;
        const size_t length = info.max_sub_key_length;
        char* buf = static_cast<char*>(platform::heap::heap_alloc(length + 20, true));
        if (buf == nullptr) break;
        chain.back().name = buf;
        uint32_t size = static_cast<uint32_t>(length + 1);
        if (reg::enum_key(opened, 0, buf, &size) != reg::kSuccess) break;
        parent = opened;
        name = buf;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        platform::heap::heap_free(it->name);
        reg::close_key(it->handle);
    }
    return result;
}

// Copies a version text into a 260-byte text, cut at a character boundary when longer.
void copy_version_text(const char* value, uint32_t length, char (&out)[260]) {
    size_t n = 0;
    while (n < length) {
        const size_t step = is_lead_byte(static_cast<unsigned char>(value[n])) ? 2 : 1;
        if (n + step > sizeof out - 1 || n + step > length) break;
        n += step;
    }
    std::memcpy(out, value, n);
    out[n] = '\0';
}

int32_t delete_registry(reg::HKey root, const char* subkey);
int32_t product_version(const char* file, char* out);

}  // namespace

extern "C" {

int32_t MURVEL_CALL ZolBeep(int32_t) {
    platform::beep::message_beep(0);
    int32_t old = gBeepCount.load();
    int32_t next = 0;
    do {
        next = old + 1;
    } while (!gBeepCount.compare_exchange_weak(old, next >= 5 ? 0 : next));
    return next;
}

uint32_t MURVEL_CALL XorPALETTERGB(uint32_t a, uint32_t b) {
    return 0x02000000u | ((a ^ b) & 0x00FFFFFFu);
}

uint32_t MURVEL_CALL MakePALETTERGB(uint32_t c) {
    return 0x02000000u | (c & 0x00FFFFFFu);
}

uint32_t MURVEL_CALL GrayScaleRGB(uint32_t c) {
    const double r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    double v = 0.587 * g + 0.114 * b + 0.299 * r;
    if (v < 0) v = 0;
    if (v > 255) v = 255;
    return static_cast<uint32_t>(v) * 0x010101u;
}

int32_t MURVEL_CALL DeleteRegistrySub(MURVEL_HKEY key, const char* subkey) {
    if (!names_a_sub_key(subkey)) return 0;
    return guarded(0, [&] {
        // One pass, one change of the store: no other process writes between its reads and
        // its deletion.
        reg::Batch batch;
        const Pass pass = delete_pass(to_key(key), subkey);
        if (pass == Pass::kNothing || batch.commit() != reg::kSuccess) return 0;
        return pass == Pass::kSelf ? 1 : 0;
    });
}

int32_t MURVEL_CALL DeleteRegistry(MURVEL_HKEY root, const char* subkey) {
    return guarded(0, [&] { return delete_registry(to_key(root), subkey); });
}

int32_t MURVEL_CALL GetProductVersion(const char* file, char* out) {
    return guarded(0, [&] { return product_version(file, out); });
}

}  // extern "C"

namespace {

int32_t delete_registry(reg::HKey root, const char* subkey) {
    if (!names_a_sub_key(subkey)) return 0;
    // The whole clean-up is one change of the store: locked against other processes from
    // the first read to the one write at the end, whatever the number of keys.
    reg::Batch batch;
    reg::HKey k{};
    if (reg::open_key(root, subkey, reg::kKeyRead, &k) != reg::kSuccess) return 0;
    reg::close_key(k);
    // Each pass removes one key, so a key with k keys below it takes k + 1 passes, however
    // many that is; a pass that removes nothing would only repeat itself. The keys deleted
    // before such a pass stay deleted.
    for (;;) {
        switch (delete_pass(root, subkey)) {
            case Pass::kSelf:
                return batch.commit() == reg::kSuccess ? 1 : 0;
            case Pass::kNothing:
                batch.commit();
                return 0;
            case Pass::kDeeper:
                break;
        }
    }
}

int32_t product_version(const char* file, char* out) {
    char file_version[260] = "", product_version[260] = "";
    const uint32_t size = platform::version::file_version_info_size(file);
    if (size != 0) {
        void* info = platform::heap::heap_alloc(size);
        if (info == nullptr) return 0;
        if (!platform::version::file_version_info(file, size, info)) {
            platform::heap::heap_free(info);
            return 0;
        }
        const char* value = nullptr;
        uint32_t length = 0;
        if (platform::version::query_version_value(info, "\\StringFileInfo\\041104b0\\FileVersion",
                                                   &value, &length))
            copy_version_text(value, length, file_version);
        if (platform::version::query_version_value(
                info, "\\StringFileInfo\\041104b0\\ProductVersion", &value, &length))
            copy_version_text(value, length, product_version);
        platform::heap::heap_free(info);
    }
    const char* chosen = file_version[0] != '\0' ? file_version : product_version;
    if (chosen[0] == '\0') return 0;
    std::memcpy(out, chosen, std::strlen(chosen) + 1);
    return 1;
}

}  // namespace
