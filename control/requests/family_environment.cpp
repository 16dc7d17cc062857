// The host's environment settings: the drive and path of the host program, its screen
// colours, snap mode, search distance, control-box and escape-check settings, toolbar icon
// size, status bar, the 16-bit switches, the initial drawing and the selection type.
// Colours pass as the host's 32-bit values, unmasked; the switches pass as the host's
// 16-bit values, unconverted, except the highlight, which reads true only for 1.
#include "control/requests/families.h"

namespace control::requests {

void add_environment_requests(RequestTable& t) {
    t.add(
        "HostGetStartDrv() -> BSTR: ZolGetStartDrv#5(m_ProgramDrv:BSTR=\"\") | return "
        "m_ProgramDrv");
    t.add(
        "HostGetStartPath() -> BSTR: ZolGetStartPath#7(m_ProgramPath:BSTR=\"\") "
        "| return m_ProgramPath");
    add_get_set(t, "BackColor", 9, 10, "m_BackColor", "I4");
    add_get_set(t, "HighColor", 11, 12, "m_HighColor", "I4");
    add_get_set(t, "CtrlColor", 13, 14, "m_CtrlColor", "I4");
    add_get_set(t, "CursorColor", 15, 16, "m_CursorColor", "I4");
    add_get_set(t, "SnapMode", 17, 18, "m_SnapMode", "I4");
    add_get_set(t, "SearchDot", 19, 20, "m_SearchDot", "I4");
    add_get_set(t, "CtrlBox", 21, 22, "m_CtrlBox", "I2");
    add_get_set(t, "ESCCheck", 23, 24, "m_nESCCheck", "I4");
    t.add("HostGetIconSize() -> I4: ZolGetIconSize#243(IconSize:I4=0) | return IconSize");
    // The toolbar is rebuilt after every size change, whatever the host did with the size.
    t.add(
        "HostApplyIconSize(IconSize:I4): ZolSetIconSize#244(IconSize:I4); "
        "ZolReCreateToolBar#245()");
    t.add("HostUpdateStatusBar(): ZolUpdateStatusBar#246()");
    add_get_set(t, "FontWidth", 27, 28, "m_bFontWidth", "I2");
    add_get_set(t, "IdleSel", 29, 30, "m_IdleSel", "I2");
    add_get_set(t, "RButtonPMenu", 31, 32, "m_RButtonPMenu", "I2");
    add_get_set(t, "MSelectInCmd", 33, 34, "m_MSelectInCmd", "I2");
    add_get_set(t, "KeepSel", 35, 36, "m_KeepSel", "I2");
    // Read back as a Boolean, but sent as the caller's 16-bit value: a Boolean true goes to
    // the host as -1.
    t.add(
        "HostGetHighLight() -> BOOL: ZolGetHighLight#37(m_HighLight:I2=0) | return "
        "eq1(m_HighLight)");
    t.add("HostSetHighLight(m_HighLight:I2): ZolSetHighLight#38(m_HighLight:I2)");
    add_get_set(t, "InitDrawing", 39, 40, "m_InitDrawing", "BSTR");
    add_get_set(t, "SelectType", 41, 42, "m_SelectType", "I4");
}

}  // namespace control::requests
