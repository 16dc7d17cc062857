#include "gui/drawing_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>

#include "gui/fonts.h"
#include "gui/overdraw.h"
#include "gui/units.h"
#include "host/drawing/geometry.h"
#include "host/drawing/sheet.h"
#include "host/files/dxf.h"
#include "host/files/svg.h"

namespace gui {

namespace {

constexpr double kMargin = 0.04;        // around the extent when fitting
constexpr double kMinTextPixels = 1.5;  // smaller texts are not drawn

QColor colour_of(int32_t rgb) {
    return QColor::fromRgb(rgb_of(rgb & 0xFFFFFF));
}

// A sheet's pen at this zoom: at least a pixel wide, its dashes in units of its width.
QPen pen_for(const host::Drawing& d, const host::sheet::Pen& sheet_pen, double zoom) {
    const double width = std::max(1.0, sheet_pen.width * zoom);
    QPen pen(colour_of(sheet_pen.rgb), width);
    pen.setCapStyle(Qt::FlatCap);
    const host::sheet::Dashes dashes = host::sheet::dashes(d, sheet_pen.ltype);
    if (!dashes.solid()) {
        QList<qreal> pattern;
        for (double length : dashes.drawn())
            pattern << std::max(0.5, length * zoom / width);
        pen.setDashPattern(pattern);
    }
    return pen;
}

}  // namespace

// The view of the sheet: keeps the picture of the current view and pans it while dragged.
class Canvas : public QWidget {
  public:
    explicit Canvas(DrawingWindow& w) : QWidget(&w), window_(w) {
        setObjectName("canvas");
        setMinimumSize(320, 240);
        setMouseTracking(true);
        setCursor(Qt::OpenHandCursor);
    }
    void invalidate() {
        dirty_ = true;
        update();
    }
    const QImage& picture() {
        if (dirty_ || image_.size() != size()) {
            image_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            window_.render(image_);
            dirty_ = false;
        }
        return image_;
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (dragging_) p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        p.drawImage(drag_, picture());
    }
    void resizeEvent(QResizeEvent*) override { dirty_ = true; }
    void mousePressEvent(QMouseEvent* e) override {
        dragging_ = true;
        press_ = e->position();
        setCursor(Qt::ClosedHandCursor);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!dragging_) return;
        drag_ = (e->position() - press_).toPoint();
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!dragging_) return;
        dragging_ = false;
        drag_ = {};
        setCursor(Qt::OpenHandCursor);
        window_.pan(e->position() - press_);
    }
    void wheelEvent(QWheelEvent* e) override {
        const double steps = e->angleDelta().y() / 120.0;
        if (steps != 0) window_.zoom(std::pow(1.25, steps), e->position());
    }

  private:
    DrawingWindow& window_;
    QImage image_;
    bool dirty_ = true;
    bool dragging_ = false;
    QPointF press_;
    QPoint drag_;
};

DrawingWindow::DrawingWindow(const host::Drawing& drawing, QWidget* parent)
    : QWidget(parent, Qt::Window), drawing_(drawing) {
    setObjectName("drawing");
    setWindowTitle("作図結果");
    setFont(dialog_font("ＭＳ Ｐゴシック", 9, Metrics{}));
    const host::sheet::Placement at(drawing);
    scale_ = at.scale;
    paper_ = at.paper;
    org_x_ = at.org_x;
    org_y_ = at.org_y;

    // The extent to fit, the layers that hold entities and how many each holds.
    extent_ = QRectF(0, 0, paper_.width, paper_.height);
    std::map<int32_t, std::pair<int, int32_t>> layers;  // count, first entity's colour
    drawing.for_each_entity([&](const host::EntityView& v) {
        ++count_;
        auto [it, fresh] = layers.try_emplace(v.layer, 0, v.rgb);
        ++it->second.first;
        if (fresh && !v.shown) hidden_.insert(v.layer);
        const double r = v.kind == host::Record::kCircle || v.kind == host::Record::kArc ? v.r : 0;
        for (const auto& [x, y] : {std::pair{v.x1 - r, v.y1 - r}, std::pair{v.x1 + r, v.y1 + r}})
            extent_ |= QRectF(to_sheet(x, y), QSizeF(0, 0));
        if (v.kind == host::Record::kLine || v.kind == host::Record::kSegment)
            extent_ |= QRectF(to_sheet(v.x2, v.y2), QSizeF(0, 0));
    });

    canvas_ = new Canvas(*this);
    layers_ = new QListWidget(this);
    layers_->setObjectName("layers");
    layers_->setMaximumWidth(220);
    for (const auto& [number, info] : layers) {
        const host::LayerEntry* entry =
            drawing.layers.size() >= static_cast<size_t>(number) && number >= 1
                ? &drawing.layers[static_cast<size_t>(number - 1)]
                : nullptr;
        QString name = QString("%1").arg(number, 3, 10, QChar('0'));
        if (entry && !entry->Name.empty()) name += ":" + qs(entry->Name);
        auto* item = new QListWidgetItem(name + QString("  (%1)").arg(info.first), layers_);
        QPixmap swatch(12, 12);
        swatch.fill(colour_of(info.second));
        item->setIcon(QIcon(swatch));
        item->setData(Qt::UserRole, number);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(hidden_.count(number) ? Qt::Unchecked : Qt::Checked);
    }
    QObject::connect(layers_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        show_layer(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });

    auto* fit_button = new QPushButton("全体表示", this);
    fit_button->setObjectName("fit");
    auto* svg_button = new QPushButton("SVG で保存...", this);
    svg_button->setObjectName("saveSvg");
    auto* dxf_button = new QPushButton("DXF で保存...", this);
    dxf_button->setObjectName("saveDxf");
    auto* close_button = new QPushButton("閉じる", this);
    close_button->setObjectName("close");
    QObject::connect(fit_button, &QPushButton::clicked, this, [this] { fit(); });
    QObject::connect(svg_button, &QPushButton::clicked, this, [this] { save_as(Format::kSvg); });
    QObject::connect(dxf_button, &QPushButton::clicked, this, [this] { save_as(Format::kDxf); });
    QObject::connect(close_button, &QPushButton::clicked, this, [this] { close(); });
    status_ = new QLabel(this);
    status_->setObjectName("status");

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel("レイヤ", this));
    side->addWidget(layers_, 1);
    for (QPushButton* b : {fit_button, svg_button, dxf_button, close_button})
        side->addWidget(b);
    auto* top = new QHBoxLayout;
    top->addWidget(canvas_, 1);
    top->addLayout(side);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(status_);
    resize(960, 640);
    describe();
}

DrawingWindow::~DrawingWindow() = default;

void DrawingWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (closed) closed();
}

QPointF DrawingWindow::to_sheet(double x, double y) const {
    return {(x - org_x_) * scale_, (org_y_ - y) * scale_};
}

QPointF DrawingWindow::to_view(QPointF sheet) const {
    return (sheet - origin_) * zoom_;
}

void DrawingWindow::fit() {
    const QSizeF view = canvas_->size();
    const QRectF e =
        extent_.marginsAdded(QMarginsF(extent_.width() * kMargin, extent_.height() * kMargin,
                                       extent_.width() * kMargin, extent_.height() * kMargin));
    if (e.width() <= 0 || e.height() <= 0 || view.isEmpty()) return;
    zoom_ = std::min(view.width() / e.width(), view.height() / e.height());
    origin_ = e.center() - QPointF(view.width(), view.height()) / (2 * zoom_);
    changed();
}

void DrawingWindow::zoom(double factor, QPointF about) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    const double next = std::clamp(zoom_ * factor, 1e-6, 1e6);
    const QPointF fixed = origin_ + about / zoom_;  // the sheet point under the mouse stays
    zoom_ = next;
    origin_ = fixed - about / zoom_;
    changed();
}

void DrawingWindow::pan(QPointF by) {
    origin_ -= by / zoom_;
    changed();
}

void DrawingWindow::show_layer(int32_t layer, bool shown) {
    if (shown)
        hidden_.erase(layer);
    else
        hidden_.insert(layer);
    changed();
}

void DrawingWindow::changed() {
    static_cast<Canvas*>(canvas_)->invalidate();
    describe();
}

void DrawingWindow::describe() {
    const char* names[] = {"A0", "A1", "A2", "A3", "A4"};
    const int32_t type = drawing_.paper_type;
    QString text = type >= 1 && type <= 5 ? names[type - 1] : "?";
    text += drawing_.paper_direction == 0 ? " 横" : " 縦";
    // The plot scale is 1/S: the denominator is what a person reads.
    text += QString("  縮尺 1/%1").arg(1 / scale_, 0, 'g', 10);
    text += QString("  %1 図形").arg(count_);
    text += QString("  表示 %1 %").arg(zoom_ / (logicalDpiX() / 25.4) * 100, 0, 'f', 0);
    status_->setText(text);
}

QImage DrawingWindow::picture() {
    return static_cast<Canvas*>(canvas_)->picture();
}

void DrawingWindow::render(QImage& image) const {
    image.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The sheet and its frame.
    const QRectF sheet(to_view({0, 0}), to_view({paper_.width, paper_.height}));
    p.fillRect(sheet, Qt::white);
    if (host::sheet::frame_drawn(drawing_)) {
        p.setPen(pen_for(drawing_, host::sheet::frame_pen(drawing_), zoom_));
        p.setBrush(Qt::NoBrush);
        p.drawRect(sheet);
    }
    const QRectF visible(QPointF(-50, -50), QSizeF(image.size()) + QSizeF(100, 100));
    double font_pixels = -1;
    std::string font_name;
    Overdraw overdraw(image.size());
    // Entities mostly share their style: the pen is made again only when it changes.
    struct {
        int32_t rgb = -1, ltype = -1;
        double width = -1;
        QPen pen;
    } last;
    const auto pen = [&](const host::EntityView& v) -> const QPen& {
        if (v.rgb != last.rgb || v.ltype != last.ltype || v.line_width != last.width) {
            last.rgb = v.rgb;
            last.ltype = v.ltype;
            last.width = v.line_width;
            last.pen = pen_for(drawing_, host::sheet::pen(v), zoom_);
        }
        return last.pen;
    };
    drawing_.for_each_entity([&](const host::EntityView& v) {
        if (hidden_.count(v.layer)) return;
        const QPointF at = to_view(to_sheet(v.x1, v.y1));
        const double r = v.r * scale_ * zoom_;
        switch (v.kind) {
            case host::Record::kPoint: {
                if (!visible.contains(at)) return;
                const double dot = std::max(1.5, host::sheet::kDotRadius * zoom_);
                if (!overdraw.first_circle(at.x(), at.y(), dot, static_cast<uint32_t>(v.rgb)))
                    return;
                p.setPen(Qt::NoPen);
                p.setBrush(colour_of(v.rgb));
                p.drawEllipse(at, dot, dot);
                return;
            }
            case host::Record::kLine:
            case host::Record::kSegment:
                p.setPen(pen(v));
                p.drawLine(at, to_view(to_sheet(v.x2, v.y2)));
                return;
            case host::Record::kCircle:
                if (!visible.intersects(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r))) return;
                if (!overdraw.first_circle(at.x(), at.y(), r, static_cast<uint32_t>(v.rgb))) return;
                p.setPen(pen(v));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(at, r, r);
                return;
            case host::Record::kArc: {
                p.setPen(pen(v));
                p.setBrush(Qt::NoBrush);
                QPainterPath path;
                const QRectF box(at.x() - r, at.y() - r, 2 * r, 2 * r);
                path.arcMoveTo(box, v.sdeg);
                path.arcTo(box, v.sdeg, host::geo::sweep(v.sdeg, v.edeg));
                p.drawPath(path);
                return;
            }
            default:
                break;
        }
        // A text: its height in paper millimetres, turned about its reference point.
        const double pixels = v.height * zoom_;
        if (pixels < kMinTextPixels || !visible.contains(at)) return;
        if (!overdraw.first_text(at.x(), at.y())) return;
        if (pixels != font_pixels || font_name != v.font) {
            font_pixels = pixels;
            font_name = std::string(v.font);
            QFont f = dialog_font(font_name, 9, Metrics{});
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
            p.setFont(f);
        }
        const QString text = qs(v.text);
        const QFontMetricsF fm(p.font());
        const double width = fm.horizontalAdvance(text);
        const host::sheet::Anchor anchor = host::sheet::anchor(v.genten);
        const double dx = -anchor.advance_share() * width;
        const double dy = anchor.baseline_em() * p.font().pixelSize();
        p.save();
        p.translate(at);
        p.rotate(-v.angle);
        p.scale(v.width_factor, 1);
        p.setPen(colour_of(v.rgb));
        p.drawText(QPointF(dx, dy), text);
        p.restore();
    });
}

std::string DrawingWindow::with_extension(const std::string& path, Format format) {
    const std::string_view ext = format == Format::kSvg ? ".svg" : ".dxf";
    const bool has =
        path.size() > ext.size() &&
        std::equal(ext.begin(), ext.end(), path.end() - ext.size(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    return has ? path : path + std::string(ext);
}

bool DrawingWindow::save(const std::string& path, Format format, std::string* error) const {
    try {
        if (format == Format::kSvg)
            host::write_svg(drawing_, std::filesystem::path(path));
        else
            host::dxf::save(drawing_, std::filesystem::path(path));
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return false;
}

void DrawingWindow::save_as(Format format) {
    const bool dxf = format == Format::kDxf;
    const QString chosen = QFileDialog::getSaveFileName(this, dxf ? "DXF で保存" : "SVG で保存",
                                                        dxf ? "drawing.dxf" : "drawing.svg",
                                                        dxf ? "DXF (*.dxf)" : "SVG (*.svg)");
    if (chosen.isEmpty()) return;
    const std::string path = with_extension(utf8(chosen), format);
    // The file dialog asked about the name as typed; a name that got its extension here is
    // asked about now.
    if (path != utf8(chosen) && std::filesystem::exists(std::filesystem::path(path)) &&
        QMessageBox::question(this, "作図結果", qs(path) + " は既にあります。\n上書きしますか?",
                              QMessageBox::Yes | QMessageBox::No,
                              QMessageBox::No) != QMessageBox::Yes)
        return;
    std::string error;
    if (!save(path, format, &error))
        QMessageBox::warning(this, "作図結果", "保存できませんでした。\n" + qs(error));
}

}  // namespace gui
