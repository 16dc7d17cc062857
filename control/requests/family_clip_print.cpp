// Requests of hosts from "2, 0, 2, 8" on: clipping by a rectangle into the work buffer,
// display onto a device context, the viewport, the document and view handles, the print
// commands and the print settings. Each print setting travels in one event both ways: its
// Mode sends 0 to read the setting and 1 to write it. The print flags read back are true
// for any non-zero answer (PrintLock, sent to the host as nNoPrintLock, inverted both ways)
// and go out as 1 for any non-zero value, except nRoom, which goes out as 1 for true (-1)
// only.
#include "control/requests/families.h"

namespace control::requests {

void add_clip_print_requests(RequestTable& t) {
    // The method takes nCut before nSelect; the event wants nSelect first.
    t.add(
        "HostClipByRecttoWBZ(x0:R8, y0:R8, x1:R8, y1:R8, nCut:BOOL, nSelect:BOOL) -> I4 "
        "gate \"2, 0, 2, 8\": "
        "ZolClipByRecttoWBZ#319(ndata:I4=0, x0:R8, y0:R8, x1:R8, y1:R8, "
        "nSelect:I2=t1(nSelect), nCut:I2=t1(nCut)) | return ndata");
    // The one parameter of the whole interface passed by value: the host cannot write back.
    t.add("HostMPZDisplay(hDC:I4) gate \"2, 0, 2, 8\": ZolMPZDisplay#320(hDC:I4val)");
    t.add(
        "HostSetViewPort(x1:I4, y1:I4, x2:I4, y2:I4) gate \"2, 0, 2, 8\": "
        "ZolSetViewPort#321(x1:I4, y1:I4, x2:I4, y2:I4)");
    t.add(
        "HostGetDocument() -> I4 gate \"2, 0, 2, 8\": ZolGetDocument#322(pDoc:I4=0) "
        "| return pDoc");
    t.add(
        "HostSetActiveDocument(pDoc:I4) -> BOOL gate \"2, 0, 2, 8\": "
        "ZolSetActiveDocument#324(pDoc:I4, result:I2=0) | return ne0(result)");
    t.add(
        "HostSetActiveView(pView:I4, nShow:BOOL) -> BOOL gate \"2, 0, 2, 8\": "
        "ZolSetActiveView#325(pView:I4, nShow:I2=t1(nShow), result:I2=0) "
        "| return ne0(result)");

    // The host's command ids 0xE106, 0xE108 and 0xE109, read as signed 16-bit numbers and
    // sent as 32 bits.
    t.add("HostSendPrintSetup() gate \"2, 0, 2, 8\": ZolSendMessage#326(nwParam:I4=-7930)");
    t.add("HostSendPrintDirect() gate \"2, 0, 2, 8\": ZolSendMessage#326(nwParam:I4=-7928)");
    t.add("HostSendPrintPreview() gate \"2, 0, 2, 8\": ZolSendMessage#326(nwParam:I4=-7927)");

    t.add(
        "HostGetPrintColor(ColorMode:I4, nWidthColor:BOOL) gate \"2, 0, 2, 8\": "
        "ZolPrintColor#327(Mode:I4=0, ColorMode:I4, nWidthColor:I2=0) "
        "| out nWidthColor=ne0(local.nWidthColor)");
    t.add(
        "HostSetPrintColor(ColorMode:I4, nWidthColor:BOOL) gate \"2, 0, 2, 8\": "
        "ZolPrintColor#327(Mode:I4=1, ColorMode:I4, nWidthColor:I2=nz(nWidthColor))");
    t.add(
        "HostGetPrintMargin(nRoom:BOOL, dBottom:R8, dLeft:R8, dRight:R8, dTop:R8) "
        "gate \"2, 0, 2, 8\": "
        "ZolPrintMargin#328(Mode:I4=0, nRoom:I4=0, dBottom:R8, dLeft:R8, dRight:R8, dTop:R8) "
        "| out nRoom=ne0(local.nRoom)");
    t.add(
        "HostSetPrintMargin(nRoom:BOOL, dBottom:R8, dLeft:R8, dRight:R8, dTop:R8) "
        "gate \"2, 0, 2, 8\": "
        "ZolPrintMargin#328(Mode:I4=1, nRoom:I4=t1(nRoom), dBottom:R8, dLeft:R8, dRight:R8, "
        "dTop:R8)");
    t.add(
        "HostGetPrintScale(ScaleMode:I4, PlotScalePrint:R8, nPrintDivide:BOOL, "
        "OverWrapPrint:R8) gate \"2, 0, 2, 8\": "
        "ZolPrintScale#329(Mode:I4=0, ScaleMode:I4, PlotScalePrint:R8, nPrintDivide:I2=0, "
        "OverWrapPrint:R8) | out nPrintDivide=ne0(local.nPrintDivide)");
    t.add(
        "HostSetPrintScale(ScaleMode:I4, PlotScalePrint:R8, nPrintDivide:BOOL, "
        "OverWrapPrint:R8) gate \"2, 0, 2, 8\": "
        "ZolPrintScale#329(Mode:I4=1, ScaleMode:I4, PlotScalePrint:R8, "
        "nPrintDivide:I2=nz(nPrintDivide), OverWrapPrint:R8)");
    t.add(
        "HostGetPrintMode(PrintLock:BOOL, nPrintReduce:BOOL, nPrintQuick:BOOL, "
        "nRotate90:BOOL) gate \"2, 0, 2, 8\": "
        "ZolPrintMode#330(Mode:I4=0, nNoPrintLock:I2=0, nPrintReduce:I2=0, nPrintQuick:I2=0, "
        "nRotate90:I2=0) "
        "| out PrintLock=eq0(nNoPrintLock), out nPrintReduce=ne0(local.nPrintReduce), "
        "out nPrintQuick=ne0(local.nPrintQuick), out nRotate90=ne0(local.nRotate90)");
    t.add(
        "HostSetPrintMode(PrintLock:BOOL, nPrintReduce:BOOL, nPrintQuick:BOOL, "
        "nRotate90:BOOL) gate \"2, 0, 2, 8\": "
        "ZolPrintMode#330(Mode:I4=1, nNoPrintLock:I2=z(PrintLock), "
        "nPrintReduce:I2=nz(nPrintReduce), nPrintQuick:I2=nz(nPrintQuick), "
        "nRotate90:I2=nz(nRotate90))");
    t.add(
        "HostGetPrintPosition(PositionFlag:I4, nPosition:I4) gate \"2, 0, 2, 8\": "
        "ZolPrintPosition#331(Mode:I4=0, PositionFlag:I4, nPosition:I4)");
    t.add(
        "HostSetPrintPosition(PositionFlag:I4, nPosition:I4) gate \"2, 0, 2, 8\": "
        "ZolPrintPosition#331(Mode:I4=1, PositionFlag:I4, nPosition:I4)");
    t.add(
        "HostGetPrintArea(nPrintArea:BOOL, dPrintX1:R8, dPrintY1:R8, dPrintX2:R8, "
        "dPrintY2:R8) gate \"2, 0, 2, 8\": "
        "ZolPrintArea#332(Mode:I4=0, nPrintArea:I2=0, dPrintX1:R8, dPrintY1:R8, dPrintX2:R8, "
        "dPrintY2:R8) | out nPrintArea=ne0(local.nPrintArea)");
    t.add(
        "HostSetPrintArea(nPrintArea:BOOL, dPrintX1:R8, dPrintY1:R8, dPrintX2:R8, "
        "dPrintY2:R8) gate \"2, 0, 2, 8\": "
        "ZolPrintArea#332(Mode:I4=1, nPrintArea:I2=nz(nPrintArea), dPrintX1:R8, dPrintY1:R8, "
        "dPrintX2:R8, dPrintY2:R8)");
}

}  // namespace control::requests
