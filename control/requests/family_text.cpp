// Text-attribute requests: the host's current text style to and from the shared record,
// and the host's text-attribute dialog.
#include "control/module.h"
#include "control/requests/families.h"
#include "control/requests/record_block.h"
#include "control/zol_opt_cmd.h"

namespace control::requests {

using platform::com::Variant;

namespace {

// The dispatch ids of the three text-attribute events, matching the numbers given in the request
// descriptions below.
constexpr platform::com::DispId kZolTextAtrFromDialog = 236;
constexpr platform::com::DispId kZolGetCurrentTextAtr = 237;
constexpr platform::com::DispId kZolSetCurrentTextAtr = 238;

// Fires a text-style event; `trail` (the dialog's result) follows the block when given.
void fire_style(ZolOptCmd120& ctl, platform::com::DispId id, TextStyleBlock& block,
                int32_t* trail) {
    // One slot per style parameter, plus one when a dialog result is given: 28 or 29.
    EventArgsBuffer args(TextStyleBlock::kSize + (trail ? 1 : 0));
    block.refs(args);
    if (trail) args.ref(*trail);
    // Every slot refers to a variable, so the host's answers land straight in block and *trail.
    ctl.fire(id, args.last_first());
}

}  // namespace

void add_text_requests(RequestTable& t) {
    t.add_custom(
        "HostGetCurrentTextAtr(): ZolGetCurrentTextAtr (237) with the text-style block; the "
        "record becomes an empty text of that style",
        [](ZolOptCmd120& ctl, std::span<const ArgRef>) {
            // The request runs the member function, so both paths behave alike; it returns an
            // empty variant.
            ctl.HostGetCurrentTextAtr();
            return Variant();
        });
    t.add_custom("HostSetCurrentTextAtr(): ZolSetCurrentTextAtr (238) with the record's style",
                 [](ZolOptCmd120& ctl, std::span<const ArgRef>) {
                     TextStyleBlock block;
                     // The style is read from the shared record whatever kind that record is.
                     block.send_from(*ZolOptModule120::gSharedMPZ);
                     fire_style(ctl, kZolSetCurrentTextAtr, block, nullptr);
                     return Variant();
                 });
    t.add_custom(
        "HostTextAtrFromDialog() -> BOOL: ZolTextAtrFromDialog (236) with the record's style "
        "(style 0) and result; the record becomes an empty text of the answered style",
        [](ZolOptCmd120& ctl, std::span<const ArgRef>) {
            TextStyleBlock block;
            block.send_from(*ZolOptModule120::gSharedMPZ);
            block.style = 0;
            int32_t result = 0;
            // The host answers into block and result, because both are handed by reference.
            fire_style(ctl, kZolTextAtrFromDialog, block, &result);
            // The record is rewritten even when the answer is not 1, so a dialog answered
            // otherwise still leaves an empty text of the block's style.
            block.make_text(*ZolOptModule120::gSharedMPZ);
            // Only an answer of exactly 1 is true; 0 or any other value gives false.
            return Variant::boolean(result == 1);
        });
}

}  // namespace control::requests

namespace control {

void ZolOptCmd120::HostGetCurrentTextAtr() {
    // The hold keeps the control alive until the record has been rewritten.
    Hold hold(*this);
    ensure_running();
    // A zeroed block goes out, and the host's current style comes back into it.
    requests::TextStyleBlock block;
    requests::fire_style(*this, requests::kZolGetCurrentTextAtr, block, nullptr);
    block.make_text(*ZolOptModule120::gSharedMPZ);
}

}  // namespace control
