#pragma once
// The scripted driver: user actions, one per line, that the modal loops and the boxes take
// in order. A script is read from text (Script::parse, Script::load) or built in C++
// (Script().click("BComDlg", "OK").answer_msgbox(ui::answer::kOk) ...).
//
// Format (UTF-8; a byte-order mark in front is skipped). Blank lines and lines whose first
// non-blank character is "#" are skipped; a "#" outside quotes ends a line's action. Words are
// separated by blanks; a text is written in double quotes with the escapes \" \\ \n \r \t \xHH, or
// bare when it has no blank, quote or "#". FORM.CONTROL addresses a control of the form on top;
// forms and controls are named as in the program (letters, digits, "_").
//
//   set FORM.CONTROL "text"        replace the text of a text box or editable combo box
//   type FORM.CONTROL "keys"       focus the control, then type the keys (key text of
//                                  keys.h: "1.5{ENTER}", "^{HOME}"); each character goes
//                                  through KeyPress; keys go wherever the focus is
//   keys FORM "keys"               type keys into the control that has the focus
//   choose FORM.CONTROL "item"     choose a list, combo or file list item by its text
//   check FORM.CONTROL 0|1         set a check box (clicking it when it differs)
//   tab FORM.CONTROL "caption"     select the tab with that caption
//   drive FORM.CONTROL "/"         choose a drive
//   folder FORM.CONTROL "path"     open a folder (absolute, or relative to the shown one)
//   file FORM.CONTROL "name"       choose a file of a file list
//   click FORM.CONTROL [ROW COL]   click a button, check box, label or picture; with ROW
//                                  and COL, a grid cell
//   dblclick FORM.CONTROL ROW COL  double-click a grid cell
//   scroll FORM.CONTROL ROW        scroll a grid (its scroll bar or the wheel) so that ROW
//                                  is its top row
//   focus FORM.CONTROL             give a control the focus
//   select FORM.CONTROL START LEN  select LEN characters of a text box from START (0 the
//                                  first; LEN 0 puts the caret there), as the mouse does
//   close FORM                     the window's close box (QueryUnload, then Unload)
//   resize FORM WIDTH HEIGHT       resize a sizable form's client area (twips)
//   answer msgbox BUTTON           answer the message box shown now: OK, Cancel, Abort,
//                                  Retry, Ignore, Yes or No
//   expect msgbox "text" BUTTON    the same, after checking the box's text
//   answer input "text"            answer the input box shown now
//   expect input "prompt" "text"   the same, after checking its prompt
//   cancel input                   cancel the input box
//   cursor X Y                     move the mouse (screen pixels)
//   colour N | colour cancel       what the host's colour dialog answers the next time it
//                                  opens: colour number N, or closed without a choice
//                                  (the host asks Runtime::take_host_colour)
//   call NAME                      run the hook registered under NAME (Runtime::on_call),
//                                  e.g. call urgent-exit
//
// A malformed line is a ScriptParseError naming the source and the line.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen/screen.h"

namespace ui {

class Form;
class Runtime;
struct ShownBox;

struct Action {
    enum class Kind {
        kSet,
        kType,
        kKeys,
        kChoose,
        kCheck,
        kTab,
        kDrive,
        kFolder,
        kFile,
        kClick,
        kDblClick,
        kScroll,
        kFocus,
        kSelect,
        kClose,
        kResize,
        kAnswerMsgBox,
        kExpectMsgBox,
        kAnswerInput,
        kExpectInput,
        kCancelInput,
        kCursor,
        kColour,
        kCall,
    };
    Kind kind = Kind::kClick;
    std::string form;
    std::string control;
    std::string text;   // set/type/keys/choose/tab/drive/folder/file/expect texts, hook name
    std::string text2;  // expect input: the answer
    int a = 0;          // check value, row, width, x, message box answer, selection start, top row,
                        // colour number
    int b = 0;          // col, height, y, selection length; 1 for a colour dialog cancelled
    bool cell = false;  // click with a grid cell
    std::string origin;  // where it came from: "demo.txt:12", "action 3"

    // The action as a line of the script format, and the word that line starts with.
    std::string to_string() const;
    std::string verb() const;
    bool operator==(const Action& o) const;
    // Actions that target a form (all but boxes, cursor, colour and call).
    bool targets_form() const;
    // Actions carried out whatever waits, a form or a box: the mouse moves, the host's
    // colour answers and host calls.
    bool global() const;

    // The host's colour dialog answering colour `number`; nullopt: closed without a choice.
    static Action colour_answer(std::optional<int> number);
};

// What waits for the driver's next action: the form on top, or a message or input box.
struct Waiting {
    const Form* form = nullptr;     // the form on top; null while a box waits
    const ShownBox* box = nullptr;  // the box that waits for its answer
};

// Where the modal loops take the user's actions from: a script, or a person (the Qt front
// end of gui/), who needs to know what waits and where the mouse really is.
class Driver {
  public:
    virtual ~Driver() = default;
    // The next action, or nullopt when there is none left.
    virtual std::optional<Action> next() = 0;
    // The next action for what waits; a script needs not know and takes its next line.
    virtual std::optional<Action> next_for(const Waiting& /*waiting*/) { return next(); }
    // The mouse position on the real screen (pixels) while a person drives; nullopt keeps
    // the runtime's own cursor, which the script's "cursor" action moves.
    virtual std::optional<platform::screen::Point> live_cursor() { return std::nullopt; }
    // The runtime starts and stops taking actions from this driver.
    virtual void attached(Runtime& /*runtime*/) {}
    virtual void detached(Runtime& /*runtime*/) {}
    // Code yielded to pending messages (DoEvents): a person's windows repaint.
    virtual void yielded() {}
    // Long work goes on (`done` of `total` steps of what `what` names): a person sees that
    // it does and how far, and the windows repaint meanwhile. No action is taken here.
    virtual void working(std::string_view /*what*/, size_t /*done*/, size_t /*total*/) {}
};

class ScriptParseError : public std::runtime_error {
  public:
    ScriptParseError(const std::string& message, int line)
        : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

  private:
    int line_;
};

class Script : public Driver {
  public:
    Script() = default;
    // Reads a script; `source` names it in errors and origins.
    static Script parse(std::string_view text, const std::string& source = "script");
    // Reads a script file; a file that cannot be read, or one larger than kMaxScriptBytes,
    // is a ScriptParseError (line 0).
    static Script load(const std::string& path);
    static constexpr size_t kMaxScriptBytes = size_t{64} << 20;

    Script& set(std::string form, std::string control, std::string text);
    Script& type(std::string form, std::string control, std::string keys);
    Script& keys(std::string form, std::string keys);
    Script& choose(std::string form, std::string control, std::string item);
    Script& check(std::string form, std::string control, int value);
    Script& tab(std::string form, std::string control, std::string caption);
    Script& drive(std::string form, std::string control, std::string drive);
    Script& folder(std::string form, std::string control, std::string path);
    Script& file(std::string form, std::string control, std::string name);
    Script& click(std::string form, std::string control);
    Script& click(std::string form, std::string control, int row, int col);
    Script& dblclick(std::string form, std::string control, int row, int col);
    Script& scroll(std::string form, std::string control, int top_row);
    Script& focus(std::string form, std::string control);
    Script& select(std::string form, std::string control, int start, int length);
    Script& close(std::string form);
    Script& resize(std::string form, int width, int height);
    Script& answer_msgbox(int answer);
    Script& expect_msgbox(std::string text, int answer);
    Script& answer_input(std::string text);
    Script& expect_input(std::string prompt, std::string text);
    Script& cancel_input();
    Script& cursor(int x, int y);
    // The host's colour dialog answers colour `number` when it next opens; nullopt: it is
    // closed without a choice.
    Script& colour(std::optional<int> number);
    Script& call(std::string hook);
    // Appends an action as it is (checked like a parsed one).
    Script& add(Action action);

    std::optional<Action> next() override;
    const std::vector<Action>& actions() const { return actions_; }
    // How many actions were taken; whether all were.
    size_t position() const { return position_; }
    bool done() const { return position_ >= actions_.size(); }
    void rewind() { position_ = 0; }
    // The whole script in the text format (parse reads it back to the same actions).
    std::string text() const;

  private:
    std::vector<Action> actions_;
    size_t position_ = 0;
};

// The name of a message box answer in scripts ("OK", "Yes" ...), and back (case ignored;
// 0 for an unknown name).
std::string answer_name(int answer);
int answer_from_name(std::string_view name);

}  // namespace ui
