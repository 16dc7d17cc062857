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

// Every numbered request, found by its name, sends that number with the event of its
// direction and kind; its gate refuses one version below and lets it through at its gate.
TEST_F(FamilyTest, EveryNumberedSettingRequest) {
    const std::map<std::string, std::pair<int, std::string>> kinds = {{"Integer", {333, "I2"}},
                                                                      {"Long", {335, "I4"}},
                                                                      {"Double", {337, "R8"}},
                                                                      {"String", {339, "BSTR"}}};
    std::set<std::string> getters, setters;
    for (const auto& row : control::requests::table().rows()) {
        // Host, Get or Set, the kind word, the id: HostGetInteger1005.
        const std::string& name = row->name;
        if (name.size() < 8 || name.substr(0, 4) != "Host") continue;
        const std::string direction = name.substr(4, 3);
        const size_t digits = name.find_first_of("0123456789");
        if ((direction != "Get" && direction != "Set") || digits == std::string::npos) continue;
        const auto kind_it = kinds.find(name.substr(7, digits - 7));
        const std::string id = name.substr(digits);
        if (kind_it == kinds.end() || id.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const bool get = direction == "Get";
        (get ? getters : setters).insert(id);
        const auto& [get_event, kind] = kind_it->second;
        const bool late = id == "1501" || id == "3001";
        const std::string gate = late ? "2, 0, 3, 3" : "2, 0, 2, 9";
        const std::string below = late ? "2, 0, 3, 2" : "2, 0, 2, 8";
        std::vector<Variant> args;
        std::string value = kind == "BSTR" ? "\"\"" : "0";
        if (!get) {
            args.push_back(kind == "BSTR" ? Variant::bstr("v") : Variant::i2(1));
            value = kind == "BSTR" ? "\"v\"" : "1";
        }
        const std::string event = std::to_string(get_event + (get ? 0 : 1)) + "(I4& " + id + ", " +
                                  kind + "& " + value + ")";
        std::string empty = "Empty";
        if (get) empty = kind + " " + (kind == "BSTR" ? "\"\"" : "0");
        if (id == "3001") empty = "Empty";
        check(
            {.request = row->name, .args = args, .result = empty, .version = below, .messages = 1});
        check({.request = row->name,
               .args = args,
               .events = {event},
               .result = id == "3001" ? "I4 0" : empty,
               .version = gate,
               .silent = true});
    }
    EXPECT_EQ(getters.size(), 54u);
    EXPECT_EQ(setters.size(), 54u);
    EXPECT_EQ(getters.count("1008"), 0u) << "setting 1008 cannot be read";
    EXPECT_EQ(setters.count("3001"), 0u) << "setting 3001 cannot be written";
    EXPECT_EQ(getters.count("3001") + setters.count("1008"), 2u);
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
