/*
 * Plays modal dialogs against a script: a Driver supplies Actions, and an optional Observer is
 * told what happens. show_modal pushes a frame, runs Form_Load, shows the form, then loops in
 * run_loop. Each pass reactivates a resumed form, delivers a queued key, or executes the next
 * action, until the form is hidden. Message and input boxes pull their own answering actions, and
 * global actions (cursor, colour, hooks) are accepted at any wait. The first failure is kept in
 * failure_ and thrown as ScriptError from every later check_abort. unwind_all drops every form and
 * makes each loop throw Unwound until the frame stack empties.
 */
#include "ui/runtime.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/runtime/error.h"
#include "ui/controls.h"
#include "ui/filelists.h"
#include "ui/grid.h"
#include "ui/observer.h"
#include "ui/picture.h"
#include "ui/script.h"

namespace ui {

namespace {

// The innermost live Runtime. Each constructor saves the previous one and its destructor restores
// it, so runtimes must be destroyed in reverse order of construction.
Runtime* g_active = nullptr;

using Kind = Action::Kind;

// The first few texts of a list, for messages.
std::string some_of(const std::vector<std::string>& texts) {
    // With 12 texts, ten are quoted, followed by ", ... (12 in all)"; an empty list reads "none".
    constexpr size_t kShown = 10;
    std::string s;
    for (size_t i = 0; i < texts.size() && i < kShown; ++i)
        s += (i ? ", " : "") + quote(texts[i]);
    if (texts.size() > kShown) s += ", ... (" + std::to_string(texts.size()) + " in all)";
    return texts.empty() ? "none" : s;
}

}  // namespace

std::span<const int> box_buttons(int style) {
    static constexpr int kOkOnly[] = {answer::kOk};
    static constexpr int kOkCancel[] = {answer::kOk, answer::kCancel};
    static constexpr int kAbortRetryIgnore[] = {answer::kAbort, answer::kRetry, answer::kIgnore};
    static constexpr int kYesNoCancel[] = {answer::kYes, answer::kNo, answer::kCancel};
    static constexpr int kYesNo[] = {answer::kYes, answer::kNo};
    static constexpr int kRetryCancel[] = {answer::kRetry, answer::kCancel};
    // Only the button bits of the style select a set; any value not listed gives OK alone.
    switch (style & mb::kButtonsMask) {
        case mb::kOkCancel:
            return kOkCancel;
        case mb::kAbortRetryIgnore:
            return kAbortRetryIgnore;
        case mb::kYesNoCancel:
            return kYesNoCancel;
        case mb::kYesNo:
            return kYesNo;
        case mb::kRetryCancel:
            return kRetryCancel;
        default:
            return kOkOnly;
    }
}

Runtime::Runtime(Driver* driver, Observer* observer) : observer_(observer) {
    previous_screen_ = &platform::screen::current();
    previous_runtime_ = g_active;
    // Installing itself as the screen sends MsgBox, InputBox and DoEvents through this runtime
    // until the destructor reinstalls the previous screen.
    platform::screen::install(this);
    g_active = this;
    set_driver(driver);
}

// The driver is detached before the screen and active runtime are restored.
Runtime::~Runtime() {
    set_driver(nullptr);
    platform::screen::install(previous_screen_);
    g_active = previous_runtime_;
}

void Runtime::set_driver(Driver* driver) {
    // Setting the same driver again does nothing; otherwise the old driver is detached before the
    // new one is attached.
    if (driver == driver_) return;
    if (driver_) driver_->detached(*this);
    driver_ = driver;
    if (driver_) driver_->attached(*this);
}

Runtime* Runtime::active() {
    return g_active;
}

Runtime& Runtime::current() {
    // Unlike active(), this requires a runtime, so SendKeys throws without one.
    if (!g_active) throw std::logic_error("no dialog runtime is active");
    return *g_active;
}

void Runtime::set_screen_size(int width, int height) {
    screen_w_ = width;
    screen_h_ = height;
}

void Runtime::set_work_area(int width, int height) {
    work_w_ = width;
    work_h_ = height;
}

void Runtime::set_twips_per_pixel(double x, double y) {
    tpp_x_ = x;
    tpp_y_ = y;
}

std::optional<Runtime::HostColour> Runtime::take_host_colour() {
    // Colours queued by colour actions are handed out first in, first out; an empty queue gives
    // nullopt.
    if (host_colours_.empty()) return std::nullopt;
    const HostColour next = host_colours_.front();
    host_colours_.pop_front();
    return next;
}

void Runtime::on_call(std::string name, std::function<void()> hook) {
    // Registering a name again replaces its hook.
    hooks_[std::move(name)] = std::move(hook);
}

const std::string& Runtime::failure() const {
    static const std::string kNone;
    // An empty static string is returned so the reference stays valid when no failure is recorded.
    return failure_ ? *failure_ : kNone;
}

std::vector<Form*> Runtime::open_forms() const {
    std::vector<Form*> out;
    for (const Frame& f : frames_)
        if (f.form->Loaded()) out.push_back(f.form.get());
    return out;
}

Form* Runtime::top_form() const {
    // No form is on top while the last frame's form is hidden, which stops drain_keys.
    if (frames_.empty() || !frames_.back().form->Visible()) return nullptr;
    return frames_.back().form.get();
}

Form* Runtime::find_form(std::string_view name) const {
    // The search starts at the top frame, so the most recently shown loaded form of that name
    // wins.
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
        if (it->form->Loaded() && it->form->Name() == name) return it->form.get();
    return nullptr;
}

// --- Showing -------------------------------------------------------------------------------

void Runtime::show_modal(const std::shared_ptr<Form>& form) {
    // The checks run in order: a pending abort, an already-loaded form, nesting depth, and reuse
    // of a form that was shown before.
    if (!form) throw std::invalid_argument("ShowModal needs a form");
    check_abort();
    if (form->Loaded()) raise_error(err::kAlreadyShown, form->Name());
    if (frames_.size() >= kMaxModalDepth)
        raise_error(err::kOutOfStack,
                    form->Name() + ": " + std::to_string(frames_.size()) + " nested dialogs");
    if (form->WasShown())
        throw std::logic_error("form " + form->Name() +
                               " was shown before; each show needs a new form object");
    // From here the Pop guard pops the frame on any exit. When the stack empties it clears
    // unwinding_, so a later show can run after an unwind; otherwise it asks the form below to
    // reactivate.
    frames_.push_back({form});
    struct Pop {
        Runtime& rt;
        ~Pop() {
            rt.frames_.pop_back();
            if (rt.frames_.empty())
                rt.unwinding_ = false;
            else
                rt.frames_.back().reactivate = true;
        }
    } pop{*this};

    // The form is only shown if Form_Load left its state at kLoading.
    form->state_ = Form::State::kLoading;
    try {
        form->Form_Load();
        check_abort();
        if (form->state_ == Form::State::kLoading) show_loaded(*form);
        run_loop(*form);
        // An urgent exit unloads the form under its loop; it must not return normally.
        check_abort();
    } catch (...) {
        // A failure in Form_Load reaches the caller; an aborted run unwinds. Either way the
        // form goes without running another handler.
        form->drop_unloaded();
        throw;
    }
}

void Runtime::show_loaded(Form& form) {
    // reactivate is cleared so the loop does not run Form_Activate a second time for a first show.
    form.state_ = Form::State::kShown;
    frames_.back().reactivate = false;
    // Repainting at show is what drops items drawn on a non-AutoRedraw picture box during
    // Form_Load.
    for (Control* c : form.controls())
        c->repaint();
    form.size_changed();
    if (!form.Visible()) return;
    auto activate = [&form] { form.Form_Activate(); };
    // Form_Activate runs through run_handler, so an error in it shows a failure box instead of
    // propagating. Visibility is checked again afterwards because the handler may hide or unload
    // the form.
    run_handler(form, "", "Form_Activate", HandlerRef(activate));
    if (!form.Visible()) return;
    // With no active control, focus moves to the first control that takes it.
    if (!form.ActiveControl()) form.move_focus(+1);
    if (observer_ && form.Visible()) observer_->form_shown(form);
}

void Runtime::run_loop(Form& form) {
    while (form.Visible()) {
        check_abort();
        Frame& frame = frames_.back();
        // A form uncovered by a closing dialog is repainted and activated before any key or action
        // is handled.
        if (frame.reactivate) {
            frame.reactivate = false;
            for (Control* c : form.controls())
                c->repaint();
            auto activate = [&form] { form.Form_Activate(); };
            run_handler(form, "", "Form_Activate", HandlerRef(activate));
            if (observer_ && form.Visible()) observer_->form_resumed(form);
            continue;
        }
        // Queued keys go before the next script action, so typed text is delivered before the
        // script continues.
        if (!pending_keys_.empty()) {
            KeyStroke k = pending_keys_.front();
            pending_keys_.pop_front();
            deliver_key(form, k);
            continue;
        }
        if (observer_) observer_->waiting(form);
        std::optional<Action> action = take_action(Waiting{&form, nullptr});
        // A script that runs out while a form waits is a failure, reported together with the last
        // action taken.
        if (!action)
            fail("the script ended while " + form.Name() + " waits for an action" +
                 (last_origin_.empty() ? "" : " (last action: " + last_origin_ + ")"));
        if (observer_) observer_->action(*action);
        execute(*action, form);
    }
}

void Runtime::form_unloaded(Form& form) {
    if (observer_) observer_->form_unloaded(form);
}

void Runtime::unwind_all() {
    if (frames_.empty()) return;
    // While unwinding_ is set, every loop's check_abort throws Unwound; the last Pop clears it.
    unwinding_ = true;
    ++unwinds_;
    pending_keys_.clear();
    // Forms are dropped from the top frame down.
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it)
        it->form->drop_unloaded();
    if (observer_) observer_->unwound();
}

void Runtime::check_abort() {
    // A recorded failure takes precedence over an unwind.
    if (failure_) throw ScriptError(*failure_);
    if (unwinding_) throw Unwound("every dialog was closed by an urgent exit");
}

void Runtime::fail(const std::string& message) {
    // Only the first message is kept and reported; later calls rethrow it, so the script error
    // names the original cause.
    if (!failure_) {
        failure_ = message;
        pending_keys_.clear();
        if (observer_) observer_->script_error(message);
    }
    throw ScriptError(*failure_);
}

void Runtime::fail(const Action& action, const std::string& message) {
    fail(action.origin + ": " + action.to_string() + ": " + message);
}

std::optional<Action> Runtime::take_action(const Waiting& waiting) {
    // With no driver there is no action, and the caller fails as if the script had ended.
    std::optional<Action> a = driver_ ? driver_->next_for(waiting) : std::nullopt;
    if (a) last_origin_ = a->origin + ": " + a->to_string();
    return a;
}

// --- Handlers and boxes --------------------------------------------------------------------

void Runtime::run_handler(Form& form, std::string_view control, std::string_view event,
                          HandlerRef handler) {
    auto report = [&](int number, const std::string& description) {
        // The name joins control and event with "_", or is the event alone for form events.
        std::string name =
            control.empty() ? std::string(event) : std::string(control) + "_" + std::string(event);
        if (observer_) observer_->handler_failed(form, name, number, description);
        failure_box(number, description);
    };
    try {
        handler();
    } catch (const platform::runtime::RuntimeError& e) {
        report(e.number(), e.description());
    } catch (const std::bad_alloc&) {
        // bad_alloc is caught before std::exception, which it derives from, so it is reported as
        // out of memory.
        report(platform::runtime::err::kOutOfMemory,
               platform::runtime::error_description(platform::runtime::err::kOutOfMemory));
    } catch (const std::exception& e) {
        report(platform::runtime::err::kInvalidCall, e.what());
    }
}

void Runtime::failure_box(int number, const std::string& description) {
    // The box reads the error number, CRLF, then the description. It is answered from the script
    // like any other message box.
    message_box({std::to_string(number) + "\r\n" + description, platform::screen::app_title(),
                 mb::kOkOnly | mb::kExclamation});
}

bool Runtime::cursor_pos(platform::screen::Point& out) {
    if (driver_) {
        // A live cursor from the driver overwrites the stored one; otherwise the last cursor
        // action stands.
        if (std::optional<platform::screen::Point> live = driver_->live_cursor()) cursor_ = *live;
    }
    // While the cursor is unreadable the result is 0, 0 and false.
    out = cursor_readable_ ? cursor_ : platform::screen::Point{};
    return cursor_readable_;
}

int Runtime::system_metric(int index) {
    // Indices 0 and 1 give the screen size and the full-screen indices give the work area; any
    // other index gives 0.
    switch (index) {
        case 0:
            return screen_w_;
        case 1:
            return screen_h_;
        case platform::screen::kFullScreenWidth:
            return work_w_;
        case platform::screen::kFullScreenHeight:
            return work_h_;
        default:
            return 0;
    }
}

void Runtime::do_events() {
    ++yields_;
    check_abort();
    if (driver_) driver_->yielded();
    // check_abort runs before and after so that a driver's yield or a delivered key can abort the
    // caller's work.
    drain_keys();
    check_abort();
}

void Runtime::progress(std::string_view what, size_t done, size_t total) {
    if (driver_) driver_->working(what, done, total);
}

Action Runtime::next_box_action(const std::string& waiting, const ShownBox& box) {
    while (true) {
        std::optional<Action> a = take_action(Waiting{nullptr, &box});
        if (!a) fail("the script ended while " + waiting);
        if (observer_) observer_->action(*a);
        // Global actions are carried out and the box keeps waiting; the first other action is
        // returned for the box to judge.
        if (!a->global()) return *a;
        // The mouse moves, colour answers and host calls arrive while a box is up, too.
        execute_global(*a);
        check_abort();
    }
}

int Runtime::message_box(const platform::screen::MessageBoxRecord& box) {
    check_abort();
    ShownBox shown;
    shown.text = box.text;
    shown.title = box.title;
    shown.style = box.style;
    // The record is kept by index because hooks run while waiting may add boxes and reallocate
    // boxes_.
    boxes_.push_back(shown);
    size_t index = boxes_.size() - 1;
    Action a = next_box_action("a message box waits: " + quote(box.text), shown);
    // Only an answer or an expectation of a message box is accepted here.
    if (a.kind != Kind::kAnswerMsgBox && a.kind != Kind::kExpectMsgBox)
        fail(a,
             "a message box is waiting, " + quote(box.text) + "; the script must answer it first");
    if (a.kind == Kind::kExpectMsgBox && a.text != box.text)
        fail(a, "the message box says " + quote(box.text));
    const std::span<const int> buttons = box_buttons(box.style);
    // The answer must be one of the style's buttons: answering OK to a Yes/No box fails.
    if (std::ranges::find(buttons, a.a) == buttons.end())
        fail(a, "the message box has no " + answer_name(a.a) + " button");
    boxes_[index].answer = a.a;
    if (observer_) observer_->box(boxes_[index]);
    return a.a;
}

std::optional<std::string> Runtime::input_box(const std::string& prompt, const std::string& title,
                                              const std::string& initial) {
    check_abort();
    ShownBox shown;
    shown.kind = ShownBox::Kind::kInput;
    shown.text = prompt;
    shown.title = title;
    shown.initial = initial;
    boxes_.push_back(shown);
    size_t index = boxes_.size() - 1;
    Action a = next_box_action("an input box waits: " + quote(prompt), shown);
    if (a.kind == Kind::kExpectInput && a.text != prompt)
        fail(a, "the input box asks " + quote(prompt));
    // An answer supplies text and an expectation supplies text2; a cancel leaves input empty,
    // which the caller receives as nullopt.
    if (a.kind == Kind::kAnswerInput || a.kind == Kind::kExpectInput)
        boxes_[index].input = a.kind == Kind::kAnswerInput ? a.text : a.text2;
    else if (a.kind != Kind::kCancelInput)
        fail(a, "an input box is waiting, " + quote(prompt) + "; the script must answer it first");
    if (observer_) observer_->box(boxes_[index]);
    return boxes_[index].input;
}

// --- Keys ----------------------------------------------------------------------------------

void Runtime::send_keys(std::string_view keys, bool wait) {
    std::vector<KeyStroke> strokes;
    try {
        // A malformed key text becomes a runtime error of the program rather than a script
        // failure.
        strokes = parse_keys(keys);
    } catch (const KeyTextError& e) {
        raise_error(platform::runtime::err::kInvalidCall, e.what());
    }
    pending_keys_.insert(pending_keys_.end(), strokes.begin(), strokes.end());
    // Without wait the keys stay queued until DoEvents or the waiting loop delivers them.
    if (wait) drain_keys();
}

void Runtime::drain_keys() {
    while (!pending_keys_.empty()) {
        // Delivery stops while no form is visible on top, leaving the remaining keys queued.
        Form* top = top_form();
        if (!top) return;
        KeyStroke k = pending_keys_.front();
        pending_keys_.pop_front();
        deliver_key(*top, k);
    }
}

void Runtime::deliver_key(Form& form, const KeyStroke& k) {
    Control* c = form.ActiveControl();
    bool plain = !k.ctrl && !k.alt;
    // Tab without a character and without Ctrl or Alt moves focus, backwards with Shift.
    if (k.code == key::kTab && k.ch == 0 && plain) {
        form.move_focus(k.shift ? -1 : +1);
        return;
    }
    // Return presses a focused button. Otherwise it presses the default button, unless a
    // multi-line text box has focus.
    if (k.ch == key::kReturn && plain) {
        if (auto* button = dynamic_cast<CommandButton*>(c)) {
            button->press();
            return;
        }
        auto* text = dynamic_cast<TextBox*>(c);
        CommandButton* def = form.DefaultButton();
        if (def && def->usable() && !(text && text->MultiLine())) {
            def->press();
            return;
        }
    }
    // Escape presses the cancel button when it is usable; otherwise it goes on to the control as a
    // character.
    if (k.ch == key::kEscape && plain) {
        CommandButton* cancel = form.CancelButton();
        if (cancel && cancel->usable()) {
            cancel->press();
            return;
        }
    }
    if (!c) return;
    if (k.ch == 0) {
        c->on_key(k);
        return;
    }
    int key_ascii = static_cast<int>(k.ch);
    // Ctrl with a letter becomes its control code: Ctrl+a gives 'A' - '@' = 1.
    if (k.ctrl && k.ch < 0x80 && std::isalpha(static_cast<int>(k.ch)))
        key_ascii = std::toupper(static_cast<int>(k.ch)) - '@';
    c->raise("KeyPress", c->KeyPress, key_ascii);
    // The character reaches the control only if key_ascii is non-zero after KeyPress and the form
    // is still visible with focus unchanged.
    if (key_ascii != 0 && form.Visible() && form.ActiveControl() == c) c->on_char(key_ascii);
}

// --- Actions -------------------------------------------------------------------------------

void Runtime::execute_global(const Action& a) {
    if (a.kind == Kind::kCursor) {
        cursor_ = {a.a, a.b};
        return;
    }
    if (a.kind == Kind::kColour) {
        // The flag is a.b being non-zero and the colour is a.a, queued for take_host_colour.
        host_colours_.push_back({a.b != 0, a.a});
        return;
    }
    // Any other global action names a hook; an unknown name fails and lists the registered ones.
    auto it = hooks_.find(a.text);
    if (it == hooks_.end()) {
        std::vector<std::string> names;
        for (const auto& [name, hook] : hooks_)
            names.push_back(name);
        fail(a, "no hook of that name (hooks: " + some_of(names) + ")");
    }
    // The hook is copied so it stays alive if it replaces its own entry through on_call.
    std::function<void()> hook = it->second;
    try {
        hook();
    } catch (const std::exception& e) {
        fail(a, std::string("the hook failed: ") + e.what());
    }
}

void Runtime::execute(const Action& a, Form& top) {
    if (!a.targets_form()) {
        // Global actions apply even though a form is waiting; any other non-form action expects a
        // box that is not up.
        if (a.global()) return execute_global(a);
        fail(a, "no message or input box is waiting for an answer (" + top.Name() +
                    " waits for an action)");
    }
    // The message distinguishes a form that is open but covered from one that is not open.
    if (a.form != top.Name()) {
        if (find_form(a.form)) fail(a, "form " + a.form + " is not on top (" + top.Name() + " is)");
        fail(a, "no form " + a.form + " is open (" + top.Name() + " is on top)");
    }
    // Close, resize and keys act on the form itself and need no control.
    if (a.kind == Kind::kClose) {
        top.unload_with(unload_mode::kControlMenu);
        return;
    }
    if (a.kind == Kind::kResize) {
        if (!top.Sizable()) fail(a, top.Name() + " cannot be resized");
        top.SetClientSize(a.a, a.b);
        return;
    }
    if (a.kind == Kind::kKeys) {
        for (const KeyStroke& k : parse_keys(a.text))
            pending_keys_.push_back(k);
        return;
    }
    Control* c = top.control(a.control);
    if (!c) {
        std::string hint;
        // Every control matching the name without regard to case becomes the hint, and the last
        // match wins.
        for (Control* other : top.controls())
            if (same_ignoring_case(other->Name(), a.control))
                hint = " (did you mean " + other->Name() + "?)";
        fail(a, top.Name() + " has no control " + a.control + hint);
    }
    // Actions reach only visible, enabled controls, as a user's would.
    if (!c->shown()) fail(a, a.control + " is not visible");
    if (!c->usable()) fail(a, a.control + " is disabled");
    // The action runs as a handler, so errors raised by event code it triggers show a failure box
    // instead of stopping the loop. The verb appears in parentheses in the handler name.
    auto act = [&] { execute_on_control(a, top, *c); };
    run_handler(top, a.control, "(" + a.verb() + ")", HandlerRef(act));
}

void Runtime::execute_on_control(const Action& a, Form& form, Control& c) {
    // Focus moves only to controls that can take it; labels and pictures are clicked without
    // moving focus.
    auto focus = [&] {
        if (c.can_take_focus()) form.set_active(&c);
    };
    auto wrong_kind = [&](const std::string& needs) {
        fail(a, a.control + " is a " + c.kind_name() + "; this action needs " + needs);
    };
    auto is_cell = [&](Grid& g) {
        if (a.a >= g.Rows() || a.b >= g.Cols())
            fail(a, "the cell is outside the grid of " + std::to_string(g.Rows()) + " rows and " +
                        std::to_string(g.Cols()) + " columns");
    };
    // An unknown item fails and lists up to ten of the list's items.
    auto choose_item = [&](ListControl& list, const std::string& what) {
        int i = list.find_item(a.text);
        if (i < 0) fail(a, "no " + what + " " + quote(a.text) + " (" + some_of(list.items()) + ")");
        focus();
        list.SetListIndex(i);
    };
    switch (a.kind) {
        case Kind::kSet:
            if (auto* t = dynamic_cast<TextBox*>(&c)) {
                focus();
                t->SetText(a.text);
            } else if (auto* cb = dynamic_cast<ComboBox*>(&c); cb && cb->editable()) {
                focus();
                cb->SetText(a.text);
            } else {
                wrong_kind("a text box or an editable combo box (use choose for lists)");
            }
            break;
        // Typing requires the control to hold focus afterwards. The keys are only queued, and
        // run_loop delivers them before the next action.
        case Kind::kType:
            focus();
            if (!c.has_focus()) fail(a, a.control + " cannot take the focus");
            for (const KeyStroke& k : parse_keys(a.text))
                pending_keys_.push_back(k);
            break;
        case Kind::kChoose:
        case Kind::kFile:
            // File lists are tested before other lists so that both choose and file reach them as
            // files; file reaches nothing else.
            if (auto* files = dynamic_cast<FileListBox*>(&c)) {
                choose_item(*files, "file");
            } else if (auto* list = dynamic_cast<ListControl*>(&c);
                       list && a.kind == Kind::kChoose) {
                choose_item(*list, "item");
            } else if (auto* tabs = dynamic_cast<TabControl*>(&c);
                       tabs && a.kind == Kind::kChoose) {
                // Choose on a tab control is handled as a tab action on the same control.
                Action as_tab = a;
                as_tab.kind = Kind::kTab;
                execute_on_control(as_tab, form, c);
            } else if (auto* dir = dynamic_cast<DirListBox*>(&c); dir && a.kind == Kind::kChoose) {
                focus();
                dir->SetPath(a.text);
            } else if (auto* drv = dynamic_cast<DriveListBox*>(&c);
                       drv && a.kind == Kind::kChoose) {
                focus();
                drv->SetDrive(a.text);
            } else {
                wrong_kind(a.kind == Kind::kFile ? "a file list"
                                                 : "a list, combo box or file list");
            }
            break;
        case Kind::kCheck:
            if (auto* box = dynamic_cast<CheckBox*>(&c)) {
                focus();
                box->SetValue(a.a);
            } else {
                wrong_kind("a check box");
            }
            break;
        case Kind::kTab:
            if (auto* tabs = dynamic_cast<TabControl*>(&c)) {
                int i = tabs->find_tab(a.text);
                if (i < 0) {
                    std::vector<std::string> captions;
                    for (int t = 0; t < tabs->Tabs(); ++t)
                        captions.push_back(tabs->TabCaption(t));
                    fail(a, "no tab " + quote(a.text) + " (" + some_of(captions) + ")");
                }
                focus();
                tabs->SetTab(i);
            } else {
                wrong_kind("a tab control");
            }
            break;
        case Kind::kDrive:
            if (auto* drv = dynamic_cast<DriveListBox*>(&c)) {
                focus();
                drv->SetDrive(a.text);
            } else {
                wrong_kind("a drive list");
            }
            break;
        case Kind::kFolder:
            if (auto* dir = dynamic_cast<DirListBox*>(&c)) {
                focus();
                dir->SetPath(a.text);
            } else {
                wrong_kind("a folder list");
            }
            break;
        case Kind::kClick:
            if (auto* grid = dynamic_cast<Grid*>(&c)) {
                if (a.cell) is_cell(*grid);
                focus();
                // Without a cell, the grid's current row and column are clicked.
                grid->click_cell(a.cell ? a.a : grid->Row(), a.cell ? a.b : grid->Col(), false);
            } else if (a.cell) {
                wrong_kind("a grid when a cell is given");
            } else if (auto* button = dynamic_cast<CommandButton*>(&c)) {
                focus();
                button->press();
            } else if (auto* box = dynamic_cast<CheckBox*>(&c)) {
                focus();
                box->toggle();
            } else if (auto* label = dynamic_cast<Label*>(&c)) {
                label->user_click();
            } else if (auto* picture = dynamic_cast<PictureBox*>(&c)) {
                picture->user_click();
            } else {
                wrong_kind(
                    "a button, check box, label, picture box or grid cell (use choose, "
                    "tab, file or folder for lists)");
            }
            break;
        case Kind::kDblClick:
            if (auto* grid = dynamic_cast<Grid*>(&c)) {
                is_cell(*grid);
                focus();
                grid->click_cell(a.a, a.b, true);
            } else {
                wrong_kind("a grid");
            }
            break;
        case Kind::kScroll:
            // Scrolling does not move focus.
            if (auto* grid = dynamic_cast<Grid*>(&c))
                grid->scroll_by_user(a.a);
            else
                wrong_kind("a grid");
            break;
        case Kind::kFocus:
            if (!c.can_take_focus()) fail(a, a.control + " cannot take the focus");
            form.set_active(&c);
            break;
        case Kind::kSelect:
            if (auto* t = dynamic_cast<TextBox*>(&c)) {
                focus();
                t->SetSelStart(a.a);
                t->SetSelLength(a.b);
            } else {
                wrong_kind("a text box");
            }
            break;
        default:
            fail(a, "not an action for a control");
    }
}

// --- Free functions ------------------------------------------------------------------------

int MsgBox(const std::string& prompt, int buttons, const std::string& title) {
    // Goes through the installed screen, which is this runtime while one is alive.
    return platform::screen::message_box(prompt, buttons, title);
}

std::string InputBox(const std::string& prompt, const std::string& title,
                     const std::string& initial) {
    // An empty title falls back to the application title, and a cancelled box returns an empty
    // string.
    auto& screen = platform::screen::current();
    return screen.input_box(prompt, title.empty() ? platform::screen::app_title() : title, initial)
        .value_or(std::string());
}

void DoEvents() {
    platform::screen::current().do_events();
}

void Progress(std::string_view what, size_t done, size_t total) {
    // Progress and UnwindAll do nothing without an active runtime; SendKeys throws instead.
    if (Runtime* rt = Runtime::active()) rt->progress(what, done, total);
}

void SendKeys(std::string_view keys, bool wait) {
    Runtime::current().send_keys(keys, wait);
}

void UnwindAll() {
    if (Runtime* rt = Runtime::active()) rt->unwind_all();
}

}  // namespace ui
