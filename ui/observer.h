#pragma once
// The observer hook: the runtime tells an observer of every form shown, resumed and
// unloaded, every action taken, every box shown with its answer, every failure a handler
// let escape, and how a run ended, so that a person can follow a run. TextPrinter writes
// these as readable UTF-8 lines to a stream:
//
//   === BComDlg "Tessark（測量）"
//       OK [OK] (default)
//       ...
//   > click BComDlg.OK
//   ! msgbox "作図完了 !" [title "Tessark", information, OK] -> OK
//   --- frmPict unloaded
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "ui/runtime.h"
#include "ui/script.h"

namespace ui {

class Observer {
  public:
    virtual ~Observer() = default;
    // A form is on screen (after Load, Resize, Activate and the first focus).
    virtual void form_shown(const Form& /*form*/) {}
    // A form is active again after a dialog it opened closed.
    virtual void form_resumed(const Form& /*form*/) {}
    virtual void form_unloaded(const Form& /*form*/) {}
    // An action of the driver, before it is carried out.
    virtual void action(const Action& /*action*/) {}
    // A message or input box, once answered.
    virtual void box(const ShownBox& /*box*/) {}
    // A failure escaped a handler (the failure box follows).
    virtual void handler_failed(const Form& /*form*/, std::string_view /*handler*/, int /*number*/,
                                std::string_view /*description*/) {}
    virtual void script_error(std::string_view /*message*/) {}
    virtual void unwound() {}
};

// The form's caption and the main value of each shown control, one per line, indented.
std::string describe_form(const Form& form);

// Passes everything on to several observers, in the order they were added (null ones are
// skipped).
class Observers : public Observer {
  public:
    Observers(std::initializer_list<Observer*> observers);
    void form_shown(const Form& form) override;
    void form_resumed(const Form& form) override;
    void form_unloaded(const Form& form) override;
    void action(const Action& action) override;
    void box(const ShownBox& box) override;
    void handler_failed(const Form& form, std::string_view handler, int number,
                        std::string_view description) override;
    void script_error(std::string_view message) override;
    void unwound() override;

  private:
    std::vector<Observer*> observers_;
};

class TextPrinter : public Observer {
  public:
    explicit TextPrinter(std::ostream& out) : out_(out) {}
    void form_shown(const Form& form) override;
    void form_resumed(const Form& form) override;
    void form_unloaded(const Form& form) override;
    void action(const Action& action) override;
    void box(const ShownBox& box) override;
    void handler_failed(const Form& form, std::string_view handler, int number,
                        std::string_view description) override;
    void script_error(std::string_view message) override;
    void unwound() override;

  protected:
    std::ostream& out() { return out_; }

  private:
    std::ostream& out_;
};

}  // namespace ui
