// The grid: a table view over a model that reads the grid's cells through its public
// interface as the view asks for them, so a table of a million rows scrolls without a
// widget or a copied text per cell. The first fixed row and column are the view's headers
// (with the corner cell's text in the corner); further fixed rows or columns show as
// cells in the headers' colour. Column widths, row height and alignment come from the grid;
// the current cell is the grid's, and a page the grid scrolled to (paging keys, the
// step's paging buttons) is brought to the top of the view. The person's own scrolling (the
// scroll bar, the wheel) is handed to the grid as a "scroll" action, so the grid's top row
// and current row follow what is shown and paging goes on from there. Columns left at the
// default width are fitted to the rows on view after any scrolling; a text that still does
// not fit ends in an ellipsis, never cut off where it could pass for a whole one.
#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>

#include "gui/control_views.h"

namespace gui {

namespace {

// A text the grid's general alignment puts at the right: a plain decimal number.
bool looks_numeric(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    bool digits = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            digits = true;
        else if (s[i] != '.' && s[i] != ' ')
            return false;
    }
    return digits;
}

Qt::Alignment alignment(int code, std::string_view text) {
    using namespace ui::grid_align;
    if (code == kGeneral)
        return (looks_numeric(text) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    const Qt::Alignment horizontal = code >= kRightTop    ? Qt::AlignRight
                                     : code >= kCenterTop ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
    const int v = code % 3;
    return horizontal | (v == 0 ? Qt::AlignTop : v == 1 ? Qt::AlignVCenter : Qt::AlignBottom);
}

class GridModel : public QAbstractTableModel {
  public:
    GridModel(const ui::Grid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {}

    // The fixed row and column shown as the view's headers (0 or 1 of each).
    int header_rows() const { return grid_.FixedRows() > 0 ? 1 : 0; }
    int header_cols() const { return grid_.FixedCols() > 0 ? 1 : 0; }
    int model_row(int view_row) const { return view_row + header_rows(); }
    int model_col(int view_col) const { return view_col + header_cols(); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(0, rows_ - header_rows());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : std::max(0, cols_ - header_cols());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const int r = model_row(index.row()), c = model_col(index.column());
        if (r >= grid_.Rows() || c >= grid_.Cols()) return {};
        switch (role) {
            case Qt::DisplayRole:
                return qs(grid_.TextMatrix(r, c));
            case Qt::TextAlignmentRole:
                return QVariant::fromValue(
                    alignment(grid_.ColAlignment(c), grid_.TextMatrix(r, c)));
            case Qt::BackgroundRole:
                if (r < grid_.FixedRows() || c < grid_.FixedCols())
                    return QApplication::palette().color(QPalette::Button);
                return {};
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (role != Qt::DisplayRole) return {};
        if (o == Qt::Horizontal && header_rows() && model_col(section) < grid_.Cols())
            return qs(grid_.Cell(0, model_col(section)));
        if (o == Qt::Vertical && header_cols() && model_row(section) < grid_.Rows())
            return qs(grid_.Cell(model_row(section), 0));
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const int r = model_row(index.row()), c = model_col(index.column());
        if (r < grid_.FixedRows() || c < grid_.FixedCols()) return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    // Reads the grid again: a new shape resets the view (true), new texts repaint it.
    bool refresh() {
        if (grid_.Rows() != rows_ || grid_.Cols() != cols_ || grid_.FixedRows() != fixed_rows_ ||
            grid_.FixedCols() != fixed_cols_) {
            beginResetModel();
            rows_ = grid_.Rows();
            cols_ = grid_.Cols();
            fixed_rows_ = grid_.FixedRows();
            fixed_cols_ = grid_.FixedCols();
            endResetModel();
            return true;
        }
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
        if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
        return false;
    }

  private:
    const ui::Grid& grid_;
    int rows_ = -1, cols_ = -1, fixed_rows_ = -1, fixed_cols_ = -1;
};

// Paints the grid's corner cell (row 0, column 0) on the view's corner button.
class CornerPainter : public QObject {
  public:
    CornerPainter(QAbstractButton* corner, std::function<QString()> text)
        : QObject(corner), corner_(corner), text_(std::move(text)) {
        corner->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != corner_ || e->type() != QEvent::Paint) return false;
        QPainter p(corner_);
        QStyleOptionHeader o;
        o.initFrom(corner_);
        // The button takes no clicks, yet its text is a header's, not a disabled one's.
        o.state |= QStyle::State_Enabled;
        o.palette.setCurrentColorGroup(QPalette::Active);
        o.rect = corner_->rect();
        o.text = text_();
        o.textAlignment = Qt::AlignCenter;
        o.position = QStyleOptionHeader::OnlyOneSection;
        corner_->style()->drawControl(QStyle::CE_Header, &o, &p, corner_);
        return true;
    }

  private:
    QAbstractButton* corner_;
    std::function<QString()> text_;
};

class Table : public QTableView {
  public:
    using QTableView::QTableView;
};

class GridView : public ControlView {
  public:
    GridView(FormWindow& w, const ui::Grid& grid, QWidget* parent)
        : ControlView(w, grid, new Table(parent)),
          grid_(grid),
          model_(*new GridModel(grid, widget())) {
        QTableView* v = view();
        v->setModel(&model_);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectItems);
        v->setWordWrap(false);
        v->setTextElideMode(Qt::ElideRight);
        v->setCornerButtonEnabled(false);
        // The grid's top row decides what is on view; the current cell moving does not
        // scroll the view by itself.
        v->setAutoScroll(false);
        v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);  // a step is a row
        for (QHeaderView* h : {v->horizontalHeader(), v->verticalHeader()}) {
            h->setSectionResizeMode(QHeaderView::Fixed);
            h->setSectionsClickable(false);
            h->setHighlightSections(false);
        }
        v->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        v->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (auto* corner = v->findChild<QAbstractButton*>()) {
            new CornerPainter(corner, [this] {
                return grid_.Rows() > 0 && grid_.Cols() > 0 && grid_.FixedRows() > 0 &&
                               grid_.FixedCols() > 0
                           ? qs(grid_.Cell(0, 0))
                           : QString();
            });
        }
        QObject::connect(v, &QAbstractItemView::pressed, v,
                         [this](const QModelIndex& i) { cell(ui::Action::Kind::kClick, i); });
        QObject::connect(v, &QAbstractItemView::doubleClicked, v,
                         [this](const QModelIndex& i) { cell(ui::Action::Kind::kDblClick, i); });
        // The rows on view decide the widths, whoever scrolled; what the person does to the
        // scroll bar (its arrows, page areas and slider, or the wheel over the view) moves
        // the grid's top row to the row the bar is going to.
        QScrollBar* bar = v->verticalScrollBar();
        QObject::connect(bar, &QScrollBar::valueChanged, v, [this] { fit_columns(); });
        QObject::connect(bar, &QScrollBar::actionTriggered, v, [this, bar] {
            if (!refreshing_) scrolled_to(bar->sliderPosition());
        });
    }

  protected:
    void refresh_kind() override {
        Table* v = view();
        refreshing_ = true;
        const bool reset = model_.refresh();
        const Metrics& m = metrics();
        const int row_px = std::max(1, m.y(grid_.RowHeight()));
        v->verticalHeader()->setDefaultSectionSize(row_px);
        v->verticalHeader()->setMinimumSectionSize(1);
        v->horizontalHeader()->setMinimumSectionSize(1);
        v->horizontalHeader()->setFixedHeight(model_.header_rows() ? row_px : 0);
        v->horizontalHeader()->setVisible(model_.header_rows() != 0);
        v->verticalHeader()->setVisible(model_.header_cols() != 0);
        if (model_.header_cols()) v->verticalHeader()->setFixedWidth(m.x(grid_.ColWidth(0)));
        // The current cell, and the page the grid scrolled to.
        const int row = grid_.Row() - model_.header_rows();
        const int col = grid_.Col() - model_.header_cols();
        const QModelIndex current = model_.index(row, col);
        if (current.isValid() && v->currentIndex() != current) {
            v->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
        }
        if (grid_.TopRow() != top_row_ || reset) {
            top_row_ = grid_.TopRow();
            const QModelIndex top = model_.index(top_row_ - model_.header_rows(), std::max(0, col));
            if (top.isValid()) v->scrollTo(top, QAbstractItemView::PositionAtTop);
        }
        refreshing_ = false;
        fit_columns();
    }

  private:
    Table* view() const { return static_cast<Table*>(widget()); }

    // A column the program left at the grid's default width widens to the texts on view, so
    // numbers and names are not cut off; a width the program chose is kept. Only the rows on
    // view are measured: a scroll costs a page of texts, however long the table.
    void fit_columns() {
        Table* v = view();
        const Metrics& m = metrics();
        const int first = std::max(0, v->rowAt(0));
        int last = v->rowAt(v->viewport()->height() - 1);
        if (last < 0) last = model_.rowCount() - 1;
        const int grid_line = v->showGrid() ? 1 : 0;
        for (int c = 0; c < model_.columnCount(); ++c) {
            const double twips = grid_.ColWidth(model_.model_col(c));
            int px = m.x(twips);
            if (twips == ui::Grid::kDefaultColWidth) {
                for (int r = first; r <= last; ++r)
                    px = std::max(px, v->sizeHintForIndex(model_.index(r, c)).width() + grid_line);
            }
            if (v->columnWidth(c) != px) v->setColumnWidth(c, px);
        }
    }

    // The person scrolled the view's row `top` to the top: the grid's new top row.
    void scrolled_to(int top) {
        if (top < 0 || top >= model_.rowCount() || model_.model_row(top) == top_row_) return;
        top_row_ = model_.model_row(top);
        ui::Action a = action(ui::Action::Kind::kScroll);
        a.a = top_row_;
        act(std::move(a));
    }

    void cell(ui::Action::Kind kind, const QModelIndex& i) {
        if (!i.isValid()) return;
        ui::Action a = action(kind);
        a.cell = true;
        a.a = model_.model_row(i.row());
        a.b = model_.model_col(i.column());
        act(std::move(a));
    }

    const ui::Grid& grid_;
    GridModel& model_;  // owned by the view
    int top_row_ = -1;  // the grid's top row the view was last brought to
    bool refreshing_ = false;
};

}  // namespace

std::unique_ptr<ControlView> make_grid_view(FormWindow& window, const ui::Grid& grid,
                                            QWidget* parent) {
    return std::make_unique<GridView>(window, grid, parent);
}

}  // namespace gui
