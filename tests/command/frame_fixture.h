#pragma once
// The command run as the host runs it, for the tests of its frame: a control connected to
// the recording reference host, the support files in a temporary folder of the test's own,
// the shared command state fresh, and the host's ZolInitCommand played under a script with
// an observer that keeps every dialog shown and every box answered.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command/forms/start_dialog.h"
#include "command/mod_base.h"
#include "command/support_files.h"
#include "command/user_command.h"
#include "control/module.h"
#include "control/server.h"
#include "control/zol_opt_cmd.h"
#include "host/answers/answers.h"
#include "host/reference_host.h"
#include "platform/text/cp932.h"
#include "tests/platform/test_support.h"
#include "tests/support/support_dir.h"
#include "ui/ui.h"

namespace frame_test {

// Dispatch ids of the events the frame raises: the control's own and those the host
// answers.
namespace ev {
using namespace control::ev;
using namespace host::ev;
}  // namespace ev

// A dialog as it was on screen.
struct Shown {
    std::string name;
    double left = 0;
    double top = 0;
    std::string description;  // ui::describe_form
};

class Recorder : public ui::Observer {
  public:
    void form_shown(const ui::Form& form) override {
        shown.push_back({form.Name(), form.Left(), form.Top(), ui::describe_form(form)});
    }
    void box(const ui::ShownBox& box) override { boxes.push_back(box); }
    std::vector<Shown> shown;
    std::vector<ui::ShownBox> boxes;
};

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override { fresh(); }
    void TearDown() override { drop(); }
    // A new control and host and a fresh command state (for the cases of a table).
    void fresh() {
        drop();
        control::ZolOptModule120::gHostVersion.clear();
        command::mod_base() = command::ModBase{};
        command::BComDlg::bret = 0;
        recorder = Recorder{};
        init_result = -1;
        init_error = {};
        host_ = std::make_unique<host::ReferenceHost>();
        ctl = control::ZolOptCmd120::create();
        host_->attach(ctl.get(), control::DIID___ZolOptCmd120);
    }
    void drop() {
        ctl.reset();
        host_.reset();
        command::UserCommand::gCommandControl = nullptr;
        control::ZolOptModule120::gSharedMPZ.reset();
    }
    host::ReferenceHost& host() { return *host_; }

    // The host calls ZolInitCommand while the script plays the user; "call urgent-exit" in
    // the script is the host's ZolUrgentExit. `setup` may set the screen of the runtime.
    ui::ScriptRun run(ui::Script script, const std::function<void(ui::Runtime&)>& setup = nullptr) {
        return ui::run_scripted(script, &recorder, [&](ui::Runtime& rt) {
            rt.on_call("urgent-exit", [this] { host().call("ZolUrgentExit", {}); });
            if (setup) setup(rt);
            init_result = host().call("ZolInitCommand", {}, &init_error);
        });
    }

    size_t count(platform::com::DispId id) const {
        size_t n = 0;
        for (const auto& e : host_->events())
            n += e.id == id;
        return n;
    }
    // The recorded event ids without the version question every start begins with.
    std::vector<platform::com::DispId> requests() const {
        std::vector<platform::com::DispId> ids;
        for (const auto& e : host_->events())
            if (e.id != ev::ZolGetZolVersion) ids.push_back(e.id);
        return ids;
    }
    // The names of the dialogs shown, in order.
    std::vector<std::string> shown_names() const {
        std::vector<std::string> names;
        for (const auto& s : recorder.shown)
            names.push_back(s.name);
        return names;
    }
    // Writes a support file (UTF-8 text stored as code page 932).
    void write_cp932(std::string_view name, std::string_view utf8) {
        dir.write(name, platform::text::utf8_to_cp932(utf8));
    }
    // The layer file the wizard's first step reads after the start dialog's OK (the tests
    // that press OK close that step with its close box).
    void install_layers() {
        std::string lines;
        for (int i = 1; i <= 200; ++i)
            lines += std::to_string(i) + ",レイヤ" + std::to_string(i) + "\r\n";
        write_cp932("Zol_Layer.dat", lines);
    }
    void install_help(std::string_view utf8 = "ヘルプ") {
        write_cp932(command::kHelpFileName, utf8);
    }

    test_support::SupportDir dir;
    std::unique_ptr<host::ReferenceHost> host_;
    platform::com::ComPtr<control::ZolOptCmd120> ctl;
    Recorder recorder;
    platform::com::HRESULT init_result = -1;
    platform::com::ExcepInfo init_error;
};

}  // namespace frame_test
