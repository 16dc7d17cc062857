// View, coordinate-conversion, grid and snap requests: the host's window rectangles, its
// ratio and scale pairs, the clipping rectangle, the grid and the draft settings, the
// conversions between the host's coordinate systems, and its rectangle-draft and
// shift-snap services. Values handed through are the caller's variables, so the host's
// answers land there; the switches read back are true only for an answer of exactly 1.
#include "control/requests/families.h"

namespace control::requests {

void add_view_requests(RequestTable& t) {
    t.add(
        "HostGetWindowVRect(xwl:R8, ywt:R8, xwr:R8, ywb:R8): "
        "ZolGetWindowVRect#168(xwl:R8, ywt:R8, xwr:R8, ywb:R8)");
    t.add(
        "HostGetWindowSRect(ixwl:R8, iywt:R8, ixwr:R8, iywb:R8): "
        "ZolGetWindowSRect#169(ixwl:R8, iywt:R8, ixwr:R8, iywb:R8)");
    t.add("HostGetratio() -> R8: ZolGetratio#170(ratio:R8=0) | return ratio");
    t.add("HostGetVS(vs1:R8, vs2:R8): ZolGetVS#171(vs1:R8, vs2:R8)");
    t.add("HostGetSV(sv1:R8, sv2:R8): ZolGetSV#172(sv1:R8, sv2:R8)");
    t.add(
        "HostGetClippingRect(xcl:R8, ycb:R8, xcr:R8, yct:R8): "
        "ZolGetClippingRect#173(xcl:R8, ycb:R8, xcr:R8, yct:R8)");

    t.add("HostGetGrid(m_GridX:R8, m_GridY:R8): ZolGetGrid#174(m_GridX:R8, m_GridY:R8)");
    t.add("HostSetGrid(m_GridX:R8, m_GridY:R8): ZolSetGrid#175(m_GridX:R8, m_GridY:R8)");
    t.add(
        "HostGetGridOrg(m_GridXOrg:R8, m_GridYOrg:R8): "
        "ZolGetGridOrg#176(m_GridXOrg:R8, m_GridYOrg:R8)");
    t.add(
        "HostSetGridOrg(m_GridXOrg:R8, m_GridYOrg:R8): "
        "ZolSetGridOrg#177(m_GridXOrg:R8, m_GridYOrg:R8)");
    // The grid colour is not a colour-table entry: it comes back unmasked.
    t.add("HostGetGridColor() -> I4: ZolGetGridColor#178(m_GridColor:I4=0) | return m_GridColor");
    t.add("HostSetGridColor(m_GridColor:I4): ZolSetGridColor#179(m_GridColor:I4)");
    t.add(
        "HostGetGridDisp() -> BOOL: ZolGetGridDisp#180(m_GridDisp:I2=0) "
        "| return eq1(m_GridDisp)");
    t.add("HostSetGridDisp(m_GridDisp:BOOL): ZolSetGridDisp#181(m_GridDisp:I2=t1(m_GridDisp))");

    t.add(
        "HostGetDraftEnable() -> BOOL: ZolGetDraftEnable#182(m_DraftEnable:I2=0) "
        "| return eq1(m_DraftEnable)");
    t.add(
        "HostSetDraftEnable(m_DraftEnable:BOOL): "
        "ZolSetDraftEnable#183(m_DraftEnable:I2=t1(m_DraftEnable))");
    t.add(
        "HostGetDraftAngle() -> R8: ZolGetDraftAngle#186(m_DraftAngle:R8=0) "
        "| return m_DraftAngle");
    t.add("HostSetDraftAngle(m_DraftAngle:R8): ZolSetDraftAngle#187(m_DraftAngle:R8)");
    t.add(
        "HostGetDraftObject() -> I4: ZolGetDraftObject#247(DraftObject:I4=0) "
        "| return DraftObject");
    t.add("HostSetDraftObject(DraftObject:I4): ZolSetDraftObject#248(DraftObject:I4)");
    t.add("HostGettrans() -> I4: ZolGettrans#188(trans:I4=0) | return trans");
    t.add("HostSettrans(trans:I4): ZolSettrans#189(trans:I4)");

    t.add("HostWDConv(wx:R8, wy:R8, DX:R8, DY:R8): ZolWDConv#190(wx:R8, wy:R8, DX:R8, DY:R8)");
    t.add("HostDWConv(DX:R8, DY:R8, wx:R8, wy:R8): ZolDWConv#191(DX:R8, DY:R8, wx:R8, wy:R8)");
    t.add(
        "HostVSConv(X:R8, Y:R8, sx:R8, sy:R8, nFlag:I4): "
        "ZolVSConv#249(X:R8, Y:R8, sx:R8, sy:R8, nFlag:I4)");
    t.add(
        "HostSVConv(sx:R8, sy:R8, X:R8, Y:R8, nFlag:I4): "
        "ZolSVConv#250(sx:R8, sy:R8, X:R8, Y:R8, nFlag:I4)");

    t.add(
        "HostGRectangleDraft(x1:R8, y1:R8, x2:R8, y2:R8): "
        "ZolGRectangleDraft#192(x1:R8, y1:R8, x2:R8, y2:R8)");
    t.add(
        "HostMakeShiftRubberSnap(x0:R8, y0:R8, x1:R8, y1:R8, X:R8, Y:R8): "
        "ZolMakeShiftRubberSnap#193(x0:R8, y0:R8, x1:R8, y1:R8, X:R8, Y:R8)");
    t.add(
        "HostMakeShiftRectSnap(x0:R8, y0:R8, x1:R8, y1:R8, X:R8, Y:R8): "
        "ZolMakeShiftRectSnap#194(x0:R8, y0:R8, x1:R8, y1:R8, X:R8, Y:R8)");
}

}  // namespace control::requests
