#pragma once
// A picture of many items painted a slice at a time while the event loop runs: a slice
// paints for a few milliseconds, the window shows what is painted so far, and the next
// slice follows when the events waiting meanwhile (the person's input, other windows'
// painting) have had their turn. So a picture of a million items keeps its window and every
// other one answering, and a change that does not touch the picture costs nothing at all.
//
// The owner fills the image's background, says how many items there are and how to paint
// a range of them; the painting function keeps its own state (fonts, what it left out)
// from one slice to the next, and answers false when the items have changed under it (the
// owner starts a new picture then). finish() paints the rest at once (a screenshot, a test).
#include <QImage>
#include <QObject>
#include <QTimer>
#include <functional>

class QPainter;

namespace gui {

// An image for a picture of `size` (logical pixels, at least 1 x 1) at the device pixel
// ratio `ratio`: as many pixels as the screen shows over it.
QImage device_image(QSize size, qreal ratio);

class ProgressivePicture : public QObject {
  public:
    // Paints items [first, last); false when the items changed and the picture is void.
    using PaintRange = std::function<bool(QPainter&, size_t first, size_t last)>;

    // `shown` is heard after every slice (and when a picture is done): time to show it.
    explicit ProgressivePicture(std::function<void()> shown);

    // Starts a picture of `count` items on `image` (device pixels; its background filled).
    void start(QImage image, size_t count, PaintRange paint);
    // Paints whatever is left now.
    void finish();
    // Stops painting; what is painted so far stays.
    void stop();

    bool painting() const { return next_ < count_; }
    const QImage& image() const { return image_; }

    // How long a slice paints before it lets the event loop run.
    static constexpr int kSliceMs = 8;

  private:
    // Paints until the deadline (none: to the end); false when the picture became void.
    bool paint_until(qint64 deadline_ns);
    void slice();

    std::function<void()> shown_;
    QImage image_;
    PaintRange paint_;
    size_t count_ = 0;
    size_t next_ = 0;
    QTimer timer_;
};

}  // namespace gui
