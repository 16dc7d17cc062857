/*
 * Connects the dialog runtime to real Qt windows, as both its driver and its observer. Each next
 * or next_for call refreshes every FormWindow and shows a waiting box if there is one. It then
 * takes the next action from the script, or from a nested event loop that act() quits. An
 * application-wide event filter routes keys and input-method text into the forms. pending_ carries
 * the person's acts to wait_for_person, recorded_ keeps every carried-out action for
 * recorded_script, and begin_busy/end_busy bracket each action with a wait cursor and an optional
 * progress dialog.
 */
#include "gui/session.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "gui/boxes.h"
#include "gui/form_window.h"
#include "gui/key_text.h"

namespace gui {

namespace {

using Kind = ui::Action::Kind;

// Hands the application's input events to the session.
class EventFilter : public QObject {
  public:
    // Installed on the application, so every event of every object passes through filter_event
    // first; returning true swallows the event.
    explicit EventFilter(Session& session) : session_(session) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return session_.filter_event(watched, event);
    }

  private:
    Session& session_;
};

// Brings a window to the front and makes it the active one, so its focused control has the
// keyboard focus (and shows it); an off-screen platform keeps the active window too.
void bring_forward(QWidget& w) {
    w.raise();
    w.activateWindow();
}

// Only these event types are inspected by filter_event; all others pass untouched.
bool is_input(QEvent::Type t) {
    switch (t) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}

// The handler that qInstallMessageHandler returned, which is null when the default handler was in
// place; the else branch below then prints the message itself.
QtMessageHandler g_previous_handler = nullptr;

void drop_platform_notes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith("This plugin does not support")) return;
    if (g_previous_handler)
        g_previous_handler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

}  // namespace

void quiet_platform_notes() {
    // The static initializer runs the install once. A second install would make the saved previous
    // handler this very function, which would then call itself without end.
    static const bool installed = [] {
        g_previous_handler = qInstallMessageHandler(drop_platform_notes);
        return true;
    }();
    (void)installed;
}

// options_ is declared before shots_, so it is already moved in when shots_ reads its screenshots
// path; the Snapshots constructor throws if the folder cannot be made.
Session::Session(Options options) : options_(std::move(options)), shots_(options_.screenshots) {
    filter_ = std::make_unique<EventFilter>(*this);
    qApp->installEventFilter(filter_.get());
}

// end_busy first, so the override cursor is restored and the progress dialog is dropped. The
// filter is removed before any window is destroyed, so no event is routed into a half-destroyed
// session.
Session::~Session() {
    end_busy();
    qApp->removeEventFilter(filter_.get());
    delete box_window_;
    windows_.clear();
}

// --- Driver --------------------------------------------------------------------------------

void Session::attached(ui::Runtime& runtime) {
    runtime_ = &runtime;
    // The runtime's screen is the real one.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect all = screen->geometry();
        const QRect work = screen->availableGeometry();
        runtime.set_screen_size(all.width(), all.height());
        runtime.set_work_area(work.width(), work.height());
        const double dpi_x = screen->logicalDotsPerInchX(), dpi_y = screen->logicalDotsPerInchY();
        // There are 1440 twips to an inch, so 96 logical dpi gives 15 twips per pixel; a zero dpi
        // leaves the runtime's own values.
        if (dpi_x > 0 && dpi_y > 0) runtime.set_twips_per_pixel(1440 / dpi_x, 1440 / dpi_y);
    }
    // Read back from the runtime, so the metrics match its values whether or not the screen set
    // them.
    metrics_ = Metrics{runtime.twips_per_pixel_x(), runtime.twips_per_pixel_y()};
}

void Session::detached(ui::Runtime& runtime) {
    // Only the runtime this session is attached to clears the pointer.
    if (runtime_ == &runtime) runtime_ = nullptr;
}

std::optional<platform::screen::Point> Session::live_cursor() {
    // A script supplies its own positions, so the real mouse is neither read nor recorded.
    if (scripted()) return std::nullopt;
    const QPoint at = QCursor::pos();
    const platform::screen::Point p{at.x(), at.y()};
    // A replay puts the mouse where the command found it.
    if (!recorded_cursor_ || recorded_cursor_->x != p.x || recorded_cursor_->y != p.y) {
        // A cursor action is recorded only when the position differs from the last recorded one,
        // so repeated reads at the same spot add no lines.
        recorded_cursor_ = p;
        ui::Action cursor;
        cursor.kind = Kind::kCursor;
        cursor.a = p.x;
        cursor.b = p.y;
        record_before_current(std::move(cursor));  // the mouse was there first
    }
    return p;
}

void Session::host_colour_chosen(std::optional<int32_t> number) {
    record_before_current(ui::Action::colour_answer(number));
}

void Session::record_before_current(ui::Action a) {
    // The action being carried out is the last one recorded.
    recorded_.insert(recorded_.empty() ? recorded_.end() : recorded_.end() - 1, std::move(a));
}

void Session::yielded() {
    // Timers and repaints run, but clicks and keys stay queued until the session waits for input.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Session::working(std::string_view what, size_t done, size_t total) {
    using namespace std::chrono;
    if (!busy_) begin_busy();
    const auto now = steady_clock::now();
    // Shown and repainted some 25 times a second, not at every step.
    if (now - progress_shown_ < milliseconds(40)) return;
    progress_shown_ = now;
    // The dialog appears only for work with a known total that is not finished and has already run
    // past progress_after_ms.
    if (!progress_ && total > 0 && done < total &&
        now - busy_since_ >= milliseconds(options_.progress_after_ms)) {
        progress_ = new QProgressDialog;
        progress_->setObjectName("progress");
        progress_->setWindowTitle(qs(what));
        progress_->setLabelText(qs(what) + "中…");
        // No cancel button, since nothing here can stop the work; autoClose and autoReset off keep
        // the dialog at full until end_busy hides it.
        progress_->setCancelButton(nullptr);
        progress_->setRange(0, 1000);
        progress_->setMinimumDuration(0);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->show();
        bring_forward(*progress_);
    }
    // The range is 0..1000, so 3 done of 8 gives 375; min clamps a done count above the total to
    // 1000.
    if (progress_ && total > 0)
        progress_->setValue(static_cast<int>(std::min(done, total) * 1000 / total));
    // The windows repaint (the person's input waits for the work to end).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Session::begin_busy() {
    // Qt's override cursors stack, so each set needs exactly one restore; busy_ keeps begin_busy
    // and end_busy paired however often they are called.
    if (busy_) return;
    busy_ = true;
    busy_since_ = std::chrono::steady_clock::now();
    progress_shown_ = {};
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void Session::end_busy() {
    if (progress_) {
        progress_->hide();
        // deleteLater deletes the dialog after control returns to the event loop, not inside the
        // current event handling.
        progress_->deleteLater();
        progress_ = nullptr;
    }
    if (!busy_) return;
    busy_ = false;
    QGuiApplication::restoreOverrideCursor();
}

std::optional<ui::Action> Session::next() {
    return next_for(ui::Waiting{});
}

// Windows are refreshed and laid out before the busy state ends and the picture is taken, so the
// screenshot shows the form as the runtime left it.
std::optional<ui::Action> Session::next_for(const ui::Waiting& waiting) {
    refresh_all();
    if (waiting.box) return answer_box(*waiting.box);
    FormWindow* top = waiting.form ? ensure_window(*waiting.form) : nullptr;
    settle();
    end_busy();
    if (top && shots_.enabled()) {
        // The picture shows the window as it ends up, its pictures painted whole.
        top->finish_painting();
        // The form's name is the picture's key; Snapshots writes nothing when the image equals the
        // last one under that key.
        shots_.shoot(*top, top->form().Name());
    }
    std::optional<ui::Action> a;
    if (scripted()) {
        pause();
        a = options_.script->next();
    } else {
        a = wait_for_person(waiting);
    }
    // Busy resumes only when there is an action to carry out; nullopt ends the run idle.
    if (a) begin_busy();
    return a;
}

std::optional<ui::Action> Session::answer_box(const ui::ShownBox& box) {
    end_busy();
    FormWindow* top = top_window();
    // The box's buttons call act like any window, and acceptable() checks their answers against
    // the box.
    box_window_ = make_box_window(box, top, [this](ui::Action a) { act(std::move(a)); });
    box_window_->show();
    bring_forward(*box_window_);
    settle();
    shots_.shoot(*box_window_, box.kind == ui::ShownBox::Kind::kInput ? "inputbox" : "msgbox");
    std::optional<ui::Action> answer;
    if (scripted()) {
        pause();
        answer = options_.script->next();
    } else {
        answer = wait_for_person(ui::Waiting{nullptr, &box});
    }
    // box_window_ is cleared before the delete so that filter_event never matches a window being
    // destroyed.
    QWidget* done = box_window_;
    box_window_ = nullptr;
    done->hide();
    delete done;
    if (answer) begin_busy();
    return answer;
}

std::optional<ui::Action> Session::wait_for_person(const ui::Waiting& waiting) {
    bool asked = false;
    while (true) {
        // Acts queued while the loop ran are taken oldest first; those that no longer fit are
        // dropped here.
        while (!pending_.empty()) {
            ui::Action a = std::move(pending_.front());
            pending_.pop_front();
            // Keys go to the control that has the focus now, named so a replay types there.
            if (a.kind == Kind::kKeys && waiting.form && a.form == waiting.form->Name()) {
                if (const ui::Control* focused = waiting.form->ActiveControl()) {
                    a.kind = Kind::kType;
                    a.control = focused->Name();
                }
            }
            if (acceptable(a, waiting)) {
                // Accepted acts are numbered from 1 across the session; dropped ones take no
                // number.
                a.origin = "person " + std::to_string(++acts_);
                return a;
            }
        }
        if (person) {
            // A played person who did nothing that fits ends the run.
            if (asked) return std::nullopt;
            asked = true;
            person();
            continue;
        }
        // loop_ lets act() quit this loop once something is queued; wait_for_person then drains
        // the queue again.
        QEventLoop loop;
        loop_ = &loop;
        loop.exec();
        loop_ = nullptr;
    }
}

void Session::act(ui::Action action) {
    // With a script, input to the windows plays no part.
    if (scripted()) return;
    // A grid scrolled on and on (the wheel turned, the slider dragged) ends on one top row.
    if (action.kind == Kind::kScroll && !pending_.empty() &&
        pending_.back().kind == Kind::kScroll && pending_.back().form == action.form &&
        pending_.back().control == action.control) {
        // Replaces the queued scroll only when it is last and targets the same control, so a
        // scroll after some other act stays separate.
        pending_.back() = std::move(action);
        return;
    }
    pending_.push_back(std::move(action));
    if (loop_) loop_->quit();
}

bool Session::acceptable(const ui::Action& a, const ui::Waiting& waiting) const {
    // An input box takes only an answer or a cancel; a message box takes only an answer that names
    // one of its style's buttons.
    if (waiting.box) {
        if (waiting.box->kind == ui::ShownBox::Kind::kInput)
            return a.kind == Kind::kAnswerInput || a.kind == Kind::kCancelInput;
        if (a.kind != Kind::kAnswerMsgBox) return false;
        const auto buttons = ui::box_buttons(waiting.box->style);
        return std::find(buttons.begin(), buttons.end(), a.a) != buttons.end();
    }
    const ui::Form* form = waiting.form;
    // A form action must target the waiting form by name.
    if (!form || !a.targets_form() || a.form != form->Name()) return false;
    if (a.kind == Kind::kClose || a.kind == Kind::kKeys) return true;
    // A resize is accepted only for sizable forms, and close and keys are always accepted; every
    // other act needs an existing, usable control.
    if (a.kind == Kind::kResize) return form->Sizable();
    const ui::Control* c = form->control(a.control);
    if (!c || !c->usable()) return false;
    if (a.cell) {
        const auto* grid = dynamic_cast<const ui::Grid*>(c);
        // For a cell, a is the row and b the column, both below the grid's current counts.
        return grid && a.a < grid->Rows() && a.b < grid->Cols();
    }
    return true;
}

// --- Windows -------------------------------------------------------------------------------

FormWindow* Session::window(std::string_view form) const {
    // Searched from the newest window, so when names repeat the latest one wins.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if ((*it)->form().Name() == form) return it->get();
    return nullptr;
}

FormWindow* Session::top_window() const {
    return windows_.empty() ? nullptr : windows_.back().get();
}

FormWindow* Session::window_of(const QWidget* top) const {
    for (const auto& w : windows_)
        if (w.get() == top) return w.get();
    return nullptr;
}

FormWindow* Session::ensure_window(const ui::Form& form) {
    // Windows match forms by address, not by name, so two forms with one name get two windows.
    for (auto& w : windows_)
        if (&w->form() == &form) return w.get();
    windows_.push_back(
        std::make_unique<FormWindow>(form, metrics_, [this](ui::Action a) { act(std::move(a)); }));
    FormWindow* w = windows_.back().get();
    w->show();
    bring_forward(*w);
    return w;
}

void Session::refresh_all() {
    for (auto& w : windows_)
        w->refresh();
}

void Session::settle() {
    // Posted events such as layout requests are delivered first; the processing pass then paints
    // them.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void Session::pause() {
    if (options_.delay_ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(options_.delay_ms, &loop, &QEventLoop::quit);
    // Input stays queued during the pause, though the script ignores it anyway.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// --- Observer ------------------------------------------------------------------------------

void Session::form_shown(const ui::Form& form) {
    ensure_window(form);
}

void Session::form_resumed(const ui::Form& form) {
    FormWindow* w = ensure_window(form);
    w->refresh();
    bring_forward(*w);
}

void Session::form_unloaded(const ui::Form& form) {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [&form](const auto& w) { return &w->form() == &form; });
    // An unload of a form without a window is ignored.
    if (it == windows_.end()) return;
    (*it)->hide();
    windows_.erase(it);
    // The next window down becomes active, so it takes the keyboard.
    if (FormWindow* top = top_window()) bring_forward(*top);
}

void Session::action(const ui::Action& action) {
    record(action);
}

void Session::box(const ui::ShownBox& box) {
    // The answer was recorded as it came; a replay checks the box's text as well.
    if (recorded_.empty() || box.kind != ui::ShownBox::Kind::kMessage) return;
    ui::Action& last = recorded_.back();
    if (last.kind == Kind::kAnswerMsgBox) {
        last.kind = Kind::kExpectMsgBox;
        last.text = box.text;
    }
}

void Session::record(ui::Action a) {
    if (!recorded_.empty()) {
        ui::Action& last = recorded_.back();
        // Merging looks only at the immediately preceding action: typing "a" then "b" into one
        // control records "ab".
        const bool same_target = last.form == a.form && last.control == a.control;
        // Keys typed one by one into the same control make one line; a selection made with
        // the mouse, and a grid's scrolling, count as they end.
        if (a.kind == Kind::kType && last.kind == Kind::kType && same_target) {
            last.text += a.text;
            return;
        }
        if ((a.kind == Kind::kSelect || a.kind == Kind::kScroll) && last.kind == a.kind &&
            same_target) {
            // A selection or scroll replaces the previous one on the same target, so only where it
            // ended is kept.
            last = std::move(a);
            return;
        }
    }
    // Keeps recorded_cursor_ in step with the recorded lines, so live_cursor skips a position that
    // is already there.
    if (a.kind == Kind::kCursor) recorded_cursor_ = platform::screen::Point{a.a, a.b};
    recorded_.push_back(std::move(a));
}

std::string Session::recorded_script() const {
    std::string out =
        "# The actions of a session of tessark-gui; replay with: tessark-run --script FILE\n";
    for (const ui::Action& a : recorded_)
        out += a.to_string() + "\n";
    return out;
}

size_t Session::unused_actions() const {
    if (!options_.script) return 0;
    const ui::Script& s = *options_.script;
    // min guards against a position past the end, which would otherwise wrap the unsigned
    // subtraction.
    return s.actions().size() - std::min(s.position(), s.actions().size());
}

// --- Input ---------------------------------------------------------------------------------

bool Session::filter_event(QObject* watched, QEvent* event) {
    // Only input events on widgets are inspected; the widget's top-level window decides which form
    // it belongs to.
    if (!is_input(event->type()) || !watched->isWidgetType()) return false;
    QWidget* top = static_cast<QWidget*>(watched)->window();
    FormWindow* form = window_of(top);
    // With a script, input to form windows and the box window is swallowed; other windows receive
    // it normally.
    if (scripted()) return form || (box_window_ && top == box_window_);
    // Without a script, windows that are not forms, such as the box or progress dialog, handle
    // their own input.
    if (!form) return false;
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            // The keys never reach the widgets, and the focus is set from the form: the
            // window learns here that the keyboard is in use, so the style draws the focus
            // frame from now on, as it does after Tab (a mouse press hides it again).
            if (!top->testAttribute(Qt::WA_KeyboardFocusChange)) {
                top->setAttribute(Qt::WA_KeyboardFocusChange);
                if (QWidget* focused = top->focusWidget()) focused->update();
            }
            // Copy goes to the widget itself.
            if (k->matches(QKeySequence::Copy)) return false;
            if (k->matches(QKeySequence::Paste)) {
                // Pasted text goes through typed_text and reaches the form as typed keys; a paste
                // with nothing left is still swallowed.
                const std::string text = typed_text(utf8(QGuiApplication::clipboard()->text()));
                if (!text.empty()) form->key(text);
                return true;
            }
            if (k->matches(QKeySequence::SelectAll)) {
                if (auto* box = dynamic_cast<const ui::TextBox*>(form->form().ActiveControl())) {
                    ui::Action a;
                    a.kind = Kind::kSelect;
                    a.form = form->form().Name();
                    a.control = box->Name();
                    a.a = 0;
                    // The selection runs from 0 to the text's length as ui::utf8_length counts it,
                    // sent as a select act.
                    a.b = static_cast<int>(ui::utf8_length(box->Text()));
                    act(std::move(a));
                }
                return true;
            }
            // Keys for which key_text_of gives no text are still swallowed.
            if (std::optional<std::string> text = key_text_of(*k)) form->key(*text);
            return true;
        }
        case QEvent::KeyRelease:
            return true;
        case QEvent::ShortcutOverride:
            // Every key goes to the form; no shortcut of a widget takes it first.
            event->accept();
            return true;
        case QEvent::InputMethod: {
            auto* im = static_cast<QInputMethodEvent*>(event);
            // While composing, the widget shows the preedit text; only committed text is taken.
            if (im->commitString().isEmpty()) return false;  // composing: the widget shows it
            const std::string text = typed_text(utf8(im->commitString()));
            // The widget drops its composition; the text arrives through the form.
            QInputMethodEvent cleared;
            // An empty input-method event clears the widget's composition, so the committed text
            // does not appear twice.
            QCoreApplication::sendEvent(watched, &cleared);
            if (!text.empty()) form->key(text);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace gui
