// The tab control: captioned tabs in rows of TabsPerRow, each row as wide as the control,
// above the page that holds the current tab's controls. The controls of every tab are
// children of this widget at their places inside the control; the form says which of
// them are shown (those of the current tab).
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <functional>

#include "gui/control_views.h"

namespace gui {

namespace {

// Paints the captions and the page frame, and turns a mouse press into a tab index for `chosen`.
// TabView::refresh_kind sets captions, current and per_row.
class TabStrip : public QWidget {
  public:
    using QWidget::QWidget;
    std::vector<QString> captions;
    int current = 0;
    int per_row = 1;
    std::function<void(int)> chosen;

    // Ceiling division with at least one row, even with no captions: 5 captions at 2 per row give
    // (5 + 1) / 2 = 3 rows.
    int rows() const {
        const int n = static_cast<int>(captions.size());
        return std::max(1, (n + per_row - 1) / per_row);
    }
    int tab_height() const { return fontMetrics().height() + 8; }
    // per_row must be at least 1. The last column ends at the full width, so the rounding
    // remainder goes to it. With width 100 and 3 per row, w is 33 and the columns are 33, 33 and
    // 34 pixels wide; index 4 is row 1, column 1, at x 33.
    QRect tab_rect(int index) const {
        const int row = index / per_row, col = index % per_row;
        const int w = width() / per_row;
        const int right = col == per_row - 1 ? width() : (col + 1) * w;
        return QRect(col * w, row * tab_height(), right - col * w, tab_height());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        // The frame starts one pixel above the bottom of the tab rows, so the tabs overlap its top
        // line.
        frame.rect =
            QRect(0, rows() * tab_height() - 1, width(), height() - rows() * tab_height() + 1);
        frame.shape = QTabBar::RoundedNorth;
        frame.lineWidth = 1;
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &p, this);
        for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
            QStyleOptionTab tab;
            tab.initFrom(this);
            tab.rect = tab_rect(i);
            tab.text = captions[static_cast<size_t>(i)];
            tab.shape = QTabBar::RoundedNorth;
            const int col = i % per_row;
            tab.position = per_row == 1         ? QStyleOptionTab::OnlyOneTab
                           : col == 0           ? QStyleOptionTab::Beginning
                           : col == per_row - 1 ? QStyleOptionTab::End
                                                : QStyleOptionTab::Middle;
            // initFrom copies the strip's own focus onto every tab; it is cleared here so that
            // only the current tab shows focus.
            tab.state &= ~QStyle::State_HasFocus;
            if (i == current) {
                tab.state |= QStyle::State_Selected;
                if (hasFocus()) tab.state |= QStyle::State_HasFocus;
            }
            style()->drawControl(QStyle::CE_TabBarTab, &tab, &p, this);
        }
    }
    // A press outside every tab, or with no `chosen` set, does nothing.
    void mousePressEvent(QMouseEvent* e) override {
        for (int i = 0; i < static_cast<int>(captions.size()); ++i) {
            if (tab_rect(i).contains(e->position().toPoint()) && chosen) {
                chosen(i);
                return;
            }
        }
    }
};

class TabView : public ControlView {
  public:
    TabView(FormWindow& w, const ui::TabControl& tabs, QWidget* parent)
        : ControlView(w, tabs, new TabStrip(parent)), tabs_(tabs) {
        strip()->setFocusPolicy(Qt::StrongFocus);
        // A click only sends a kTab action carrying the caption. The strip's current tab follows
        // tabs_.Tab() at the next refresh_kind.
        strip()->chosen = [this](int index) {
            ui::Action a = action(ui::Action::Kind::kTab);
            a.text = tabs_.TabCaption(index);
            act(std::move(a));
        };
    }
    // The strip itself is the parent of every tab's controls.
    QWidget* child_area() const override { return widget(); }

  protected:
    void refresh_kind() override {
        TabStrip* s = strip();
        std::vector<QString> captions;
        for (int i = 0; i < tabs_.Tabs(); ++i)
            captions.push_back(qs(tabs_.TabCaption(i)));
        // Clamped to 1 because tab_rect divides by per_row.
        const int per_row = std::max(1, tabs_.TabsPerRow());
        // The strip is repainted only when the captions, current tab or row size changed.
        if (captions != s->captions || s->current != tabs_.Tab() || s->per_row != per_row) {
            s->captions = std::move(captions);
            s->current = tabs_.Tab();
            s->per_row = per_row;
            s->update();
        }
    }

  private:
    TabStrip* strip() const { return static_cast<TabStrip*>(widget()); }
    // Referenced, not copied; the TabControl must outlive this view.
    const ui::TabControl& tabs_;
};

}  // namespace

// Returns an empty rectangle when the widget is not a tab strip.
QRect tab_rect(const QWidget& tabs, int index) {
    const auto* strip = dynamic_cast<const TabStrip*>(&tabs);
    return strip ? strip->tab_rect(index) : QRect();
}

std::unique_ptr<ControlView> make_tab_view(FormWindow& window, const ui::TabControl& tabs,
                                           QWidget* parent) {
    return std::make_unique<TabView>(window, tabs, parent);
}

}  // namespace gui
