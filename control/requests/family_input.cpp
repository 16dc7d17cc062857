// Command-input requests: the host's cursor input (ended later by ZolGCINEnd, or run
// synchronously), the selection (ended later by ZolSelectEnd, or run synchronously) and
// the debug text. The cursor inputs hand the control's own state properties to the host
// by reference: the host reads the input settings from them and writes the input values
// into them. Flags are taken from the Boolean properties once, before the first event.
#include <initializer_list>
#include <string>

#include "control/requests/families.h"

namespace control::requests {

namespace {

// "name:KIND=prop.name, ..." for properties handed to the host by reference.
std::string props(const char* kind, std::initializer_list<const char*> names) {
    std::string out;
    for (const char* n : names) {
        if (!out.empty()) out += ", ";
        out += std::string(n) + ":" + kind + "=prop." + n;
    }
    return out;
}

// The 24 parameters of ZolGCINStart, which ZolGCIN2 repeats: prompt, snap and button-up
// flags, the cursor, rubber-band and drag settings, sizes, two points, three more flags.
std::string gcin_settings() {
    return "msg:BSTR=prop.msg, nSnap:I2=t1(prop.Snap), nButtonUp:I2=t1(prop.ButtonUp), " +
           props("I4", {"Cursor", "Rubber", "nDrag", "CursorColor", "CursorStyle", "CursorWidth",
                        "RubberColor", "RubberStyle", "RubberWidth", "DragColor", "DragStyle",
                        "DragWidth"}) +
           ", " + props("R8", {"sizeX", "sizeY", "x0", "y0", "x1", "y1"}) +
           ", nCTRLIgnoreStrictSnap:I2=t1(prop.bCTRLIgnoreStrictSnap)"
           ", nStream:I2=t1(prop.bStream), nAutoDrag:I2=t1(prop.bAutoDrag)";
}

}  // namespace

void add_input_requests(RequestTable& t) {
    // The second and third points and the document, view and rotation flags go first; the
    // input itself starts with the second event and ends later in ZolGCINEnd.
    t.add("HostStartGCIN(): ZolPreGCINStart#263(" +
          props("R8", {"x3", "y3", "z3", "x4", "y4", "z4"}) +
          ", nNoDoc:I2=t1(prop.bNoDoc), nNoView:I2=t1(prop.bNoView)"
          ", nAutoRotate:I2=t1(prop.bAutoRotate)); ZolGCINStart#3(" +
          gcin_settings() + ")");
    t.add("HostSelectStart(): ZolSelectStart#2()");
    // The host runs the whole input inside ZolGCIN2, then hands over the values it took,
    // the titles and the rest of the input, exactly as around ZolGCINEnd.
    t.add("HostRunGCIN2(): ZolGCIN2#221(" + gcin_settings() + "); ZolGetGCIN2Value#318(" +
          props("I4", {"mcx", "mcy", "mcxUp", "mcyUp"}) + ", " +
          props("R8", {"gcx", "gcy", "gcxUp", "gcyUp", "dcx", "dcy", "dcxUp", "dcyUp"}) + ", " +
          props("I4", {"sw", "nFlags", "nFlagsUp", "key"}) +
          ", Str:BSTR=prop.Str); "
          "ZolGetActiveZolwinTitle#255(DocTitle:BSTR=prop.ZolwinDocName, "
          "VwTitle:BSTR=prop.ZolwinViewName, result:I2=0); ZolGetRestGCIN#264(" +
          props("R8", {"vcx", "vcy", "vcxUp", "vcyUp", "dcz", "dczUp", "gcz", "gczUp", "scx", "scy",
                       "scz", "scxUp", "scyUp", "sczUp"}) +
          ")");
    // The host's result comes back as it is, not as a Boolean.
    t.add(
        "HostSelect2(nPack:I4, nSelect:I4) -> I2: ZolSelect2#222(nPack:I4, nSelect:I4, "
        "result:I2=0) | return result");
    t.add("HostDebugPrint(text:BSTR): ZolDebugPrint#223(text:BSTR)");
}

}  // namespace control::requests
