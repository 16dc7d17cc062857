/*
 * Renders forms and runtime events as text. list_controls and describe_form build whole-form
 * listings from each control's name, kind, caption, placement and describe() line, and Observers
 * fans each event out to its list. TextPrinter keeps, for each form, the caption and control lines
 * it last printed. form_shown prints the full form and records it, while waiting, form_resumed and
 * form_unloaded print only what differs from that record and then replace it. Each call that
 * writes output ends with a flush.
 */
#include "ui/observer.h"

#include <algorithm>
#include <ostream>

#include "ui/control.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace ui {

namespace {

// Any other value reads "no icon".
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

// The caption a control is listed with: its own, or its tabs' for a tab control; empty when
// it has none.
std::string caption_of(const Control& c) {
    // Only a non-empty caption is quoted, so an empty one stays empty and adds nothing to the
    // line.
    auto captioned = [](const std::string& caption) {
        return caption.empty() ? caption : quote(caption);
    };
    // The first matching kind wins; a tab control lists every tab caption, as in tabs "A", "B".
    if (auto* l = dynamic_cast<const Label*>(&c)) return captioned(l->Caption());
    if (auto* b = dynamic_cast<const CommandButton*>(&c)) return captioned(b->Caption());
    if (auto* x = dynamic_cast<const CheckBox*>(&c)) return captioned(x->Caption());
    if (auto* f = dynamic_cast<const Frame*>(&c)) return captioned(f->Caption());
    if (auto* t = dynamic_cast<const TabControl*>(&c)) {
        std::string s = "tabs";
        for (int i = 0; i < t->Tabs(); ++i)
            s += (i ? ", " : " ") + quote(t->TabCaption(i));
        return s;
    }
    return {};
}

// Where a control sits when it is not on the form itself (the frames around it and the tab
// page under them), and how it starts.
std::string placement_of(const Control& c) {
    std::string where;
    // Walks outward from the control through each container until one has no container. Each step
    // names the container, and when it is a tab control and the inner control's tab_page is one of
    // its pages, the page is named too. A check box in Frame1 on tab "T" of tabPlot gives (in
    // Frame1 on tab "T" of tabPlot).
    for (const Control* inner = &c; const Control* box = inner->Container(); inner = box) {
        auto* tabs = dynamic_cast<const TabControl*>(box);
        if (tabs && inner->tab_page() >= 0 && inner->tab_page() < tabs->Tabs()) {
            where += std::string(where.empty() ? "" : " ") + "on tab " +
                     quote(tabs->TabCaption(inner->tab_page())) + " of " + box->Name();
        } else {
            where += std::string(where.empty() ? "" : " ") + "in " + box->Name();
        }
    }
    std::string s = where.empty() ? "" : "(" + where + ")";
    if (!c.Visible()) s += std::string(s.empty() ? "" : " ") + "(hidden)";
    if (!c.Enabled()) s += std::string(s.empty() ? "" : " ") + "(disabled)";
    return s;
}

}  // namespace

std::string list_controls(const Form& form) {
    // A first pass finds the widest name and kind in bytes, so the second pass can pad each into a
    // column: with names up to 9 bytes, kinds start at byte 15.
    size_t name_width = 0, kind_width = 0;
    for (const Control* c : form.controls()) {
        name_width = std::max(name_width, c->Name().size());
        kind_width = std::max(kind_width, std::string_view(c->kind_name()).size());
    }
    std::string s = form.Name() + " " + quote(form.Caption()) + "\n";
    for (const Control* c : form.controls()) {
        std::string line = "    " + c->Name();
        line.resize(4 + name_width + 2, ' ');
        line += c->kind_name();
        const std::string caption = caption_of(*c);
        const std::string placement = placement_of(*c);
        // The caption column is padded only when there is something to put in it, so lines end
        // without trailing blanks.
        if (!caption.empty() || !placement.empty()) {
            line.resize(4 + name_width + 2 + kind_width + 2, ' ');
            line += caption + (caption.empty() || placement.empty() ? "" : " ") + placement;
        }
        s += line + "\n";
    }
    return s;
}

std::string describe_form(const Form& form) {
    std::string s = "=== " + form.Name() + " " + quote(form.Caption()) + "\n";
    for (const Control* c : form.controls()) {
        // Hidden controls and those with an empty description are left out, and the focused
        // control is marked.
        if (!c->shown()) continue;
        std::string d = c->describe();
        if (d.empty()) continue;
        s += "    " + c->Name() + ": " + d;
        if (form.ActiveControl() == c) s += " (focus)";
        s += "\n";
    }
    return s;
}

TextPrinter::Seen TextPrinter::seen(const Form& form) {
    // Only shown controls get an entry keyed by name, so a missing name means the control was
    // hidden.
    Seen s;
    s.caption = form.Caption();
    for (const Control* c : form.controls())
        if (c->shown()) s.lines[c->Name()] = c->describe();
    return s;
}

void TextPrinter::print_changes(const Form& form) {
    Seen now = seen(form);
    const auto it = seen_.find(&form);
    // The first call for a form only records it and prints nothing.
    if (it == seen_.end()) {
        seen_.emplace(&form, std::move(now));
        return;
    }
    const Seen& before = it->second;
    if (now.caption != before.caption) out_ << "    caption: " << quote(now.caption) << "\n";
    std::string hidden;
    // Only controls now on the form are compared. A control that left the shown set is listed
    // under hidden, and a newly shown one is printed unless its line is empty. A control shown
    // both times is printed when its line changed, with an emptied line written as "".
    for (const Control* c : form.controls()) {
        const auto was = before.lines.find(c->Name());
        const auto is = now.lines.find(c->Name());
        if (is == now.lines.end()) {
            if (was != before.lines.end()) hidden += (hidden.empty() ? "" : ", ") + c->Name();
        } else if (was == before.lines.end() ? !is->second.empty() : was->second != is->second) {
            out_ << "    " << c->Name() << ": " << (is->second.empty() ? "\"\"" : is->second)
                 << "\n";
        }
    }
    if (!hidden.empty()) out_ << "    hidden: " << hidden << "\n";
    out_ << std::flush;
    // The record is replaced after printing, so the next call reports only later changes.
    it->second = std::move(now);
}

Observers::Observers(std::initializer_list<Observer*> observers) {
    for (Observer* o : observers)
        if (o) observers_.push_back(o);
}

void Observers::form_shown(const Form& form) {
    each(&Observer::form_shown, form);
}
void Observers::form_resumed(const Form& form) {
    each(&Observer::form_resumed, form);
}
void Observers::form_unloaded(const Form& form) {
    each(&Observer::form_unloaded, form);
}
void Observers::action(const Action& action) {
    each(&Observer::action, action);
}
void Observers::waiting(const Form& form) {
    each(&Observer::waiting, form);
}
void Observers::box(const ShownBox& box) {
    each(&Observer::box, box);
}
void Observers::handler_failed(const Form& form, std::string_view handler, int number,
                               std::string_view description) {
    each(&Observer::handler_failed, form, handler, number, description);
}
void Observers::script_error(std::string_view message) {
    each(&Observer::script_error, message);
}
void Observers::unwound() {
    each(&Observer::unwound);
}

void TextPrinter::form_shown(const Form& form) {
    out_ << describe_form(form) << std::flush;
    // Records the baseline, so the next waiting call prints only what the form's first action
    // changes.
    seen_[&form] = seen(form);
}

void TextPrinter::form_resumed(const Form& form) {
    out_ << "=== back to " << form.Name() << "\n" << std::flush;
    print_changes(form);
}

void TextPrinter::waiting(const Form& form) {
    print_changes(form);
}

void TextPrinter::form_unloaded(const Form& form) {
    // What the last action changed before the form went (the text typed before Enter
    // pressed OK).
    if (seen_.count(&form)) print_changes(form);
    // Unloaded forms keep no record in seen_.
    seen_.erase(&form);
    out_ << "--- " << form.Name() << " unloaded\n" << std::flush;
}

void TextPrinter::action(const Action& action) {
    // Box answers are printed with their box.
    if (!action.targets_form() && !action.global()) return;
    out_ << "> " << action.to_string() << "\n" << std::flush;
}

void TextPrinter::box(const ShownBox& box) {
    // A message box line gives the text, title, icon, buttons and answer. An input box line gives
    // the offered text and the entered text, or cancelled when input holds no value.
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
