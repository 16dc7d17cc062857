// Fuzz target: any bytes as a DXF file. The reader either refuses the file with its error,
// leaving the drawing as it was, or fills the drawing; what it filled is a drawing the
// writer writes and the reader reads back to the same entities: each of its kind, on its
// layer, in its colour, line type and width, with its text and reference point, and the
// layers they lie on with their names, colours and line types.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/files/dxf.h"
#include "platform/runtime/error.h"

#include "fuzz_check.h"

using fuzz::check;

namespace {

// What the round trip keeps of an entity.
struct Kept {
    int32_t kind, layer, color, ltype, width, flag;
    int16_t genten;
    std::string text;

    bool operator==(const Kept&) const = default;
};

std::vector<Kept> kept(const host::Drawing& d) {
    std::vector<Kept> out;
    d.for_each_entity([&](const host::EntityView& v) {
        out.push_back({v.kind, v.layer, v.color, v.ltype, v.width,
                       v.flag & ~host::Record::kSelected, v.genten, std::string(v.text)});
    });
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    host::Drawing d;
    host::dxf::ReadSummary summary;
    try {
        summary = host::dxf::read_text(bytes, d);
    } catch (const host::dxf::ReadError& e) {
        check(e.line() <= size + 1);
        check(d.entities.size() == 0);  // nothing of a refused file is kept
        return 0;
    }
    size_t live = 0;
    for (const auto& e : d.entities)
        live += e.live();
    check(live == summary.entities);

    host::Drawing back;
    const auto again = host::dxf::read_text(host::dxf::to_dxf(d), back);
    check(again.skipped == 0);
    const std::vector<Kept> was = kept(d), is = kept(back);
    check(again.entities == was.size());
    check(is == was);
    for (const Kept& e : was) {
        const host::LayerEntry *l = d.layer(e.layer), *b = back.layer(e.layer);
        check(!l == !b);
        if (!l) continue;
        check(b->Name == l->Name);
        check(b->ColorNo == l->ColorNo);
        check(b->LTypeNo == l->LTypeNo);
        check(b->flag == l->flag);
    }
    return 0;
}
