// Fuzz target: any bytes as the layer file. The result always says how many entries were
// read; it carries a failure exactly when fewer than 200 were; the entries read hold valid
// UTF-8 names and the others stay empty.
#include <cstdint>
#include <string_view>

#include "command/readers/layer_file.h"
#include "platform/text/utf8.h"

#include "fuzz_check.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    using namespace command::readers;
    command::Table<command::LayerEntry> table;
    const LayerFileRead r = parse_layer_file(bytes, table);
    check(r.entries_read >= 0 && r.entries_read <= kLayerCount);
    check(static_cast<bool>(r.failure) == !r.complete());
    check(table.ubound() == kLayerCount - 1);
    check(r.replaced_lines >= 0 && r.replaced_lines <= r.entries_read);
    check((r.replaced_lines == 0) == (r.first_replaced_line == 0));
    for (int32_t i = 0; i < kLayerCount; ++i) {
        const command::LayerEntry& e = table(i);
        if (r.was_read(i)) {
            check(platform::text::is_valid_utf8(e.Name));
        } else {
            check(e.Name.empty() && e.Number == 0);
        }
    }
    return 0;
}
