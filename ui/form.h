#pragma once
// Form: the base class of every dialog. A form is a C++ class whose members are its
// controls and whose handlers carry the system's names; the lifecycle events are virtual
// functions a form overrides (Form_Load, Form_Activate, Form_Resize, Form_QueryUnload,
// Form_Unload). A form object is shown once: each show creates a new object
// (std::make_shared) and ShowModal (runtime.h) loads it afresh.
//
//   class frmHello : public ui::Form {
//   public:
//       ui::TextBox txtName{*this, "txtName"};
//       ui::CommandButton cmdOK{*this, "cmdOK"};
//       std::string result;
//       frmHello() : Form("frmHello") {
//           SetCaption("挨拶");
//           cmdOK.SetCaption("OK");
//           cmdOK.SetDefault(true);
//           cmdOK.Click = [this] { cmdOK_Click(); };
//       }
//       void Form_Load() override { txtName.SetText("名前"); }
//       void cmdOK_Click() {
//           result = txtName.Text();
//           Unload();
//       }
//   };
//   auto f = ui::ShowModal(std::make_shared<frmHello>());   // f->result after the loop
//
// Sizes are twips. Width and Height are the outer size; the client area (ScaleWidth,
// ScaleHeight) is smaller by a fixed border of kBorderWidth x kBorderHeight.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Control;
class CommandButton;
class Runtime;

// Why a form is being unloaded (the UnloadMode of Form_QueryUnload).
namespace unload_mode {
constexpr int kControlMenu = 0;  // the window's close box
constexpr int kCode = 1;         // Unload called by the program
}  // namespace unload_mode

class Form : public std::enable_shared_from_this<Form> {
  public:
    static constexpr double kBorderWidth = 120;   // left and right frame, twips
    static constexpr double kBorderHeight = 480;  // caption bar and frame, twips

    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v) { caption_ = std::move(v); }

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
    // The client area, twips (the form's own scale always starts at 0, 0).
    double ScaleWidth() const;
    double ScaleHeight() const;
    double ScaleLeft() const { return 0; }
    double ScaleTop() const { return 0; }
    void SetClientSize(double width, double height);
    // Whether the user may resize the window (the scripted "resize" action).
    bool Sizable() const { return sizable_; }
    void SetSizable(bool v) { sizable_ = v; }

    // Loaded: from the start of Form_Load to the unload. Visible: shown on the screen.
    bool Loaded() const { return state_ == State::kLoading || state_ == State::kShown; }
    bool Visible() const { return state_ == State::kShown; }
    bool WasShown() const { return state_ != State::kCreated; }

    // Unloads the form: Form_QueryUnload (mode kCode), Form_Unload, then the form is gone
    // and its modal loop ends as soon as control returns to it. False when a handler
    // cancelled. The handler that called it goes on running.
    bool Unload();

    // The control that has the focus, or null.
    Control* ActiveControl() const { return active_; }
    CommandButton* DefaultButton() const { return default_button_; }
    CommandButton* CancelButton() const { return cancel_button_; }

    // The controls in the order they were declared, and one by name (null if none).
    const std::vector<Control*>& controls() const { return controls_; }
    Control* control(std::string_view name) const;
    // The controls that take part in tabbing (focusable, TabStop), in tab order.
    std::vector<Control*> tab_order() const;

    // Lifecycle events, in the order they run on a show: Load, Resize, Activate (then the
    // first control in tab order gets the focus). Activate runs again whenever the form
    // becomes active after a dialog it opened closes. QueryUnload and Unload run on every
    // unload; setting Cancel non-zero keeps the form.
    virtual void Form_Load() {}
    virtual void Form_Resize() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(int& /*Cancel*/, int /*UnloadMode*/) {}
    virtual void Form_Unload(int& /*Cancel*/) {}

  private:
    friend class Control;
    friend class CommandButton;
    friend class Runtime;
    enum class State { kCreated, kLoading, kShown, kUnloaded };

    void add_control(Control* c);
    int tab_index_of(const Control* c) const;
    void set_tab_index(Control* c, int index);
    void remove_control(Control* c);
    void set_active(Control* c);
    void move_focus(int direction);
    void check_focus();
    void size_changed();
    bool unload_with(int mode);
    void drop_unloaded();  // unload without any handler (aborted loops)

    std::string name_;
    std::string caption_;
    double left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
    bool sizable_ = false;
    State state_ = State::kCreated;
    bool unloading_ = false;
    std::vector<Control*> controls_;
    std::vector<Control*> tab_list_;  // every control, in tab order
    Control* active_ = nullptr;
    CommandButton* default_button_ = nullptr;
    CommandButton* cancel_button_ = nullptr;
};

// The screen size in twips, as the active screen service reports it (dialogs centre on it).
double ScreenWidth();
double ScreenHeight();

}  // namespace ui
