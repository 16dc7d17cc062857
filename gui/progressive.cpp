/*
 * Paints a picture's items into an image a slice at a time. start sets the image, count and range
 * painter and arms a zero-interval single-shot timer. Each timeout paints chunks until the slice's
 * deadline, calls shown, and rearms while items remain. A false answer from the painter stops the
 * picture where it is.
 */
#include "gui/progressive.h"

#include <QPainter>
#include <chrono>
#include <limits>

namespace gui {

namespace {

// The clock is read only after each chunk, so a slice can overrun its deadline by one chunk's
// painting.
constexpr size_t kChunk = 256;  // items painted between two looks at the clock

qint64 now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

QImage device_image(QSize size, qreal ratio) {
    // An empty size still gives a 1 x 1 image; 100 x 50 at ratio 1.5 gives 150 x 75 pixels.
    QImage image((QSizeF(size.expandedTo(QSize(1, 1))) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

ProgressivePicture::ProgressivePicture(std::function<void()> shown) : shown_(std::move(shown)) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    // A zero interval lets the slice run once the events already waiting have been handled.
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { slice(); });
}

void ProgressivePicture::start(QImage image, size_t count, PaintRange paint) {
    image_ = std::move(image);
    paint_ = std::move(paint);
    count_ = count;
    next_ = 0;
    // The background shows at once; the items follow when the event loop runs.
    if (painting()) timer_.start();
    if (shown_) shown_();
}

void ProgressivePicture::finish() {
    if (!painting()) return;
    timer_.stop();
    // With the largest deadline the clock never ends the loop, so every item left is painted.
    paint_until(std::numeric_limits<qint64>::max());
    if (shown_) shown_();
}

void ProgressivePicture::stop() {
    timer_.stop();
    // Setting count_ to next_ makes painting() false while the painted part stays.
    count_ = next_;
}

bool ProgressivePicture::paint_until(qint64 deadline_ns) {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    while (next_ < count_) {
        const size_t last = std::min(count_, next_ + kChunk);
        if (!paint_(p, next_, last)) {
            stop();
            return false;
        }
        next_ = last;
        if (now_ns() >= deadline_ns) break;
    }
    return true;
}

void ProgressivePicture::slice() {
    if (painting()) {
        const qint64 deadline = now_ns() + qint64{kSliceMs} * 1'000'000;
        // The timer is rearmed only when the picture is still valid and items remain.
        if (paint_until(deadline) && painting()) timer_.start();
    }
    if (shown_) shown_();
}

}  // namespace gui
