/*
 * Keeps a form's controls, focus, size and unload sequence. Controls register in two lists,
 * controls_ in declaration order and tab_list_ in tab order, and remove_control clears every
 * pointer the form holds to a leaving control. Focus changes go through set_active, while
 * Form_Resize, Form_QueryUnload and Form_Unload run through the runtime's run_handler.
 */
#include "ui/form.h"

#include <algorithm>
#include <stdexcept>

#include "platform/screen/screen.h"
#include "ui/controls.h"
#include "ui/runtime.h"

namespace ui {

Form::Form(std::string name) : name_(std::move(name)) {}

Form::~Form() = default;

void Form::add_control(Control* c) {
    // Names must be unique within a form because control(name) returns the first match; a second
    // control with the same name throws std::logic_error.
    if (control(c->Name()))
        throw std::logic_error("form " + name_ + " has two controls named " + c->Name());
    controls_.push_back(c);
    tab_list_.push_back(c);
}

void Form::remove_control(Control* c) {
    std::erase(controls_, c);
    std::erase(tab_list_, c);
    if (active_ == c) active_ = nullptr;
    if (default_button_ == c) default_button_ = nullptr;
    if (cancel_button_ == c) cancel_button_ = nullptr;
}

Control* Form::control(std::string_view name) const {
    for (Control* c : controls_)
        if (c->Name() == name) return c;
    return nullptr;
}

std::vector<Control*> Form::tab_order() const {
    std::vector<Control*> order;
    for (Control* c : tab_list_)
        if (c->focusable() && c->TabStop()) order.push_back(c);
    return order;
}

int Form::tab_index_of(const Control* c) const {
    auto it = std::find(tab_list_.begin(), tab_list_.end(), c);
    return static_cast<int>(it - tab_list_.begin());
}

void Form::set_tab_index(Control* c, int index) {
    // The control is taken out first, so the index counts the others: with [a, b, c], moving c to
    // 0 gives [c, a, b]. An index past the end, or a negative one (which wraps to a large size_t),
    // appends it.
    std::erase(tab_list_, c);
    size_t at = std::min(static_cast<size_t>(index), tab_list_.size());
    tab_list_.insert(tab_list_.begin() + static_cast<std::ptrdiff_t>(at), c);
}

void Form::set_active(Control* c) {
    if (active_ == c) return;
    Control* old = active_;
    // active_ is set before LostFocus runs, and GotFocus fires only if that handler left the focus
    // on c.
    active_ = c;
    if (old) old->raise("LostFocus", old->LostFocus);
    if (c && active_ == c) c->raise("GotFocus", c->GotFocus);
}

void Form::move_focus(int direction) {
    std::vector<Control*> order = tab_order();
    std::erase_if(order, [](Control* c) { return !c->can_take_focus(); });
    if (order.empty()) return;
    auto it = std::find(order.begin(), order.end(), active_);
    size_t n = order.size();
    size_t next = 0;
    // With no focused control in the cycle, forward starts at the first and backward at the last;
    // otherwise it wraps, so backward from index 0 of 3 gives (0 + 3 - 1) % 3 = 2.
    if (it == order.end()) {
        next = direction > 0 ? 0 : n - 1;
    } else {
        size_t i = static_cast<size_t>(it - order.begin());
        next = direction > 0 ? (i + 1) % n : (i + n - 1) % n;
    }
    set_active(order[next]);
}

void Form::check_focus() {
    // Drops the focus without raising LostFocus.
    if (active_ && !active_->can_take_focus()) active_ = nullptr;
}

void Form::SetWidth(double v) {
    if (width_ == v) return;
    width_ = v;
    size_changed();
}

void Form::SetHeight(double v) {
    if (height_ == v) return;
    height_ = v;
    size_changed();
}

void Form::Move(double left, double top) {
    left_ = left;
    top_ = top;
}

void Form::Move(double left, double top, double width, double height) {
    Move(left, top);
    // Compared before assignment, so one Form_Resize covers a change of width, height or both.
    bool changed = width != width_ || height != height_;
    width_ = width;
    height_ = height;
    if (changed) size_changed();
}

double Form::ScaleWidth() const {
    // Clamped so a form smaller than its border reports 0 rather than a negative client size.
    return std::max(0.0, width_ - kBorderWidth);
}
double Form::ScaleHeight() const {
    return std::max(0.0, height_ - kBorderHeight);
}

void Form::SetClientSize(double width, double height) {
    Move(left_, top_, width + kBorderWidth, height + kBorderHeight);
}

void Form::size_changed() {
    // No Form_Resize while the form is loading or not shown.
    if (!Visible()) return;
    auto call = [this] { Form_Resize(); };
    Runtime::current().run_handler(*this, "", "Form_Resize", HandlerRef(call));
}

bool Form::Unload() {
    return unload_with(unload_mode::kCode);
}

bool Form::unload_with(int mode) {
    if (!Loaded()) return true;
    // A nested Unload from a QueryUnload or Unload handler returns false instead of starting
    // again.
    if (unloading_) return false;
    Runtime& rt = Runtime::current();
    unloading_ = true;
    int cancel = 0;
    auto query = [&] { Form_QueryUnload(cancel, mode); };
    rt.run_handler(*this, "", "Form_QueryUnload", HandlerRef(query));
    // Form_Unload is skipped when QueryUnload cancelled or a handler has already unloaded the
    // form.
    if (cancel == 0 && Loaded()) {
        auto unload = [&] { Form_Unload(cancel); };
        rt.run_handler(*this, "", "Form_Unload", HandlerRef(unload));
    }
    unloading_ = false;
    // A cancel keeps the form (false); a form a handler unloaded is already gone (true).
    if (cancel != 0 || !Loaded()) return !Loaded();
    drop_unloaded();
    return true;
}

void Form::drop_unloaded() {
    if (!Loaded()) return;
    state_ = State::kUnloaded;
    active_ = nullptr;
    if (Runtime* rt = Runtime::active()) rt->form_unloaded(*this);
}

namespace {
double screen_extent(int full_index, int work_index, bool horizontal) {
    auto& s = platform::screen::current();
    int px = s.system_metric(full_index);
    // A non-positive first metric falls back to the second; pixels become twips, so 1920 pixels at
    // 15 twips per pixel give 28800.
    if (px <= 0) px = s.system_metric(work_index);
    return px * (horizontal ? s.twips_per_pixel_x() : s.twips_per_pixel_y());
}
}  // namespace

double ScreenWidth() {
    return screen_extent(0, platform::screen::kFullScreenWidth, true);
}
double ScreenHeight() {
    return screen_extent(1, platform::screen::kFullScreenHeight, false);
}

}  // namespace ui
