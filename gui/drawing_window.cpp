/*
 * Shows a drawing's entities on a sheet in its own window, with a layer list to hide or show
 * layers, fit, wheel zoom and drag pan, and saving as SVG or DXF. reload() reads the sheet
 * placement and walks the entities for the extent, the entity count and the layer list. fit, zoom,
 * pan, show_layer and reload end in changed(), which marks the Canvas dirty and rewrites the
 * status line. On its next paint, or when its picture is asked for, the Canvas calls
 * start_picture, which paints the grey ground and the sheet, then gives ProgressivePicture a
 * callback that paints ranges of entities through paint_entity. The slices of one picture share
 * one RenderState, and hidden_ is shared by reload, show_layer and paint_entity.
 */
#include "gui/drawing_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>

#include "gui/fonts.h"
#include "gui/overdraw.h"
#include "gui/progressive.h"
#include "gui/screen_fit.h"
#include "gui/units.h"
#include "host/drawing/geometry.h"
#include "host/drawing/sheet.h"
#include "host/files/dxf.h"
#include "host/files/svg.h"

namespace gui {

namespace {

// A fraction of the extent's width and height added on each side: an extent 100 wide is fitted as
// 108.
constexpr double kMargin = 0.04;      // around the extent when fitting
// The threshold is a text's height in view pixels.
constexpr double kMinTextPixels = 4;  // smaller texts are drawn as strokes

// Only the low 24 bits reach rgb_of, so any higher byte in the value is ignored.
QColor colour_of(int32_t rgb) {
    return QColor::fromRgb(rgb_of(rgb & 0xFFFFFF));
}

// A sheet's pen at this zoom: at least a pixel wide, its dashes in units of its width.
QPen pen_for(const host::Drawing& d, const host::sheet::Pen& sheet_pen, double zoom) {
    // Sheet width times zoom gives pixels, at least 1: a width of 0.25 at zoom 2 gives 0.5, drawn
    // as 1.
    const double width = std::max(1.0, sheet_pen.width * zoom);
    QPen pen(colour_of(sheet_pen.rgb), width);
    pen.setCapStyle(Qt::FlatCap);
    const host::sheet::Dashes dashes = host::sheet::dashes(d, sheet_pen.ltype);
    if (!dashes.solid()) {
        QList<qreal> pattern;
        // A QPen dash pattern counts in pen widths, so each length in pixels is divided by the
        // width, with a floor of 0.5: a dash of 3 at zoom 2 and width 1 becomes 6.
        for (double length : dashes.drawn())
            pattern << std::max(0.5, length * zoom / width);
        pen.setDashPattern(pattern);
    }
    return pen;
}

}  // namespace

// The view of the sheet: keeps the picture of the current view (painted a slice at a time
// while the event loop runs) and pans it while dragged.
class Canvas : public QWidget {
  public:
    // picture_ is given shown() as its callback, which refreshes the cursor and schedules a
    // repaint.
    explicit Canvas(DrawingWindow& w) : QWidget(&w), window_(w), picture_([this] { shown(); }) {
        setObjectName("canvas");
        setMinimumSize(320, 240);
        setMouseTracking(true);
        setCursor(Qt::OpenHandCursor);
    }
    // Only a flag and a repaint; the new picture is started by the next paintEvent or picture().
    void invalidate() {
        dirty_ = true;
        update();
    }
    // The picture of the view, whole.
    const QImage& picture() {
        // Starts a picture first if none matches the current view, then finishes it before
        // returning the image.
        start_if_needed();
        picture_.finish();
        return picture_.image();
    }
    // True while a new picture is still to be started or one is being painted.
    bool painting() const { return dirty_ || picture_.painting(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        start_if_needed();
        QPainter p(this);
        // While dragging, the part the shifted image leaves bare shows the same grey as the
        // image's ground.
        if (dragging_) p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        p.drawImage(QPointF(drag_), picture_.image());
    }
    // start_if_needed also sees a size change, but a resize at the same size still restarts
    // because of this flag.
    void resizeEvent(QResizeEvent*) override { dirty_ = true; }
    void mousePressEvent(QMouseEvent* e) override {
        dragging_ = true;
        press_ = e->position();
        setCursor(Qt::ClosedHandCursor);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (!dragging_) return;
        // Dragging only shifts the finished image; the view itself moves on release.
        drag_ = (e->position() - press_).toPoint();
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (!dragging_) return;
        dragging_ = false;
        drag_ = {};
        set_cursor();
        // Pan is applied once, on release, and restarts the picture through changed().
        window_.pan(e->position() - press_);
    }
    void wheelEvent(QWheelEvent* e) override {
        // Wheel deltas come in eighths of a degree, 120 to a notch; each notch zooms by 1.25, so
        // two notches give 1.5625 and one back gives 0.8.
        const double steps = e->angleDelta().y() / 120.0;
        if (steps != 0) window_.zoom(std::pow(1.25, steps), e->position());
    }

  private:
    void start_if_needed() {
        const qreal ratio = devicePixelRatioF();
        // The image must match the widget in device pixels: a 400x300 widget at ratio 2 needs
        // 800x600.
        if (!dirty_ && picture_.image().size() == size() * ratio) return;
        dirty_ = false;
        window_.start_picture(picture_, device_image(size(), ratio));
    }
    void shown() {
        set_cursor();
        update();
    }
    void set_cursor() {
        // During a drag the closed hand stays until release.
        if (dragging_) return;
        setCursor(picture_.painting() ? Qt::BusyCursor : Qt::OpenHandCursor);
    }

    DrawingWindow& window_;
    ProgressivePicture picture_;
    bool dirty_ = true;
    bool dragging_ = false;
    QPointF press_;
    QPoint drag_;
};

DrawingWindow::DrawingWindow(const host::Drawing& drawing, QWidget* parent)
    : QWidget(parent, Qt::Window), drawing_(drawing) {
    setObjectName("drawing");
    setWindowTitle("作図結果");
    setFont(window_font(Metrics{}));
    canvas_ = new Canvas(*this);
    layers_ = new QListWidget(this);
    layers_->setObjectName("layers");
    layers_->setMaximumWidth(220);
    // Each item holds its layer number as user data; reload blocks these signals while it rebuilds
    // the list.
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
    // As large as suits a sheet, within the screen's available area.
    const QRect area = available_area(QCursor::pos());
    const QMargins frame = frame_margins(*this);
    // The framed 960x640 size is fitted against the available area, and the resulting factor
    // scales the window's size.
    const double fit = fit_factor(QSize(960, 640).grownBy(frame), area.size());
    resize(QSize(960, 640) * fit);
    reload();
}

DrawingWindow::~DrawingWindow() = default;

void DrawingWindow::reload() {
    // scale_ and the origin must be set before the entity walk, which calls to_sheet.
    const host::sheet::Placement at(drawing_);
    scale_ = at.scale;
    paper_ = at.paper;
    org_x_ = at.org_x;
    org_y_ = at.org_y;

    // The extent to fit, the layers that hold entities and how many each holds. A layer
    // shown before keeps what the person chose for it; a new one starts as the host has it.
    std::set<int32_t> listed;
    // Layers already in the list keep the person's choice: the host's hidden flag is applied only
    // to a layer new to the list, and hidden_ is never cleared here.
    for (int i = 0; i < layers_->count(); ++i)
        listed.insert(layers_->item(i)->data(Qt::UserRole).toInt());
    // The extent starts as the whole paper.
    extent_ = QRectF(0, 0, paper_.width, paper_.height);
    count_ = 0;
    std::map<int32_t, std::pair<int, int32_t>> layers;  // count, first entity's colour
    drawing_.for_each_entity([&](const host::EntityView& v) {
        ++count_;
        // try_emplace keeps the colour of a layer's first entity for its swatch and counts each
        // entity.
        auto [it, fresh] = layers.try_emplace(v.layer, 0, v.rgb);
        ++it->second.first;
        if (fresh && !v.shown && !listed.count(v.layer)) hidden_.insert(v.layer);
        // Only circles and arcs use their radius, taking the corners of the full circle's box; for
        // other kinds both corners are the point itself.
        const double r = v.kind == host::Record::kCircle || v.kind == host::Record::kArc ? v.r : 0;
        for (const auto& [x, y] : {std::pair{v.x1 - r, v.y1 - r}, std::pair{v.x1 + r, v.y1 + r}})
            extent_ |= QRectF(to_sheet(x, y), QSizeF(0, 0));
        if (v.kind == host::Record::kLine || v.kind == host::Record::kSegment)
            extent_ |= QRectF(to_sheet(v.x2, v.y2), QSizeF(0, 0));
    });

    // Keeps clear() and setCheckState from raising itemChanged, and with it show_layer, during the
    // rebuild.
    const QSignalBlocker quiet(layers_);
    layers_->clear();
    for (const auto& [number, info] : layers) {
        // Layer numbers index the table from 1: layer 3 uses layers[2] and needs at least three
        // entries; 0, negative or larger numbers get no name.
        const host::LayerEntry* entry =
            drawing_.layers.size() >= static_cast<size_t>(number) && number >= 1
                ? &drawing_.layers[static_cast<size_t>(number - 1)]
                : nullptr;
        // Three digits, zero padded: layer 7 with 12 entities reads "007  (12)" when it has no
        // name.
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
    // The zoom and origin are kept; only fit() changes them to the extent.
    changed();
}

void DrawingWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    keep_on_screen(*this);
}

void DrawingWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (closed) closed();
}

QPointF DrawingWindow::to_sheet(double x, double y) const {
    // The drawing's y grows up and the sheet's down: with origin (100, 200) and scale 0.01, the
    // point (300, 150) maps to (2, 0.5).
    return {(x - org_x_) * scale_, (org_y_ - y) * scale_};
}

QPointF DrawingWindow::to_view(QPointF sheet) const {
    // origin_ is the sheet point at the view's top left, and zoom_ is view pixels per sheet unit.
    return (sheet - origin_) * zoom_;
}

void DrawingWindow::fit() {
    const QSizeF view = canvas_->size();
    const QRectF e =
        extent_.marginsAdded(QMarginsF(extent_.width() * kMargin, extent_.height() * kMargin,
                                       extent_.width() * kMargin, extent_.height() * kMargin));
    // Nothing is done for an empty extent or a canvas with no size yet.
    if (e.width() <= 0 || e.height() <= 0 || view.isEmpty()) return;
    // The smaller ratio makes both sides fit: a view of 800x600 and an extent of 400x200 give
    // min(2, 3) = 2.
    zoom_ = std::min(view.width() / e.width(), view.height() / e.height());
    // Puts the extent's centre at the view's centre: at zoom 2 in 800x600 the origin is the centre
    // minus (200, 150).
    origin_ = e.center() - QPointF(view.width(), view.height()) / (2 * zoom_);
    changed();
}

void DrawingWindow::zoom(double factor, QPointF about) {
    // Rejects zero, negative, NaN and infinite factors.
    if (!(factor > 0) || !std::isfinite(factor)) return;
    const double next = std::clamp(zoom_ * factor, 1e-6, 1e6);
    const QPointF fixed = origin_ + about / zoom_;  // the sheet point under the mouse stays
    zoom_ = next;
    // The sheet point under `about` was computed with the old zoom, so it maps back to `about`
    // with the new one.
    origin_ = fixed - about / zoom_;
    changed();
}

void DrawingWindow::pan(QPointF by) {
    // A drag in pixels becomes sheet units: 100 pixels right at zoom 2 moves the origin 50 left,
    // so the sheet follows the mouse.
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
    // canvas_ is always the Canvas made in the constructor, so the cast holds.
    static_cast<Canvas*>(canvas_)->invalidate();
    describe();
}

void DrawingWindow::describe() {
    const char* names[] = {"A0", "A1", "A2", "A3", "A4"};
    const int32_t type = drawing_.paper_type;
    // Paper types 1 to 5 read A0 to A4; any other reads "?".
    QString text = type >= 1 && type <= 5 ? names[type - 1] : "?";
    text += drawing_.paper_direction == 0 ? " 横" : " 縦";
    // The plot scale is 1/S: the denominator is what a person reads.
    text += QString("  縮尺 1/%1").arg(1 / scale_, 0, 'g', 10);
    text += QString("  %1 図形").arg(count_);
    // Zoom in pixels per paper millimetre over the screen's pixels per millimetre gives a
    // percentage of real size: at 96 dpi, a zoom of about 3.78 reads 100 %.
    text += QString("  表示 %1 %").arg(zoom_ / (logicalDpiX() / 25.4) * 100, 0, 'f', 0);
    status_->setText(text);
}

QImage DrawingWindow::picture() {
    return static_cast<Canvas*>(canvas_)->picture();
}

bool DrawingWindow::painting() const {
    return static_cast<const Canvas*>(canvas_)->painting();
}

// What painting the entities keeps from one to the next.
struct DrawingWindow::RenderState {
    // The view in logical pixels with 50 more on each side: a 1600x1200 image at ratio 2 gives
    // (-50, -50) sized 900x700.
    RenderState(QSize device, qreal ratio)
        : ratio(ratio), visible(QPointF(-50, -50), QSizeF(device) / ratio + QSizeF(100, 100)) {}
    qreal ratio;
    QRectF visible;  // the view and a margin, pixels of the view
    Overdraw overdraw;
    // -1 matches no text height, so the first text always makes its font.
    double font_pixels = -1;
    std::string font_name;
    QFont font;
    bool font_set = false;  // on the painter of the range painted now
    // Entities mostly share their style: the pen is made again only when it changes.
    int32_t rgb = -1, ltype = -1;
    double width = -1;
    QPen pen;
};

void DrawingWindow::start_picture(ProgressivePicture& picture, QImage image) const {
    // The grey stays outside the sheet.
    image.fill(QColor(0x80, 0x80, 0x80));
    {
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
    }
    // Shared by every slice of this picture and kept alive by the callback; each new picture gets
    // a new state.
    auto state = std::make_shared<RenderState>(image.size(), image.devicePixelRatio());
    // The entity count is fixed when the picture starts, so entities added later are not part of
    // it.
    const size_t count = drawing_.position_count();
    picture.start(std::move(image), count, [this, state](QPainter& p, size_t first, size_t last) {
        // Entities added meanwhile wait for the next picture; fewer end this one.
        if (drawing_.position_count() < last) return false;
        state->font_set = false;
        drawing_.for_each_entity(first, last,
                                 [&](const host::EntityView& v) { paint_entity(p, v, *state); });
        return true;
    });
}

void DrawingWindow::paint_entity(QPainter& p, const host::EntityView& v, RenderState& st) const {
    // Hidden layers are skipped only at paint time; show_layer restarts the picture.
    if (hidden_.count(v.layer)) return;
    // The pen is remade only when colour, line type or width differs from the last pen made;
    // points and texts never ask for it.
    const auto pen = [&]() -> const QPen& {
        if (v.rgb != st.rgb || v.ltype != st.ltype || v.line_width != st.width) {
            st.rgb = v.rgb;
            st.ltype = v.ltype;
            st.width = v.line_width;
            st.pen = pen_for(drawing_, host::sheet::pen(v), zoom_);
        }
        return st.pen;
    };
    // Marks are told apart by their pen as well as their size and colour.
    const auto pen_key = [&] {
        // Line type in the high bits, XOR the width in hundredths: line type 2 at width 0.35 gives
        // (2 << 16) ^ 35.
        return static_cast<uint32_t>(v.ltype) << 16 ^
               static_cast<uint32_t>(std::lround(v.line_width * 100));
    };
    const QPointF at = to_view(to_sheet(v.x1, v.y1));
    // The radius goes from drawing units to view pixels through the sheet scale and the zoom.
    const double r = v.r * scale_ * zoom_;
    // Overdraw works in device pixels, so view positions and sizes are multiplied by the ratio.
    const qreal k = st.ratio;
    switch (v.kind) {
        case host::Record::kPoint: {
            if (!st.visible.contains(at)) return;
            // A dot is at least 1.5 pixels in radius however far out the zoom.
            const double dot = std::max(1.5, host::sheet::kDotRadius * zoom_);
            if (!st.overdraw.first(Overdraw::Mark::kDisc, at.x() * k, at.y() * k, dot * k,
                                   static_cast<uint32_t>(v.rgb)))
                return;
            p.setPen(Qt::NoPen);
            p.setBrush(colour_of(v.rgb));
            p.drawEllipse(at, dot, dot);
            return;
        }
        // Lines and segments are neither culled nor passed to Overdraw.
        case host::Record::kLine:
        case host::Record::kSegment:
            p.setPen(pen());
            p.drawLine(at, to_view(to_sheet(v.x2, v.y2)));
            return;
        case host::Record::kCircle:
            // A circle is skipped when its box misses the visible area, or when Overdraw::first
            // returns false for it.
            if (!st.visible.intersects(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r))) return;
            if (!st.overdraw.first(Overdraw::Mark::kCircle, at.x() * k, at.y() * k, r * k,
                                   static_cast<uint32_t>(v.rgb), pen_key()))
                return;
            p.setPen(pen());
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(at, r, r);
            return;
        case host::Record::kArc: {
            p.setPen(pen());
            p.setBrush(Qt::NoBrush);
            QPainterPath path;
            const QRectF box(at.x() - r, at.y() - r, 2 * r, 2 * r);
            // arcMoveTo puts the path's start on the arc itself, so no line joins it from
            // elsewhere.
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
    // Only the reference point is tested, so a text anchored beyond the 50-pixel margin is skipped
    // even when part of it would show.
    if (!st.visible.contains(at)) return;
    const QString text = qs(v.text);
    const host::sheet::Anchor anchor = host::sheet::anchor(v.genten);
    if (pixels < kMinTextPixels) {
        // Too small for letters to be told apart: a stroke as long as the text, through the
        // middle of where its letters would be, so that no text goes missing at any zoom.
        double cells = 0;
        // A full-width character counts a cell, others half: "AB" followed by one full-width
        // character gives 2 cells.
        for (char32_t cp : text.toUcs4())
            cells += full_width(cp) ? 1 : 0.5;
        // Two cells at 3 pixels with width factor 1 give a stroke 6 pixels long.
        const double width = cells * pixels * v.width_factor;
        if (width <= 0) return;
        const double dx = -anchor.advance_share() * width;
        // The middle of the letters: 0.4 em above the baseline.
        const double dy = (anchor.baseline_em() - 0.4) * pixels;
        // Half the height, rounded, at least 1: 3 pixels give 2.
        const double thick = std::max(1.0, std::round(pixels * 0.5));
        // Only angles that are multiples of 360, such as 0 or -360, take the level path.
        if (std::fmod(v.angle, 360) == 0) {
            // Level: on whole pixels, crisp.
            p.fillRect(QRectF(std::round(at.x() + dx), std::round(at.y() + dy - thick / 2),
                              std::max(1.0, std::round(width)), thick),
                       colour_of(v.rgb));
            return;
        }
        p.save();
        p.translate(at);
        // Negative because the view's y grows down.
        p.rotate(-v.angle);
        p.setPen(QPen(colour_of(v.rgb), thick, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(dx, dy), QPointF(dx + width, dy));
        p.restore();
        return;
    }
    // The font is remade only when the height in pixels or the font name changes.
    if (pixels != st.font_pixels || st.font_name != v.font) {
        st.font_pixels = pixels;
        st.font_name = std::string(v.font);
        st.font = dialog_font(st.font_name, 9, Metrics{});
        // Pixel size is at least 1.
        st.font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
        st.font_set = false;
    }
    // The font is set once on each range's painter, and again after a new font is made.
    if (!st.font_set) {
        p.setFont(st.font);
        st.font_set = true;
    }
    const QFontMetricsF fm(st.font);
    const double width = fm.horizontalAdvance(text);
    const double dx = -anchor.advance_share() * width;
    const double dy = anchor.baseline_em() * st.font.pixelSize();
    p.save();
    p.translate(at);
    p.rotate(-v.angle);
    // Scaled after rotating, so the stretch runs along the text's own direction.
    p.scale(v.width_factor, 1);
    p.setPen(colour_of(v.rgb));
    p.drawText(QPointF(dx, dy), text);
    p.restore();
}

std::string DrawingWindow::with_extension(const std::string& path, Format format) {
    const std::string_view ext = format == Format::kSvg ? ".svg" : ".dxf";
    // Compares against the lowercase extension with the path's characters lowercased, so "A.SVG"
    // counts; the path must be longer than the extension, so ".svg" alone gets ".svg.svg".
    const bool has =
        path.size() > ext.size() &&
        std::equal(ext.begin(), ext.end(), path.end() - ext.size(),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
    return has ? path : path + std::string(ext);
}

bool DrawingWindow::save(const std::string& path, Format format, std::string* error) const {
    // Writer errors arrive as exceptions and become the message in `error` when one is given.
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
    // An extension added here makes the path differ from the chosen name, which is what the check
    // below tests.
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
