// Current attributes (what new primitives receive), layer display and lock switches, the
// layer questions and the layer stack, new layer and segment numbers and the end position
// of the drawing data. Every Boolean answer here is true only for exactly 1; every Boolean
// argument goes out as 1 only for true (-1). OnOff values pass unconverted.
#include "control/requests/families.h"

namespace control::requests {

void add_layers_requests(RequestTable& t) {
    add_get_set(t, "CLayer", 71, 72, "Layer", "I4");
    add_get_set(t, "CColor", 73, 74, "color", "I4");
    add_get_set(t, "CLType", 75, 76, "ltype", "I4");
    add_get_set(t, "CWidth", 77, 78, "width", "I4");
    add_get_set(t, "CGroup", 79, 80, "group", "I4");
    add_get_set(t, "CSegment", 81, 82, "seg", "I4");
    add_get_set(t, "CHeight", 83, 84, "Height", "R8");
    add_get_set(t, "CThickness", 85, 86, "thick", "R8");
    add_get_set(t, "CFillColor", 87, 88, "cFillColor", "I4");
    add_get_set(t, "CFillRGB", 89, 90, "cFillRGB", "I4");
    t.add("HostAllLayer(OnOff:I4, Disp:BOOL): ZolAllLayer#91(OnOff:I4, Disp:I2=t1(Disp))");
    t.add("HostAllLayerLock(OnOff:I4, Disp:BOOL): ZolAllLayerLock#92(OnOff:I4, Disp:I2=t1(Disp))");
    t.add("HostAskLayer(No:I4) -> BOOL: ZolAskLayer#93(No:I4, result:I2=0) | return eq1(result)");
    t.add(
        "HostAskLayerLock(No:I4) -> BOOL: ZolAskLayerLock#94(No:I4, result:I2=0) "
        "| return eq1(result)");
    t.add(
        "HostLayerOn(No:I4, OnOff:I4, Disp:BOOL) -> BOOL: ZolLayerOn#95(No:I4, OnOff:I4, "
        "Disp:I2=t1(Disp), result:I2=0) | return eq1(result)");
    t.add(
        "HostLayerLock(No:I4, OnOff:I4, Disp:BOOL) -> BOOL: ZolLayerLock#96(No:I4, OnOff:I4, "
        "Disp:I2=t1(Disp), result:I2=0) | return eq1(result)");
    t.add("HostPushLayer() -> BOOL: ZolPushLayer#97(result:I2=0) | return eq1(result)");
    t.add("HostPopLayer() -> BOOL: ZolPopLayer#98(result:I2=0) | return eq1(result)");
    t.add("HostNewLayer(No:I4) -> I4: ZolNewLayer#99(No:I4, newLayer:I4=0) | return newLayer");
    t.add(
        "HostNewSegment(No:I4) -> I4: ZolNewSegment#101(No:I4, newSegment:I4=0) "
        "| return newSegment");
    t.add("HostGetiendp() -> I4: ZolGetiendp#102(iendp:I4=0) | return iendp");
}

}  // namespace control::requests
