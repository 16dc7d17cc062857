/*
 * Gives every control its shared behaviour: errors raised with fixed Japanese text for some
 * numbers, registration with its form, position and size, and whether it is shown, usable and can
 * take focus. Changing enabled, visible or container calls state_changed, which asks the form to
 * check focus again. Tab order and the active control are kept by the form, so a control without a
 * form reports tab index 0 and cannot take focus. Handlers run through the current Runtime against
 * the owning form.
 */
#include "ui/control.h"

#include "platform/runtime/error.h"
#include "ui/form.h"
#include "ui/runtime.h"

namespace ui {

// Starts from the runtime's description and replaces it for six numbers. A non-empty detail goes
// after it in full-width parentheses, so kInvalidProperty with "X.TabIndex = -1" ends in
// （X.TabIndex = -1）. It always throws.
void raise_error(int number, std::string_view detail) {
    std::string text = platform::runtime::error_description(number);
    switch (number) {
        case err::kOutOfStack:
            text = "スタック領域が不足しています";
            break;
        case err::kDeviceUnavailable:
            text = "デバイスが準備されていません";
            break;
        case err::kInvalidProperty:
            text = "プロパティの値が正しくありません";
            break;
        case err::kInvalidIndex:
            text = "プロパティの配列のインデックスが正しくありません";
            break;
        case err::kReadOnlyText:
            text = "このプロパティは読み取り専用です";
            break;
        case err::kAlreadyShown:
            text = "既に表示されているフォームはモーダルで表示できません";
            break;
        default:
            break;
    }
    if (!detail.empty()) text += "（" + std::string(detail) + "）";
    throw platform::runtime::RuntimeError(number, text);
}

// The control adds itself to its form here, and the destructor removes it again.
Control::Control(Form* form, std::string name) : form_(form), name_(std::move(name)) {
    if (form_) form_->add_control(this);
}

Control::Control(Form& form, std::string name) : Control(&form, std::move(name)) {}

Control::Control(std::string name) : Control(nullptr, std::move(name)) {}

Control::~Control() {
    if (form_) form_->remove_control(this);
}

void Control::SetWidth(double v) {
    width_ = v;
}
void Control::SetHeight(double v) {
    height_ = v;
}

void Control::Move(double left, double top) {
    left_ = left;
    top_ = top;
}

void Control::Move(double left, double top, double width, double height) {
    Move(left, top);
    SetWidth(width);
    SetHeight(height);
}

int Control::TabIndex() const {
    return form_ ? form_->tab_index_of(this) : 0;
}

void Control::SetTabIndex(int v) {
    // A negative index raises before the form is asked. Without a form a valid value is dropped,
    // and TabIndex still returns 0.
    if (v < 0) raise_error(err::kInvalidProperty, name_ + ".TabIndex = " + std::to_string(v));
    if (form_) form_->set_tab_index(this, v);
}

void Control::SetEnabled(bool v) {
    // An unchanged value returns early, so the form is not asked to check focus again.
    if (enabled_ == v) return;
    enabled_ = v;
    state_changed();
}

void Control::SetVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    state_changed();
}

void Control::SetContainer(Control& container) {
    // Walks up from the new container. Meeting this control there would make a containment cycle,
    // which the shown and usable walks could never leave.
    for (Control* c = &container; c; c = c->container_)
        if (c == this) throw std::logic_error("a control cannot contain itself: " + name_);
    container_ = &container;
    // Moving the control clears its tab page.
    tab_page_ = -1;
    state_changed();
}

bool Control::shown() const {
    if (!visible_) return false;
    return container_ ? container_->child_shown(*this) : true;
}

bool Control::usable() const {
    if (!shown()) return false;
    // A disabled container disables everything inside it, however deep.
    for (const Control* c = this; c; c = c->container_)
        if (!c->enabled_) return false;
    return true;
}

bool Control::has_focus() const {
    return form_ && form_->ActiveControl() == this;
}

void Control::SetFocus() {
    if (!form_ || !form_->Visible())
        raise_error(platform::runtime::err::kInvalidCall,
                    name_ + " のフォームは表示されていません");
    if (!can_take_focus())
        raise_error(platform::runtime::err::kInvalidCall, name_ + " はフォーカスを受け取れません");
    form_->set_active(this);
}

bool Control::events_live() const {
    Runtime* rt = Runtime::active();
    // Events fire only while the form is loaded and an active runtime is neither unwinding nor
    // failed.
    return form_ && form_->Loaded() && rt && !rt->unwinding() && !rt->failed();
}

void Control::run_handler(std::string_view event, HandlerRef handler) {
    Runtime::current().run_handler(*form_, name_, event, handler);
}

void Control::state_changed() {
    if (form_) form_->check_focus();
}

}  // namespace ui
