// The library as a host meets it: registration in the registry store, loading by program
// identifier, the class factory, the unload answer, and unregistration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/library_loader.h"
#include "host/reference_host.h"
#include "platform/registry/registry.h"
#include "platform/version/version.h"
#include "tests/platform/test_support.h"

namespace reg = platform::registry;
using platform::com::HRESULT;

namespace {

// Every registration call and the version block read the library through this path; the
// InprocServer32 check compares against its canonical form, so the path need not be canonical
// here.
const std::string kLibrary = std::string(TESSARK_BUILD_DIR) + "/libtessark.so";
// Passed to ReferenceHost::load together with the program identifier when the host creates the
// control.
const auto kSource = platform::com::Guid::from("{F46B01CE-C2F1-43FC-B956-4E3010E97761}");
const char* kProgId = "Vantrel_Plot.ZolOptCmd120";
const std::string kClsid = "{B0F75B8D-156B-4B6C-9A31-983B213D7668}";

// Each test gets its own RegistryStore member; its path also names a library file that is never
// created.
class ServerTest : public ::testing::Test {
  protected:
    // Reads the default value when name is empty, otherwise the named one, and returns "<no key>"
    // or "<no value>" instead of failing, so absence can be compared with EXPECT_EQ like any other
    // text.
    std::string value(const std::string& path, const std::string& name = "") {
        reg::HKey key{};
        if (reg::open_key(reg::kClassesRoot, path, reg::kKeyRead, &key) != reg::kSuccess) {
            return "<no key>";
        }
        reg::Value v;
        int32_t r = reg::query_value(key, name, &v);
        // The key is closed before the result is checked, so a failed query does not leave it
        // open.
        reg::close_key(key);
        return r == reg::kSuccess ? v.text : "<no value>";
    }
    // DllCanUnloadNow answers S_FALSE while a control is alive and S_OK once none is.
    HRESULT can_unload() { return host::call_registration(kLibrary, "DllCanUnloadNow"); }
    test_support::RegistryStore dir;
};

}  // namespace

// Registration must write the link in both directions (program identifier to class and class to
// program identifier), and unregistration must remove both, or create_control could still resolve
// the class.
TEST_F(ServerTest, RegistrationWritesTheClassAndUnregistrationRemovesIt) {
    ASSERT_EQ(host::call_registration(kLibrary, "DllRegisterServer"), platform::com::S_OK);
    const std::string canonical = std::filesystem::canonical(kLibrary).string();
    EXPECT_EQ(value(std::string(kProgId) + "\\Clsid"), kClsid);
    EXPECT_EQ(value("CLSID\\" + kClsid), kProgId);
    EXPECT_EQ(value("CLSID\\" + kClsid + "\\InprocServer32"), canonical);
    EXPECT_EQ(value("CLSID\\" + kClsid + "\\InprocServer32", "ThreadingModel"), "Apartment");
    // Lower-case "clsid" and "progid" reach the same keys as the mixed-case names written by
    // registration.
    EXPECT_EQ(value("clsid\\" + kClsid + "\\progid"), kProgId) << "names are case-insensitive";
    EXPECT_EQ(value("CLSID\\" + kClsid + "\\MiscStatus\\1"), "131473");  // 0x20191
    EXPECT_EQ(value("CLSID\\" + kClsid + "\\ToolboxBitmap32"), canonical + ", 30000");
    EXPECT_EQ(value("CLSID\\" + kClsid + "\\TypeLib"), "{74988D8F-B28B-4409-9549-53889AD4B0CC}");
    EXPECT_EQ(value("TypeLib\\{74988D8F-B28B-4409-9549-53889AD4B0CC}\\1.0"),
              "Tessark（測量）コマンド");
    EXPECT_EQ(value("Interface\\{846133AE-BECA-4A70-8929-004DCD235C76}"), "_MPZ_Class");
    EXPECT_NE(value("CLSID\\" + kClsid + "\\Control"), "<no key>");

    // Registering twice changes nothing.
    ASSERT_EQ(host::call_registration(kLibrary, "DllRegisterServer"), platform::com::S_OK);

    // The program identifier key, the class key and the type library key disappear entirely, not
    // just their values.
    ASSERT_EQ(host::call_registration(kLibrary, "DllUnregisterServer"), platform::com::S_OK);
    EXPECT_EQ(value(std::string(kProgId) + "\\Clsid"), "<no key>");
    EXPECT_EQ(value("CLSID\\" + kClsid), "<no key>");
    EXPECT_EQ(value("TypeLib\\{74988D8F-B28B-4409-9549-53889AD4B0CC}"), "<no key>");
    // Unregistering what is not registered is no failure.
    EXPECT_EQ(host::call_registration(kLibrary, "DllUnregisterServer"), platform::com::S_OK);
    EXPECT_THROW(host::create_control(kProgId), std::runtime_error);
}

// The host version is set before load; the control is created inside the block so that leaving it
// destroys the host before the final unload query.
TEST_F(ServerTest, HostLoadsTheControlByProgramIdentifierAndTalksToIt) {
    ASSERT_EQ(host::call_registration(kLibrary, "DllRegisterServer"), platform::com::S_OK);
    {
        host::ReferenceHost h;
        h.set_version("2, 0, 2, 6");
        h.load(kProgId, kSource);
        EXPECT_EQ(can_unload(), platform::com::S_FALSE) << "a control is alive";
        // cont starts at 1 and is passed by reference last, so its change to 0 shows the control
        // wrote back through the reference.
        int32_t cont = 1;
        std::vector<platform::com::Variant> args;
        int32_t a = 0, b = 0, c = 0;
        args = {platform::com::Variant::ref(a), platform::com::Variant::ref(b),
                platform::com::Variant::ref(c), platform::com::Variant::ref(cont)};
        EXPECT_EQ(h.call("ZolOnMouseMove", args), platform::com::S_OK);
        EXPECT_EQ(cont, 0);
        EXPECT_EQ(h.call("ZolInitCommand", {}), platform::com::S_OK);
        ASSERT_FALSE(h.events().empty());
        // ZolInitCommand's first event to the host has id 224.
        EXPECT_EQ(h.events().front().id, 224);
        h.release();
        // The control's termination told the host once more.
        EXPECT_EQ(h.events().back().id, 1);
    }
    // h is destroyed at the end of the block, so no control is alive and unloading is allowed.
    EXPECT_EQ(can_unload(), platform::com::S_OK);
}

// FAIL() after each call catches a call that returns instead of throwing; the two failures are
// told apart only by their message text.
TEST_F(ServerTest, UnregisteredOrBrokenRegistrationGivesAClearError) {
    try {
        host::create_control(kProgId);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("not registered"), std::string::npos) << e.what();
    }
    // A class whose library is gone.
    ASSERT_EQ(reg::write_key(reg::kClassesRoot, std::string(kProgId) + "\\Clsid",
                             {{"", reg::Value::string(kClsid)}}),
              reg::kSuccess);
    // Only the two keys that lookup follows are written, and InprocServer32 points at a file
    // inside dir that does not exist.
    ASSERT_EQ(reg::write_key(reg::kClassesRoot, "CLSID\\" + kClsid + "\\InprocServer32",
                             {{"", reg::Value::string((dir / "missing.so").string())}}),
              reg::kSuccess);
    try {
        host::create_control(kProgId);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("cannot load"), std::string::npos) << e.what();
    }
}

// Rows hold the request, the host version it needs ("-" when none is listed) and the control
// method with a number in parentheses, separated by " | ".
TEST_F(ServerTest, TheLibraryListsItsRequestTable) {
    const std::string table = host::request_table(kLibrary);
    EXPECT_NE(table.find("HostAddData | - | "), std::string::npos);
    EXPECT_NE(table.find("HostGetView | \"2, 0, 2, 8\" | ZolGetView (323)"), std::string::npos);
}

// The block is read in two calls: first its size, then into a buffer of exactly that size.
TEST(LibraryVersionBlock, DescribesTheLibraryAndSaysItRegistersItself) {
    const uint32_t size = platform::version::file_version_info_size(kLibrary.c_str());
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(platform::version::file_version_info(kLibrary.c_str(), size, info.data()));
    const char* value = nullptr;
    uint32_t length = 0;
    ASSERT_TRUE(platform::version::query_version_value(
        info.data(), "\\StringFileInfo\\041104b0\\FileVersion", &value, &length));
    EXPECT_EQ(std::string(value, length), "1, 0, 0, 0");
    // An OLESelfRegister entry that exists with zero length is what the test name means by saying
    // the library registers itself.
    EXPECT_TRUE(platform::version::query_version_value(
        info.data(), "\\StringFileInfo\\041104b0\\OLESelfRegister", &value, &length));
    EXPECT_EQ(length, 0u);
}
