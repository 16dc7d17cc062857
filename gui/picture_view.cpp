// The picture box: its background colour and what was drawn on it (texts, circles, lines,
// points), each item placed through the user scale it was drawn in. The painting is kept
// as an image and made again only when the drawing changed, so a preview of many points
// costs its painting once, not on every action; items that would land on the very pixels
// of one painted before are left out (gui/overdraw.h).
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>
#include <cstring>
#include <functional>

#include "gui/control_views.h"
#include "gui/fonts.h"
#include "gui/overdraw.h"

namespace gui {

namespace {

// What the drawing depends on, folded into one number: when it changes, paint anew.
uint64_t signature(const ui::PictureBox& box) {
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    const auto mixd = [&mix](double d) {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        mix(bits);
    };
    mix(static_cast<uint64_t>(box.BackColor()));
    mixd(box.Width());
    mixd(box.Height());
    box.for_each_item([&](const ui::PictureBox::ItemRef& it) {
        mix(static_cast<uint64_t>(it.kind));
        mixd(it.x);
        mixd(it.y);
        mixd(it.x2);
        mixd(it.y2);
        mixd(it.radius);
        mix(static_cast<uint64_t>(it.color));
        mix(std::hash<std::string_view>{}(it.text));
        mixd(it.scale->left);
        mixd(it.scale->top);
        mixd(it.scale->width);
        mixd(it.scale->height);
    });
    return h;
}

class Surface : public QWidget {
  public:
    using QWidget::QWidget;
    QImage image;
    std::function<void()> clicked;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, image);
        // The box's sunken border, drawn over its edges as the platform's border is.
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked)
            clicked();
    }
};

class PictureView : public ControlView {
  public:
    PictureView(FormWindow& w, const ui::PictureBox& box, QWidget* parent)
        : ControlView(w, box, new Surface(parent)), box_(box) {
        surface()->clicked = [this] { act(action(ui::Action::Kind::kClick)); };
    }

  protected:
    void refresh_kind() override {
        const QSize size(metrics().x(box_.Width()), metrics().y(box_.Height()));
        const uint64_t sig = signature(box_);
        if (sig == signature_ && size == surface()->image.size()) return;
        signature_ = sig;
        surface()->image = paint(size);
        surface()->update();
    }

  private:
    Surface* surface() const { return static_cast<Surface*>(widget()); }

    QImage paint(QSize size) const {
        QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image.fill(QColor::fromRgb(rgb_of(box_.BackColor())));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const Metrics& m = metrics();
        const double fx = 1 / m.twips_per_pixel_x, fy = 1 / m.twips_per_pixel_y;
        const double width = box_.Width();
        double font_size = -1;
        Overdraw overdraw(image.size());
        const QRectF area(-1000, -100, image.width() + 1100, image.height() + 200);
        box_.for_each_item([&](const ui::PictureBox::ItemRef& it) {
            const ui::PictureBox::ScaleRect& scale = *it.scale;
            const QColor colour = QColor::fromRgb(rgb_of(it.color));
            const double x = box_.to_twips_x(scale, it.x) * fx;
            const double y = box_.to_twips_y(scale, it.y) * fy;
            if (!std::isfinite(x) || !std::isfinite(y)) return;
            switch (it.kind) {
                case ui::PictureBox::Item::Kind::kCircle: {
                    const double r =
                        scale.width == 0 ? 0 : std::abs(it.radius * width / scale.width) * fx;
                    if (!area.adjusted(-r, -r, r, r).contains(x, y)) return;
                    if (!overdraw.first_circle(x, y, r, static_cast<uint32_t>(it.color))) return;
                    p.setPen(QPen(colour, 1));
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(QPointF(x, y), r, r);
                    break;
                }
                case ui::PictureBox::Item::Kind::kLine:
                    p.setPen(QPen(colour, 1));
                    p.drawLine(QPointF(x, y), QPointF(box_.to_twips_x(scale, it.x2) * fx,
                                                      box_.to_twips_y(scale, it.y2) * fy));
                    break;
                case ui::PictureBox::Item::Kind::kPoint:
                    p.fillRect(QRectF(x, y, 1, 1), colour);
                    break;
                case ui::PictureBox::Item::Kind::kText: {
                    if (!area.contains(x, y)) return;
                    if (!overdraw.first_text(x, y)) return;
                    p.setPen(colour);
                    if (it.font_size != font_size) {
                        font_size = it.font_size;
                        p.setFont(dialog_font(box_.FontName(), font_size, m));
                    }
                    const QFontMetrics fm(p.font());
                    p.drawText(QPointF(x, y + fm.ascent()), qs(it.text));
                    break;
                }
            }
        });
        return image;
    }

    const ui::PictureBox& box_;
    uint64_t signature_ = 0;
};

}  // namespace

std::unique_ptr<ControlView> make_picture_view(FormWindow& window, const ui::PictureBox& picture,
                                               QWidget* parent) {
    return std::make_unique<PictureView>(window, picture, parent);
}

}  // namespace gui
