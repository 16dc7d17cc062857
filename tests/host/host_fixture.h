#pragma once
// A control connected to a reference host that answers as a drawing, for tests that look
// at what the host made of the control's requests. Also a temporary folder of the test's
// own for files it writes.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string_view>
#include <vector>

#include "control/module.h"
#include "control/zol_opt_cmd.h"
#include "host/reference_host.h"
#include "tests/variant_values.h"

namespace host_test {

using test_values::B;
using test_values::I;
using test_values::L;
using test_values::R;
using test_values::S;

class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        control::ZolOptModule120::gHostVersion = "2, 0, 3, 4";
        control::ZolOptModule120::gSharedMPZ.reset();
        ctl = control::ZolOptCmd120::create();
        host.attach(ctl.get(), control::DIID___ZolOptCmd120);
    }
    void TearDown() override {
        ctl.reset();
        host.release();
        control::ZolOptModule120::gSharedMPZ.reset();
        control::ZolOptModule120::gHostVersion.clear();
    }

    host::Drawing& drawing() { return host.drawing(); }
    control::MPZ_Class& rec() { return *control::ZolOptModule120::gSharedMPZ; }

    // Adds the shared record as the plot does: add, then draw when it has a position.
    int32_t add_and_draw() {
        int32_t n = ctl->HostAddData();
        int16_t draw = -1;
        if (n >= 0) ctl->HostDrawObject(n, draw);
        return n;
    }

    // Reads the record at a position into the shared record.
    void get_data(int32_t n) {
        platform::com::Variant at = platform::com::Variant::i4(n);
        ctl->CallRequest("HostGetData", std::span<platform::com::Variant>(&at, 1));
    }

    // Calls a request by name through the control; arguments in natural order: values, or
    // Variant::ref of the test's variables where it wants the answers back.
    platform::com::Variant request(std::string_view name,
                                   std::vector<platform::com::Variant> args = {}) {
        return ctl->CallRequest(name, args);
    }
    // The same for a request whose result is a Boolean: true for -1.
    bool ask(std::string_view name, std::vector<platform::com::Variant> args = {}) {
        return request(name, std::move(args)).i2_value() == -1;
    }
    // Invokes an event straight at the host's sink, arguments in natural order: what a
    // caller that gets the protocol wrong would send.
    void send(platform::com::DispId id, std::vector<platform::com::Variant> natural) {
        std::vector<platform::com::Variant> last_first(natural.rbegin(), natural.rend());
        host.sink().Invoke(id, platform::com::DISPATCH_METHOD, last_first, nullptr, nullptr);
    }
    // The live primitives of a store (continuation slots and deleted entities left out), as
    // copies the test keeps until it ends.
    std::vector<const host::Record*> live(const host::Store& s) {
        std::vector<const host::Record*> out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s.live(i)) out.push_back(&kept_.emplace_back(s[i].rec));
        }
        return out;
    }

    host::ReferenceHost host;
    platform::com::ComPtr<control::ZolOptCmd120> ctl;

  private:
    std::deque<host::Record> kept_;
};

// A folder under the system's temporary folder, removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace host_test
