#pragma once
// The driver of the benchmarks that take the road through the forms: it plays a dialog script
// and then stops the run wherever a dialog waits.
#include <optional>

#include "ui/ui.h"

namespace bench_support {

// Plays the script; once it is used up, it calls the hook "stop" (which unwinds the run).
class ScriptedDriver : public ui::Driver {
  public:
    explicit ScriptedDriver(ui::Script& script) : script_(script) {}
    std::optional<ui::Action> next() override {
        if (auto a = script_.next()) return a;
        if (stopped_) return std::nullopt;
        stopped_ = true;
        ui::Action stop;
        stop.kind = ui::Action::Kind::kCall;
        stop.text = "stop";
        return stop;
    }

  private:
    ui::Script& script_;
    bool stopped_ = false;
};

}  // namespace bench_support
