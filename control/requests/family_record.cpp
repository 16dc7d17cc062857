// Record events: reading, adding and deleting whole records through the shared record,
// in the drawing and in the host's work buffer, and the host's active attributes.
#include "control/module.h"
#include "control/requests/families.h"
#include "control/requests/record_block.h"
#include "control/zol_opt_cmd.h"

namespace control::requests {

using platform::com::Variant;

namespace {

// Dispatch ids of the events fired from code in this file. The table rows below carry their own
// ids after '#'.
constexpr platform::com::DispId kZolGetData = 103;
constexpr platform::com::DispId kZolAddData = 104;
// The WBZ pair has ids of its own (141, 142) beside 103 and 104.
constexpr platform::com::DispId kZolGetDataWBZ = 141;
constexpr platform::com::DispId kZolAddDataWBZ = 142;
// Fired only from HostAddData, and only after the add event has answered a position of 0 or more.
constexpr platform::com::DispId kZolSetCreateDate = 127;

// Reads the record at n into the shared record. Every field is written, also when the
// host answers nothing (then the record holds the block's zeros).
void get_record(ZolOptCmd120& ctl, platform::com::DispId id, int32_t& n, bool as_text) {
    // n goes by pointer and the position slot is null, so the get events carry a record number but
    // no position.
    RecordBlock block;
    fire_record_event(ctl, id, block, &n, nullptr);
    // as_text chooses how the block is read into the shared record. Only HostGetDataAsText passes
    // true.
    block.receive_into(*ZolOptModule120::gSharedMPZ, as_text);
}

// Treats argument i as the caller's own 32-bit variable. The slot must exist and point at an
// int32_t, which each I4 signature below declares. The reference is what lets get_record pass the
// caller's n itself.
int32_t& i4(std::span<const ArgRef> a, size_t i) {
    return *static_cast<int32_t*>(a[i].ptr);
}

}  // namespace

// The three getters and both adders run hand-written bodies. The delete and the two
// active-attribute requests are plain rows.
void add_record_requests(RequestTable& t) {
    t.add_custom("HostGetData(n:I4): ZolGetData (103) with n and the record block",
                 [](ZolOptCmd120& ctl, std::span<const ArgRef> a) {
                     // The empty Variant is the request's whole answer: the record itself arrives
                     // only in the shared record.
                     get_record(ctl, kZolGetData, i4(a, 0), false);
                     return Variant();
                 });
    t.add_custom("HostGetDataWBZ(n:I4): ZolGetDataWBZ (141) with n and the record block",
                 [](ZolOptCmd120& ctl, std::span<const ArgRef> a) {
                     get_record(ctl, kZolGetDataWBZ, i4(a, 0), false);
                     return Variant();
                 });
    t.add_custom("HostGetDataAsText(n:I4): ZolGetData (103), the block read as a text",
                 [](ZolOptCmd120& ctl, std::span<const ArgRef> a) {
                     get_record(ctl, kZolGetData, i4(a, 0), true);
                     return Variant();
                 });
    // Delegates to the member function, so the Hold, the running check and the create-date stamp
    // all apply.
    t.add_custom(
        "HostAddData() -> I4: ZolAddData (104) with the record block and position, then "
        "ZolSetCreateDate (127) when position >= 0",
        [](ZolOptCmd120& ctl, std::span<const ArgRef>) { return Variant::i4(ctl.HostAddData()); });
    t.add_custom("HostAddDataWBZ() -> I4: ZolAddDataWBZ (142) with the record block and position",
                 [](ZolOptCmd120& ctl, std::span<const ArgRef>) {
                     // Unlike HostAddData, doubles of other record kinds go as zero, and no
                     // create-date stamp follows the event.
                     RecordBlock block;
                     block.send_from(*ZolOptModule120::gSharedMPZ,
                                     RecordBlock::Doubles::ZeroForOtherKinds);
                     // Preset to 0 and returned as the host left it, so a silent host reports
                     // position 0.
                     int32_t position = 0;
                     fire_record_event(ctl, kZolAddDataWBZ, block, nullptr, &position);
                     return Variant::i4(position);
                 });
    // result starts at 0, so a host that does not write it gives false.
    t.add(
        "HostDeleteData(n:I4) -> BOOL: ZolDeleteData#219(n:I4, result:I2=0) | return ne0(result)");
    // All seven locals start at 0 and are copied into the shared record after the event, whether
    // or not the host wrote them.
    t.add(
        "HostGetActiveAtr(): ZolGetActiveAtr#105(Layer:I4=0, segment:I4=0, color:I4=0, "
        "ltype:I4=0, width:I4=0, page:I4=0, group:I4=0) | rec.Layer=Layer, "
        "rec.segment=segment, rec.color=color, rec.ltype=ltype, rec.width=width, "
        "rec.page=page, rec.group=group");
    // Sends the shared record's current attributes. No answer is read back.
    t.add(
        "HostSetActiveAtr(): ZolSetActiveAtr#220(Layer:I4=rec.Layer, "
        "segment:I4=rec.segment, color:I4=rec.color, ltype:I4=rec.ltype, "
        "width:I4=rec.width, page:I4=rec.page, group:I4=rec.group)");
}

}  // namespace control::requests

namespace control {

int32_t ZolOptCmd120::HostAddData() {
    // Two events: the control lives to the stamp, whoever lets go of it during the first.
    Hold hold(*this);
    // Runs before the block is built from the shared record.
    ensure_running();
    requests::RecordBlock block;
    block.send_from(*ZolOptModule120::gSharedMPZ, requests::RecordBlock::Doubles::FromRecord);
    int32_t position = 0;
    // position is preset to 0, so a host that leaves it untouched counts as an add at 0 and is
    // stamped.
    requests::fire_record_event(*this, requests::kZolAddData, block, nullptr, &position);
    // A negative position means nothing was added, so no stamp is sent.
    if (position >= 0) {
        // mdate (1) and position go by reference, in that order, as the stamp's two arguments.
        // Both locals outlive the fire call.
        int32_t mdate = 1;
        std::array<platform::com::Variant, 2> stamp{platform::com::Variant::ref(mdate),
                                                    platform::com::Variant::ref(position)};
        fire(requests::kZolSetCreateDate, stamp);
    }
    // The add event's position, unchanged by whatever the stamp event did.
    return position;
}

}  // namespace control
