/*
 * Shows the drawing in one window that the drawing's refresh callback opens on the first refresh
 * and reloads and refits on each later one.
 */
#include "gui/host_view.h"

#include <QCoreApplication>

#include "gui/drawing_window.h"
#include "host/drawing/drawing.h"

namespace gui {

HostView::HostView(host::Drawing& drawing) : drawing_(drawing) {
    drawing_.refreshed = [this] { show(); };
}

HostView::~HostView() {
    // The callback captures this, so it is cleared before the view is gone.
    drawing_.refreshed = nullptr;
}

DrawingWindow& HostView::show() {
    if (!window_) {
        window_ = std::make_unique<DrawingWindow>(drawing_);
        window_->show();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        window_->reload();
    }
    window_->fit();
    return *window_;
}

}  // namespace gui
