// Packing the work buffer, the work-buffer searches (always with nPackage), selection by
// window with end points, and clipping by a polygon into the work buffer, whose vertices
// reach the host one by one through its list of double values.
#include <array>
#include <vector>

#include "control/requests/families.h"
#include "control/requests/family_support.h"
#include "control/zol_opt_cmd.h"
#include "platform/runtime/error.h"

namespace control::requests {

using platform::com::Variant;

namespace {

constexpr platform::com::DispId kZolAddADouble = 371;

// HostClipByPolygon(n, xs, ys, nCut, nSelect): the vertices 0 to n (n + 1 of them, none when
// n is negative) go to the host, each in its own event, then the clip with ndata = n.
// Both arrays must hold every index from 0 to n; that is checked before the first event,
// so a short array fails with error 9 without handing the host half a polygon.
void add_clip_by_polygon(RequestTable& t) {
    const std::string head = "HostClipByPolygon(n:I4, xs:R8[], ys:R8[], nCut:BOOL, nSelect:BOOL)";
    const std::string signature = head + " -> I4";
    auto init = part(head + ": ZolInitADouble#367()");
    auto clip = part(signature +
                     ": ZolClipByPolytoWBZ#372(ndata:I4=n, nSelect:I4=t1(nSelect), "
                     "nCut:I4=t1(nCut), result:I4=0) | return result");
    t.add_custom(
        signature + ": " + std::string(events_of(*init)) +
            "; for i = 0 to n: ZolAddADouble#371(d1:R8=xs(i), d2:R8=ys(i), d3:R8=0, d4:R8=0, "
            "d5:R8=0, d6:R8=0, position:I4); " +
            std::string(events_of(*clip)) +
            "; error 9 before any event when xs or ys lacks "
            "an index of 0 to n",
        [init, clip](ZolOptCmd120& ctl, std::span<const ArgRef> args) {
            const int32_t n = var<int32_t>(args[0]);
            auto& xs = var<std::vector<double>>(args[1]);
            auto& ys = var<std::vector<double>>(args[2]);
            const int64_t count = static_cast<int64_t>(n) + 1;
            if (count > 0 && (static_cast<int64_t>(xs.size()) < count ||
                              static_cast<int64_t>(ys.size()) < count)) {
                throw platform::runtime::RuntimeError(9);
            }
            execute(ctl, *init, args);
            // position is one variable for every vertex; d3 to d6 start at 0 each time.
            int32_t position = 0;
            for (int64_t i = 0; i < count; ++i) {
                double d3 = 0, d4 = 0, d5 = 0, d6 = 0;
                const auto k = static_cast<size_t>(i);
                // Last parameter first: the elements themselves go by reference.
                std::array<Variant, 7> argv = {Variant::ref(position), Variant::ref(d6),
                                               Variant::ref(d5),       Variant::ref(d4),
                                               Variant::ref(d3),       Variant::ref(ys[k]),
                                               Variant::ref(xs[k])};
                ctl.fire(kZolAddADouble, argv);
            }
            return execute(ctl, *clip, args);
        });
}

}  // namespace

void add_wbz_pack_requests(RequestTable& t) {
    t.add("HostPackDataWBZ() gate \"2, 0, 3, 3\": ZolPackDataWBZ#363()");
    t.add(
        "HostSearchPrimitiveWBZ(X:R8, Y:R8, sel:I2, locklayer:I2, range:BOOL, start:I4, "
        "nPackage:BOOL) -> I4 gate \"2, 0, 3, 4\": "
        "ZolSearchPrimitiveWBZ#364(X:R8, Y:R8, sel:I4=widen(sel), "
        "locklayer:I4=widen(locklayer), range:I2=t1(range), start:I4, "
        "nPackage:I2=t1(nPackage), position:I4=0) | return position");
    t.add(
        "HostSearchPrimitiveModeWBZ(Mode:I4, X:R8, Y:R8, sel:I2, locklayer:I2, range:BOOL, "
        "start:I4, nPackage:BOOL) -> I4 gate \"2, 0, 3, 4\": "
        "ZolSearchPrimitiveModeWBZ#365(Mode:I4, X:R8, Y:R8, sel:I4=widen(sel), "
        "locklayer:I4=widen(locklayer), range:I2=t1(range), start:I4, "
        "nPackage:I2=t1(nPackage), position:I4=0) | return position");
    t.add(
        "HostSelectWindowEndPoint(x1:R8, y1:R8, x2:R8, y2:R8, Mode:I4, Draw:BOOL) -> BOOL "
        "gate \"2, 0, 3, 4\": "
        "ZolSelectWindowEndPoint#366(x1:R8, y1:R8, x2:R8, y2:R8, Mode:I4, Draw:I4=t1(Draw), "
        "result:I4=0) | return eq1(result)");
    add_clip_by_polygon(t);
}

}  // namespace control::requests
