// The control's own requests: the host's version, the end of the command and the reset of
// the host's input values.
#include "control/module.h"
#include "control/requests/families.h"
#include "control/zol_opt_cmd.h"

namespace control::requests {

void add_core_requests(RequestTable& t) {
    // The host writes its version string straight into the caller's variable.
    t.add("HostGetZolVersion(ver:BSTR): ZolGetZolVersion#224(ver:BSTR)");
    t.add("HostInitGCINVal(): ZolInitGCINVal#4()");
    t.add_custom("HostExitCommand(): record array to its single element 0, then ZolExitCommand (1)",
                 [](ZolOptCmd120& ctl, std::span<const ArgRef>) {
                     ctl.HostExitCommand();
                     return platform::com::Variant();
                 });
}

}  // namespace control::requests
