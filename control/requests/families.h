#pragma once
// The request families; each adds its rows to the control's table. One file per family.
#include "control/requests/request_table.h"

namespace control::requests {

// The control's own requests: host version, end of command, input reset.
void add_core_requests(RequestTable& t);
// The coordinate plot command's requests: paper, scale, view, layers, groups, drawing.
void add_plot_requests(RequestTable& t);
// Whole records through the shared record: read, add, delete, active attributes.
void add_record_requests(RequestTable& t);
// The host's text style through the shared record.
void add_text_requests(RequestTable& t);

}  // namespace control::requests
