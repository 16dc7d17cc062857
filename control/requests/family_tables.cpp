// Drawing tables and pick dialogs: one entry of the host's line-type and pen-width tables
// by number, the host's pick dialogs for a layer, colour, line type, pen width or a whole
// attribute set (shown at the caller's X, Y), and the start of a pick of points from the
// drawing, whose end the host reports later through ZolFromDrawingEnd.
#include "control/requests/families.h"

namespace control::requests {

void add_tables_requests(RequestTable& t) {
    // Of the whole line-type entry only the pen style is returned.
    t.add(
        "HostGetLtypePenStyle(No:I4) -> I4: ZolGetLtypeStr#228(No:I4, id:I4=0, flag:I4=0, "
        "PenStyle:I4=0, Pen00:I4=0, Pen01:I4=0, Pen02:I4=0, Pen03:I4=0, Pen04:I4=0, Pen05:I4=0, "
        "Pen06:I4=0, Pen07:I4=0, Pen08:I4=0, Pen09:I4=0, Pen10:I4=0, Pen11:I4=0, Pen12:I4=0, "
        "Pen13:I4=0, Name:BSTR=\"\") | return PenStyle");
    // The same event twice, differing only in the answer returned.
    t.add(
        "HostGetWidthName(No:I4) -> BSTR: ZolGetWidthStr#229(No:I4, id:I4=0, flag:I4=0, "
        "PenWidth:I4=0, PenWidthDot:I4=0, Name:BSTR=\"\") | return Name");
    t.add(
        "HostGetPenWidth(No:I4) -> I4: ZolGetWidthStr#229(No:I4, id:I4=0, flag:I4=0, "
        "PenWidth:I4=0, PenWidthDot:I4=0, Name:BSTR=\"\") | return PenWidth");
    t.add(
        "HostGetLayerfromDialog(X:I4, Y:I4) -> I4: ZolGetLayerfromDialog#230(X:I4, Y:I4, "
        "No:I4=0) | return No");
    // sw 1 asks for the RGB value too; it lands unmasked in the caller's rgb.
    t.add(
        "HostGetColorRgbfromDialog(X:I4, Y:I4, rgb:I4) -> I4: ZolGetColorfromDialog#231(X:I4, "
        "Y:I4, sw:I4=1, rgb:I4, No:I4=0) | return No");
    t.add(
        "HostGetLtypefromDialog(X:I4, Y:I4) -> I4: ZolGetLtypefromDialog#232(X:I4, Y:I4, "
        "No:I4=0) | return No");
    t.add(
        "HostGetWidthfromDialog(X:I4, Y:I4) -> I4: ZolGetWidthfromDialog#233(X:I4, Y:I4, "
        "No:I4=0) | return No");
    // The attributes come back in the caller's variables; the result is the host's 16-bit
    // value, not a Boolean.
    t.add(
        "HostAtrfromDialog(Layer:I4, color:I4, ltype:I4, width:I4, group:I4, segment:I4, "
        "Height:R8, Thickness:R8, fillcolor:I4, page:I4, Name:BSTR) -> I2: "
        "ZolAtrfromDialog#234(Layer:I4, color:I4, ltype:I4, width:I4, group:I4, segment:I4, "
        "Height:R8, Thickness:R8, fillcolor:I4, page:I4, Name:BSTR, result:I2=0) "
        "| return result");
    t.add(
        "HostFromDrawingStart(nPoint:I4, bSnap:BOOL): ZolFromDrawingStart#235(nPoint:I4, "
        "bSnap:I2=t1(bSnap))");
}

}  // namespace control::requests
