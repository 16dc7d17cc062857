/*
 * Holds the process-wide current screen, a built-in default that shows nothing, and the
 * application title used by message boxes. current() dereferences g_current, which install()
 * points at the given screen or back at the default, so it never yields null. message_box() fills
 * an empty title from the stored title, then passes the record to the current screen.
 */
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
    int message_box(const MessageBoxRecord& box) override {
        boxes.push_back(box);
        return default_answer(box.style);
    }
    std::optional<std::string> input_box(const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }

    std::vector<MessageBoxRecord> boxes;
};

DefaultScreen g_default;
Screen* g_current = &g_default;
std::string g_app_title;

}  // namespace

int default_answer(int style) {
    // Only the low four bits pick the buttons, so icon bits are ignored: kYesNo | kQuestion is 36,
    // 36 & 0x0F is 4, giving kYes.
    switch (style & mb::kButtonsMask) {
        case mb::kAbortRetryIgnore:
            return answer::kAbort;
        case mb::kYesNoCancel:
        case mb::kYesNo:
            return answer::kYes;
        case mb::kRetryCancel:
            return answer::kRetry;
        default:
            return answer::kOk;
    }
}

Screen& current() {
    return *g_current;
}

void install(Screen* screen) {
    // The screen is not owned; install nullptr before destroying it.
    g_current = screen ? screen : &g_default;
}

const std::string& app_title() {
    return g_app_title;
}

void set_app_title(std::string title) {
    g_app_title = std::move(title);
}

int message_box(const std::string& text, int style, const std::string& title) {
    return current().message_box({text, title.empty() ? g_app_title : title, style});
}

std::vector<MessageBoxRecord>& default_screen_boxes() {
    return g_default.boxes;
}

}  // namespace platform::screen
