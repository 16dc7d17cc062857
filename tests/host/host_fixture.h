#pragma once
// A control connected to a reference host that answers as a drawing, for tests that look
// at what the host made of the control's requests. Also a temporary folder of the test's
// own for files it writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "control/module.h"
#include "control/zol_opt_cmd.h"
#include "host/reference_host.h"

namespace host_test {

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

    host::ReferenceHost host;
    platform::com::ComPtr<control::ZolOptCmd120> ctl;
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
