// Numbered host settings: every getter and setter sends the id of its name as a 32-bit
// integer with the value of its kind, behind its gate.
#include <map>
#include <set>

#include "control/zol_opt_cmd.h"
#include "family_harness.h"
#include "platform/runtime/error.h"

using control_test::FamilyCase;
using control_test::FamilyTest;
using platform::com::Variant;

TEST_F(FamilyTest, NumberedSettingsByKind) {
    check_all({
        {.request = "HostGetInteger1005",
         .events = {"333(I4& 1005, I2& 0)"},
         .result = "I2 -7",
         .answers = {{333, 1, Variant::i2(-7)}},
         .version = "2, 0, 2, 9"},
        {.request = "HostGetLong1011",
         .events = {"335(I4& 1011, I4& 0)"},
         .result = "I4 70000",
         .answers = {{335, 1, Variant::i4(70000)}}},
        {.request = "HostGetDouble2001",
         .events = {"337(I4& 2001, R8& 0)"},
         .result = "R8 0.125",
         .answers = {{337, 1, Variant::r8(0.125)}}},
        {.request = "HostGetString1308",
         .events = {"339(I4& 1308, BSTR& \"\")"},
         .result = "BSTR \"設定\"",
         .answers = {{339, 1, Variant::bstr("設定")}}},
        // A silent host: the getters return their preset locals.
        {.request = "HostGetDouble1012",
         .events = {"337(I4& 1012, R8& 0)"},
         .result = "R8 0",
         .silent = true},
        {.request = "HostGetString1308",
         .events = {"339(I4& 1308, BSTR& \"\")"},
         .result = "BSTR \"\"",
         .silent = true},
        // Setters pass the caller's own variable: what the host writes back reaches it.
        {.request = "HostSetInteger1008",
         .args = {Variant::i2(3)},
         .events = {"334(I4& 1008, I2& 3)"},
         .args_after = {"I2 3"}},
        {.request = "HostSetLong1307",
         .args = {Variant::i4(-1)},
         .events = {"336(I4& 1307, I4& -1)"},
         .args_after = {"I4 44"},
         .answers = {{336, 1, Variant::i4(44)}}},
        {.request = "HostSetDouble1208",
         .args = {Variant::r8(2.5)},
         .events = {"338(I4& 1208, R8& 2.5)"}},
        {.request = "HostSetString1501",
         .args = {Variant::bstr("値")},
         .events = {"340(I4& 1501, BSTR& \"値\")"},
         .version = "2, 0, 3, 3"},
    });
}

TEST_F(FamilyTest, NumberedSettingsGates) {
    check_all({
        // One version below the common gate: message, nothing sent, the empty value.
        {.request = "HostGetInteger1005", .result = "I2 0", .version = "2, 0, 2, 8", .messages = 1},
        {.request = "HostGetString1308",
         .result = "BSTR \"\"",
         .version = "2, 0, 2, 8",
         .messages = 1},
        {.request = "HostSetDouble2002",
         .args = {Variant::r8(1)},
         .args_after = {"R8 1"},
         .version = "2, 0, 2, 8",
         .messages = 1},
        // 1501 and 3001 stand behind the later gate.
        {.request = "HostGetString1501",
         .result = "BSTR \"\"",
         .version = "2, 0, 3, 2",
         .messages = 1},
        {.request = "HostGetString1501",
         .events = {"339(I4& 1501, BSTR& \"\")"},
         .result = "BSTR \"\"",
         .version = "2, 0, 3, 3"},
        // 3001 answers a variant: empty when refused, a 32-bit value otherwise, also 0 from
        // a silent host.
        {.request = "HostGetLong3001",
         .result = "Empty",
         .answers = {{335, 1, Variant::i4(5)}},
         .version = "2, 0, 3, 2",
         .messages = 1},
        {.request = "HostGetLong3001",
         .events = {"335(I4& 3001, I4& 0)"},
         .result = "I4 5",
         .answers = {{335, 1, Variant::i4(5)}},
         .version = "2, 0, 3, 3"},
        {.request = "HostGetLong3001",
         .events = {"335(I4& 3001, I4& 0)"},
         .result = "I4 0",
         .silent = true},
    });
}

namespace {

// The numbered settings the control knows, written down on their own (not taken from the
// control's tables): id, value kind, the dispatch ids of the get and the set event (0: no
// request in that direction) and the gate.
struct NumberedSetting {
    int32_t id;
    const char* kind;
    platform::com::DispId get_event;
    platform::com::DispId set_event;
    const char* gate;
};
constexpr NumberedSetting kNumberedSettings[] = {
    {1005, "I2", 333, 334, "2, 0, 2, 9"},   {1006, "I2", 333, 334, "2, 0, 2, 9"},
    {1007, "I2", 333, 334, "2, 0, 2, 9"},   {1008, "I2", 0, 334, "2, 0, 2, 9"},
    {1009, "I2", 333, 334, "2, 0, 2, 9"},   {1011, "I4", 335, 336, "2, 0, 2, 9"},
    {1012, "R8", 337, 338, "2, 0, 2, 9"},   {1013, "I4", 335, 336, "2, 0, 2, 9"},
    {1014, "I4", 335, 336, "2, 0, 2, 9"},   {1015, "I2", 333, 334, "2, 0, 2, 9"},
    {1016, "I2", 333, 334, "2, 0, 2, 9"},   {1017, "I2", 333, 334, "2, 0, 2, 9"},
    {1018, "I2", 333, 334, "2, 0, 2, 9"},   {1019, "I2", 333, 334, "2, 0, 2, 9"},
    {1020, "I2", 333, 334, "2, 0, 2, 9"},   {1103, "I2", 333, 334, "2, 0, 2, 9"},
    {1104, "I2", 333, 334, "2, 0, 2, 9"},   {1105, "I2", 333, 334, "2, 0, 2, 9"},
    {1106, "I2", 333, 334, "2, 0, 2, 9"},   {1108, "I2", 333, 334, "2, 0, 2, 9"},
    {1112, "I2", 333, 334, "2, 0, 2, 9"},   {1113, "I2", 333, 334, "2, 0, 2, 9"},
    {1114, "I2", 333, 334, "2, 0, 2, 9"},   {1115, "I4", 335, 336, "2, 0, 2, 9"},
    {1116, "I4", 335, 336, "2, 0, 2, 9"},   {1117, "R8", 337, 338, "2, 0, 2, 9"},
    {1118, "I4", 335, 336, "2, 0, 2, 9"},   {1119, "I4", 335, 336, "2, 0, 2, 9"},
    {1120, "R8", 337, 338, "2, 0, 2, 9"},   {1121, "R8", 337, 338, "2, 0, 2, 9"},
    {1201, "I2", 333, 334, "2, 0, 2, 9"},   {1202, "I2", 333, 334, "2, 0, 2, 9"},
    {1203, "I2", 333, 334, "2, 0, 2, 9"},   {1204, "I2", 333, 334, "2, 0, 2, 9"},
    {1205, "I2", 333, 334, "2, 0, 2, 9"},   {1206, "I2", 333, 334, "2, 0, 2, 9"},
    {1207, "I2", 333, 334, "2, 0, 2, 9"},   {1208, "R8", 337, 338, "2, 0, 2, 9"},
    {1209, "I4", 335, 336, "2, 0, 2, 9"},   {1301, "I2", 333, 334, "2, 0, 2, 9"},
    {1302, "I2", 333, 334, "2, 0, 2, 9"},   {1303, "I2", 333, 334, "2, 0, 2, 9"},
    {1304, "I2", 333, 334, "2, 0, 2, 9"},   {1305, "I2", 333, 334, "2, 0, 2, 9"},
    {1306, "I2", 333, 334, "2, 0, 2, 9"},   {1307, "I4", 335, 336, "2, 0, 2, 9"},
    {1308, "BSTR", 339, 340, "2, 0, 2, 9"}, {1401, "I2", 333, 334, "2, 0, 2, 9"},
    {1402, "I2", 333, 334, "2, 0, 2, 9"},   {1501, "BSTR", 339, 340, "2, 0, 3, 3"},
    {2001, "R8", 337, 338, "2, 0, 2, 9"},   {2002, "R8", 337, 338, "2, 0, 2, 9"},
    {2101, "I2", 333, 334, "2, 0, 2, 9"},   {2103, "I2", 333, 334, "2, 0, 2, 9"},
    {3001, "I4", 335, 0, "2, 0, 3, 3"},
};

// The word a request name carries for a value kind.
std::string kind_word(const std::string& kind) {
    if (kind == "I2") return "Integer";
    if (kind == "I4") return "Long";
    if (kind == "R8") return "Double";
    return "String";
}

}  // namespace

// Every numbered setting of the list has exactly its requests: named by its kind and id,
// firing its event with the id as a 32-bit integer and the value of its kind, behind its
// gate; and the control has no numbered request besides them.
TEST_F(FamilyTest, EveryNumberedSettingRequest) {
    std::set<std::string> expected;
    int getters = 0, setters = 0;
    for (const NumberedSetting& s : kNumberedSettings) {
        const std::string kind = s.kind;
        const std::string id = std::to_string(s.id);
        const std::string zero = kind == "BSTR" ? "\"\"" : "0";
        // The gate's version with its last part one less: refused.
        std::string below = s.gate;
        below.back() = static_cast<char>(below.back() - 1);
        for (const bool get : {true, false}) {
            const platform::com::DispId event = get ? s.get_event : s.set_event;
            if (event == 0) continue;
            ++(get ? getters : setters);
            const std::string name =
                std::string("Host") + (get ? "Get" : "Set") + kind_word(kind) + id;
            expected.insert(name);
            SCOPED_TRACE(name);
            std::vector<Variant> args;
            std::string sent = zero;
            if (!get) {
                const Variant value = kind == "I2"   ? Variant::i2(-2)
                                      : kind == "I4" ? Variant::i4(70000)
                                      : kind == "R8" ? Variant::r8(0.5)
                                                     : Variant::bstr("v");
                args.push_back(value);
                sent = kind == "I2"   ? "-2"
                       : kind == "I4" ? "70000"
                       : kind == "R8" ? "0.5"
                                      : "\"v\"";
            }
            std::string refused = get ? kind + " " + zero : "Empty";
            if (s.id == 3001) refused = "Empty";  // the one getter that answers a variant
            check({.request = name,
                   .args = args,
                   .result = refused,
                   .version = below,
                   .messages = 1});
            check(
                {.request = name,
                 .args = args,
                 .events = {std::to_string(event) + "(I4& " + id + ", " + kind + "& " + sent + ")"},
                 .result = get && s.id != 3001 ? kind + " " + zero
                           : get               ? "I4 0"
                                               : "Empty",
                 .version = s.gate,
                 .silent = true});
        }
    }
    EXPECT_EQ(getters, 54);
    EXPECT_EQ(setters, 54);
    // No numbered request outside the list.
    std::set<std::string> numbered;
    for (const auto& row : control::requests::table().rows()) {
        const std::string& name = row->name;
        const bool host_get_set = name.rfind("HostGet", 0) == 0 || name.rfind("HostSet", 0) == 0;
        for (const char* word : {"Integer", "Long", "Double", "String"}) {
            const std::string w = word;
            if (host_get_set && name.compare(7, w.size(), w) == 0 && name.size() > 7 + w.size() &&
                name.find_first_not_of("0123456789", 7 + w.size()) == std::string::npos)
                numbered.insert(name);
        }
    }
    EXPECT_EQ(numbered, expected);
}

TEST_F(FamilyTest, MissingNumberedDirectionsAreUnknownRequests) {
    for (const char* n : {"HostGetInteger1008", "HostSetLong3001"}) {
        std::vector<Variant> none;
        try {
            ctl->CallRequest(n, none);
            ADD_FAILURE() << n << " exists";
        } catch (const platform::runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), 438) << n;
        }
    }
}
