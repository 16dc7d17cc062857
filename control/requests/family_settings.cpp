// Numbered host settings: newer hosts read and write some of their settings by numeric id
// as a 16-bit integer, a 32-bit integer, a double or a string. Each known id has a getter
// and a setter named after its value kind and id (HostGetInteger1005, HostSetDouble2001),
// generated here from one table into request rows.
#include <cstdint>
#include <string>

#include "control/requests/families.h"

namespace control::requests {

namespace {

// One value kind: the word in the request names, the parameter's kind and name, and the
// dispatch ids of its Get and Set events.
struct ValueKind {
    const char* word;
    const char* kind;
    const char* param;
    int get_event;
    int set_event;
};

constexpr ValueKind kInteger{"Integer", "I2", "iparam", 333, 334};
constexpr ValueKind kLong{"Long", "I4", "lparam", 335, 336};
constexpr ValueKind kDouble{"Double", "R8", "dparam", 337, 338};
constexpr ValueKind kString{"String", "BSTR", "sparam", 339, 340};

constexpr const char* k2029 = "2, 0, 2, 9";
constexpr const char* k2033 = "2, 0, 3, 3";

enum Directions : uint8_t { kGet = 1, kSet = 2, kBoth = kGet | kSet };

struct Setting {
    int32_t id;
    const ValueKind* kind;
    Directions directions;
    const char* gate;
    bool variant_result = false;  // the getter answers a 32-bit variant, empty when refused
};

constexpr Setting kSettings[] = {
    {1005, &kInteger, kBoth, k2029},   {1006, &kInteger, kBoth, k2029},
    {1007, &kInteger, kBoth, k2029},   {1008, &kInteger, kSet, k2029},
    {1009, &kInteger, kBoth, k2029},   {1011, &kLong, kBoth, k2029},
    {1012, &kDouble, kBoth, k2029},    {1013, &kLong, kBoth, k2029},
    {1014, &kLong, kBoth, k2029},      {1015, &kInteger, kBoth, k2029},
    {1016, &kInteger, kBoth, k2029},   {1017, &kInteger, kBoth, k2029},
    {1018, &kInteger, kBoth, k2029},   {1019, &kInteger, kBoth, k2029},
    {1020, &kInteger, kBoth, k2029},   {1103, &kInteger, kBoth, k2029},
    {1104, &kInteger, kBoth, k2029},   {1105, &kInteger, kBoth, k2029},
    {1106, &kInteger, kBoth, k2029},   {1108, &kInteger, kBoth, k2029},
    {1112, &kInteger, kBoth, k2029},   {1113, &kInteger, kBoth, k2029},
    {1114, &kInteger, kBoth, k2029},   {1115, &kLong, kBoth, k2029},
    {1116, &kLong, kBoth, k2029},      {1117, &kDouble, kBoth, k2029},
    {1118, &kLong, kBoth, k2029},      {1119, &kLong, kBoth, k2029},
    {1120, &kDouble, kBoth, k2029},    {1121, &kDouble, kBoth, k2029},
    {1201, &kInteger, kBoth, k2029},   {1202, &kInteger, kBoth, k2029},
    {1203, &kInteger, kBoth, k2029},   {1204, &kInteger, kBoth, k2029},
    {1205, &kInteger, kBoth, k2029},   {1206, &kInteger, kBoth, k2029},
    {1207, &kInteger, kBoth, k2029},   {1208, &kDouble, kBoth, k2029},
    {1209, &kLong, kBoth, k2029},      {1301, &kInteger, kBoth, k2029},
    {1302, &kInteger, kBoth, k2029},   {1303, &kInteger, kBoth, k2029},
    {1304, &kInteger, kBoth, k2029},   {1305, &kInteger, kBoth, k2029},
    {1306, &kInteger, kBoth, k2029},   {1307, &kLong, kBoth, k2029},
    {1308, &kString, kBoth, k2029},    {1401, &kInteger, kBoth, k2029},
    {1402, &kInteger, kBoth, k2029},   {1501, &kString, kBoth, k2033},
    {2001, &kDouble, kBoth, k2029},    {2002, &kDouble, kBoth, k2029},
    {2101, &kInteger, kBoth, k2029},   {2103, &kInteger, kBoth, k2029},
    {3001, &kLong, kGet, k2033, true},
};

// HostGet<Kind><id>() -> kind: the id in a 32-bit local, the value in a local preset to 0
// or "", whose answer is the result.
std::string getter(const Setting& s) {
    const ValueKind& k = *s.kind;
    const std::string id = std::to_string(s.id);
    const std::string preset = std::string(k.kind) == "BSTR" ? "\"\"" : "0";
    const std::string result = s.variant_result ? "VAR" : k.kind;
    const std::string answer =
        s.variant_result ? "var(" + std::string(k.param) + ")" : std::string(k.param);
    return "HostGet" + std::string(k.word) + id + "() -> " + result + " gate \"" + s.gate +
           "\": ZolGet" + k.word + "#" + std::to_string(k.get_event) + "(id:I4=" + id + ", " +
           k.param + ":" + k.kind + "=" + preset + ") | return " + answer;
}

// HostSet<Kind><id>(value): the id in a 32-bit local, then the caller's own variable, so a
// value the host writes back reaches the caller.
std::string setter(const Setting& s) {
    const ValueKind& k = *s.kind;
    const std::string id = std::to_string(s.id);
    return "HostSet" + std::string(k.word) + id + "(value:" + k.kind + ") gate \"" + s.gate +
           "\": ZolSet" + k.word + "#" + std::to_string(k.set_event) + "(id:I4=" + id + ", " +
           k.param + ":" + k.kind + "=value)";
}

}  // namespace

void add_settings_requests(RequestTable& t) {
    for (const Setting& s : kSettings) {
        if (s.directions & kGet) t.add(getter(s));
        if (s.directions & kSet) t.add(setter(s));
    }
}

}  // namespace control::requests
