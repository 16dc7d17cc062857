#pragma once
// The observer hook: the runtime tells an observer of every form shown, resumed and
// unloaded, every action taken, every time a form waits for the next action, every box
// shown with its answer, every failure a handler let escape, and how a run ended, so that
// a person can follow a run. TextPrinter writes these as readable UTF-8 lines to a stream:
// a form in full when it is shown, and after each action the values the action changed
// (texts, list choices, checks, tabs, the grid's current cell, labels a handler rewrote,
// controls shown or hidden):
//
//   === frmPict "STEP 4/5  回転角・用紙・縮尺  設定"
//       Label1: "回 転 角 ＝"
//       txtKaiten: "0" (focus)
//       ...
//   > choose frmPict.LstPaper "A3"
//       LstPaper: "A3" (item 4 of 5)
//       Label3: "最大縮尺 1 / 230"
//   ! msgbox "作図完了 !" [title "Tessark", information, OK] -> OK
//   --- frmPict unloaded
#include <initializer_list>
#include <iosfwd>
#include <map>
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
    // The form on top is about to take the next action: what the last one started (its
    // handlers, the keys it typed) has run.
    virtual void waiting(const Form& /*form*/) {}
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

// Every control of the form, shown or not, one per line: name, kind and caption (the tabs'
// captions for a tab control), with the tab page or frame it sits on and whether it starts
// hidden or disabled. For script writers: the names the actions use.
//
//   frmPict "STEP 4/5  回転角・用紙・縮尺  設定"
//       Label1        label         "回 転 角 ＝"
//       txtKaiten     text box
//       Check1        check box     "条件1"  (on tab "条件1" of tabPlot)
std::string list_controls(const Form& form);

// Passes everything on to several observers, in the order they were added (null ones are
// skipped).
class Observers : public Observer {
  public:
    Observers(std::initializer_list<Observer*> observers);
    void form_shown(const Form& form) override;
    void form_resumed(const Form& form) override;
    void form_unloaded(const Form& form) override;
    void action(const Action& action) override;
    void waiting(const Form& form) override;
    void box(const ShownBox& box) override;
    void handler_failed(const Form& form, std::string_view handler, int number,
                        std::string_view description) override;
    void script_error(std::string_view message) override;
    void unwound() override;

  private:
    // Calls the same member of every observer with the same arguments.
    template <class... Params, class... Args>
    void each(void (Observer::*call)(Params...), const Args&... args) {
        for (Observer* o : observers_)
            (o->*call)(args...);
    }

    std::vector<Observer*> observers_;
};

class TextPrinter : public Observer {
  public:
    explicit TextPrinter(std::ostream& out) : out_(out) {}
    void form_shown(const Form& form) override;
    void form_resumed(const Form& form) override;
    void form_unloaded(const Form& form) override;
    void action(const Action& action) override;
    void waiting(const Form& form) override;
    void box(const ShownBox& box) override;
    void handler_failed(const Form& form, std::string_view handler, int number,
                        std::string_view description) override;
    void script_error(std::string_view message) override;
    void unwound() override;

  protected:
    std::ostream& out() { return out_; }

  private:
    // What a form showed when it was last printed: its caption and each control's line
    // (empty for a control not shown).
    struct Seen {
        std::string caption;
        std::map<std::string, std::string> lines;
    };
    static Seen seen(const Form& form);
    // Prints what changed on the form since it was last printed, and remembers it anew.
    void print_changes(const Form& form);

    std::ostream& out_;
    std::map<const Form*, Seen> seen_;
};

}  // namespace ui
