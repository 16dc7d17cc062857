// The host's numbered settings: kept by id and value kind, answered to the getter of the
// same kind, bounded in number and size, and kept across documents.
#include <cmath>

#include "host/answers/answers.h"
#include "tests/host/host_fixture.h"

using namespace host_test;
using platform::com::Variant;

namespace {

// A variant's value as text, for comparing values of any kind.
std::string text_of(const Variant& v) {
    switch (v.type()) {
        case platform::com::VT_I2:
            return "I2 " + std::to_string(v.i2_value());
        case platform::com::VT_I4:
            return "I4 " + std::to_string(v.i4_value());
        case platform::com::VT_R8:
            return "R8 " + std::to_string(v.r8_value());
        case platform::com::VT_BSTR:
            return "BSTR " + v.str_value();
        default:
            return "vt " + std::to_string(v.type());
    }
}

}  // namespace

TEST_F(HostTest, NumberedSettingsAreKeptByIdAndKind) {
    struct Case {
        const char* what;
        Variant value;
    };
    const Case cases[] = {{"Integer1005", I(-7)},        {"Long1011", L(70000)},
                          {"Double2001", R(2.5)},        {"String1308", S("図面枠")},
                          {"String1501", S("C:\\work")}, {"Integer2103", I(1)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        request(std::string("HostSet") + c.what, {c.value});
        const Variant got = request(std::string("HostGet") + c.what);
        EXPECT_EQ(text_of(got), text_of(c.value));
    }
    // Never set: not answered, the getter's preset comes back.
    EXPECT_EQ(request("HostGetInteger1006").i2_value(), 0);
    EXPECT_EQ(request("HostGetLong3001").i4_value(), 0);
    // One id, another kind: another setting.
    int32_t id = 1005, value = 99;
    send(host::ev::ZolSetLong, {Variant::ref(id), Variant::ref(value)});
    EXPECT_EQ(request("HostGetInteger1005").i2_value(), -7);
    id = 3001;
    send(host::ev::ZolSetLong, {Variant::ref(id), Variant::ref(value)});
    EXPECT_EQ(request("HostGetLong3001").i4_value(), 99);

    // A new document keeps the host's settings.
    std::string file;
    int16_t dialog = 0, view = 0;
    Variant opened;
    ctl->HostOpenZolwinDoc(file, dialog, view, opened);
    EXPECT_EQ(request("HostGetDouble2001").r8_value(), 2.5);
}

TEST_F(HostTest, NumberedSettingsRefuseWhatTheyCannotKeep) {
    request("HostSetDouble1012", {R(1.5)});
    request("HostSetDouble1012", {R(NAN)});
    EXPECT_EQ(request("HostGetDouble1012").r8_value(), 1.5);
    request("HostSetString1308", {S("a")});
    request("HostSetString1308", {S(std::string(host::Drawing::kTextLimit + 1, 'x'))});
    EXPECT_EQ(request("HostGetString1308").str_value(), "a");

    // At most 1024 settings: a new one beyond is refused, a kept one still changes.
    for (int32_t id = 0; drawing().host.numbered.size() < 1024; ++id) {
        int32_t key = 100000 + id, v = id;
        send(host::ev::ZolSetLong, {Variant::ref(key), Variant::ref(v)});
    }
    request("HostSetInteger1009", {I(3)});
    EXPECT_EQ(request("HostGetInteger1009").i2_value(), 0);
    request("HostSetDouble1012", {R(4)});
    EXPECT_EQ(request("HostGetDouble1012").r8_value(), 4);
    EXPECT_EQ(drawing().host.numbered.size(), 1024u);
}
