#include "gui/form_window.h"

#include <QCloseEvent>
#include <QResizeEvent>

#include "gui/fonts.h"
#include "gui/screen_fit.h"

namespace gui {

// --- ControlView ---------------------------------------------------------------------------

ControlView::ControlView(FormWindow& window, const ui::Control& control, QWidget* widget)
    : window_(window), control_(control), widget_(widget) {
    widget_->setObjectName(qs(control.Name()));
}

ControlView::~ControlView() = default;

const Metrics& ControlView::metrics() const {
    return window_.metrics();
}

void ControlView::refresh() {
    const ui::Control& c = control_;
    const QRect geometry =
        metrics().rect(c.Left(), c.Top(), std::max(0.0, c.Width()), std::max(0.0, c.Height()));
    if (geometry != geometry_) {
        geometry_ = geometry;
        widget_->setGeometry(geometry);
    }
    if (c.FontName() != font_name_ || c.FontSize() != font_size_ ||
        metrics().twips_per_pixel_y != font_twips_per_pixel_) {
        font_name_ = c.FontName();
        font_size_ = c.FontSize();
        font_twips_per_pixel_ = metrics().twips_per_pixel_y;
        widget_->setFont(dialog_font(font_name_, font_size_, metrics()));
    }
    if (widget_->isEnabled() != c.Enabled()) widget_->setEnabled(c.Enabled());
    refresh_kind();
    // Hidden along the whole container chain (a frame, another tab) as the form says; an
    // explicit hide of a child of a hidden container does no harm.
    if (widget_->isVisibleTo(widget_->parentWidget()) != c.shown()) widget_->setVisible(c.shown());
}

ui::Action ControlView::action(ui::Action::Kind kind) const {
    ui::Action a;
    a.kind = kind;
    a.form = window_.form().Name();
    a.control = control_.Name();
    return a;
}

void ControlView::act(ui::Action action) const {
    window_.act(std::move(action));
}

// --- FormWindow ----------------------------------------------------------------------------

FormWindow::FormWindow(const ui::Form& form, const Metrics& metrics, Act act)
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      form_(form),
      base_metrics_(metrics),
      metrics_(metrics),
      act_(std::move(act)) {
    setObjectName(qs(form.Name()));
    setWindowModality(Qt::ApplicationModal);
    setFont(window_font(metrics_));
    for (const ui::Control* c : form.controls())
        views_.push_back(make_view(*this, *c, this));
    // Controls sit inside their containers (frames, tab pages), at places relative to them.
    for (auto& v : views_) {
        if (const ui::Control* container = v->control().Container()) {
            if (ControlView* holder = view_of(container); holder && holder->child_area())
                v->widget()->setParent(holder->child_area());
        }
    }
    refresh();
}

FormWindow::~FormWindow() {
    // The views go before the widgets, which their window deletes.
    views_.clear();
}

ControlView* FormWindow::view_of(const ui::Control* control) const {
    for (const auto& v : views_)
        if (&v->control() == control) return v.get();
    return nullptr;
}

QWidget* FormWindow::widget_of(std::string_view control) const {
    for (const auto& v : views_)
        if (v->control().Name() == control) return v->widget();
    return nullptr;
}

void FormWindow::place() {
    // The form at the screen's own scale; smaller when it would not fit the screen's
    // available area (a small screen at a large scale factor), fonts and all. Decided as
    // the window opens: a size the person gives it later is theirs.
    const QPoint wanted(base_metrics_.x(form_.Left()), base_metrics_.y(form_.Top()));
    const QRect area = available_area(wanted);
    const QMargins frame = frame_margins(*this);
    if (!fitted_) {
        fitted_ = true;
        const QSize natural(base_metrics_.x(form_.ScaleWidth()),
                            base_metrics_.y(form_.ScaleHeight()));
        const double fit = fit_factor(natural.grownBy(frame), area.size());
        if (fit < 1) {
            // A little more, so that the rounding of each control cannot take it over.
            metrics_.twips_per_pixel_x = base_metrics_.twips_per_pixel_x / (fit * 0.995);
            metrics_.twips_per_pixel_y = base_metrics_.twips_per_pixel_y / (fit * 0.995);
            setFont(window_font(metrics_));
        }
    }
    const QSize client(metrics_.x(form_.ScaleWidth()), metrics_.y(form_.ScaleHeight()));
    if (client != client_size_) {
        client_size_ = client;
        applying_size_ = true;
        if (form_.Sizable()) {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            resize(client);
        } else {
            setFixedSize(client);
        }
        applying_size_ = false;
    }
    // Where the form says, moved in as far as the whole window needs to lie on the screen.
    const QPoint at = kept_within(QRect(wanted, client.grownBy(frame)), area);
    if (placed_at_ != at) {
        placed_at_ = at;
        move(at);
    }
}

void FormWindow::refresh() {
    const QString caption = qs(form_.Caption());
    if (windowTitle() != caption) setWindowTitle(caption);
    place();
    for (auto& v : views_)
        v->refresh();
    if (const ui::Control* focused = form_.ActiveControl()) {
        if (ControlView* v = view_of(focused)) {
            QWidget* w = v->focus_widget();
            if (w && !w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
        }
    }
}

bool FormWindow::painting() const {
    for (const auto& v : views_)
        if (v->painting()) return true;
    return false;
}

void FormWindow::finish_painting() {
    for (auto& v : views_)
        v->finish_painting();
}

void FormWindow::act(ui::Action action) const {
    if (act_) act_(std::move(action));
}

void FormWindow::key(const std::string& key_text) const {
    // For the control that has the focus when the runtime takes the keys (the session
    // names it then: a click just before may move the focus).
    ui::Action a;
    a.kind = ui::Action::Kind::kKeys;
    a.form = form_.Name();
    a.text = key_text;
    act(std::move(a));
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The form decides (Form_QueryUnload may keep it); the window goes when it unloads.
    event->ignore();
    ui::Action a;
    a.kind = ui::Action::Kind::kClose;
    a.form = form_.Name();
    act(std::move(a));
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (applying_size_ || !form_.Sizable() || !isVisible()) return;
    if (event->size() == client_size_) return;
    ui::Action a;
    a.kind = ui::Action::Kind::kResize;
    a.form = form_.Name();
    a.a = static_cast<int>(std::lround(metrics_.twips_x(event->size().width())));
    a.b = static_cast<int>(std::lround(metrics_.twips_y(event->size().height())));
    act(std::move(a));
}

}  // namespace gui
