#pragma once
// The host's view of its drawing, for a person: the drawing window opens when the command
// first asks the host to refresh its view (the plot does when it has drawn) and shows the
// drawing as it is at every refresh after that, while the command goes on, as a CAD's view
// shows what a command draws. When the command has ended the same window stays.
#include <memory>

namespace host {
struct Drawing;
}

namespace gui {

class DrawingWindow;

class HostView {
  public:
    // Listens to the drawing's refreshes until destroyed.
    explicit HostView(host::Drawing& drawing);
    ~HostView();
    HostView(const HostView&) = delete;
    HostView& operator=(const HostView&) = delete;

    // The window, made and shown when there is none, showing the drawing as it is now and
    // fitted to it.
    DrawingWindow& show();
    // The window when it has been opened, else null.
    DrawingWindow* window() const { return window_.get(); }

  private:
    host::Drawing& drawing_;
    std::unique_ptr<DrawingWindow> window_;
};

}  // namespace gui
