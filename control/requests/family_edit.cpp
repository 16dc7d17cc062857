// Drawing-data edit and primitive-creation requests: select all, create primitives from
// plain coordinates, move, scale and rotate a primitive, its flag bits, drawing it
// highlighted or with its control box, bounding boxes, packing, the active-attribute
// stack, creation and deletion dates, and the selected primitives. Every flag goes out as
// 1 for true (-1) only, except the three of HostCheckMinmax, which go as 1 for any
// non-zero value; the z values the events carry go as 0.
#include "control/requests/families.h"
#include "control/requests/family_support.h"
#include "control/requests/primitive_shapes.h"
#include "control/zol_opt_cmd.h"

namespace control::requests {

using platform::com::Variant;

namespace {

// A creation request: the creation event, then, only when the host accepted the primitive
// (position 0 or more), its creation date and its drawing, both on the position the host
// answered (the same variable: a host that changes it in the date event moves the drawing).
void add_creation(RequestTable& t, const PrimitiveShape& s,
                  const std::shared_ptr<const Row>& stamp_and_draw) {
    const std::string head = std::string("HostCreate") + s.kind + "(" + s.args + ") -> I4";
    const std::string event =
        std::string("ZolSet") + s.kind + "#" + std::to_string(s.create_id) + "(" + s.params + ")";
    auto create = part(head + ": " + event + " | return position");
    t.add_custom(head + ": " + event + "; when position >= 0: " +
                     std::string(events_of(*stamp_and_draw)) + " | return position",
                 [create, stamp_and_draw](ZolOptCmd120& ctl, std::span<const ArgRef> args) {
                     int32_t position = execute(ctl, *create, args).i4_value();
                     if (position >= 0) {
                         const ArgRef pos[] = {arg(position)};
                         execute(ctl, *stamp_and_draw, pos);
                     }
                     return Variant::i4(position);
                 });
}

}  // namespace

void add_edit_requests(RequestTable& t) {
    t.add(
        "HostAllSelect(OnOff:BOOL, Draw:BOOL): "
        "ZolAllSelect#106(OnOff:I2=t1(OnOff), Draw:I2=t1(Draw))");

    const auto stamp_and_draw = part(
        "HostStampAndDraw(position:I4): ZolSetCreateDate#127(n:I4=position, mdate:I4=1); "
        "ZolDrawObject#118(n:I4=position, Draw:I2=1)");
    for (const auto& s : kPrimitiveShapes)
        add_creation(t, s, stamp_and_draw);

    t.add("HostMovePrimitive(n:I4, X:R8, Y:R8): ZolMovePrimitive#112(n:I4, X:R8, Y:R8, z:R8=0)");
    t.add(
        "HostScalePrimitive(n:I4, xo:R8, yo:R8, xs:R8, ys:R8): "
        "ZolScalePrimitive#113(n:I4, xo:R8, yo:R8, zo:R8=0, xs:R8, ys:R8, zs:R8=0)");
    t.add(
        "HostRotatePrimitive(n:I4, xo:R8, yo:R8, Angle:R8, cs:R8, ss:R8): "
        "ZolRotatePrimitive#114(n:I4, xo:R8, yo:R8, zo:R8=0, Angle:R8, cs:R8, ss:R8)");
    t.add(
        "HostSetFlag(n:I4, FlagBit:I4, Switch:BOOL): "
        "ZolSetFlag#115(n:I4, FlagBit:I4, Switch:I2=t1(Switch))");
    t.add(
        "HostSetFlagAfter(nAfter:I4, flag:I4, Switch:BOOL) -> I4: "
        "ZolSetFlagAfter#116(nAfter:I4, flag:I4, Switch:I2=t1(Switch), amount:I4=0) "
        "| return amount");
    t.add(
        "HostCheckFlag(n:I4, FlagBit:I4) -> BOOL: "
        "ZolCheckFlag#117(n:I4, FlagBit:I4, result:I2=0) | return eq1(result)");
    t.add("HostDrawHighlight(n:I4): ZolDrawHighlight#119(n:I4, Draw:I2=1)");
    t.add("HostDrawCtrlBox(n:I4, Draw:BOOL): ZolDrawCtrlBox#120(n:I4, Draw:I2=t1(Draw))");
    // The box comes first in the method, last in the event.
    t.add(
        "HostCheckMinmax(xmin:R8, ymin:R8, xmax:R8, ymax:R8, bLayer:BOOL, nStart:I4, "
        "bArcCenter:BOOL, bBlockIns:BOOL): "
        "ZolCheckMinmax#121(bLayer:I2=nz(bLayer), nStart:I4, bArcCenter:I2=nz(bArcCenter), "
        "bBlockIns:I2=nz(bBlockIns), xmin:R8, ymin:R8, zmin:R8=0, xmax:R8, ymax:R8, zmax:R8=0)");
    t.add("HostCheckMinmaxXYZ(X:R8, Y:R8): ZolCheckMinmaxXYZ#122(X:R8, Y:R8, z:R8=0)");
    t.add("HostPackData(): ZolPackData#123()");
    t.add("HostPushActiveAtr() -> BOOL: ZolPushActiveAtr#124(result:I2=0) | return eq1(result)");
    t.add("HostPopActiveAtr() -> BOOL: ZolPopActiveAtr#125(result:I2=0) | return eq1(result)");
    t.add("HostSetCreateDate(n:I4): ZolSetCreateDate#127(n:I4, mdate:I4=1)");
    t.add("HostSetDeleteDate(n:I4): ZolSetDeleteDate#128(n:I4, mdate:I4=1)");
    t.add("HostGetnSelect() -> I4: ZolGetnSelect#129(m_nSelect:I4=0) | return m_nSelect");
    t.add(
        "HostGetMinmaxSelected(xmin:R8, ymin:R8, xmax:R8, ymax:R8): "
        "ZolGetMinmaxSelected#130(xmin:R8, ymin:R8, zmin:R8=0, xmax:R8, ymax:R8, zmax:R8=0, "
        "nStart:I4=0)");
    t.add("HostDeleteSelectedData(): ZolDeleteSelectedData#134(nStart:I4=0)");
    t.add(
        "HostDrawSelectedData(Highlight:BOOL, Draw:BOOL): "
        "ZolDrawSelectedData#136(Highlight:I2=t1(Highlight), Draw:I2=t1(Draw), nStart:I4=0)");
}

}  // namespace control::requests
