// Fuzz target: any bytes as a DXF file. The reader either refuses the file with its error
// or fills the drawing; what it filled is a drawing the writer writes and the reader reads
// back to as many entities as the writer wrote.
#include <cstdint>
#include <string>
#include <string_view>

#include "host/files/dxf.h"
#include "platform/runtime/error.h"

#include "fuzz_check.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    host::Drawing d;
    host::dxf::ReadSummary summary;
    try {
        summary = host::dxf::read_text(bytes, d);
    } catch (const host::dxf::ReadError& e) {
        check(e.line() <= size + 1);
        return 0;
    }
    size_t live = 0;
    for (const auto& e : d.entities)
        live += e.live();
    check(live == summary.entities);

    size_t drawable = 0;
    d.for_each_entity([&](const host::EntityView&) { ++drawable; });
    host::Drawing back;
    const auto again = host::dxf::read_text(host::dxf::to_dxf(d), back);
    check(again.entities == drawable);
    check(again.skipped == 0);
    return 0;
}
