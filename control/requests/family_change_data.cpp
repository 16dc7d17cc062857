// Change data and attributes: read or write the twelve attribute fields (id .. dimension)
// of the record at a drawing or work-buffer position through the shared record, and
// replace a whole record at a position with the shared record's content. All but the
// common worker HostSendChangeData stand behind a host-version gate.
#include <string>

#include "control/module.h"
#include "control/requests/families.h"
#include "control/requests/record_block.h"
#include "control/zol_opt_cmd.h"

namespace control::requests {

namespace {

constexpr platform::com::DispId kZolChangeData = 354;
constexpr platform::com::DispId kZolChangeDataWBZ = 355;

// The twelve attribute fields in the order the attribute events carry them after n.
constexpr const char* kAttributes[] = {"id",    "flag", "Layer", "segment", "color", "ltype",
                                       "width", "page", "ndata", "group",   "undo",  "dimension"};

// HostGet<what>(n): the twelve answers, from locals preset to 0, into the shared record;
// no other field changes.
std::string get_attributes(const char* what, int event, const char* gate) {
    std::string params, stores;
    for (const char* f : kAttributes) {
        params += std::string(", ") + f + ":I4=0";
        stores += std::string(stores.empty() ? "" : ", ") + "rec." + f + "=" + f;
    }
    return std::string("HostGet") + what + "(n:I4) gate \"" + gate + "\": ZolGet" + what + "#" +
           std::to_string(event) + "(n:I4" + params + ") | " + stores;
}

// HostSet<what>(n): copies of the shared record's twelve fields; nothing comes back.
std::string set_attributes(const char* what, int event, const char* gate) {
    std::string params;
    for (const char* f : kAttributes)
        params += std::string(", ") + f + ":I4=rec." + f;
    return std::string("HostSet") + what + "(n:I4) gate \"" + gate + "\": ZolSet" + what + "#" +
           std::to_string(event) + "(n:I4" + params + ")";
}

// Sends the shared record to replace the one at n (the caller's own variable). Only an
// exact true (-1) picks the work buffer; every other value, 1 included, the drawing. The
// record is sent as it is: nothing the host writes into the block comes back.
void send_change_data(ZolOptCmd120& ctl, int32_t& n, int16_t wbz) {
    RecordBlock block;
    block.send_from(*ZolOptModule120::gSharedMPZ, RecordBlock::Doubles::FromRecord);
    fire_record_event(ctl, wbz == -1 ? kZolChangeDataWBZ : kZolChangeData, block, &n, nullptr);
}

int32_t& i4(std::span<const ArgRef> a, size_t i) {
    return *static_cast<int32_t*>(a[i].ptr);
}

}  // namespace

void add_change_data_requests(RequestTable& t) {
    // The older spelling of the attribute events came first and has the older gate.
    t.add(get_attributes("Atribute", 297, "2, 0, 1, 9"));
    t.add(set_attributes("Atribute", 298, "2, 0, 1, 9"));
    t.add(get_attributes("Attribute", 270, "2, 0, 3, 3"));
    t.add(set_attributes("Attribute", 271, "2, 0, 3, 3"));
    t.add(get_attributes("AttributeWBZ", 272, "2, 0, 3, 3"));
    t.add(set_attributes("AttributeWBZ", 273, "2, 0, 3, 3"));

    t.add_custom(
        "HostSendChangeData(n:I4, wbz:BOOL): ZolChangeDataWBZ (355) when wbz is true (-1), "
        "else ZolChangeData (354), with n and the record block",
        [](ZolOptCmd120& ctl, std::span<const ArgRef> a) {
            send_change_data(ctl, i4(a, 0), *static_cast<int16_t*>(a[1].ptr));
            return platform::com::Variant();
        });
    t.add_custom(
        "HostChangeData(n:I4) gate \"2, 0, 3, 3\": through HostSendChangeData: ZolChangeData "
        "(354) with n and the record block",
        [](ZolOptCmd120& ctl, std::span<const ArgRef> a) {
            send_change_data(ctl, i4(a, 0), 0);
            return platform::com::Variant();
        });
    t.add_custom(
        "HostChangeDataWBZ(n:I4) gate \"2, 0, 3, 3\": through HostSendChangeData: "
        "ZolChangeDataWBZ (355) with n and the record block",
        [](ZolOptCmd120& ctl, std::span<const ArgRef> a) {
            send_change_data(ctl, i4(a, 0), -1);
            return platform::com::Variant();
        });
}

}  // namespace control::requests
