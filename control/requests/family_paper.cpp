// Selection rectangle, paper, plot factor and the paper frame (the host's Waku settings).
// The frame colour is masked to its 24 RGB bits when read and sent unmasked when set.
#include "control/requests/families.h"

namespace control::requests {

void add_paper_requests(RequestTable& t) {
    // The rectangle comes back in the caller's own four variables.
    t.add(
        "HostGetSelectXY(m_SelectX1:R8, m_SelectY1:R8, m_SelectX2:R8, m_SelectY2:R8): "
        "ZolGetSelectXY#47(m_SelectX1:R8, m_SelectY1:R8, m_SelectX2:R8, m_SelectY2:R8)");
    t.add(
        "HostSetSelectXY(m_SelectX1:R8, m_SelectY1:R8, m_SelectX2:R8, m_SelectY2:R8): "
        "ZolSetSelectXY#48(m_SelectX1:R8, m_SelectY1:R8, m_SelectX2:R8, m_SelectY2:R8)");
    t.add("HostGetPaperType() -> I4: ZolGetPaperType#51(m_PaperType:I4=0) | return m_PaperType");
    t.add(
        "HostGetPaperDirection() -> I4: ZolGetPaperDirection#53(m_PaperDirection:I4=0) "
        "| return m_PaperDirection");
    t.add(
        "HostSetPaperSize(m_PaperSizeX:R8, m_PaperSizeY:R8): ZolSetPaperSize#56("
        "m_PaperSizeX:R8, m_PaperSizeY:R8)");
    t.add(
        "HostGetPlotFactor() -> R8: ZolGetPlotFactor#63(m_PlotFactor:R8=0) | return m_PlotFactor");
    add_get_set(t, "WakuStyle", 65, 66, "m_WakuStyle", "I4");
    add_get_set(t, "WakuWidth", 67, 68, "m_WakuWidth", "I4");
    t.add(
        "HostGetWakuColor() -> I4: ZolGetWakuColor#69(m_WakuColor:I4=0) "
        "| return mask(m_WakuColor)");
    t.add("HostSetWakuColor(m_WakuColor:I4): ZolSetWakuColor#70(m_WakuColor:I4)");
}

}  // namespace control::requests
