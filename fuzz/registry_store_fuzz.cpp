// The registry store file reader: any bytes are read or refused without a crash, and a
// store that reads is written back as a file that reads to the same tree.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/registry/store_file.h"

using namespace platform::registry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    store::Tree tree;
    std::string error;
    if (!store::parse(bytes, tree, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string text = store::serialize(tree);
    store::Tree again;
    if (!store::parse(text, again, error) || !store::equal(tree, again)) std::abort();
    if (store::serialize(again) != text) std::abort();
    return 0;
}
