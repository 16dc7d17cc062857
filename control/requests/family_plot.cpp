// The host requests of the coordinate plot command: paper, plot scale and origin, the
// drawing and its view, colours and layer names, groups, undo steps and drawing entities.
#include "control/requests/families.h"
#include "control/zol_opt_cmd.h"

namespace control::requests {

using platform::com::Variant;

// Registers the plot command's rows. In each row the part before the colon is the method the
// caller sees, and the part after it is the event the host gets, with its number after #; a gate
// is the minimum host version the row needs.
void add_plot_requests(RequestTable& t) {
    t.add("HostGetPlotScale() -> R8: ZolGetPlotScale#49(m_PlotScale:R8=0) | return m_PlotScale");
    // The caller's scale goes to the host under the event's own parameter name, m_PlotScale; the
    // setters below rename their arguments the same way.
    t.add("HostSetPlotScale(scale:R8): ZolSetPlotScale#50(m_PlotScale:R8=scale)");
    t.add("HostSetPaperType(type:I4): ZolSetPaperType#52(m_PaperType:I4=type)");
    t.add(
        "HostSetPaperDirection(direction:I4): "
        "ZolSetPaperDirection#54(m_PaperDirection:I4=direction)");
    // The event's parameters are bound to the caller's x and y, so whatever the host writes into
    // them comes back to the caller, as the void return of the method needs.
    t.add("HostGetPaperSize(x:R8, y:R8): ZolGetPaperSize#55(m_PaperSizeX:R8=x, m_PaperSizeY:R8=y)");
    t.add("HostGetPaperOrg(x:R8, y:R8): ZolGetPaperOrg#59(m_PaperOrgX:R8=x, m_PaperOrgY:R8=y)");
    t.add("HostSetPaperOrg(x:R8, y:R8): ZolSetPaperOrg#60(m_PaperOrgX:R8=x, m_PaperOrgY:R8=y)");
    t.add("HostSetPlotFactor(factor:R8): ZolSetPlotFactor#64(m_PlotFactor:R8=factor)");
    t.add("HostNewGroup(No:I4) -> I4: ZolNewGroup#100(No:I4, newGroup:I4=0) | return newGroup");
    // Unlike the creation rows, which always draw with 1, this one sends 1 only for a Boolean true
    // (-1).
    t.add("HostDrawObject(n:I4, Draw:BOOL): ZolDrawObject#118(n:I4, Draw:I2=t1(Draw))");
    t.add("HostIncNumberUndo(): ZolIncNumberUndo#126()");
    // ZolGetLayerStr describes the whole layer entry, but only Name is returned; the other fields
    // start at 0 and are dropped here.
    t.add(
        "HostGetLayerName(No:I4) -> BSTR: ZolGetLayerStr#226(No:I4, id:I4=0, flag:I4=0, "
        "Priority:I4=0, ColorNo:I4=0, LTypeNo:I4=0, Height:R8=0, Thickness:R8=0, "
        "Name:BSTR=\"\") | return Name");
    // Of the colour entry only rgb is kept, masked to its 24 RGB bits, so a host value with upper
    // bits set still comes back as a plain colour.
    t.add(
        "HostGetColorRgb(No:I4) -> I4: ZolGetColorStr#227(No:I4, id:I4=0, flag:I4=0, "
        "PenWidth:I4=0, rgb:I4=0, rgbOutput:I4=0, Name:BSTR=\"\") | return mask(rgb)");
    // The answer is the chosen colour number No, not its rgb; sw and rgb are discarded.
    t.add(
        "HostGetColorfromDialog(X:I4, Y:I4) -> I4: ZolGetColorfromDialog#231(X:I4, Y:I4, "
        "sw:I4=0, rgb:I4=0, No:I4=0) | return No");
    // Result 2 means the document was opened anew; the variant tells the caller so.
    t.add(
        "HostOpenZolwinDoc(FileName:BSTR, bDialog:BOOL, bView:BOOL, opened:VAR) -> BOOL: "
        "ZolOpenZolwinDoc#251(FileName:BSTR, bDialog:I2=nz(bDialog), bView:I2=nz(bView), "
        "result:I2=0) | return ne0(result), out opened=eq2(result)");
    // After the refresh event the row also runs doevents, so pending events are processed before
    // the caller continues.
    t.add("HostRefresh() gate \"2, 0, 1, 7\": ZolRefresh#284() | doevents");
    t.add(
        "HostSetWindow(x1:R8, y1:R8, x2:R8, y2:R8) gate \"2, 0, 1, 7\": "
        "ZolSetWindow#285(x1:R8, y1:R8, x2:R8, y2:R8)");
    // Same gate as HostGetOrg, so a host that can answer the origin can also take it.
    t.add("HostSetOrg(x:R8, y:R8) gate \"2, 0, 2, 3\": ZolSetOrg#311(m_xOrg:R8=x, m_yOrg:R8=y)");
    // Get-then-set: the entry goes back as the host described it, with the caller's name.
    t.add(
        "HostSetLayerName(No:I4, Name:BSTR) -> BOOL gate \"2, 0, 2, 6\": "
        "ZolGetLayerStr#226(No:I4, id:I4=0, flag:I4=0, Priority:I4=0, ColorNo:I4=0, "
        "LTypeNo:I4=0, Height:R8=0, Thickness:R8=0, Name:BSTR=\"\"); "
        "ZolSetLayerStr#312(No:I4, id:I4, flag:I4, Priority:I4, ColorNo:I4, LTypeNo:I4, "
        "Height:R8, Thickness:R8, Name:BSTR) | return true");
    // Needs the newest gate in this family; an older host cannot serve the view request.
    t.add("HostGetView() -> I4 gate \"2, 0, 2, 8\": ZolGetView#323(pView:I4=0) | return pView");
}

}  // namespace control::requests

namespace control {

namespace {
// Looks a row up by its method name in the shared table; every wrapper below uses the name given
// in add_plot_requests.
const requests::Row& row(const char* name) {
    return requests::table().get(name);
}
using requests::arg;
}  // namespace

// The function-local static resolves the row once, on the first call, and reuses the reference
// afterwards, so the request table must already hold this row by then.
double ZolOptCmd120::HostGetPlotScale() {
    static const requests::Row& r = row("HostGetPlotScale");
    return Call(r, {}).r8_value();
}
void ZolOptCmd120::HostSetPlotScale(double& scale) {
    static const requests::Row& r = row("HostSetPlotScale");
    Call(r, {arg(scale)});
}
void ZolOptCmd120::HostSetPaperType(int32_t& type) {
    static const requests::Row& r = row("HostSetPaperType");
    Call(r, {arg(type)});
}
void ZolOptCmd120::HostSetPaperDirection(int32_t& direction) {
    static const requests::Row& r = row("HostSetPaperDirection");
    Call(r, {arg(direction)});
}
void ZolOptCmd120::HostGetPaperSize(double& x, double& y) {
    static const requests::Row& r = row("HostGetPaperSize");
    Call(r, {arg(x), arg(y)});
}
void ZolOptCmd120::HostGetPaperOrg(double& x, double& y) {
    static const requests::Row& r = row("HostGetPaperOrg");
    Call(r, {arg(x), arg(y)});
}
void ZolOptCmd120::HostSetPaperOrg(double& x, double& y) {
    static const requests::Row& r = row("HostSetPaperOrg");
    Call(r, {arg(x), arg(y)});
}
void ZolOptCmd120::HostSetPlotFactor(double& factor) {
    static const requests::Row& r = row("HostSetPlotFactor");
    Call(r, {arg(factor)});
}
int32_t ZolOptCmd120::HostNewGroup(int32_t& No) {
    static const requests::Row& r = row("HostNewGroup");
    return Call(r, {arg(No)}).i4_value();
}
// Draw goes through arg_bool because the row declares it BOOL and converts it with t1.
void ZolOptCmd120::HostDrawObject(int32_t& n, int16_t& Draw) {
    static const requests::Row& r = row("HostDrawObject");
    Call(r, {arg(n), requests::arg_bool(Draw)});
}
void ZolOptCmd120::HostIncNumberUndo() {
    static const requests::Row& r = row("HostIncNumberUndo");
    Call(r, {});
}
std::string ZolOptCmd120::HostGetLayerName(int32_t& No) {
    static const requests::Row& r = row("HostGetLayerName");
    return Call(r, {arg(No)}).str_value();
}
int32_t ZolOptCmd120::HostGetColorRgb(int32_t& No) {
    static const requests::Row& r = row("HostGetColorRgb");
    return Call(r, {arg(No)}).i4_value();
}
int32_t ZolOptCmd120::HostGetColorfromDialog(int32_t& X, int32_t& Y) {
    static const requests::Row& r = row("HostGetColorfromDialog");
    return Call(r, {arg(X), arg(Y)}).i4_value();
}
// opened is handed over as a variant so the row can write eq2(result) into it; the Boolean return
// and opened are both taken from the same result.
int16_t ZolOptCmd120::HostOpenZolwinDoc(std::string& FileName, int16_t& bDialog, int16_t& bView,
                                        platform::com::Variant& opened) {
    static const requests::Row& r = row("HostOpenZolwinDoc");
    return Call(r, {arg(FileName), requests::arg_bool(bDialog), requests::arg_bool(bView),
                    arg(opened)})
        .i2_value();
}
void ZolOptCmd120::HostRefresh() {
    static const requests::Row& r = row("HostRefresh");
    Call(r, {});
}
void ZolOptCmd120::HostSetWindow(double& x1, double& y1, double& x2, double& y2) {
    static const requests::Row& r = row("HostSetWindow");
    Call(r, {arg(x1), arg(y1), arg(x2), arg(y2)});
}
void ZolOptCmd120::HostSetOrg(double& x, double& y) {
    static const requests::Row& r = row("HostSetOrg");
    Call(r, {arg(x), arg(y)});
}
// The row ends in "return true", so whatever the host did with the entry this returns the true
// value.
int16_t ZolOptCmd120::HostSetLayerName(int32_t& No, std::string& Name) {
    static const requests::Row& r = row("HostSetLayerName");
    return Call(r, {arg(No), arg(Name)}).i2_value();
}
int32_t ZolOptCmd120::HostGetView() {
    static const requests::Row& r = row("HostGetView");
    return Call(r, {}).i4_value();
}

}  // namespace control
