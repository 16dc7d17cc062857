/*
 * Produces PNG pictures of dialogs for a run. window_image grabs the window's client area and
 * paints a title bar and a thin border around it with the window's own style. Snapshots owns the
 * target folder and numbers files in write order. It skips an image identical to the last one
 * under the same name. After the first failed write it writes nothing more and keeps the failure
 * message.
 */
#include "gui/snapshot.h"

#include <QImageWriter>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace gui {

QImage window_image(QWidget& window) {
    // At the screen's device pixel ratio: the picture shows what the screen shows, pixel
    // for pixel.
    const QImage client = window.grab().toImage();
    // A ratio of 2 doubles every pixel size; values under 1 are raised to 1.
    const qreal ratio = std::max<qreal>(1, client.devicePixelRatio());
    QStyleOptionTitleBar bar;
    bar.initFrom(&window);
    bar.text = window.windowTitle();
    bar.titleBarFlags =
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    bar.titleBarState = Qt::WindowActive;
    bar.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton;
    bar.state |= QStyle::State_Active | QStyle::State_Enabled;
    bar.palette = window.palette();
    QStyle* style = window.style();
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &window);
    constexpr int kBorder = 1;
    const int w = qRound(client.width() / ratio);
    const int h = qRound(client.height() / ratio);
    // For example, an 800x600 grab at ratio 2 gives w 400 and h 300; with a title of 30 the image
    // is (402x332)·2 = 804x664 pixels.
    QImage image(QSize(w + 2 * kBorder, h + title + 2 * kBorder) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(window.palette().color(QPalette::Dark));
    QPainter p(&image);
    bar.rect = QRect(kBorder, kBorder, w, title);
    style->drawComplexControl(QStyle::CC_TitleBar, &bar, &p, &window);
    // The client image is drawn below the title bar, in logical units scaled by the ratio.
    p.drawImage(QRectF(kBorder, kBorder + title, w, h), client);
    return image;
}

Snapshots::Snapshots(std::filesystem::path folder) : folder_(std::move(folder)) {
    // An empty path turns pictures off; no folder is made.
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec)
        throw std::runtime_error("cannot make the folder " + folder_.string() + ": " +
                                 ec.message());
}

std::optional<std::filesystem::path> Snapshots::shoot(QWidget& window, const std::string& what) {
    if (!enabled() || failure_) return std::nullopt;
    return write(window_image(window), what);
}

std::optional<std::filesystem::path> Snapshots::write(const QImage& image,
                                                      const std::string& what) {
    // The run goes on without pictures: the command and its other outputs are not cut short
    // by a picture, and the runner reports the failure when the run has ended.
    if (!enabled() || failure_) return std::nullopt;
    auto it = last_.find(what);
    // An unchanged window under the same name gives no new file.
    if (it != last_.end() && it->second == image) return std::nullopt;
    last_[what] = image;
    char number[16];
    // Numbers count files actually written, so the first is "001-"; skipped or failed pictures
    // take no number.
    std::snprintf(number, sizeof number, "%03zu-", written_.size() + 1);
    const std::filesystem::path file = folder_ / (number + what + ".png");
    QImageWriter writer(QString::fromStdString(file.string()), "PNG");
    if (!writer.write(image)) {
        // failure_ stops every later picture; the message stays for the caller.
        failure_ = "cannot write the screenshot " + file.string() + ": " +
                   writer.errorString().toStdString();
        return std::nullopt;
    }
    written_.push_back(file);
    return file;
}

}  // namespace gui
