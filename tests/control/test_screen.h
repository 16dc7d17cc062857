#pragma once
// A screen whose cursor, metrics and twips per pixel a test sets, which counts the yields
// to pending messages and records the message boxes shown. Installed for the life of the
// object.
#include <functional>
#include <vector>

#include "platform/screen/screen.h"

namespace control_test {

class TestScreen final : public platform::screen::Screen {
  public:
    TestScreen() { platform::screen::install(this); }
    ~TestScreen() override { platform::screen::install(nullptr); }
    TestScreen(const TestScreen&) = delete;
    TestScreen& operator=(const TestScreen&) = delete;

    bool cursor_pos(platform::screen::Point& out) override {
        // A failing read may leave anything in the output.
        out = cursor_ok ? cursor : platform::screen::Point{-777, -777};
        return cursor_ok;
    }
    int system_metric(int index) override {
        if (index == platform::screen::kFullScreenWidth) return width;
        if (index == platform::screen::kFullScreenHeight) return height;
        return 0;
    }
    double twips_per_pixel_x() override { return twips_x; }
    double twips_per_pixel_y() override { return twips_y; }
    void do_events() override {
        ++yields;
        if (on_yield) on_yield();
    }
    int message_box(const platform::screen::MessageBoxRecord& box) override {
        boxes.push_back(box);
        return platform::screen::answer::kOk;
    }
    std::optional<std::string> input_box(const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }

    platform::screen::Point cursor{};
    bool cursor_ok = true;
    int width = 1920, height = 1040;
    double twips_x = 15, twips_y = 15;
    int yields = 0;
    std::function<void()> on_yield;
    std::vector<platform::screen::MessageBoxRecord> boxes;
};

}  // namespace control_test
