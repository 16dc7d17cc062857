#pragma once
// The desktop services the control and the command ask the platform for: the mouse
// position, the screen metrics and twips per pixel that dialog placement needs, message
// and input boxes, and the yield to pending window messages. The dialog runtime installs
// the implementation it drives; until then a default answers: cursor at 0,0, a
// 1920 x 1040 full-screen area, 15 twips per pixel, nothing pending, every message box
// answered with its first button and recorded, every input box cancelled.
#include <optional>
#include <string>
#include <vector>

namespace platform::screen {

struct Point {
    int x = 0;
    int y = 0;
};

// Indices of the screen metrics the system asks for.
constexpr int kFullScreenWidth = 16;   // width of the full-screen client area, pixels
constexpr int kFullScreenHeight = 17;  // its height

// Message box styles: buttons in the low bits, icon in the next group.
namespace mb {
constexpr int kOkOnly = 0;
constexpr int kOkCancel = 1;
constexpr int kAbortRetryIgnore = 2;
constexpr int kYesNoCancel = 3;
constexpr int kYesNo = 4;
constexpr int kRetryCancel = 5;
constexpr int kButtonsMask = 0x0F;
constexpr int kCritical = 16;
constexpr int kQuestion = 32;
constexpr int kExclamation = 48;
constexpr int kInformation = 64;
constexpr int kIconMask = 0x70;
}  // namespace mb

// Message box answers.
namespace answer {
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kAbort = 3;
constexpr int kRetry = 4;
constexpr int kIgnore = 5;
constexpr int kYes = 6;
constexpr int kNo = 7;
}  // namespace answer

// The first button of a style: what a box answers when the user just presses Enter.
int default_answer(int style);

// A message box as shown: the title is already resolved (an empty title shows the
// application title).
struct MessageBoxRecord {
    std::string text;
    std::string title;
    int style = 0;
};

class Screen {
  public:
    virtual ~Screen() = default;
    // False when the position cannot be read.
    virtual bool cursor_pos(Point& out) = 0;
    virtual int system_metric(int index) = 0;
    virtual double twips_per_pixel_x() = 0;
    virtual double twips_per_pixel_y() = 0;
    // Processes the window messages waiting for this thread, then returns.
    virtual void do_events() = 0;
    // Shows a modal message box and returns the button chosen (answer::...).
    virtual int message_box(const MessageBoxRecord& box) = 0;
    // Shows an input box; nullopt when it is cancelled.
    virtual std::optional<std::string> input_box(const std::string& prompt,
                                                 const std::string& title,
                                                 const std::string& initial) = 0;
};

// The screen in effect; never null.
Screen& current();
// Installs a screen (not owned); nullptr restores the default.
void install(Screen* screen);

// The application title shown by boxes that have no title of their own.
const std::string& app_title();
void set_app_title(std::string title);

// Shows a message box on the current screen; an empty title becomes the application title.
int message_box(const std::string& text, int style = mb::kOkOnly, const std::string& title = "");

// The boxes the default screen has shown (it shows nothing, it only records); tests that
// use the default screen read and clear them here.
std::vector<MessageBoxRecord>& default_screen_boxes();

}  // namespace platform::screen
