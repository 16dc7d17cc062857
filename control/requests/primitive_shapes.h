#pragma once
// The primitives that the host creates from plain coordinates, in the drawing
// (HostCreate<Kind>, event ZolSet<Kind>) and in the work buffer (HostSet<Kind>WBZ, event
// ZolSet<Kind>WBZ). Both events of a kind carry the same parameters; the host answers the
// new primitive's position in the last one. The z values takasa and atumi always go as 0,
// and the 16-bit genten and item go out sign-extended to 32 bits.
#include "platform/com/dispatch.h"

namespace control::requests {

struct PrimitiveShape {
    const char* kind;    // "Point"
    const char* args;    // the request's arguments
    const char* params;  // the event's parameters
    platform::com::DispId create_id;
    platform::com::DispId wbz_id;
};

inline constexpr PrimitiveShape kPrimitiveShapes[] = {
    {"Point", "X:R8, Y:R8", "X:R8, Y:R8, takasa:R8=0, position:I4=0", 107, 145},
    {"Line", "x1:R8, y1:R8, x2:R8, y2:R8",
     "x1:R8, y1:R8, x2:R8, y2:R8, takasa:R8=0, atumi:R8=0, position:I4=0", 108, 146},
    {"Circle", "X:R8, Y:R8, r:R8", "X:R8, Y:R8, r:R8, takasa:R8=0, atumi:R8=0, position:I4=0", 109,
     147},
    {"Arc", "X:R8, Y:R8, r:R8, s:R8, e:R8",
     "X:R8, Y:R8, r:R8, s:R8, e:R8, takasa:R8=0, atumi:R8=0, position:I4=0", 110, 148},
    {"Text", "text:BSTR, x0:R8, y0:R8, H:R8, Kaiten:R8, genten:I2",
     "text:BSTR, x0:R8, y0:R8, H:R8, Kaiten:R8, genten:I4=widen(genten), position:I4=0", 111, 149},
    {"NumText", "Value:R8, x0:R8, y0:R8, H:R8, Kaiten:R8, genten:I2",
     "Value:R8, x0:R8, y0:R8, H:R8, Kaiten:R8, genten:I4=widen(genten), position:I4=0", 265, 266},
    {"DimPoint", "dimension:I4, X:R8, Y:R8", "dimension:I4, X:R8, Y:R8, takasa:R8=0, position:I4=0",
     274, 279},
    {"DimLine", "dimension:I4, x1:R8, y1:R8, x2:R8, y2:R8",
     "dimension:I4, x1:R8, y1:R8, x2:R8, y2:R8, takasa:R8=0, atumi:R8=0, position:I4=0", 275, 280},
    {"DimCircle", "dimension:I4, X:R8, Y:R8, r:R8",
     "dimension:I4, X:R8, Y:R8, r:R8, takasa:R8=0, atumi:R8=0, position:I4=0", 276, 281},
    {"DimArc", "dimension:I4, X:R8, Y:R8, r:R8, s:R8, e:R8",
     "dimension:I4, X:R8, Y:R8, r:R8, s:R8, e:R8, takasa:R8=0, atumi:R8=0, position:I4=0", 277,
     282},
    {"DimText", "dimension:I4, Value:R8, x0:R8, y0:R8, H:R8, Kaiten:R8, genten:I2, item:I2",
     "dimension:I4, Value:R8, x0:R8, y0:R8, H:R8, Kaiten:R8, genten:I4=widen(genten), "
     "item:I4=widen(item), position:I4=0",
     278, 283},
};

}  // namespace control::requests
