// Plain getter and setter pairs of host values, shared by several families.
#include "control/requests/families.h"

namespace control::requests {

void add_get_set(RequestTable& t, const std::string& what, int get_id, int set_id,
                 const std::string& param, const std::string& kind) {
    const std::string preset = kind == "BSTR" ? "\"\"" : "0";
    t.add("HostGet" + what + "() -> " + kind + ": ZolGet" + what + "#" + std::to_string(get_id) +
          "(" + param + ":" + kind + "=" + preset + ") | return " + param);
    t.add("HostSet" + what + "(" + param + ":" + kind + "): ZolSet" + what + "#" +
          std::to_string(set_id) + "(" + param + ":" + kind + ")");
}

}  // namespace control::requests
