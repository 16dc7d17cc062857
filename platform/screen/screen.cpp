#include "platform/screen/screen.h"

namespace platform::screen {

namespace {

class DefaultScreen final : public Screen {
public:
    bool cursor_pos(Point& out) override {
        out = {};
        return true;
    }
    int system_metric(int index) override {
        switch (index) {
            case kFullScreenWidth:
                return 1920;
            case kFullScreenHeight:
                return 1040;
            default:
                return 0;
        }
    }
    double twips_per_pixel_x() override { return 15.0; }
    double twips_per_pixel_y() override { return 15.0; }
    void do_events() override {}
};

DefaultScreen g_default;
Screen* g_current = &g_default;

}  // namespace

Screen& current() { return *g_current; }

void install(Screen* screen) { g_current = screen ? screen : &g_default; }

}  // namespace platform::screen
