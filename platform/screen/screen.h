#pragma once
// Screen and cursor: the mouse position, the screen metrics and the twips per pixel that
// dialog placement needs, and the yield to pending window messages. The dialog runtime
// installs the implementation it drives; until then a fixed default answers (cursor at
// 0,0, a 1920 x 1040 full-screen area, 15 twips per pixel, nothing pending).
namespace platform::screen {

struct Point {
    int x = 0;
    int y = 0;
};

// Indices of the screen metrics the system asks for.
constexpr int kFullScreenWidth = 16;   // width of the full-screen client area, pixels
constexpr int kFullScreenHeight = 17;  // its height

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
};

// The screen in effect; never null.
Screen& current();
// Installs a screen (not owned); nullptr restores the default.
void install(Screen* screen);

}  // namespace platform::screen
