// The picture box: its background colour and what was drawn on it (texts, circles, lines,
// points), each item placed through the user scale it was drawn in, at the screen's device
// pixel ratio. The painting is kept as an image and made again only when the box says its
// items changed (its revision) or its size, colour or font did: an action that leaves the
// picture alone costs nothing, however many items it holds. A new painting goes a slice at
// a time while the event loop runs (gui/progressive.h), so a preview of a million points
// grows on screen without holding up the windows; circles and points that would land on
// the very pixels of one painted before are left out (gui/overdraw.h), texts never are.
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "gui/control_views.h"
#include "gui/fonts.h"
#include "gui/overdraw.h"
#include "gui/progressive.h"

namespace gui {

namespace {

class Surface : public QWidget {
  public:
    using QWidget::QWidget;
    const QImage* image = nullptr;
    std::function<void()> clicked;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (image) p.drawImage(QPointF(0, 0), *image);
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

// What the picture depends on besides the items' revision.
struct Look {
    uint64_t revision = 0;
    QSize size;
    qreal ratio = 1;
    long back = 0;
    std::string font;
    bool operator==(const Look&) const = default;
};

class PictureView : public ControlView {
  public:
    PictureView(FormWindow& w, const ui::PictureBox& box, QWidget* parent)
        : ControlView(w, box, new Surface(parent)), box_(box), picture_([this] { shown(); }) {
        surface()->clicked = [this] { act(action(ui::Action::Kind::kClick)); };
    }

    bool painting() const override { return picture_.painting(); }
    void finish_painting() override { picture_.finish(); }

  protected:
    void refresh_kind() override {
        const Look look{box_.revision(),
                        QSize(metrics().x(box_.Width()), metrics().y(box_.Height())),
                        widget()->devicePixelRatioF(), box_.BackColor(), box_.FontName()};
        if (look_ && *look_ == look) return;
        look_ = look;
        start(look);
    }

  private:
    Surface* surface() const { return static_cast<Surface*>(widget()); }

    void shown() {
        surface()->image = &picture_.image();
        surface()->setCursor(picture_.painting() ? Qt::BusyCursor : Qt::ArrowCursor);
        surface()->update();
    }

    // A new picture of the box's items as they are now.
    void start(const Look& look) {
        QImage image = device_image(look.size, look.ratio);
        image.fill(QColor::fromRgb(rgb_of(box_.BackColor())));
        auto state = std::make_shared<State>(image.size(), look.ratio);
        const uint64_t revision = look.revision;
        picture_.start(std::move(image), box_.item_count(),
                       [this, state, revision](QPainter& p, size_t first, size_t last) {
                           if (box_.revision() != revision || last > box_.item_count())
                               return false;
                           state->font_set = false;
                           for (size_t i = first; i < last; ++i)
                               paint(p, box_.item(i), *state);
                           return true;
                       });
    }

    // What the painting keeps from one item to the next.
    struct State {
        State(QSize device, qreal ratio)
            : ratio(ratio),
              area(-1000, -100, device.width() / ratio + 1100, device.height() / ratio + 200) {}
        Overdraw overdraw;  // in device pixels
        qreal ratio;
        QRectF area;  // items beyond it cannot reach the picture
        double font_size = -1;
        QFont font;
        double ascent = 0;
        bool font_set = false;  // on the painter of the range painted now
    };

    void paint(QPainter& p, const ui::PictureBox::ItemRef& it, State& st) const {
        const ui::PictureBox::ScaleRect& scale = *it.scale;
        const Metrics& m = metrics();
        const double fx = 1 / m.twips_per_pixel_x, fy = 1 / m.twips_per_pixel_y;
        const QColor colour = QColor::fromRgb(rgb_of(it.color));
        const double x = box_.to_twips_x(scale, it.x) * fx;
        const double y = box_.to_twips_y(scale, it.y) * fy;
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        const qreal k = st.ratio;
        switch (it.kind) {
            case ui::PictureBox::Item::Kind::kCircle: {
                const double r =
                    scale.width == 0 ? 0 : std::abs(it.radius * box_.Width() / scale.width) * fx;
                if (!st.area.adjusted(-r, -r, r, r).contains(x, y)) return;
                if (!st.overdraw.first(Overdraw::Mark::kCircle, x * k, y * k, r * k,
                                       static_cast<uint32_t>(it.color)))
                    return;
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
                if (!st.area.contains(x, y)) return;
                if (!st.overdraw.first(Overdraw::Mark::kDot, x * k, y * k, 0,
                                       static_cast<uint32_t>(it.color)))
                    return;
                p.fillRect(QRectF(x, y, 1, 1), colour);
                break;
            case ui::PictureBox::Item::Kind::kText: {
                if (!st.area.contains(x, y)) return;
                if (it.font_size != st.font_size) {
                    st.font_size = it.font_size;
                    st.font = dialog_font(box_.FontName(), st.font_size, m);
                    st.ascent = QFontMetricsF(st.font).ascent();
                    st.font_set = false;
                }
                if (!st.font_set) {
                    p.setFont(st.font);
                    st.font_set = true;
                }
                p.setPen(colour);
                p.drawText(QPointF(x, y + st.ascent), qs(it.text));
                break;
            }
        }
    }

    const ui::PictureBox& box_;
    ProgressivePicture picture_;
    std::optional<Look> look_;
};

}  // namespace

QImage picture_of(const QWidget& picture) {
    const auto* surface = dynamic_cast<const Surface*>(&picture);
    return surface && surface->image ? *surface->image : QImage();
}

std::unique_ptr<ControlView> make_picture_view(FormWindow& window, const ui::PictureBox& picture,
                                               QWidget* parent) {
    return std::make_unique<PictureView>(window, picture, parent);
}

}  // namespace gui
