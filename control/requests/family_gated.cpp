// Requests of newer hosts, each behind the minimum version it needs: OLE-link update,
// extents of a primitive and of the window, deletion in the work buffer, undo and redo,
// the fill and draw modes, the wait cursor, the drawing's path name, key and mouse input,
// the selection confirmation setting, whether a file is open, and the origin.
#include "control/requests/families.h"
#include "control/requests/family_support.h"
#include "control/zol_opt_cmd.h"

namespace control::requests {

void add_gated_requests(RequestTable& t) {
    t.add("HostUpdateOleLink() gate \"2, 0, 1, 7\": ZolUpdateOleLink#286()");
    t.add(
        "HostGetMinmaxPrimitive(n:I4, xmin:R8, ymin:R8, xmax:R8, ymax:R8, ArcCenter:BOOL, "
        "BlockIns:BOOL) gate \"2, 0, 1, 7\": "
        "ZolGetMinmaxPrimitive#287(n:I4, xmin:R8, ymin:R8, zmin:R8=0, xmax:R8, ymax:R8, "
        "zmax:R8=0, ArcCenter:I2=t1(ArcCenter), BlockIns:I2=t1(BlockIns))");
    t.add(
        "HostDeleteDataWBZ(n:I4) -> BOOL gate \"2, 0, 1, 7\": "
        "ZolDeleteDataWBZ#288(n:I4, result:I2=0) | return ne0(result)");
    t.add("HostUndo() gate \"2, 0, 1, 7\": ZolUndo#289()");
    t.add("HostRedo() gate \"2, 0, 1, 7\": ZolRedo#290()");
    t.add(
        "HostGetFillPoly() -> BOOL gate \"2, 0, 1, 7\": "
        "ZolGetFillPoly#291(m_FillPoly:I2=0) | return eq1(m_FillPoly)");
    t.add(
        "HostSetFillPoly(m_FillPoly:BOOL) gate \"2, 0, 1, 7\": "
        "ZolSetFillPoly#292(m_FillPoly:I2=t1(m_FillPoly))");
    t.add(
        "HostGetDrawOR() -> BOOL gate \"2, 0, 1, 7\": "
        "ZolGetDrawOR#293(m_DrawOR:I2=0) | return eq1(m_DrawOR)");
    t.add(
        "HostSetDrawOR(m_DrawOR:BOOL) gate \"2, 0, 1, 7\": "
        "ZolSetDrawOR#294(m_DrawOR:I2=t1(m_DrawOR))");
    t.add(
        "HostGetPaintOR() -> BOOL gate \"2, 0, 1, 7\": "
        "ZolGetPaintOR#295(m_PaintOR:I2=0) | return eq1(m_PaintOR)");
    t.add(
        "HostSetPaintOR(m_PaintOR:BOOL) gate \"2, 0, 1, 7\": "
        "ZolSetPaintOR#296(m_PaintOR:I2=t1(m_PaintOR))");
    t.add(
        "HostGetWindowExtents(xmin:R8, ymin:R8, xmax:R8, ymax:R8) gate \"2, 0, 1, 7\": "
        "ZolGetWindowExtents#299(xmin:R8, ymin:R8, zmin:R8=0, xmax:R8, ymax:R8, zmax:R8=0)");

    t.add("HostWaitCursor(sw:BOOL) gate \"2, 0, 1, 9\": ZolWaitCursor#300(sw:I2=t1(sw))");
    t.add(
        "HostGetPathName(PathName:BSTR) -> BOOL gate \"2, 0, 1, 9\": "
        "ZolGetPathName#301(PathName:BSTR, result:I2=0) | return eq1(result)");
    t.add(
        "HostGetAsyncKeyState(nVirtKey:I2) -> BOOL gate \"2, 0, 1, 9\": "
        "ZolGetAsyncKeyState#302(nVirtKey:I2, result:I2=0) | return eq1(result)");
    t.add(
        "HostGetSelectKakunin() -> I4 gate \"2, 0, 1, 9\": "
        "ZolGetSelectKakunin#303(m_SelectKakunin:I4=0) | return m_SelectKakunin");
    t.add(
        "HostSetSelectKakunin(m_SelectKakunin:I4) gate \"2, 0, 1, 9\": "
        "ZolSetSelectKakunin#304(m_SelectKakunin:I4)");
    // Despite their names these two send the setting and read nothing back.
    t.add(
        "HostGetMouseEvent(m_bGetMouseEvent:BOOL) gate \"2, 0, 1, 9\": "
        "ZolGetMouseEvent#305(m_bGetMouseEvent:I2=t1(m_bGetMouseEvent))");
    t.add(
        "HostGetKeyEvent(m_bGetKeyEvent:BOOL) gate \"2, 0, 1, 9\": "
        "ZolGetKeyEvent#306(m_bGetKeyEvent:I2=t1(m_bGetKeyEvent))");
    t.add(
        "HostInterruptExec(CommandName:BSTR, nExit:BOOL, Mode:I4) gate \"2, 0, 1, 9\": "
        "ZolInterruptExec#307(CommandName:BSTR, nExit:I2=t1(nExit), Mode:I4)");
    t.add("HostClearKeyBuf() gate \"2, 0, 2, 0\": ZolClearKeyBuf#308()");

    // After its gate the request clears both of the caller's flags, and asks the host only
    // about a named file.
    auto opened = part(
        "HostOpenedFile(FileName:BSTR, nOpen:BOOL, nVisible:BOOL): "
        "ZolOpenedFile#309(FileName:BSTR, nOpen:I2=0, nVisible:I2=0) "
        "| out nOpen=ne0(local.nOpen), out nVisible=ne0(local.nVisible)");
    t.add_custom(
        "HostOpenedFile(FileName:BSTR, nOpen:BOOL, nVisible:BOOL) gate \"2, 0, 2, 1\": "
        "nOpen and nVisible False; when FileName is not empty: " +
            std::string(events_of(*opened)),
        [opened](ZolOptCmd120& ctl, std::span<const ArgRef> args) {
            var<int16_t>(args[1]) = platform::com::kFalse;
            var<int16_t>(args[2]) = platform::com::kFalse;
            if (!var<std::string>(args[0]).empty()) execute(ctl, *opened, args);
            return platform::com::Variant();
        });

    t.add(
        "HostGetOrg(m_xOrg:R8, m_yOrg:R8) gate \"2, 0, 2, 3\": "
        "ZolGetOrg#310(m_xOrg:R8, m_yOrg:R8)");
}

}  // namespace control::requests
