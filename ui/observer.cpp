#include "ui/observer.h"

#include <ostream>

#include "ui/control.h"
#include "ui/form.h"

namespace ui {

namespace {

std::string icon_name(int icon) {
    switch (icon) {
        case mb::kCritical:
            return "critical";
        case mb::kQuestion:
            return "question";
        case mb::kExclamation:
            return "exclamation";
        case mb::kInformation:
            return "information";
        default:
            return "no icon";
    }
}

// "Yes/No/Cancel": the box's buttons in order.
std::string buttons_name(int buttons) {
    std::string s;
    for (int b : box_buttons(buttons))
        s += (s.empty() ? "" : "/") + answer_name(b);
    return s;
}

}  // namespace

std::string describe_form(const Form& form) {
    std::string s = "=== " + form.Name() + " " + quote(form.Caption()) + "\n";
    for (const Control* c : form.controls()) {
        if (!c->shown()) continue;
        std::string d = c->describe();
        if (d.empty()) continue;
        s += "    " + c->Name() + ": " + d;
        if (form.ActiveControl() == c) s += " (focus)";
        s += "\n";
    }
    return s;
}

Observers::Observers(std::initializer_list<Observer*> observers) {
    for (Observer* o : observers)
        if (o) observers_.push_back(o);
}

void Observers::form_shown(const Form& form) {
    for (Observer* o : observers_)
        o->form_shown(form);
}
void Observers::form_resumed(const Form& form) {
    for (Observer* o : observers_)
        o->form_resumed(form);
}
void Observers::form_unloaded(const Form& form) {
    for (Observer* o : observers_)
        o->form_unloaded(form);
}
void Observers::action(const Action& action) {
    for (Observer* o : observers_)
        o->action(action);
}
void Observers::box(const ShownBox& box) {
    for (Observer* o : observers_)
        o->box(box);
}
void Observers::handler_failed(const Form& form, std::string_view handler, int number,
                               std::string_view description) {
    for (Observer* o : observers_)
        o->handler_failed(form, handler, number, description);
}
void Observers::script_error(std::string_view message) {
    for (Observer* o : observers_)
        o->script_error(message);
}
void Observers::unwound() {
    for (Observer* o : observers_)
        o->unwound();
}

void TextPrinter::form_shown(const Form& form) {
    out_ << describe_form(form) << std::flush;
}

void TextPrinter::form_resumed(const Form& form) {
    out_ << "=== back to " << form.Name() << "\n" << std::flush;
}

void TextPrinter::form_unloaded(const Form& form) {
    out_ << "--- " << form.Name() << " unloaded\n" << std::flush;
}

void TextPrinter::action(const Action& action) {
    // Box answers are printed with their box.
    if (!action.targets_form() && action.kind != Action::Kind::kCursor &&
        action.kind != Action::Kind::kCall)
        return;
    out_ << "> " << action.to_string() << "\n" << std::flush;
}

void TextPrinter::box(const ShownBox& box) {
    if (box.kind == ShownBox::Kind::kMessage) {
        out_ << "! msgbox " << quote(box.text) << " [title " << quote(box.title) << ", "
             << icon_name(box.icon()) << ", " << buttons_name(box.buttons()) << "] -> "
             << answer_name(box.answer) << "\n";
    } else {
        out_ << "! input " << quote(box.text) << " [title " << quote(box.title) << ", offered "
             << quote(box.initial) << "] -> " << (box.input ? quote(*box.input) : "cancelled")
             << "\n";
    }
    out_ << std::flush;
}

void TextPrinter::handler_failed(const Form& form, std::string_view handler, int number,
                                 std::string_view description) {
    out_ << "!! " << form.Name() << "." << handler << " failed: " << number << " " << description
         << "\n"
         << std::flush;
}

void TextPrinter::script_error(std::string_view message) {
    out_ << "*** script error: " << message << "\n" << std::flush;
}

void TextPrinter::unwound() {
    out_ << "*** every dialog closed (urgent exit)\n" << std::flush;
}

}  // namespace ui
