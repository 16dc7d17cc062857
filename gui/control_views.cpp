// The views of the plain controls: label, command button, text box (one line or several),
// check box, frame, list box (several lines, or one line high with its own small arrows),
// combo box (drop-down list or editable), and the drive, folder and file lists.
#include "gui/control_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <cstdlib>
#include <filesystem>

#include "gui/fonts.h"

namespace gui {

namespace {

using Kind = ui::Action::Kind;

// --- Label ---------------------------------------------------------------------------------

class Caption : public QWidget {
  public:
    using QWidget::QWidget;
    // The text as drawn; refresh_kind copies it from the label.
    QString text;
    Qt::Alignment align = Qt::AlignLeft;
    // True when the label's font is fixed-pitch; then draw_fixed_pitch draws the text instead of
    // drawText.
    bool fixed = false;
    // Set by LabelView so that a click becomes a kClick action.
    std::function<void()> clicked;

  protected:
    // The text is always top-aligned and drawn in the disabled colour when the label is disabled.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        if (fixed) {
            draw_fixed_pitch(p, rect(), align | Qt::AlignTop, text, font());
        } else {
            p.setFont(font());
            p.drawText(rect(), static_cast<int>(align | Qt::AlignTop), text);
        }
    }
    // A click counts only when the left button is released inside the label, so dragging off it
    // cancels the click.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && clicked)
            clicked();
    }
};

class LabelView : public ControlView {
  public:
    LabelView(FormWindow& w, const ui::Label& label, QWidget* parent)
        : ControlView(w, label, new Caption(parent)), label_(label) {
        caption()->clicked = [this] { act(action(Kind::kClick)); };
    }

  protected:
    // Any alignment other than right or center is drawn left. The widget repaints only when the
    // text, alignment or pitch has changed.
    void refresh_kind() override {
        Caption* c = caption();
        const QString text = qs(label_.Caption());
        const Qt::Alignment align = label_.Alignment() == ui::align::kRight    ? Qt::AlignRight
                                    : label_.Alignment() == ui::align::kCenter ? Qt::AlignHCenter
                                                                               : Qt::AlignLeft;
        const bool fixed = fixed_pitch(label_.FontName());
        if (text != c->text || align != c->align || fixed != c->fixed) {
            c->text = text;
            c->align = align;
            c->fixed = fixed;
            c->update();
        }
    }

  private:
    Caption* caption() const { return static_cast<Caption*>(widget()); }
    const ui::Label& label_;
};

// --- CommandButton -------------------------------------------------------------------------

class ButtonView : public ControlView {
  public:
    ButtonView(FormWindow& w, const ui::CommandButton& button, QWidget* parent)
        : ControlView(w, button, new QPushButton(parent)), button_(button) {
        auto* b = static_cast<QPushButton*>(widget());
        // Focus alone does not make the button look default; refresh_kind decides that from the
        // form.
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, b, [this] { act(action(Kind::kClick)); });
    }

  protected:
    void refresh_kind() override {
        auto* b = static_cast<QPushButton*>(widget());
        const QString text = qs(button_.Caption());
        if (b->text() != text) b->setText(text);
        // As in the platform's dialogs: the button that has the focus is the one Enter
        // presses, and it looks default; while another kind of control has the focus the
        // form's default button does.
        const ui::Form* form = button_.Parent();
        const auto* focused =
            form ? dynamic_cast<const ui::CommandButton*>(form->ActiveControl()) : nullptr;
        // Example: while the form's active control is another command button, this one does not
        // look default even if Default() is set; while a text box is active, Default() decides.
        const bool looks_default = focused ? focused == &button_ : button_.Default();
        if (b->isDefault() != looks_default) b->setDefault(looks_default);
    }

  private:
    const ui::CommandButton& button_;
};

// --- TextBox -------------------------------------------------------------------------------

// The characters of a text box's text and the display's UTF-16 positions: the display shows
// a line break CR LF as one character.
struct TextMap {
    QString display;
    std::vector<int> at;  // display position of each character of the text, and of the end

    // Example: for "a\r\nb", at becomes {0,1,1,2,3} and display is "a\nb": the CR and the LF both
    // map to display position 1. Positions count code points of the text but UTF-16 units of the
    // display, so a character outside the BMP moves the display by 2.
    explicit TextMap(const std::string& text) {
        const std::u32string chars = qs(text).toStdU32String();
        at.reserve(chars.size() + 1);
        for (size_t i = 0; i < chars.size(); ++i) {
            at.push_back(static_cast<int>(display.size()));
            const char32_t cp = chars[i];
            if (cp == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') continue;
            display += QString::fromUcs4(&cp, 1);
        }
        at.push_back(static_cast<int>(display.size()));
    }
    // Character counts outside 0..size are clamped, so they map to the start or the end of the
    // display.
    int to_display(int chars) const {
        return at[static_cast<size_t>(std::clamp(chars, 0, static_cast<int>(at.size()) - 1))];
    }
    // Returns the first character at or after the display position; in the example above, display
    // 1 gives 1 (before the CR), so a caret never falls between CR and LF.
    int to_chars(int display_pos) const {
        auto it = std::lower_bound(at.begin(), at.end(), display_pos);
        return static_cast<int>(it - at.begin());
    }
};

// The widgets of a text box leave the keys to the form (FormWindow::key) and report what
// the mouse selects.
template <class Base>
class SelectingText : public Base {
  public:
    // With drops and the context menu turned off, the mouse only places the caret and selects.
    explicit SelectingText(QWidget* parent) : Base(parent) {
        this->setAcceptDrops(false);
        this->setContextMenuPolicy(Qt::NoContextMenu);
    }
    std::function<void()> selected;

  protected:
    // The base handler runs first, so the widget's selection is already up to date when selected()
    // reads it.
    void mouseReleaseEvent(QMouseEvent* e) override {
        Base::mouseReleaseEvent(e);
        if (selected) selected();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        Base::mouseDoubleClickEvent(e);
        if (selected) selected();
    }
};
using LineEdit = SelectingText<QLineEdit>;
using TextArea = SelectingText<QPlainTextEdit>;

class TextView : public ControlView {
  public:
    TextView(FormWindow& w, const ui::TextBox& box, QWidget* parent)
        : ControlView(w, box, make_widget(box, parent)), box_(box) {
        // make_widget chose one of the two kinds by MultiLine, so only one of these casts
        // succeeds.
        if (auto* line = dynamic_cast<LineEdit*>(widget()))
            line->selected = [this] { report_selection(); };
        if (auto* area = dynamic_cast<TextArea*>(widget()))
            area->selected = [this] { report_selection(); };
    }

  protected:
    // The map and the widget's text are rebuilt only when the text changes, because setting the
    // text moves the caret; the selection is then set again below from the box's SelStart and
    // SelLength.
    void refresh_kind() override {
        if (text_ != box_.Text() || !map_) {
            text_ = box_.Text();
            map_ = std::make_unique<TextMap>(text_);
            if (auto* line = dynamic_cast<LineEdit*>(widget())) line->setText(map_->display);
            if (auto* area = dynamic_cast<TextArea*>(widget())) area->setPlainText(map_->display);
        }
        if (auto* area = dynamic_cast<TextArea*>(widget())) {
            const int bars = box_.ScrollBars();
            // Bit 1 of ScrollBars is the horizontal bar and bit 2 the vertical one; with a
            // horizontal bar lines do not wrap. Example: 3 shows both bars and turns wrapping off.
            area->setHorizontalScrollBarPolicy(bars & 1 ? Qt::ScrollBarAlwaysOn
                                                        : Qt::ScrollBarAlwaysOff);
            area->setVerticalScrollBarPolicy(bars & 2 ? Qt::ScrollBarAlwaysOn
                                                      : Qt::ScrollBarAlwaysOff);
            area->setLineWrapMode(bars & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        }
        const auto [start, length] = shown_selection();
        const int want_start = map_->to_display(box_.SelStart());
        const int want_end = map_->to_display(box_.SelStart() + box_.SelLength());
        // The selection is set only when it differs, so a widget that already agrees is left
        // alone.
        if (start != want_start || length != want_end - want_start)
            show_selection(want_start, want_end);
    }

  private:
    static QWidget* make_widget(const ui::TextBox& box, QWidget* parent) {
        if (box.MultiLine()) {
            auto* area = new TextArea(parent);
            // Undo is turned off in the text area.
            area->setUndoRedoEnabled(false);
            return area;
        }
        auto* line = new LineEdit(parent);
        line->setDragEnabled(false);
        return line;
    }

    // The selection the widget shows, in display positions: start and length.
    std::pair<int, int> shown_selection() const {
        if (auto* line = dynamic_cast<LineEdit*>(widget())) {
            // With no selection, the caret is reported as a selection of length 0.
            if (line->hasSelectedText()) return {line->selectionStart(), line->selectionLength()};
            return {line->cursorPosition(), 0};
        }
        const QTextCursor c = static_cast<TextArea*>(widget())->textCursor();
        return {c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }

    void show_selection(int start, int end) {
        if (auto* line = dynamic_cast<LineEdit*>(widget())) {
            if (end > start)
                line->setSelection(start, end - start);
            else
                line->setCursorPosition(start);
            return;
        }
        auto* area = static_cast<TextArea*>(widget());
        QTextCursor c = area->textCursor();
        // The anchor goes at `start` and the cursor at `end`, so the area shows the span between
        // them.
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        area->setTextCursor(c);
    }

    // The person placed the caret or selected with the mouse: the box's selection follows.
    void report_selection() {
        // map_ is null until the first refresh_kind.
        if (!map_) return;
        const auto [start, length] = shown_selection();
        const int first = map_->to_chars(start);
        const int count = map_->to_chars(start + length) - first;
        // An unchanged selection in a focused box sends nothing; an unfocused box always sends a
        // kSelect.
        if (box_.has_focus() && first == box_.SelStart() && count == box_.SelLength()) return;
        ui::Action a = action(Kind::kSelect);
        a.a = first;
        a.b = count;
        act(std::move(a));
    }

    const ui::TextBox& box_;
    std::string text_;
    std::unique_ptr<TextMap> map_;
};

// --- CheckBox ------------------------------------------------------------------------------

class CheckView : public ControlView {
  public:
    CheckView(FormWindow& w, const ui::CheckBox& box, QWidget* parent)
        : ControlView(w, box, new QCheckBox(parent)), box_(box) {
        auto* c = static_cast<QCheckBox*>(widget());
        // Tristate lets value 2 show as partly checked. A click sends 0 when the value is 1 and 1
        // for any other value; the widget's state is set from the box's value in refresh_kind.
        c->setTristate(true);
        QObject::connect(c, &QCheckBox::clicked, c, [this] {
            ui::Action a = action(Kind::kCheck);
            a.a = box_.Value() == 1 ? 0 : 1;
            act(std::move(a));
        });
    }

  protected:
    void refresh_kind() override {
        auto* c = static_cast<QCheckBox*>(widget());
        const QString text = qs(box_.Caption());
        if (c->text() != text) c->setText(text);
        const Qt::CheckState state = box_.Value() == 1   ? Qt::Checked
                                     : box_.Value() == 2 ? Qt::PartiallyChecked
                                                         : Qt::Unchecked;
        if (c->checkState() != state) c->setCheckState(state);
    }

  private:
    const ui::CheckBox& box_;
};

// --- Frame ---------------------------------------------------------------------------------

class FrameView : public ControlView {
  public:
    FrameView(FormWindow& w, const ui::Frame& frame, QWidget* parent)
        : ControlView(w, frame, new QGroupBox(parent)), frame_(frame) {}
    // Controls inside the frame are placed in the group box.
    QWidget* child_area() const override { return widget(); }

  protected:
    void refresh_kind() override {
        auto* g = static_cast<QGroupBox*>(widget());
        const QString text = qs(frame_.Caption());
        if (g->title() != text) g->setTitle(text);
    }

  private:
    const ui::Frame& frame_;
};

// --- Lists ---------------------------------------------------------------------------------

// Keeps a list widget's items equal to a list of texts, rebuilding only when they differ.
bool same_items(const std::vector<std::string>& shown, const std::vector<std::string>& model) {
    return shown == model;
}

// A list of several lines: the person picks an item with the mouse.
class ItemList : public QListWidget {
  public:
    explicit ItemList(QWidget* parent) : QListWidget(parent) {
        // One item can be selected at a time and items cannot be edited.
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setUniformItemSizes(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
};

// A list box one line high shows its chosen item, with two small arrows that choose the
// item before or after it.
class OneLineList : public QWidget {
  public:
    explicit OneLineList(QWidget* parent) : QWidget(parent) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QString text;
    std::function<void(int)> step;  // -1 the item before, +1 the one after
    std::function<void()> pressed;  // the body, not an arrow: the list takes the focus

    // The arrow column is height + 2 wide, at most a third of the width; the up arrow fills its
    // top half and the down arrow its bottom half. Example: 100×21 gives w 23, up (77,0,23,10) and
    // down (77,10,23,11).
    QRect arrow(int direction) const {
        const int w = std::min(height() + 2, width() / 3);
        const int half = height() / 2;
        return direction < 0 ? QRect(width() - w, 0, w, half)
                             : QRect(width() - w, half, w, height() - half);
    }

  protected:
    // Paints the base, then the highlighted item, the two arrows, the sunken frame and, with the
    // focus, the focus frame, each over the one before.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        p.fillRect(rect(), palette().color(QPalette::Base));
        // The item's box leaves out the arrow column and the 1-pixel frame.
        const QRect box = rect().adjusted(1, 1, -1 - arrow(-1).width(), -1);
        if (!text.isEmpty()) {
            // The chosen item, highlighted as a list shows its choice.
            const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
            p.fillRect(box, palette().color(group, QPalette::Highlight));
            p.setPen(palette().color(group, QPalette::HighlightedText));
            p.setFont(font());
            p.drawText(box.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        }
        for (int direction : {-1, +1}) {
            QStyleOption o;
            o.initFrom(this);
            o.rect = arrow(direction);
            style()->drawPrimitive(QStyle::PE_PanelButtonTool, &o, &p, this);
            o.rect = o.rect.adjusted(2, 1, -2, -1);
            style()->drawPrimitive(
                direction < 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &o, &p,
                this);
        }
        style()->drawPrimitive(QStyle::PE_Frame, &frame, &p, this);
        if (hasFocus()) {
            // The style's focus frame around the whole list (the chosen item is highlighted
            // already).
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.backgroundColor = palette().color(QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }
    // A press on an arrow steps; a press anywhere else on the list calls `pressed`.
    void mousePressEvent(QMouseEvent* e) override {
        const QPoint at = e->position().toPoint();
        if (step && arrow(-1).contains(at))
            step(-1);
        else if (step && arrow(+1).contains(at))
            step(+1);
        else if (pressed)
            pressed();
    }
    // Turning the wheel away from the user picks the item before, toward them the item after.
    void wheelEvent(QWheelEvent* e) override {
        if (step && e->angleDelta().y() != 0) step(e->angleDelta().y() > 0 ? -1 : +1);
    }
};

class ListView : public ControlView {
  public:
    // `choose` is the kind of action a picked item sends: kFile for a file list, kChoose for a
    // list box.
    ListView(FormWindow& w, const ui::ListControl& list, QWidget* widget, Kind choose)
        : ControlView(w, list, widget), list_(list), choose_(choose) {
        if (auto* items = dynamic_cast<ItemList*>(widget)) {
            QObject::connect(items, &QListWidget::itemPressed, items,
                             [this, items](QListWidgetItem* item) { pick(items->row(item)); });
        }
        if (auto* one = dynamic_cast<OneLineList*>(widget)) {
            // Steps are clamped to the first and last item, so up on the first item picks it
            // again; a list with no items does nothing.
            one->step = [this](int direction) {
                const int n = list_.ListCount();
                if (n == 0) return;
                pick(std::clamp(list_.ListIndex() + direction, 0, n - 1));
            };
            // The arrow keys then move in the list, as in any list that has the focus.
            one->pressed = [this] {
                if (!list_.has_focus()) act(action(Kind::kFocus));
            };
        }
    }

    // A list box one line high gets the small arrows; a taller one shows its items.
    static QWidget* make_widget(const ui::ListControl& list, QWidget* parent,
                                const Metrics& metrics) {
        // Example: a 16-pixel font gives a limit of 36, so a list 30 pixels high becomes a
        // one-line list.
        if (metrics.y(list.Height()) < 2 * metrics.font_pixels(list.FontSize()) + 4)
            return new OneLineList(parent);
        return new ItemList(parent);
    }

  protected:
    void refresh_kind() override {
        const int index = list_.ListIndex();
        if (auto* one = dynamic_cast<OneLineList*>(widget())) {
            // An index of -1 shows no text and no highlight.
            const QString text = index >= 0 ? qs(list_.List(index)) : QString();
            if (text != one->text) {
                one->text = text;
                one->update();
            }
            return;
        }
        auto* items = static_cast<ItemList*>(widget());
        const bool rebuilt = !same_items(shown_, list_.items());
        if (rebuilt) {
            shown_ = list_.items();
            items->clear();
            for (const std::string& item : shown_)
                items->addItem(qs(item));
        }
        // The current row is set again after a rebuild, since clear() drops it; with index -1 the
        // selection is also cleared.
        if (rebuilt || items->currentRow() != index) {
            items->setCurrentRow(index);
            if (index < 0) items->clearSelection();
            if (index >= 0) items->scrollToItem(items->item(index));
        }
    }

  private:
    // Rows outside the list are ignored; the action carries the item's text, not its row.
    void pick(int row) {
        if (row < 0 || row >= list_.ListCount()) return;
        ui::Action a = action(choose_);
        a.text = list_.List(row);
        act(std::move(a));
    }

    const ui::ListControl& list_;
    Kind choose_;
    std::vector<std::string> shown_;
};

// The combo box: a drop-down list, or an editable box with a list.
class ComboView : public ControlView {
  public:
    ComboView(FormWindow& w, const ui::ComboBox& combo, QWidget* parent)
        : ControlView(w, combo, new QComboBox(parent)), combo_(combo) {
        auto* c = static_cast<QComboBox*>(widget());
        // Text typed into an editable box is not added to the list.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMaxVisibleItems(12);
        if (combo.editable()) {
            c->setEditable(true);
            auto* line = new LineEdit(c);
            line->setDragEnabled(false);
            c->setLineEdit(line);
            c->setCompleter(nullptr);
            // The box has no caret of its own: a click only gives it the focus.
            line->selected = [this] {
                if (!combo_.has_focus()) act(action(Kind::kFocus));
            };
        }
        QObject::connect(c, &QComboBox::activated, c, [this](int row) {
            if (row < 0 || row >= combo_.ListCount()) return;
            ui::Action a = action(Kind::kChoose);
            a.text = combo_.List(row);
            act(std::move(a));
        });
    }

  protected:
    void refresh_kind() override {
        auto* c = static_cast<QComboBox*>(widget());
        // While the blocker lives, the changes made here emit no signals from the combo box.
        const QSignalBlocker quiet(c);
        if (!same_items(shown_, combo_.items())) {
            shown_ = combo_.items();
            c->clear();
            for (const std::string& item : shown_)
                c->addItem(qs(item));
        }
        if (c->currentIndex() != combo_.ListIndex()) c->setCurrentIndex(combo_.ListIndex());
        if (combo_.editable()) {
            const QString text = qs(combo_.Text());
            if (c->currentText() != text) c->setEditText(text);
            // After each refresh the caret goes to the end of the text.
            c->lineEdit()->setCursorPosition(static_cast<int>(text.size()));
        }
    }

  private:
    const ui::ComboBox& combo_;
    std::vector<std::string> shown_;
};

// --- Drive, folder and file lists ----------------------------------------------------------

class DriveView : public ControlView {
  public:
    DriveView(FormWindow& w, const ui::DriveListBox& drive, QWidget* parent)
        : ControlView(w, drive, new QComboBox(parent)), drive_(drive) {
        auto* c = static_cast<QComboBox*>(widget());
        c->setIconSize(QSize(16, 16));
        QObject::connect(c, &QComboBox::activated, c, [this, c](int row) {
            ui::Action a = action(Kind::kDrive);
            // The item's data holds the drive text, so the action sends that text rather than the
            // shown caption.
            a.text = utf8(c->itemData(row).toString());
            act(std::move(a));
        });
    }

  protected:
    void refresh_kind() override {
        auto* c = static_cast<QComboBox*>(widget());
        const QString drive = qs(drive_.Drive());
        // When the single item already shows this drive, there is nothing to rebuild.
        if (c->count() == 1 && c->itemData(0).toString() == drive) return;
        const QSignalBlocker quiet(c);
        c->clear();
        // The drive is both the caption and the item data, the one item the list holds.
        c->addItem(c->style()->standardIcon(QStyle::SP_DriveHDIcon), drive, drive);
    }

  private:
    const ui::DriveListBox& drive_;
};

// The folder list shows the open folder's path, one folder a line from the root, and the
// folders inside it below, with the form's highlighted line as the current one. A click on a
// line moves the highlight there (as the arrow keys do, so it replays as keys); a
// double-click opens the folder. A folder below the folder the list opened on is named
// relative to the one shown, so a recorded session replays in another copy of the tree.
class DirView : public ControlView {
  public:
    DirView(FormWindow& w, const ui::DirListBox& dir, QWidget* parent)
        : ControlView(w, dir, new ItemList(parent)), dir_(dir) {
        auto* list = static_cast<ItemList*>(widget());
        list->setIconSize(QSize(16, 16));
        std::error_code ec;
        // The start folder is the process's current folder when the view is made, normalized so
        // lexically_relative compares like paths.
        start_ = std::filesystem::current_path(ec).lexically_normal();
        QObject::connect(
            list, &QListWidget::itemPressed, list,
            [this, list](QListWidgetItem* item) { highlight(list->row(item) - path_lines()); });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [this](QListWidgetItem* item) {
                             ui::Action a = action(Kind::kFolder);
                             a.text = named(utf8(item->data(Qt::UserRole).toString()));
                             act(std::move(a));
                         });
    }

  protected:
    void refresh_kind() override {
        auto* list = static_cast<ItemList*>(widget());
        // The list is rebuilt only when the open folder or its subfolders change.
        if (path_ != dir_.Path() || folders_ != dir_.folders()) rebuild(*list);
        const int row = path_lines() + dir_.ListIndex();
        if (list->currentRow() != row) {
            list->setCurrentRow(row);
            list->scrollToItem(list->item(row));
        }
    }

  private:
    // The lines of the open folder's path, the root and each folder below it: the row of the
    // form's list index i is path_lines() + i.
    int path_lines() const { return -dir_.TopIndex(); }

    void rebuild(ItemList& list) {
        path_ = dir_.Path();
        folders_ = dir_.folders();
        list.clear();
        const QIcon open = list.style()->standardIcon(QStyle::SP_DirOpenIcon);
        const QIcon closed = list.style()->standardIcon(QStyle::SP_DirClosedIcon);
        const int lines = path_lines();
        // Path lines use indices TopIndex to -1. Example: TopIndex -3 gives three lines, indented
        // by 0, 2 and 4 spaces; the first shows the full root and the others their folder names,
        // and the subfolders below are indented by 6.
        for (int i = dir_.TopIndex(); i < 0; ++i) {
            const std::string full = dir_.List(i);
            const std::string name =
                i == dir_.TopIndex() ? full : std::filesystem::path(full).filename().string();
            auto* item = new QListWidgetItem(open, QString((lines + i) * 2, ' ') + qs(name), &list);
            item->setData(Qt::UserRole, qs(full));
        }
        for (int i = 0; i < dir_.ListCount(); ++i) {
            auto* item = new QListWidgetItem(
                closed, QString(lines * 2, ' ') + qs(folders_[static_cast<size_t>(i)]), &list);
            item->setData(Qt::UserRole, qs(dir_.List(i)));
        }
        // Row lines - 1 is the open folder, scrolled to the top; refresh_kind then moves the
        // current row to the form's index.
        list.setCurrentRow(lines - 1);
        list.scrollToItem(list.item(lines - 1), QAbstractItemView::PositionAtTop);
    }

    // The keys that move the highlight from where the form has it to `index`.
    void highlight(int index) {
        const int from = dir_.ListIndex();
        if (index == from) {
            if (!dir_.has_focus()) act(action(Kind::kFocus));
            return;
        }
        std::string keys;
        for (int i = 0; i < std::abs(index - from); ++i)
            keys += index > from ? "{DOWN}" : "{UP}";
        ui::Action a = action(Kind::kType);
        a.text = keys;
        act(std::move(a));
    }

    // How a folder is named to the runtime: relative to the folder shown when both lie at or
    // below the start folder, else by its absolute path.
    std::string named(const std::string& folder) const {
        // The start folder itself counts as below it: its relative path is ".", which is neither
        // empty nor "..".
        const auto below_start = [this](const std::filesystem::path& p) {
            const auto rel = p.lexically_relative(start_);
            return !rel.empty() && *rel.begin() != "..";
        };
        const std::filesystem::path target(folder), shown(dir_.Path());
        if (!below_start(target) || !below_start(shown)) return folder;
        // Example: start /w, shown /w/a, target /w/a/b gives "b", and target /w gives "..".
        return target.lexically_relative(shown).string();
    }

    const ui::DirListBox& dir_;
    std::filesystem::path start_;
    std::string path_;
    std::vector<std::string> folders_;
};

}  // namespace

QRect list_arrow(const QWidget& list, int direction) {
    // Any widget that is not a one-line list gives an empty rect.
    const auto* one = dynamic_cast<const OneLineList*>(&list);
    return one ? one->arrow(direction) : QRect();
}

// The casts are tried in order and the first match wins, so a control that is both a FileListBox
// and a ListBox gets a file list sending kFile. Only list boxes choose between one line and
// several by height; file lists always get the several-line list.
std::unique_ptr<ControlView> make_view(FormWindow& window, const ui::Control& control,
                                       QWidget* parent) {
    const Metrics& m = window.metrics();
    if (auto* c = dynamic_cast<const ui::Label*>(&control))
        return std::make_unique<LabelView>(window, *c, parent);
    if (auto* c = dynamic_cast<const ui::CommandButton*>(&control))
        return std::make_unique<ButtonView>(window, *c, parent);
    if (auto* c = dynamic_cast<const ui::TextBox*>(&control))
        return std::make_unique<TextView>(window, *c, parent);
    if (auto* c = dynamic_cast<const ui::CheckBox*>(&control))
        return std::make_unique<CheckView>(window, *c, parent);
    if (auto* c = dynamic_cast<const ui::Frame*>(&control))
        return std::make_unique<FrameView>(window, *c, parent);
    if (auto* c = dynamic_cast<const ui::ComboBox*>(&control))
        return std::make_unique<ComboView>(window, *c, parent);
    if (auto* c = dynamic_cast<const ui::FileListBox*>(&control))
        return std::make_unique<ListView>(window, *c, new ItemList(parent), Kind::kFile);
    if (auto* c = dynamic_cast<const ui::ListBox*>(&control))
        return std::make_unique<ListView>(window, *c, ListView::make_widget(*c, parent, m),
                                          Kind::kChoose);
    if (auto* c = dynamic_cast<const ui::TabControl*>(&control))
        return make_tab_view(window, *c, parent);
    if (auto* c = dynamic_cast<const ui::PictureBox*>(&control))
        return make_picture_view(window, *c, parent);
    if (auto* c = dynamic_cast<const ui::Grid*>(&control))
        return make_grid_view(window, *c, parent);
    if (auto* c = dynamic_cast<const ui::DriveListBox*>(&control))
        return std::make_unique<DriveView>(window, *c, parent);
    if (auto* c = dynamic_cast<const ui::DirListBox*>(&control))
        return std::make_unique<DirView>(window, *c, parent);
    // A kind this front end does not know yet: an empty, labelled place.
    class Unknown : public ControlView {
      public:
        // The tooltip shows the control's name, the only sign of what the empty place stands for.
        Unknown(FormWindow& w, const ui::Control& c, QWidget* parent)
            : ControlView(w, c, new QWidget(parent)) {
            widget()->setToolTip(qs(c.Name()));
        }

      protected:
        void refresh_kind() override {}
    };
    return std::make_unique<Unknown>(window, control, parent);
}

}  // namespace gui
