// Search and geometry requests: finding a primitive near a point (the event chosen by the
// host's version), plane geometry computed by the host (angles, parallels, perpendicular
// foot, intersections, clip code, point on an arc), measuring primitives and the
// dimension and edit state. The control computes nothing here: it hands the values to the
// host and returns its answers, intersection counts and clip codes unchanged.
#include "control/module.h"
#include "control/requests/families.h"
#include "control/requests/family_support.h"
#include "control/zol_opt_cmd.h"

namespace control::requests {

namespace {

// Hosts from this version on take the search with nPackage; older ones the search without.
constexpr const char* kPackageVersion = "2, 0, 2, 6";

// A search whose event depends on the host: `older` below kPackageVersion (the caller's
// nPackage unused), `newer` from it on. No gate and no message: the versions are compared
// directly. Both events take the caller's X, Y (and Mode) and start by reference, sel and
// locklayer widened, range and nPackage as 1 for true (-1) only.
void add_search(RequestTable& t, const std::string& signature, const std::string& older,
                const std::string& newer) {
    // Both rows are parsed once, at registration, outside the table. The lambda shares them
    // through its captures, and each ends by returning the position argument.
    auto old_row = part(signature + ": " + older + " | return position");
    auto new_row = part(signature + ": " + newer + " | return position");
    // The listed text names both events and the cut-off version, so the listing shows the choice.
    t.add_custom(
        signature + ": " + older + " on hosts older than \"" + kPackageVersion + "\", else " +
            newer + " | return position",
        [old_row, new_row](ZolOptCmd120& ctl, std::span<const ArgRef> args) {
            // A function-local static in the closure: the cut-off number is computed once for
            // every search. The host's version, by contrast, is read again on each call.
            static const int32_t package_version = ZolOptCmd120::VersionToNumber(kPackageVersion);
            // The comparison is strict, so a host whose number equals the cut-off's counts as
            // newer and gets the nPackage event.
            const bool older_host =
                package_version > ZolOptCmd120::VersionToNumber(ZolOptModule120::gHostVersion);
            // The same argument span feeds either row. For older hosts the caller's nPackage is
            // present but never sent.
            return execute(ctl, older_host ? *old_row : *new_row, args);
        });
}

}  // namespace

void add_search_requests(RequestTable& t) {
    // Spliced into each event after X, Y (after Mode first in the Mode variants). A position local
    // preset to 0 follows it and becomes the answer.
    const std::string search =
        "X:R8, Y:R8, sel:I4=widen(sel), locklayer:I4=widen(locklayer), range:I2=t1(range), "
        "start:I4";
    // Events 195 (older hosts) and 316 (newer hosts), which adds nPackage before position.
    add_search(
        t,
        "HostSearchPrimitive(X:R8, Y:R8, sel:I2, locklayer:I2, range:BOOL, start:I4, "
        "nPackage:BOOL) -> I4",
        "ZolSearchPrimitive#195(" + search + ", position:I4=0)",
        "ZolSearchPrimitivePackage#316(" + search + ", nPackage:I2=t1(nPackage), position:I4=0)");
    // Mode leads both events, ahead of the shared part. The ids are 196 and 317.
    add_search(t,
               "HostSearchPrimitiveMode(Mode:I4, X:R8, Y:R8, sel:I2, locklayer:I2, range:BOOL, "
               "start:I4, nPackage:BOOL) -> I4",
               "ZolSearchPrimitiveMode#196(Mode:I4, " + search + ", position:I4=0)",
               "ZolSearchPrimitiveModePackage#317(Mode:I4, " + search +
                   ", nPackage:I2=t1(nPackage), position:I4=0)");

    // The angle helpers return result as the host left it. It starts at 0, so a silent host
    // answers 0.
    t.add(
        "HostSubKakudo(DX:R8, DY:R8) -> R8: ZolSubKakudo#197(DX:R8, DY:R8, result:R8=0) "
        "| return result");
    t.add(
        "HostSubKakudoD(DX:R8, DY:R8) -> R8: ZolSubKakudoD#198(DX:R8, DY:R8, result:R8=0) "
        "| return result");
    t.add(
        "HostNormalizeDegree(a:R8) -> R8: ZolNormalizeDegree#199(a:R8, result:R8=0) "
        "| return result");
    // eq1 gives true only for an answer of exactly 1. Any other value, 0 included, is false.
    t.add(
        "HostParallel(x1:R8, y1:R8, x2:R8, y2:R8, x3:R8, y3:R8, x4:R8, y4:R8) -> BOOL: "
        "ZolParallel#200(x1:R8, y1:R8, x2:R8, y2:R8, x3:R8, y3:R8, x4:R8, y4:R8, "
        "result:I2=0) | return eq1(result)");
    // X and Y are plain R8 parameters here. Only result is returned, through eq1.
    t.add(
        "HostGetPerpend(x0:R8, y0:R8, x1:R8, y1:R8, x2:R8, y2:R8, X:R8, Y:R8) -> BOOL: "
        "ZolGetPerpend#201(x0:R8, y0:R8, x1:R8, y1:R8, x2:R8, y2:R8, X:R8, Y:R8, "
        "result:I2=0) | return eq1(result)");
    // The count is the host's, unchanged. A host that writes nothing answers 0.
    t.add(
        "HostGetIntersection(x1:R8, y1:R8, x2:R8, y2:R8, x3:R8, y3:R8, x4:R8, y4:R8, X:R8, "
        "Y:R8) -> I4: "
        "ZolGetIntersection#202(x1:R8, y1:R8, x2:R8, y2:R8, x3:R8, y3:R8, x4:R8, y4:R8, X:R8, "
        "Y:R8, result:I4=0) | return result");
    // rx1, ry1, rx2, ry2 are sent as the caller's values. Only result, preset to 0, is returned.
    t.add(
        "HostGetInterCircleLine(x0:R8, y0:R8, r0:R8, x1:R8, y1:R8, x2:R8, y2:R8, rx1:R8, "
        "ry1:R8, rx2:R8, ry2:R8) -> I4: "
        "ZolGetInterCircleLine#203(x0:R8, y0:R8, r0:R8, x1:R8, y1:R8, x2:R8, y2:R8, rx1:R8, "
        "ry1:R8, rx2:R8, ry2:R8, result:I4=0) | return result");
    t.add(
        "HostGetInterCircleSegment(x0:R8, y0:R8, r0:R8, x1:R8, y1:R8, x2:R8, y2:R8, rx1:R8, "
        "ry1:R8, rx2:R8, ry2:R8) -> I4: "
        "ZolGetInterCircleSegment#204(x0:R8, y0:R8, r0:R8, x1:R8, y1:R8, x2:R8, y2:R8, rx1:R8, "
        "ry1:R8, rx2:R8, ry2:R8, result:I4=0) | return result");
    // The arc takes its s and e between the radius and the line's points.
    t.add(
        "HostGetInterArcLine(x0:R8, y0:R8, r:R8, s:R8, e:R8, x1:R8, y1:R8, x2:R8, y2:R8, "
        "rx1:R8, ry1:R8, rx2:R8, ry2:R8) -> I4: "
        "ZolGetInterArcLine#205(x0:R8, y0:R8, r:R8, s:R8, e:R8, x1:R8, y1:R8, x2:R8, y2:R8, "
        "rx1:R8, ry1:R8, rx2:R8, ry2:R8, result:I4=0) | return result");
    t.add(
        "HostGetInterArcSegment(x0:R8, y0:R8, r:R8, s:R8, e:R8, x1:R8, y1:R8, x2:R8, y2:R8, "
        "rx1:R8, ry1:R8, rx2:R8, ry2:R8) -> I4: "
        "ZolGetInterArcSegment#206(x0:R8, y0:R8, r:R8, s:R8, e:R8, x1:R8, y1:R8, x2:R8, y2:R8, "
        "rx1:R8, ry1:R8, rx2:R8, ry2:R8, result:I4=0) | return result");
    // Fourteen doubles in the same order as the signature, then result preset to 0.
    t.add(
        "HostGetInterArcArc(x1:R8, y1:R8, r1:R8, s1:R8, e1:R8, x2:R8, y2:R8, r2:R8, s2:R8, "
        "e2:R8, rx1:R8, ry1:R8, rx2:R8, ry2:R8) -> I4: "
        "ZolGetInterArcArc#207(x1:R8, y1:R8, r1:R8, s1:R8, e1:R8, x2:R8, y2:R8, r2:R8, s2:R8, "
        "e2:R8, rx1:R8, ry1:R8, rx2:R8, ry2:R8, result:I4=0) | return result");
    t.add(
        "HostGetInterCircleArc(x1:R8, y1:R8, r1:R8, x2:R8, y2:R8, r2:R8, s2:R8, e2:R8, "
        "rx1:R8, ry1:R8, rx2:R8, ry2:R8) -> I4: "
        "ZolGetInterCircleArc#208(x1:R8, y1:R8, r1:R8, x2:R8, y2:R8, r2:R8, s2:R8, e2:R8, "
        "rx1:R8, ry1:R8, rx2:R8, ry2:R8, result:I4=0) | return result");
    t.add(
        "HostGetInterCircleCircle(x1:R8, y1:R8, r1:R8, x2:R8, y2:R8, r2:R8, rx1:R8, ry1:R8, "
        "rx2:R8, ry2:R8) -> I4: "
        "ZolGetInterCircleCircle#209(x1:R8, y1:R8, r1:R8, x2:R8, y2:R8, r2:R8, rx1:R8, ry1:R8, "
        "rx2:R8, ry2:R8, result:I4=0) | return result");
    // Same eq1 rule as HostParallel: only exactly 1 is true.
    t.add(
        "HostOnArcCheck(s:R8, e:R8, D:R8) -> BOOL: "
        "ZolOnArcCheck#210(s:R8, e:R8, D:R8, result:I2=0) | return eq1(result)");
    // The bounds go in the order x1, x2, y1, y2, not as two points. Callers must keep that order.
    t.add(
        "HostClipCode(X:R8, Y:R8, x1:R8, x2:R8, y1:R8, y2:R8) -> I4: "
        "ZolClipCode#211(X:R8, Y:R8, x1:R8, x2:R8, y1:R8, y2:R8, result:I4=0) "
        "| return result");
    // The row has no return step, so the request yields no answer of its own.
    t.add(
        "HostGetArcPoint(x0:R8, y0:R8, r:R8, D:R8, X:R8, Y:R8): "
        "ZolGetArcPoint#212(x0:R8, y0:R8, r:R8, D:R8, X:R8, Y:R8)");

    // The measured value starts at 0, which is also what a host that writes nothing returns.
    t.add(
        "HostGetAreaPrimitive(n:I4) -> R8: ZolGetAreaPrimitive#257(n:I4, area:R8=0) "
        "| return area");
    t.add(
        "HostGetLengthPrimitive(n:I4) -> R8: ZolGetLengthPrimitive#258(n:I4, length:R8=0) "
        "| return length");
    t.add(
        "HostGetAreaPrimitiveWBZ(n:I4) -> R8: ZolGetAreaPrimitiveWBZ#259(n:I4, area:R8=0) "
        "| return area");
    t.add(
        "HostGetLengthPrimitiveWBZ(n:I4) -> R8: "
        "ZolGetLengthPrimitiveWBZ#260(n:I4, length:R8=0) | return length");
    // ne0: any nonzero answer counts as inside. This is looser than the eq1 checks above.
    t.add(
        "HostPtInPolyline(n:I4, x0:R8, y0:R8) -> BOOL: "
        "ZolPtInPolyline#261(n:I4, x0:R8, y0:R8, result:I2=0) | return ne0(result)");
    t.add(
        "HostPtInPolylineWBZ(n:I4, x0:R8, y0:R8) -> BOOL: "
        "ZolPtInPolylineWBZ#262(n:I4, x0:R8, y0:R8, result:I2=0) | return ne0(result)");
    // nFind is preset to 0 and returned as the host left it.
    t.add(
        "HostSearchNewDimNo(nStart:I4) -> I4: ZolSearchNewDimNo#267(nStart:I4, nFind:I4=0) "
        "| return nFind");
    // The 16-bit flags become true only when the host wrote exactly 1.
    t.add(
        "HostGetDimDraft() -> BOOL: ZolGetDimDraft#268(nDimDraft:I2=0) "
        "| return eq1(nDimDraft)");
    t.add(
        "HostGetEditCheck() -> BOOL: ZolGetEditCheck#269(nEditCheck:I2=0) "
        "| return eq1(nEditCheck)");
}

}  // namespace control::requests
