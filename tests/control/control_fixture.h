#pragma once
// A control connected to a recording reference host, with the library-wide state reset and
// the message boxes of the default screen cleared, for the control's tests.
#include <gtest/gtest.h>

#include "control/module.h"
#include "control/zol_opt_cmd.h"
#include "host/reference_host.h"
#include "platform/screen/screen.h"

namespace control_test {

class ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        control::ZolOptModule120::gHostVersion.clear();
        control::ZolOptModule120::gSharedMPZ.reset();
        platform::screen::default_screen_boxes().clear();
        ctl = control::ZolOptCmd120::create();
        host.attach(ctl.get(), control::DIID___ZolOptCmd120);
    }
    void TearDown() override {
        ctl.reset();
        host.release();
        control::ZolOptModule120::gSharedMPZ.reset();
    }

    // Sets the host version the gates compare with, as ZolInitCommand would.
    void host_version(const std::string& v) { control::ZolOptModule120::gHostVersion = v; }
    std::vector<platform::screen::MessageBoxRecord>& boxes() {
        return platform::screen::default_screen_boxes();
    }
    const host::EventRecord& event(size_t i) { return host.events().at(i); }

    host::ReferenceHost host;
    platform::com::ComPtr<control::ZolOptCmd120> ctl;
};

}  // namespace control_test
