#pragma once
// The modal runtime: shows forms modally, runs their event loops on user actions taken
// from a driver (the scripted driver of script.h in tests and in the runner), traps the
// failures that escape handlers, and is the screen service of the process while it lives:
// message and input boxes, cursor position, screen metrics and the yield to pending
// messages all go through it, and every box shown is recorded.
//
// Showing: ShowModal(form) runs Form_Load, shows the form (Resize, Activate, focus to the
// first control in tab order) and then takes actions until the form is unloaded. Handlers
// may unload their own form and show the next one modally from inside; the loops nest and
// unwind as the handlers return. A form that unloads itself in Form_Load is never shown
// and ShowModal returns at once.
//
// Failures:
// - A RuntimeError or any std::exception escaping an event handler is shown in the failure
//   box: a message box with the exclamation icon and OK, titled with the application title,
//   whose text is the error number, CR LF and the description (std::bad_alloc is error 7;
//   another std::exception is error 5 with its what() as the description). The form stays.
// - A failure escaping Form_Load unloads the form (no handler runs) and reaches the code
//   that called ShowModal.
// - Driver errors (an action for a form that is not on top, an unknown form, control or
//   item, a disabled or hidden control, a message box the script does not answer, a script
//   that ends while a form or a box waits) throw ScriptError; an urgent exit (UnwindAll)
//   throws Unwound once the code that asked for it returns to a loop. Both derive from
//   ModalAbort, which is not a std::exception, so the failure traps of handlers let it
//   pass: every open loop unloads its form without running a handler and rethrows, and the
//   exception leaves the outermost ShowModal. The runner catches ModalAbort there. After a
//   ScriptError the runtime stays failed (failure() holds the message): every later show,
//   box or yield throws it again, so nothing can run on after it.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"
#include "ui/control.h"
#include "ui/form.h"
#include "ui/keys.h"

namespace ui {

namespace mb = platform::screen::mb;
namespace answer = platform::screen::answer;

class Driver;
class Observer;
struct Action;
struct Waiting;

// Ends every open modal loop; not a std::exception (see above).
class ModalAbort {
  public:
    explicit ModalAbort(std::string message) : message_(std::move(message)) {}
    virtual ~ModalAbort() = default;
    const char* what() const noexcept { return message_.c_str(); }
    const std::string& message() const { return message_; }

  private:
    std::string message_;
};

// The script could not go on: the message names the action (and its line) and the form.
class ScriptError : public ModalAbort {
  public:
    using ModalAbort::ModalAbort;
};

// Every loop was unwound on request (the host's urgent exit).
class Unwound : public ModalAbort {
  public:
    using ModalAbort::ModalAbort;
};

// The buttons a message box of this style shows (answer::...), in order.
std::span<const int> box_buttons(int style);

// A message or input box as shown, with the answer it got.
struct ShownBox {
    enum class Kind { kMessage, kInput };
    Kind kind = Kind::kMessage;
    std::string text;  // the message, or the input box's prompt
    std::string title;
    int style = 0;                     // message boxes: buttons and icon (mb::...)
    int answer = 0;                    // message boxes: the button chosen (answer::...)
    std::string initial;               // input boxes: the text offered
    std::optional<std::string> input;  // input boxes: the text entered; nullopt if cancelled

    int icon() const { return style & mb::kIconMask; }
    int buttons() const { return style & mb::kButtonsMask; }
};

class Runtime final : public platform::screen::Screen {
  public:
    // Modal loops nest on the one stack: beyond this depth ShowModal refuses with error 28
    // (out of stack space) instead of letting a long back-and-forth run the stack out.
    static constexpr size_t kMaxModalDepth = 400;

    // Installs itself as the screen service and as the active runtime until destroyed
    // (the previous ones come back then). Driver and observer are not owned; either may be
    // null (no driver: every wait is a script error).
    explicit Runtime(Driver* driver = nullptr, Observer* observer = nullptr);
    explicit Runtime(Driver& driver, Observer* observer = nullptr) : Runtime(&driver, observer) {}
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The active runtime; current() throws std::logic_error when there is none.
    static Runtime* active();
    static Runtime& current();

    // The driver in use (not owned); it hears when it is attached and detached.
    void set_driver(Driver* driver);
    Driver* driver() const { return driver_; }
    void set_observer(Observer* observer) { observer_ = observer; }
    Observer* observer() const { return observer_; }

    // The simulated screen: cursor in pixels (the "cursor" action sets it), whether the
    // cursor can be read, the screen and its full-screen work area in pixels, twips per
    // pixel. Defaults: cursor 0, 0; screen 1920 x 1080; work area 1920 x 1040; 15 x 15. A
    // person's driver sets them from the real screen, and its live cursor takes the place
    // of the simulated one.
    void set_cursor(int x, int y) { cursor_ = {x, y}; }
    platform::screen::Point cursor() const { return cursor_; }
    void set_cursor_readable(bool v) { cursor_readable_ = v; }
    void set_screen_size(int width, int height);
    void set_work_area(int width, int height);
    void set_twips_per_pixel(double x, double y);

    // Hooks the script's "call NAME" runs (how a host call arrives during a modal loop).
    void on_call(std::string name, std::function<void()> hook);

    // What the host's colour dialog, opening now, answers as the script's "colour" actions
    // gave it, each of them one opening in turn: a colour number, or `cancelled`. Nothing
    // when the script gave none (the host answers as it would).
    struct HostColour {
        bool cancelled = false;
        int number = 0;
    };
    std::optional<HostColour> take_host_colour();

    // Every message and input box shown so far, in order.
    const std::vector<ShownBox>& boxes() const { return boxes_; }
    void clear_boxes() { boxes_.clear(); }
    // How many times code yielded to pending messages (DoEvents).
    int yields() const { return yields_; }

    // How many ShowModal calls are running, nested in each other.
    size_t modal_depth() const { return frames_.size(); }
    // The loaded forms with a running or starting loop, outermost first.
    std::vector<Form*> open_forms() const;
    // The form the user acts on now (the innermost shown form), or null.
    Form* top_form() const;
    // The innermost loaded form of that name, or null; typed access for form code that
    // reads another open form ("frmLayerList.GridData").
    Form* find_form(std::string_view name) const;
    template <class F>
    F* find(std::string_view name) const {
        return dynamic_cast<F*>(find_form(name));
    }

    // Ends every open modal loop: each loaded form is unloaded at once without running a
    // handler, and Unwound is thrown as soon as control returns to a loop (or code shows a
    // box, yields or shows a form). Does nothing when no loop is open.
    void unwind_all();
    bool unwinding() const { return unwinding_; }
    // How many urgent exits unwound open loops so far.
    int unwinds() const { return unwinds_; }
    // The script error that stopped the run, if any.
    bool failed() const { return failure_.has_value(); }
    const std::string& failure() const;

    // Long work of the code goes on: told to the driver (Driver::working).
    void progress(std::string_view what, size_t done, size_t total);

    // Queues keystrokes for the focused control of the active form; they are processed
    // when control returns to the loop or code yields, or at once with `wait`. A malformed
    // key text is error 5.
    void send_keys(std::string_view keys, bool wait = false);

    // Shows a form modally (ShowModal below).
    void show_modal(const std::shared_ptr<Form>& form);
    // Runs an event handler of a form, trapping its failures in the failure box.
    void run_handler(Form& form, std::string_view control, std::string_view event,
                     HandlerRef handler);
    // Shows the standard failure box.
    void failure_box(int number, const std::string& description);

    // platform::screen::Screen
    bool cursor_pos(platform::screen::Point& out) override;
    int system_metric(int index) override;
    double twips_per_pixel_x() override { return tpp_x_; }
    double twips_per_pixel_y() override { return tpp_y_; }
    void do_events() override;
    int message_box(const platform::screen::MessageBoxRecord& box) override;
    std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                         const std::string& initial) override;

  private:
    struct Frame {
        std::shared_ptr<Form> form;
        bool reactivate = false;
    };

    void run_loop(Form& form);
    void show_loaded(Form& form);
    void check_abort();
    [[noreturn]] void fail(const std::string& message);
    [[noreturn]] void fail(const Action& action, const std::string& message);
    std::optional<Action> take_action(const Waiting& waiting);
    // The next action while a box waits, after carrying out the mouse moves and hook calls
    // that come first.
    Action next_box_action(const std::string& waiting, const ShownBox& box);
    void execute(const Action& action, Form& top);
    void execute_global(const Action& action);
    void execute_on_control(const Action& action, Form& form, Control& control);
    void deliver_key(Form& form, const KeyStroke& k);
    void drain_keys();
    void form_unloaded(Form& form);

    Driver* driver_ = nullptr;
    Observer* observer_ = nullptr;
    Screen* previous_screen_ = nullptr;
    Runtime* previous_runtime_ = nullptr;
    std::vector<Frame> frames_;
    std::deque<KeyStroke> pending_keys_;
    std::vector<ShownBox> boxes_;
    std::map<std::string, std::function<void()>, std::less<>> hooks_;
    std::deque<HostColour> host_colours_;
    std::optional<std::string> failure_;
    std::string last_origin_;
    bool unwinding_ = false;
    int yields_ = 0;
    int unwinds_ = 0;
    platform::screen::Point cursor_{};
    bool cursor_readable_ = true;
    int screen_w_ = 1920, screen_h_ = 1080, work_w_ = 1920, work_h_ = 1040;
    double tpp_x_ = 15, tpp_y_ = 15;

    friend class Form;
};

// Shows the form modally on the active runtime and returns it once its loop has ended, so
// the caller can read its public members.
template <class F>
std::shared_ptr<F> ShowModal(std::shared_ptr<F> form) {
    Runtime::current().show_modal(form);
    return form;
}
// Creates a form of class F and shows it modally.
template <class F, class... Args>
std::shared_ptr<F> ShowModalNew(Args&&... args) {
    return ShowModal(std::make_shared<F>(std::forward<Args>(args)...));
}

// The boxes and services forms call, all through the installed screen service.
int MsgBox(const std::string& prompt, int buttons = mb::kOkOnly, const std::string& title = "");
// The text entered, or the empty text when the box is cancelled.
std::string InputBox(const std::string& prompt, const std::string& title = "",
                     const std::string& initial = "");
void DoEvents();
// Long work goes on: `done` of `total` steps of what `what` names (a person's driver shows a
// busy cursor and, when it lasts, how far it is). Nothing without an active runtime.
void Progress(std::string_view what, size_t done, size_t total);
void SendKeys(std::string_view keys, bool wait = false);
// Unwinds every modal loop of the active runtime (see Runtime::unwind_all).
void UnwindAll();

}  // namespace ui
