// Data dump, selection (by rectangle, window, crossing, attribute), the snap search, three
// fixed window messages, the drawing's path name, searches by dimension number and by
// attributes, changing the selection's attributes, dimension text, the last point and the
// popup menu. All but the window messages need a newer host.
#include <string>

#include "control/requests/families.h"

namespace control::requests {

// Rows follow ascending event ids, from 341 to 362 with 354 and 355 absent. Each gate names a host
// version in quotes.
void add_selection_requests(RequestTable& t) {
    // Three requests share event 341 and differ only in the fixed target 0, 1 or 2.
    t.add("HostDumpData0() gate \"2, 0, 2, 9\": ZolDumpData#341(target:I4=0)");
    t.add("HostDumpData1() gate \"2, 0, 2, 9\": ZolDumpData#341(target:I4=1)");
    t.add("HostDumpData2() gate \"2, 0, 2, 9\": ZolDumpData#341(target:I4=2)");
    t.add(
        "HostSelectObject(x1:R8, y1:R8, x2:R8, y2:R8, Mode:I4) gate \"2, 0, 2, 9\": "
        "ZolSelectObject#342(x1:R8, y1:R8, x2:R8, y2:R8, Mode:I4)");
    // pz has no caller argument and always goes as 0. WakuIgnore is sent as the caller's I2
    // unchanged.
    t.add(
        "HostSearchSnap(X:R8, Y:R8, px:R8, py:R8, WakuIgnore:I2) gate \"2, 0, 2, 9\": "
        "ZolSearchSnap#343(X:R8, Y:R8, px:R8, py:R8, pz:R8=0, WakuIgnore:I2)");

    // WM_USER + 26, + 23 and + 15, on any host.
    t.add(
        "HostWndSendMessage1050(): "
        "ZolWndSendMessage#344(message:I4=1050, nwParam:I4=0, nlParam:I4=0)");
    // The same event 344 as above, with only message changed. Both parameters stay 0.
    t.add(
        "HostWndSendMessage1047(): "
        "ZolWndSendMessage#344(message:I4=1047, nwParam:I4=0, nlParam:I4=0)");
    t.add(
        "HostWndSendMessage1039(): "
        "ZolWndSendMessage#344(message:I4=1039, nwParam:I4=0, nlParam:I4=0)");

    // This row alone carries the gate 2, 0, 3, 1. AddToMRU goes through t1 as an I2.
    t.add(
        "HostSetPathName(PathName:BSTR, AddToMRU:BOOL) gate \"2, 0, 3, 1\": "
        "ZolSetPathName#345(PathName:BSTR, AddToMRU:I2=t1(AddToMRU))");

    // The window selections send Draw and answer in 32-bit integers.
    t.add(
        "HostSelectWindow(x1:R8, y1:R8, x2:R8, y2:R8, Mode:I4, Draw:BOOL) -> BOOL "
        "gate \"2, 0, 3, 3\": "
        "ZolSelectWindow#346(x1:R8, y1:R8, x2:R8, y2:R8, Mode:I4, Draw:I4=t1(Draw), "
        "result:I4=0) | return eq1(result)");
    // The same layout as HostSelectWindow, fired as event 347.
    t.add(
        "HostSelectCross(x1:R8, y1:R8, x2:R8, y2:R8, Mode:I4, Draw:BOOL) -> BOOL "
        "gate \"2, 0, 3, 3\": "
        "ZolSelectCross#347(x1:R8, y1:R8, x2:R8, y2:R8, Mode:I4, Draw:I4=t1(Draw), "
        "result:I4=0) | return eq1(result)");
    // Event 348, same arguments and same eq1 answer as the two window selections above.
    t.add(
        "HostSelectCrossLine(x1:R8, y1:R8, x2:R8, y2:R8, Mode:I4, Draw:BOOL) -> BOOL "
        "gate \"2, 0, 3, 3\": "
        "ZolSelectCrossLine#348(x1:R8, y1:R8, x2:R8, y2:R8, Mode:I4, Draw:I4=t1(Draw), "
        "result:I4=0) | return eq1(result)");
    // Draw is widened through t1 as in the window selections. No answer is read back.
    t.add(
        "HostSetSelectFlagByAttrib(AtrMode:I4, AtrValue:I4, Mode:I4, Draw:BOOL) "
        "gate \"2, 0, 3, 3\": "
        "ZolSetSelectFlagByAttrib#349(AtrMode:I4, AtrValue:I4, Mode:I4, Draw:I4=t1(Draw))");

    // result is preset to 0 and returned unchanged.
    t.add(
        "HostSearchTextDimAtr(DimNo:I4, nStart:I4) -> I4 gate \"2, 0, 3, 3\": "
        "ZolSearchTextDimAtr#350(DimNo:I4, nStart:I4, result:I4=0) | return result");
    t.add(
        "HostSearchEntityDimAtr(DimNo:I4, nStart:I4) -> I4 gate \"2, 0, 3, 3\": "
        "ZolSearchEntityDimAtr#351(DimNo:I4, nStart:I4, result:I4=0) | return result");
    // No answer is read back, so the request returns nothing.
    t.add(
        "HostChangeSelectedAtr(AtrMode:I4, AtrValue:I4) gate \"2, 0, 3, 3\": "
        "ZolChangeSelectedAtr#352(AtrMode:I4, AtrValue:I4)");
    t.add(
        "HostChangeSelectedAtrWBZ(AtrMode:I4, AtrValue:I4) gate \"2, 0, 3, 3\": "
        "ZolChangeSelectedAtrWBZ#353(AtrMode:I4, AtrValue:I4)");
    // nStart follows the attribute pair. result starts at 0.
    t.add(
        "HostSearchByAttrib(AtrMode:I4, AtrValue:I4, nStart:I4) -> I4 gate \"2, 0, 3, 3\": "
        "ZolSearchByAttrib#356(AtrMode:I4, AtrValue:I4, nStart:I4, result:I4=0) "
        "| return result");
    t.add(
        "HostSearchByAttribWBZ(AtrMode:I4, AtrValue:I4, nStart:I4) -> I4 "
        "gate \"2, 0, 3, 3\": "
        "ZolSearchByAttribWBZ#357(AtrMode:I4, AtrValue:I4, nStart:I4, result:I4=0) "
        "| return result");
    // atrflag and AtrSegment have no argument: they always go as 0.
    t.add(
        "HostSearchByMultiAttrib(nStart:I4, atrid:I4, AtrLayer:I4, AtrColor:I4, AtrLtype:I4, "
        "AtrWidth:I4, AtrPage:I4, AtrGroup:I4, AtrDim:I4) -> I4 gate \"2, 0, 3, 3\": "
        "ZolSearchByMultiAttrib#358(nStart:I4, atrid:I4, atrflag:I4=0, AtrLayer:I4, "
        "AtrSegment:I4=0, AtrColor:I4, AtrLtype:I4, AtrWidth:I4, AtrPage:I4, AtrGroup:I4, "
        "AtrDim:I4, result:I4=0) | return result");
    // The WBZ twin of event 358, with the same layout and the same two fixed zeros.
    t.add(
        "HostSearchByMultiAttribWBZ(nStart:I4, atrid:I4, AtrLayer:I4, AtrColor:I4, "
        "AtrLtype:I4, AtrWidth:I4, AtrPage:I4, AtrGroup:I4, AtrDim:I4) -> I4 "
        "gate \"2, 0, 3, 3\": "
        "ZolSearchByMultiAttribWBZ#359(nStart:I4, atrid:I4, atrflag:I4=0, AtrLayer:I4, "
        "AtrSegment:I4=0, AtrColor:I4, AtrLtype:I4, AtrWidth:I4, AtrPage:I4, AtrGroup:I4, "
        "AtrDim:I4, result:I4=0) | return result");

    // The text comes back as the host left it, untrimmed: 79 blanks from a host that wrote
    // nothing.
    const std::string blanks(79, ' ');
    // Three flags are widened to I4 through t1. nodec and Unit go as the caller's I4.
    t.add(
        "HostSetDimentionText(Value:R8, nRound:BOOL, nComma:BOOL, nHideZero:BOOL, nodec:I4, "
        "Unit:I4) -> BSTR gate \"2, 0, 3, 3\": "
        "ZolSetDimentionText#360(Value:R8, nRound:I4=t1(nRound), nComma:I4=t1(nComma), "
        "nHideZero:I4=t1(nHideZero), nodec:I4, Unit:I4, result:BSTR=\"" +
        blanks + "\") | return result");
    // z goes as given, next to X and Y.
    t.add("HostSetLP(X:R8, Y:R8, z:R8) gate \"2, 0, 3, 3\": ZolSetLP#361(X:R8, Y:R8, z:R8)");
    // nShow is sent as a 32-bit value through t1.
    t.add(
        "HostShowPopupMenu(nShow:BOOL) gate \"2, 0, 3, 3\": "
        "ZolShowPopupMenu#362(nShow:I4=t1(nShow))");
}

}  // namespace control::requests
