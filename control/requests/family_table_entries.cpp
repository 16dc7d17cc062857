// Table-entry requests of the colour, line-type and line-width tables. The host offers an
// entry only as a whole record, so a setter reads the entry (the caller's number, every
// other field into a local) and writes it back with only its own fields replaced. The
// setters look at nothing the host answered: the write follows the read even when the host
// left the locals at 0 and empty text, and the result is true once the gate has passed.
// Colours are cut to 24 bits in the caller's variables, before they are sent.
#include "control/requests/families.h"

namespace control::requests {

void add_table_entry_requests(RequestTable& t) {
    t.add(
        "HostSetColorRgb(No:I4, rgb:I4) -> BOOL gate \"2, 0, 2, 6\": "
        "ZolGetColorStr#227(No:I4, id:I4=0, flag:I4=0, PenWidth:I4=0, rgb:I4=0, "
        "rgbOutput:I4=0, Name:BSTR=\"\"); "
        "ZolSetColorStr#313(No:I4, id:I4, flag:I4, PenWidth:I4, rgb:I4=mask(rgb), "
        "rgbOutput:I4, Name:BSTR) "
        "| return true");
    t.add(
        "HostSetLtypePenStyle(No:I4, PenStyle:I4) -> BOOL gate \"2, 0, 2, 6\": "
        "ZolGetLtypeStr#228(No:I4, id:I4=0, flag:I4=0, PenStyle:I4=0, Pen00:I4=0, Pen01:I4=0, "
        "Pen02:I4=0, Pen03:I4=0, Pen04:I4=0, Pen05:I4=0, Pen06:I4=0, Pen07:I4=0, Pen08:I4=0, "
        "Pen09:I4=0, Pen10:I4=0, Pen11:I4=0, Pen12:I4=0, Pen13:I4=0, Name:BSTR=\"\"); "
        "ZolSetLtypeStr#314(No:I4, id:I4, flag:I4, PenStyle:I4, Pen00:I4, Pen01:I4, Pen02:I4, "
        "Pen03:I4, Pen04:I4, Pen05:I4, Pen06:I4, Pen07:I4, Pen08:I4, Pen09:I4, Pen10:I4, "
        "Pen11:I4, Pen12:I4, Pen13:I4, Name:BSTR) "
        "| return true");
    t.add(
        "HostSetWidthName(No:I4, Name:BSTR) -> BOOL gate \"2, 0, 2, 6\": "
        "ZolGetWidthStr#229(No:I4, id:I4=0, flag:I4=0, PenWidth:I4=0, PenWidthDot:I4=0, "
        "Name:BSTR=\"\"); "
        "ZolSetWidthStr#315(No:I4, id:I4, flag:I4, PenWidth:I4, PenWidthDot:I4, Name:BSTR) "
        "| return true");
    t.add(
        "HostSetPenWidth(No:I4, PenWidth:I4) -> BOOL gate \"2, 0, 2, 6\": "
        "ZolGetWidthStr#229(No:I4, id:I4=0, flag:I4=0, PenWidth:I4=0, PenWidthDot:I4=0, "
        "Name:BSTR=\"\"); "
        "ZolSetWidthStr#315(No:I4, id:I4, flag:I4, PenWidth:I4, PenWidthDot:I4, Name:BSTR) "
        "| return true");
    // A read only: the host fills the caller's variables, whose colours are then masked.
    t.add(
        "HostGetColorEntry(No:I4, PenWidth:I4, rgb:I4, rgbOutput:I4) -> BOOL "
        "gate \"2, 0, 2, 6\": "
        "ZolGetColorStr#227(No:I4, id:I4=0, flag:I4=0, PenWidth:I4, rgb:I4, rgbOutput:I4, "
        "Name:BSTR=\"\") "
        "| mask rgb, mask rgbOutput, return true");
    t.add(
        "HostSetColorEntry(No:I4, PenWidth:I4, rgb:I4, rgbOutput:I4) -> BOOL "
        "gate \"2, 0, 2, 6\": "
        "ZolGetColorStr#227(No:I4, id:I4=0, flag:I4=0, PenWidth:I4=0, rgb:I4=0, "
        "rgbOutput:I4=0, Name:BSTR=\"\"); "
        "ZolSetColorStr#313(No:I4, id:I4, flag:I4, PenWidth:I4, rgb:I4=mask(rgb), "
        "rgbOutput:I4=mask(rgbOutput), Name:BSTR) "
        "| return true");
}

}  // namespace control::requests
