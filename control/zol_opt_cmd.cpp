/*
 * Implements the control: an automation object the host drives through IDispatch and which answers
 * through events fired to advised sinks and through table-driven requests. Invoke splits dispatch
 * ids into property slots, read and written through member pointers, and entries of kEntries. For
 * an entry, the parameter kinds steer argument resolution in invoke_entry before the typed entry
 * method hands off to command_handlers(). The ended_ flag stops fire(): HostExitCommand sets it,
 * and ZolInitCommand resets it from terminated_. Release runs Terminate once when the last
 * reference drops, and construction and destruction feed the library's live-object count.
 */
#include "control/zol_opt_cmd.h"

#include <array>

#include "control/command_seam.h"
#include "control/dispatch_util.h"
#include "control/module.h"
#include "control/server.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/screen/screen.h"

namespace control {

using namespace platform::com;
namespace rt = platform::runtime;
using requests::Kind;
using ZolOptModule120::gHostVersion;
using ZolOptModule120::gMPZArray;

namespace {

// Holds one element because a C++ array cannot be empty; none() views it with length zero, so the
// parameterless entries expect zero arguments.
constexpr Kind kNone[] = {Kind::None};
constexpr Kind kSelectEnd[] = {Kind::I2, Kind::I4};
// Seventeen kinds shared by ZolGCINEnd and ZolTransDrag: four I4, eight R8, four I4 and a Bstr,
// matching store_input's parameters one to one.
constexpr Kind kGCINEnd[] = {Kind::I4, Kind::I4, Kind::I4, Kind::I4, Kind::R8,  Kind::R8,
                             Kind::R8, Kind::R8, Kind::R8, Kind::R8, Kind::R8,  Kind::R8,
                             Kind::I4, Kind::I4, Kind::I4, Kind::I4, Kind::Bstr};
// Thirteen kinds in ZolFromDrawingEnd's parameter order: the switch and six I4 values, then six R8
// values.
constexpr Kind kFromDrawingEnd[] = {Kind::I4, Kind::I4, Kind::I4, Kind::I4, Kind::I4,
                                    Kind::I4, Kind::I4, Kind::R8, Kind::R8, Kind::R8,
                                    Kind::R8, Kind::R8, Kind::R8};
// Four I4 values for the notifications; the last is the one AnswerNotification receives.
constexpr Kind kMouse[] = {Kind::I4, Kind::I4, Kind::I4, Kind::I4};
// The wheel notification's second parameter is 16-bit; its last is still the I4 that
// AnswerNotification receives.
constexpr Kind kWheel[] = {Kind::I4, Kind::I2, Kind::I4, Kind::I4, Kind::I4};
constexpr Kind kMode[] = {Kind::I4};

std::span<const Kind> none() {
    return std::span<const Kind>(kNone, 0);
}

// Position i in this table gives entry dispatch id kFirstMethodDispId + i and is the index
// invoke_entry switches on. Reordering rows therefore changes the ids, and the Entry values below
// must follow.
const std::array<EntryMethodInfo, kEntryMethodCount> kEntries = {{
    {"ZolInitCommand", none()},     {"ZolSelectEnd", kSelectEnd},
    {"ZolGCINEnd", kGCINEnd},       {"ZolTransDrag", kGCINEnd},
    {"ZolEscape", none()},          {"ZolFromDrawingEnd", kFromDrawingEnd},
    {"ZolUrgentExit", none()},      {"ZolOnLButtonDown", kMouse},
    {"ZolOnLButtonDblClk", kMouse}, {"ZolOnLButtonUp", kMouse},
    {"ZolOnMButtonDown", kMouse},   {"ZolOnMButtonDblClk", kMouse},
    {"ZolOnMButtonUp", kMouse},     {"ZolOnRButtonDown", kMouse},
    {"ZolOnRButtonDblClk", kMouse}, {"ZolOnRButtonUp", kMouse},
    {"ZolOnMouseMove", kMouse},     {"ZolOnMouseWheel", kWheel},
    {"ZolOnChar", kMouse},          {"ZolOnKeyDown", kMouse},
    {"ZolOnKeyUp", kMouse},         {"ZolOnSysKeyDown", kMouse},
    {"ZolOnSysKeyUp", kMouse},      {"ZolRestartCommand", kMode},
}};

// Mirrors the kEntries positions; 7 to 22 are the sixteen mouse and keyboard notifications, which
// fall to invoke_entry's default case.
enum Entry {
    kInitCommand = 0,
    kSelectEndIdx = 1,
    kGCINEndIdx = 2,
    kTransDrag = 3,
    kEscape = 4,
    kFromDrawingEndIdx = 5,
    kUrgentExit = 6,
    kFirstNotification = 7,
    kLastNotification = 22,
    kRestartCommand = 23,
};

// Counts the characters of a UTF-8 text.
size_t char_count(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) {
        // Bytes of the form 10xxxxxx continue a character and are skipped; for example, a
        // two-character Japanese text of 6 bytes counts 2.
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// The run time's Mid: a negative length is an invalid call; a start beyond the text gives "".
std::string mid(const std::string& s, size_t start0, long length) {
    if (length < 0) throw rt::RuntimeError(rt::err::kInvalidCall);
    // start0 counts from 0, and substr clips a length that runs past the end, so mid("1,2", 2, 5)
    // gives "2".
    if (start0 >= s.size()) return "";
    return s.substr(start0, static_cast<size_t>(length));
}

}  // namespace

std::span<const EntryMethodInfo> entry_methods() {
    return kEntries;
}

ZolOptCmd120::ZolOptCmd120() {
    // Each live control keeps DllCanUnloadNow at S_FALSE until its destructor runs.
    server::object_created();
    platform::screen::set_app_title(kAppTitle);
}

ZolOptCmd120::~ZolOptCmd120() {
    server::object_destroyed();
}

ComPtr<ZolOptCmd120> ZolOptCmd120::create() {
    return ComPtr<ZolOptCmd120>(new ZolOptCmd120());
}

// ---------------------------------------------------------------- version gate

int32_t ZolOptCmd120::VersionToNumber(const std::string& version) {
    // Texts of three characters or fewer, the empty one included, give 0 before any comma is
    // searched, so they raise no error.
    if (char_count(version) <= 3) return 0;
    // Positions counted from 1; 0 means "not found". A search after a failed one starts at
    // the beginning again, so fewer than three commas always ends in a negative length.
    auto find_comma = [&](long from1) -> long {
        size_t at = version.find(',', static_cast<size_t>(from1 - 1));
        return at == std::string::npos ? 0 : static_cast<long>(at) + 1;
    };
    // Example "12,3,4,5": commas at 3, 5 and 7 give the parts 12, 3, 4 and 5, and the result
    // 12*1000000 + 3*10000 + 4*100 + 5 = 12030405.
    const long p1 = find_comma(1);
    const long p2 = find_comma(p1 + 1);
    const long p3 = find_comma(p2 + 1);
    if (p1 - 1 < 0) throw rt::RuntimeError(rt::err::kInvalidCall);
    const std::string a = version.substr(0, static_cast<size_t>(p1 - 1));
    const std::string b = mid(version, static_cast<size_t>(p1), p2 - p1 - 1);
    const std::string c = mid(version, static_cast<size_t>(p2), p3 - p2 - 1);
    // d is everything after the third comma; when that comma is the last character, d is empty.
    const std::string d = p3 >= static_cast<long>(version.size()) ? "" : version.substr(p3);
    const int32_t na = rt::to_long(std::string_view(a));
    const int32_t nb = rt::to_long(std::string_view(b));
    const int32_t nc = rt::to_long(std::string_view(c));
    const int32_t nd = rt::to_long(std::string_view(d));
    int32_t n = rt::checked_mul(na, 1000000);
    n = rt::checked_add(n, rt::checked_mul(nb, 10000));
    n = rt::checked_add(n, rt::checked_mul(nc, 100));
    return rt::checked_add(n, nd);
}

int16_t ZolOptCmd120::CheckHostVersion(const std::string& required) {
    // gHostVersion holds the text ZolInitCommand fetched from the host. Example: required
    // "1,2,0,0" (1020000) against host "1,1,9,9" (1010909) shows the message and returns kFalse;
    // equal versions pass.
    const int32_t r = VersionToNumber(required);
    const int32_t h = VersionToNumber(gHostVersion);
    if (r > h) {
        platform::screen::message_box(
            std::string(kVersionMessageHead) + required + kVersionMessageTail,
            platform::screen::mb::kOkOnly, "");
        return kFalse;
    }
    return kTrue;
}

// ---------------------------------------------------------------- entry methods

void ZolOptCmd120::ZolInitCommand() {
    // Hold keeps the control referenced for the whole call, so a host that releases it from inside
    // an event cannot free it mid-method.
    Hold hold(*this);
    // A new command: the end of an earlier one on this control no longer holds requests back.
    ended_ = terminated_;
    // The host version is fetched before the handlers start, so any CheckHostVersion from then on
    // compares against the current host.
    HostGetZolVersion(gHostVersion);
    command_handlers().StartCommand(*this);
}

void ZolOptCmd120::ZolSelectEnd(int16_t& sw, int32_t& nSelect) {
    // Both values pass by reference, so whatever the handler writes reaches the resolved
    // arguments.
    command_handlers().HandleSelectEnd(sw, nSelect);
}

void ZolOptCmd120::store_input(int32_t& pmcx, int32_t& pmcy, int32_t& pmcxUp, int32_t& pmcyUp,
                               double& pgcx, double& pgcy, double& pgcxUp, double& pgcyUp,
                               double& pdcx, double& pdcy, double& pdcxUp, double& pdcyUp,
                               int32_t& psw, int32_t& pnFlags, int32_t& pnFlagsUp, int32_t& pkey,
                               std::string& pstr) {
    // Copies the host's input into the control's fields, where handlers and the property interface
    // read it.
    mcx = pmcx;
    mcy = pmcy;
    mcxUp = pmcxUp;
    mcyUp = pmcyUp;
    gcx = pgcx;
    gcy = pgcy;
    gcxUp = pgcxUp;
    gcyUp = pgcyUp;
    dcx = pdcx;
    dcy = pdcy;
    dcxUp = pdcxUp;
    dcyUp = pdcyUp;
    sw = psw;
    nFlags = pnFlags;
    nFlagsUp = pnFlagsUp;
    key = pkey;
    Str = pstr;
}

void ZolOptCmd120::fetch_titles_and_rest() {
    int16_t result = 0;
    std::array<Variant, 3> titles{Variant::ref(result), Variant::ref(ZolwinViewName),
                                  Variant::ref(ZolwinDocName)};
    // The event fills the result, the view name and the document name through by-reference
    // variants. If a sink ends the command here, fire throws and the second event is not raised.
    fire(ev::ZolGetActiveZolwinTitle, titles);
    std::array<Variant, 14> rest{Variant::ref(sczUp), Variant::ref(scyUp), Variant::ref(scxUp),
                                 Variant::ref(scz),   Variant::ref(scy),   Variant::ref(scx),
                                 Variant::ref(gczUp), Variant::ref(gcz),   Variant::ref(dczUp),
                                 Variant::ref(dcz),   Variant::ref(vcyUp), Variant::ref(vcxUp),
                                 Variant::ref(vcy),   Variant::ref(vcx)};
    fire(ev::ZolGetRestGCIN, rest);
}

void ZolOptCmd120::ZolGCINEnd(int32_t& pmcx, int32_t& pmcy, int32_t& pmcxUp, int32_t& pmcyUp,
                              double& pgcx, double& pgcy, double& pgcxUp, double& pgcyUp,
                              double& pdcx, double& pdcy, double& pdcxUp, double& pdcyUp,
                              int32_t& psw, int32_t& pnFlags, int32_t& pnFlagsUp, int32_t& pkey,
                              std::string& pstr) {
    Hold hold(*this);
    // The input is stored and the titles and remaining coordinates are fetched before the handler
    // runs, so the handler sees all of them.
    store_input(pmcx, pmcy, pmcxUp, pmcyUp, pgcx, pgcy, pgcxUp, pgcyUp, pdcx, pdcy, pdcxUp, pdcyUp,
                psw, pnFlags, pnFlagsUp, pkey, pstr);
    fetch_titles_and_rest();
    command_handlers().HandleGCINEnd();
}

void ZolOptCmd120::ZolTransDrag(int32_t& pmcx, int32_t& pmcy, int32_t& pmcxUp, int32_t& pmcyUp,
                                double& pgcx, double& pgcy, double& pgcxUp, double& pgcyUp,
                                double& pdcx, double& pdcy, double& pdcxUp, double& pdcyUp,
                                int32_t& psw, int32_t& pnFlags, int32_t& pnFlagsUp, int32_t& pkey,
                                std::string& pstr) {
    // Unlike ZolGCINEnd, a drag neither holds the control nor fetches the titles or the remaining
    // coordinates.
    store_input(pmcx, pmcy, pmcxUp, pmcyUp, pgcx, pgcy, pgcxUp, pgcyUp, pdcx, pdcy, pdcxUp, pdcyUp,
                psw, pnFlags, pnFlagsUp, pkey, pstr);
    command_handlers().HandleTransDrag();
}

void ZolOptCmd120::ZolFromDrawingEnd(int32_t& psw, int32_t& pFDmcx0, int32_t& pFDmcy0,
                                     int32_t& pFDmcx1, int32_t& pFDmcy1, int32_t& pFDmcx2,
                                     int32_t& pFDmcy2, double& pFDgcx0, double& pFDgcy0,
                                     double& pFDgcx1, double& pFDgcy1, double& pFDgcx2,
                                     double& pFDgcy2) {
    FDmcx0 = pFDmcx0;
    FDmcy0 = pFDmcy0;
    FDmcx1 = pFDmcx1;
    FDmcy1 = pFDmcy1;
    FDmcx2 = pFDmcx2;
    FDmcy2 = pFDmcy2;
    FDgcx0 = pFDgcx0;
    FDgcy0 = pFDgcy0;
    FDgcx1 = pFDgcx1;
    FDgcy1 = pFDgcy1;
    FDgcx2 = pFDgcx2;
    FDgcy2 = pFDgcy2;
    // The values stay stored when the switch does not fit 16 bits.
    const int16_t sw16 = rt::to_int(static_cast<double>(psw));
    command_handlers().HandleFromDrawingEnd(sw16);
}

void ZolOptCmd120::ZolUrgentExit() {
    Hold hold(*this);
    // EndCommand runs under a hold, so the control survives even if the host drops its last
    // reference during the call.
    command_handlers().EndCommand();
}

// ---------------------------------------------------------------- control operations

void ZolOptCmd120::HostGetZolVersion(std::string& ver) {
    // The row is looked up on the first call only and kept by reference for every later call.
    static const requests::Row& row = requests::table().get("HostGetZolVersion");
    Call(row, {requests::arg(ver)});
}

void ZolOptCmd120::HostInitGCINVal() {
    static const requests::Row& row = requests::table().get("HostInitGCINVal");
    Call(row, {});
}

void ZolOptCmd120::HostExitCommand() {
    Hold hold(*this);
    // From here on no request reaches the host; the exit itself is told every time.
    ended_ = true;
    // The module-wide gMPZArray is emptied here; Terminate empties it once more after this
    // returns.
    gMPZArray.redim(0);
    // sinks_.fire is called directly rather than fire(), because ensure_running would now throw:
    // ended_ was just set.
    sinks_.fire(ev::ZolExitCommand, {});
}

void ZolOptCmd120::ResetInputState() {
    Hold hold(*this);
    // The host's GCIN values are reset first, then the host is asked for the cursor colour. c
    // stays 0 when no sink writes it, and it seeds both CursorColor and RubberColor.
    HostInitGCINVal();
    int32_t c = 0;
    Variant color = Variant::ref(c);
    fire(ev::ZolGetCursorColor, std::span<Variant>(&color, 1));
    mcx = mcy = mcxUp = mcyUp = 0;
    vcx = vcy = vcxUp = vcyUp = 0;
    dcx = dcy = dcz = dcxUp = dcyUp = dczUp = 0;
    gcx = gcy = gcz = gcxUp = gcyUp = gczUp = 0;
    scx = scy = scz = scxUp = scyUp = sczUp = 0;
    sw = nFlags = nFlagsUp = key = 0;
    // The text fields are reset to 27 blanks, not to empty strings.
    const std::string blanks(27, ' ');
    Str = ZolwinViewName = ZolwinDocName = msg = blanks;
    Snap = kFalse;
    ButtonUp = kFalse;
    Cursor = 1;
    Rubber = 0;
    nDrag = 0;
    CursorColor = c;
    CursorStyle = 0;
    CursorWidth = 0;
    RubberColor = c;
    RubberStyle = 0;
    RubberWidth = 0;
    // The drag settings start at -1, while the cursor and rubber styles and widths start at 0.
    DragColor = -1;
    DragStyle = -1;
    DragWidth = -1;
    sizeX = sizeY = x0 = y0 = x1 = y1 = 0;
    x3 = y3 = z3 = x4 = y4 = z4 = 0;
    bNoDoc = kTrue;
    bNoView = kTrue;
    bCTRLIgnoreStrictSnap = kFalse;
    bStream = kFalse;
    bAutoDrag = kTrue;
    bAutoRotate = kTrue;
    FDmcx0 = FDmcy0 = FDmcx1 = FDmcy1 = FDmcx2 = FDmcy2 = 0;
    FDgcx0 = FDgcy0 = FDgcx1 = FDgcy1 = FDgcx2 = FDgcy2 = 0;
}

void ZolOptCmd120::Terminate() {
    // Release has set terminated_ before this runs, so a later ZolInitCommand copies true into
    // ended_ and the control stays ended.
    HostExitCommand();
    gMPZArray.redim(0);
}

// ---------------------------------------------------------------- requests

Variant ZolOptCmd120::CallRequest(std::string_view name, std::span<Variant> args) {
    // The name is looked up before the hold is taken; an unknown name raises run-time error 438.
    const requests::Row* row = requests::table().find(name);
    if (!row) throw rt::RuntimeError(438);
    Hold hold(*this);
    return requests::call_with_variants(*this, *row, args);
}

Variant ZolOptCmd120::Call(const requests::Row& row, std::initializer_list<requests::ArgRef> args) {
    return requests::execute(*this, row,
                             std::span<const requests::ArgRef>(args.begin(), args.size()));
}

void ZolOptCmd120::ensure_running() const {
    // Raised while the command has ended, so fire sends no event after HostExitCommand.
    if (ended_) throw rt::RuntimeError(rt::err::kObjectNotSet, "コマンドは終了しています");
}

void ZolOptCmd120::fire(DispId id, std::span<Variant> args) {
    Hold hold(*this);
    // Checked before, so nothing is sent after the end, and again after, so a sink that ended the
    // command during the event makes the caller unwind instead of carrying on.
    ensure_running();
    sinks_.fire(id, args);
    ensure_running();
}

// ---------------------------------------------------------------- IUnknown

HRESULT ZolOptCmd120::QueryInterface(const Guid& iid, void** out) {
    if (!out) return E_POINTER;
    // The default interface, IDispatch and IUnknown share one pointer, so an identity check
    // through IUnknown gives the same answer whichever interface it started from.
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID__ZolOptCmd120) {
        *out = static_cast<IDispatch*>(this);
    } else if (iid == IID_IConnectionPointContainer) {
        *out = static_cast<IConnectionPointContainer*>(this);
    } else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

uint32_t ZolOptCmd120::AddRef() {
    return refs_.add();
}

uint32_t ZolOptCmd120::Release() {
    const uint32_t n = refs_.release();
    if (n != 0) return n;
    if (!terminated_) {
        // The last reference is gone: the termination runs once. The count is held at one
        // meanwhile, so the references it takes and drops (firing holds the control) cannot
        // free it twice.
        terminated_ = true;
        refs_.add();
        try {
            Terminate();
        } catch (...) {
            // The host can no longer be told; destruction goes on.
        }
        // A host that took a reference while it was told (inside its answer to the exit)
        // keeps a live object; it goes when that reference is released.
        if (const uint32_t left = refs_.release(); left != 0) return left;
    }
    sinks_.clear();
    delete this;
    return 0;
}

// ---------------------------------------------------------------- IDispatch

HRESULT ZolOptCmd120::GetIDOfName(std::string_view name, DispId* id) {
    if (!id) return E_POINTER;
    // Properties are searched first, so a property sharing a name with an entry method wins.
    // Example: "ZolGCINEnd" is row 2 and gets kFirstMethodDispId + 2.
    if (int p = property_position(name); p >= 0) {
        *id = kFirstPropertyDispId + p;
        return S_OK;
    }
    for (size_t i = 0; i < kEntries.size(); ++i) {
        if (same_name(name, kEntries[i].name)) {
            *id = kFirstMethodDispId + static_cast<DispId>(i);
            return S_OK;
        }
    }
    return DISP_E_UNKNOWNNAME;
}

void ZolOptCmd120::invoke_entry(int index, std::span<Variant> args_last_first) {
    const EntryMethodInfo& info = kEntries[static_cast<size_t>(index)];
    // An argument count that differs from the entry's kinds raises run-time error 450 before any
    // argument is converted.
    if (args_last_first.size() != info.params.size()) throw rt::RuntimeError(450);
    // IDispatch passes arguments last first; reversing puts the first parameter at index 0,
    // matching info.params.
    std::vector<Variant> natural(args_last_first.rbegin(), args_last_first.rend());
    requests::ResolvedArgs resolved(info.params, natural);
    auto a = resolved.refs();
    // These accessors cast each resolved pointer by the kind at its index, so the indices in the
    // calls below must match the kinds in kEntries.
    auto i4 = [&](size_t i) -> int32_t& { return *static_cast<int32_t*>(a[i].ptr); };
    auto r8 = [&](size_t i) -> double& { return *static_cast<double*>(a[i].ptr); };
    auto i2 = [&](size_t i) -> int16_t& { return *static_cast<int16_t*>(a[i].ptr); };
    auto str = [&](size_t i) -> std::string& { return *static_cast<std::string*>(a[i].ptr); };
    switch (index) {
        case kInitCommand:
            ZolInitCommand();
            break;
        case kSelectEndIdx:
            ZolSelectEnd(i2(0), i4(1));
            break;
        case kGCINEndIdx:
        case kTransDrag:
            (this->*(index == kGCINEndIdx ? &ZolOptCmd120::ZolGCINEnd
                                          : &ZolOptCmd120::ZolTransDrag))(
                i4(0), i4(1), i4(2), i4(3), r8(4), r8(5), r8(6), r8(7), r8(8), r8(9), r8(10),
                r8(11), i4(12), i4(13), i4(14), i4(15), str(16));
            break;
        case kEscape:
            ZolEscape();
            break;
        case kFromDrawingEndIdx:
            ZolFromDrawingEnd(i4(0), i4(1), i4(2), i4(3), i4(4), i4(5), i4(6), r8(7), r8(8), r8(9),
                              r8(10), r8(11), r8(12));
            break;
        case kUrgentExit:
            ZolUrgentExit();
            break;
        case kRestartCommand:
            ZolRestartCommand(i4(0));
            break;
        // Example: kMouse has four arguments, so cont is i4(3); the wheel's five give i4(4).
        default:
            // The mouse and keyboard notifications: cont is their last parameter.
            AnswerNotification(i4(a.size() - 1));
            break;
    }
}

HRESULT ZolOptCmd120::Invoke(DispId id, uint16_t flags, std::span<Variant> args, Variant* result,
                             ExcepInfo* excep) {
    Hold hold(*this);
    // The result is cleared first, so a path that writes nothing leaves it empty.
    if (result) *result = Variant();
    // Ids counted from kFirstPropertyDispId select a property slot and ids counted from
    // kFirstMethodDispId select an entry; any other id gives DISP_E_MEMBERNOTFOUND.
    const DispId prop = id - kFirstPropertyDispId;
    if (prop >= 0 && prop < kPropertyCount) {
        const PropertyInfo& p = properties()[static_cast<size_t>(prop)];
        return guarded_invoke(kTypeLibName, excep, [&]() -> HRESULT {
            // A put needs exactly one argument, converted to the slot's kind and written through
            // the member pointer.
            if (flags & DISPATCH_PROPERTYPUT) {
                if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
                switch (p.kind) {
                    case PropKind::I4:
                        this->*p.i4 = rt::variant_to_i4(args[0]);
                        break;
                    case PropKind::R8:
                        this->*p.r8 = rt::variant_to_r8(args[0]);
                        break;
                    case PropKind::BSTR:
                        this->*p.str = rt::variant_to_str(args[0]);
                        break;
                    case PropKind::BOOL:
                        this->*p.b = rt::variant_to_bool(args[0]);
                        break;
                }
                return S_OK;
            }
            // A read accepts property-get or method flags and no arguments; without a result
            // pointer it succeeds without reading.
            if (!(flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD))) return DISP_E_MEMBERNOTFOUND;
            if (!args.empty()) return DISP_E_BADPARAMCOUNT;
            if (result) {
                switch (p.kind) {
                    case PropKind::I4:
                        *result = Variant::i4(this->*p.i4);
                        break;
                    case PropKind::R8:
                        *result = Variant::r8(this->*p.r8);
                        break;
                    case PropKind::BSTR:
                        *result = Variant::bstr(this->*p.str);
                        break;
                    case PropKind::BOOL:
                        *result = Variant::boolean(this->*p.b != 0);
                        break;
                }
            }
            return S_OK;
        });
    }
    const DispId method = id - kFirstMethodDispId;
    if (method >= 0 && method < kEntryMethodCount) {
        // Entries run only as method calls, never as property reads or writes.
        if (!(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
        return guarded_invoke(kTypeLibName, excep, [&]() -> HRESULT {
            invoke_entry(method, args);
            return S_OK;
        });
    }
    return DISP_E_MEMBERNOTFOUND;
}

// ---------------------------------------------------------------- connection point

HRESULT ZolOptCmd120::FindConnectionPoint(const Guid& iid, IConnectionPoint** out) {
    if (!out) return E_POINTER;
    // Only the event interface has a connection point, and the control serves it itself with a new
    // reference.
    if (iid != DIID___ZolOptCmd120) {
        *out = nullptr;
        return CONNECT_E_NOCONNECTION;
    }
    *out = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

HRESULT ZolOptCmd120::GetConnectionInterface(Guid* iid) {
    if (!iid) return E_POINTER;
    *iid = DIID___ZolOptCmd120;
    return S_OK;
}

HRESULT ZolOptCmd120::Advise(IUnknown* sink, uint32_t* cookie) {
    // Advise and Unadvise delegate to sinks_, which Release clears just before deleting the
    // control.
    return sinks_.advise(sink, cookie);
}

HRESULT ZolOptCmd120::Unadvise(uint32_t cookie) {
    return sinks_.unadvise(cookie);
}

}  // namespace control
