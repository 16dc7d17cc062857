#pragma once
// The request families; each adds its rows to the control's table. One file per family.
#include "control/requests/request_table.h"

namespace control::requests {

// The control's own requests: host version, end of command, input reset.
void add_core_requests(RequestTable& t);

}  // namespace control::requests
