// Complex entities: a first record whose data count gives the number of host data slots,
// followed by its sub-records. ReadComplexEntity copies one from the drawing into the
// record array, WriteComplexEntity appends the array to the drawing as a new one; both
// travel through the shared record and the record requests HostGetData and HostAddData.
#include <array>

#include "control/module.h"
#include "control/requests/families.h"
#include "control/zol_opt_cmd.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"

namespace control {

namespace rt = platform::runtime;
using platform::com::Variant;

namespace {

constexpr int32_t kDroppedKind1 = 254;
constexpr int32_t kDroppedKind2 = 255;
constexpr int32_t kContinuationFlag = 8;
constexpr platform::com::DispId kZolDrawObject = 118;
constexpr platform::com::DispId kZolSetCreateDate = 127;

void get_data(ZolOptCmd120& ctl, int32_t& n) {
    static const requests::Row& row = requests::table().get("HostGetData");
    ctl.Call(row, {requests::arg(n)});
}

}  // namespace

int32_t ZolOptModule120::ReadComplexEntity(ZolOptCmd120& control, int32_t& n) {
    ZolOptCmd120::Hold hold(control);
    get_data(control, n);
    const int32_t nd = gSharedMPZ->ndata;
    // The count comes from the host: never size the array from a value it cannot hold.
    if (nd < 0 || nd > RecordArray::kMaxUpper) throw rt::RuntimeError(rt::err::kOverflow);
    gMPZArray.redim(nd);
    int32_t count = 0;
    // The first slot is n itself: the first record is read a second time and kept like
    // the others. n is read afresh from the caller's variable, which the host may rewrite.
    for (int32_t k = 0; k < nd; ++k) {
        gSharedMPZ->ClearRecord();
        int32_t m = rt::checked_add(n, k);
        get_data(control, m);
        const int32_t kind = gSharedMPZ->id;
        if (kind == kDroppedKind1 || kind == kDroppedKind2) continue;
        ++count;
        gMPZArray.at(count - 1)->CopyRecord(*gSharedMPZ);
    }
    return count;
}

int32_t ZolOptModule120::WriteComplexEntity(ZolOptCmd120& control) {
    ZolOptCmd120::Hold hold(control);
    const int32_t nd = gMPZArray.at(0)->ndata;
    // Walk the elements until the slots of the first record's count are covered; a walk
    // past the array's end fails with error 9, so a large count cannot run away.
    int32_t walked = 0;
    int32_t slots = 0;
    bool failed = false;
    for (int64_t j = 0; j <= int64_t{nd} - 1; ++j, ++walked) {
        switch (gMPZArray.at(walked)->id) {
            case 2:
            case 10:
                slots += 1;
                break;
            case 4:
                slots += 2;
                ++j;
                break;
            default:
                failed = true;
                break;
        }
    }
    if (failed) return -1;

    gSharedMPZ->CopyRecord(*gMPZArray.at(0));
    gSharedMPZ->ndata = slots;
    const int32_t first = control.HostAddData();
    // A refused head record ends the write: sub-records after it would be orphans.
    if (first < 0) return -1;
    for (int32_t k = 1; k < walked; ++k) {
        gSharedMPZ->CopyRecord(*gMPZArray.at(k));
        gSharedMPZ->flag |= kContinuationFlag;
        control.HostAddData();
    }
    return first;
}

namespace requests {

void add_complex_requests(RequestTable& t) {
    t.add_custom(
        "HostGetComplexEntity(n:I4) -> I4: ZolGetData (103) for the first record, then once per "
        "data slot, into the record array",
        [](ZolOptCmd120& ctl, std::span<const ArgRef> a) {
            return Variant::i4(
                ZolOptModule120::ReadComplexEntity(ctl, *static_cast<int32_t*>(a[0].ptr)));
        });
    // The first position is stamped and drawn once more here; the sub-records were stamped
    // one by one as they were added.
    t.add_custom(
        "HostAddComplexEntity() -> I4: ZolAddData (104) per sub-record, then ZolSetCreateDate "
        "(127) and ZolDrawObject (118) for the first position",
        [](ZolOptCmd120& ctl, std::span<const ArgRef>) {
            int32_t first = ZolOptModule120::WriteComplexEntity(ctl);
            if (first >= 0) {
                int32_t mdate = 1;
                std::array<Variant, 2> stamp{Variant::ref(mdate), Variant::ref(first)};
                ctl.fire(kZolSetCreateDate, stamp);
                int16_t draw = 1;
                std::array<Variant, 2> object{Variant::ref(draw), Variant::ref(first)};
                ctl.fire(kZolDrawObject, object);
            }
            return Variant::i4(first);
        });
}

}  // namespace requests

}  // namespace control
