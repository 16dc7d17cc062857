// Work-buffer requests: copying the selection into the work buffer, clearing and counting
// it, creating primitives in it (the host's position is returned as it is: nothing is
// stamped or drawn), moving, scaling, rotating and drawing it, its bounding box, exchanging
// it with the drag data of the point input, and storing it or the drag data into the
// drawing.
#include "control/requests/families.h"
#include "control/requests/primitive_shapes.h"

namespace control::requests {

void add_work_buffer_requests(RequestTable& t) {
    t.add(
        "HostCopySelectedDataWBZ() -> I4: ZolCopySelectedDataWBZ#138(amount:I4=0) "
        "| return amount");
    t.add("HostInitWBZ(): ZolInitWBZ#139()");
    t.add("HostGetnWBZ() -> I4: ZolGetnWBZ#140(m_nSelect:I4=0) | return m_nSelect");
    for (const auto& s : kPrimitiveShapes) {
        t.add(std::string("HostSet") + s.kind + "WBZ(" + s.args + ") -> I4: ZolSet" + s.kind +
              "WBZ#" + std::to_string(s.wbz_id) + "(" + s.params + ") | return position");
    }
    t.add("HostMoveWBZ(X:R8, Y:R8): ZolMoveWBZ#150(X:R8, Y:R8, z:R8=0)");
    t.add(
        "HostScaleWBZ(xo:R8, yo:R8, zo:R8, xs:R8, ys:R8, zs:R8): "
        "ZolScaleWBZ#151(xo:R8, yo:R8, zo:R8, xs:R8, ys:R8, zs:R8)");
    t.add(
        "HostRotateWBZ(xo:R8, yo:R8, zo:R8, Angle:R8, cs:R8, ss:R8): "
        "ZolRotateWBZ#152(xo:R8, yo:R8, zo:R8, Angle:R8, cs:R8, ss:R8)");
    t.add("HostDrawWBZ(n:I4, Draw:BOOL): ZolDrawWBZ#156(n:I4, Draw:I2=t1(Draw))");
    // bLayer goes as the caller's 16-bit value; the event orders the box xmax, xmin, ymax, ymin.
    t.add(
        "HostCheckMinmaxWBZ(bLayer:I2, nStart:I4, xmax:R8, xmin:R8, ymax:R8, ymin:R8): "
        "ZolCheckMinmaxWBZ#157(bLayer:I2, nStart:I4, xmax:R8, xmin:R8, ymax:R8, ymin:R8)");

    // The store requests chain their events without looking at the answers: the old end of
    // the drawing data (iendp) and the stored amount carry the host's answers from one
    // event to the next, so that everything stored after the old end gets its creation
    // date (and, from the drag data, is selected, drawn and deselected again).
    t.add(
        "HostStoreWBZ(cRef:BOOL, cDim:BOOL, cPac:BOOL) -> I4: "
        "ZolGetiendp#102(iendp:I4=0); "
        "ZolAddWBZtoData#158(cRef:I2=t1(cRef), cDim:I2=t1(cDim), cPac:I2=t1(cPac), amount:I4=0); "
        "ZolSetCreateDateAfter#216(start:I4=iendp, mdate:I4=1) "
        "| return amount");
    t.add(
        "HostStoreGCINDrag(cRef:BOOL, cDim:BOOL, cPac:BOOL) -> I4: "
        "ZolGetiendp#102(iendp:I4=0); "
        "ZolAddGCINDragtoData#215(cRef:I2=t1(cRef), cDim:I2=t1(cDim), cPac:I2=t1(cPac), "
        "amount:I4=0); "
        "ZolSetCreateDateAfter#216(start:I4=iendp, mdate:I4=1); "
        "ZolAllSelect#106(OnOff:I2=0, Draw:I2=0); "
        "ZolSetFlagAfter#116(nAfter:I4=iendp, flag:I4=1, Switch:I2=1, amount:I4); "
        "ZolDrawSelectedData#136(Highlight:I2=0, Draw:I2=1, nStart:I4=0); "
        "ZolAllSelect#106(OnOff:I2=0, Draw:I2=0) "
        "| return amount");

    // The exchange with the drag data answers a variant holding the 32-bit amount.
    t.add(
        "HostCopyWBZtoGCINDrag() -> VAR: ZolCopyWBZtoGCINDrag#213(amount:I4=0) "
        "| return var(amount)");
    t.add(
        "HostCopyGCINDragtoWBZ() -> VAR: ZolCopyGCINDragtoWBZ#214(amount:I4=0) "
        "| return var(amount)");
    t.add("HostSetDeleteDateSelectedData(): ZolSetDeleteDateSelectedData#218(ndate:I4=1)");
}

}  // namespace control::requests
