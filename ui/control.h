#pragma once
// The base of every control of the dialog runtime: name, place and size in twips, the
// Enabled and Visible states (a control is usable only while its containers are shown and
// enabled too), tab order, font, focus, and the events every focusable control has. A
// control is a member of its form and registers with it under its name, so the scripted
// driver and the observer can address it ("cmdOK", "txtScale").
//
// Handlers are attached by assigning a callable to an event member, usually in the form's
// constructor:   cmdOK.Click = [this] { cmdOK_Click(); };
// Events fire only while the form is loaded; a failure escaping a handler is caught by
// the runtime and shown in the failure box (see runtime.h).
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/keys.h"

namespace ui {

class Form;
class Control;

// Run-time error numbers the controls raise besides those of platform/runtime/error.h.
namespace err {
constexpr int kOutOfStack = 28;         // modal dialogs nested too deep
constexpr int kDeviceUnavailable = 68;  // a drive that is not there
constexpr int kInvalidProperty = 380;   // invalid property value
constexpr int kInvalidIndex = 381;      // invalid property array index
constexpr int kReadOnlyText = 383;      // the text of a drop-down list cannot be typed
constexpr int kAlreadyShown = 400;      // a form already shown cannot be shown modally
}  // namespace err

// Raises platform::runtime::RuntimeError(number, description); description empty gives
// the run time's own text, with `detail` appended when given.
[[noreturn]] void raise_error(int number, std::string_view detail = {});

// An event of a control: one handler, attached by assignment.
template <class... Args>
class Event {
  public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    template <class F>
    Event& operator=(F&& handler) {
        fn_ = std::forward<F>(handler);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }

  private:
    friend class Control;
    std::function<void(Args...)> fn_;
};

// A reference to a callable, for running handlers without copying them.
class HandlerRef {
  public:
    template <class F>
    HandlerRef(F& f)  // NOLINT: implicit on purpose
        : obj_(&f), call_([](void* o) { (*static_cast<F*>(o))(); }) {}
    void operator()() const { call_(obj_); }

  private:
    void* obj_;
    void (*call_)(void*);
};

class Control {
  public:
    // A control on a form; `name` must be unique on that form.
    Control(Form& form, std::string name);
    // A control on no form (benchmarks, tests of a control alone): no events fire.
    explicit Control(std::string name);
    // Either of the above: `form` may be null.
    Control(Form* form, std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    Form* Parent() const { return form_; }
    // What kind of control this is, in words ("text box"), for messages.
    virtual const char* kind_name() const = 0;

    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    void SetLeft(double v) { left_ = v; }
    void SetTop(double v) { top_ = v; }
    void SetWidth(double v);
    void SetHeight(double v);
    void Move(double left, double top);
    void Move(double left, double top, double width, double height);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    bool Visible() const { return visible_; }
    void SetVisible(bool v);

    // The control's place in its form's tab order, 0 first. Setting it moves the control to
    // that place and the others after it one place on (a value past the end means last).
    int TabIndex() const;
    void SetTabIndex(int v);
    bool TabStop() const { return tab_stop_; }
    void SetTabStop(bool v) { tab_stop_ = v; }

    const std::string& FontName() const { return font_name_; }
    void SetFontName(std::string v) { font_name_ = std::move(v); }
    double FontSize() const { return font_size_; }
    void SetFontSize(double v) { font_size_ = v; }

    // Places the control inside a frame (or, through TabControl::Place, on a tab page).
    void SetContainer(Control& container);
    Control* Container() const { return container_; }
    // The page of its container tab control the control sits on; -1 when not on a tab.
    int tab_page() const { return tab_page_; }

    // Moves the focus here (LostFocus of the control that had it, then GotFocus). Error 5
    // when the form is not shown or the control cannot take the focus now (hidden,
    // disabled, or of a kind that takes none).
    void SetFocus();

    // Visible along the whole container chain (and on the current tab of a tab control).
    bool shown() const;
    // Shown and enabled along the whole container chain.
    bool usable() const;
    // The kind takes the focus (labels, frames and picture boxes do not).
    virtual bool focusable() const { return false; }
    bool can_take_focus() const { return focusable() && usable(); }
    bool has_focus() const;

    // A one-line account of the control's main value for the observer; empty to leave the
    // control out of a form's description.
    virtual std::string describe() const { return {}; }

    Event<> GotFocus;
    Event<> LostFocus;
    // Every typed character, before the control takes it; setting KeyAscii to 0 swallows it.
    Event<int&> KeyPress;

  protected:
    friend class Form;
    friend class Runtime;
    friend class TabControl;

    // Fires an event through the runtime (trapping failures) while the form is loaded.
    template <class... A, class... B>
    void raise(std::string_view event, Event<A...>& ev, B&&... args) {
        if (!ev.fn_ || !events_live()) return;
        auto call = [&] { ev.fn_(std::forward<B>(args)...); };
        run_handler(event, HandlerRef(call));
    }
    bool events_live() const;
    void run_handler(std::string_view event, HandlerRef handler);
    // The form re-checks its focus after a change of visibility or state.
    void state_changed();

    // Keys reaching the control when it has the focus: a character the KeyPress handler
    // let through, or a key that types nothing (arrows, Home, Page Down ...).
    virtual void on_char(int /*key_ascii*/) {}
    virtual void on_key(const KeyStroke& /*k*/) {}
    // For containers: whether a child placed on them is shown.
    virtual bool child_shown(const Control& /*child*/) const { return shown(); }
    // Called when the form is painted anew (shown, or uncovered by a closing dialog).
    virtual void repaint() {}

    int tab_page_ = -1;  // the tab page this control sits on, when its container is a tab

  private:
    Form* form_ = nullptr;
    std::string name_;
    Control* container_ = nullptr;
    double left_ = 0, top_ = 0, width_ = 1215, height_ = 315;
    bool enabled_ = true;
    bool visible_ = true;
    bool tab_stop_ = true;
    std::string font_name_ = "ＭＳ Ｐゴシック";
    double font_size_ = 9;
};

}  // namespace ui
