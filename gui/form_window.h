#pragma once
// One form of the dialog runtime as a real window: every control becomes its natural widget
// at its place and size (twips of the form, through the runtime's twips per pixel; a form
// larger than the screen's available area is shown smaller, so that all of it fits), and
// refresh() reads the form again after each action — captions, texts, lists, enabled and
// visible states, the focus — since handlers change them all. The window only reads the
// form: what the person does with it comes back as the same actions a script holds
// (click, type, choose, check, tab, folder, file, select, close, resize ...), handed to the
// session, which gives them to the runtime. Keys never edit a widget directly: each key
// becomes a "type" action for the control the form says has the focus, so every keystroke
// passes the form's KeyPress handlers as it would on the original platform.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/units.h"
#include "ui/ui.h"

namespace gui {

class FormWindow;

// The widget of one control, refreshed from it.
class ControlView {
  public:
    ControlView(FormWindow& window, const ui::Control& control, QWidget* widget);
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    const ui::Control& control() const { return control_; }
    QWidget* widget() const { return widget_; }
    // Where the controls this one contains are placed (frames, tab controls).
    virtual QWidget* child_area() const { return nullptr; }
    // The widget that takes the keyboard focus when the control has it.
    virtual QWidget* focus_widget() const { return widget_; }

    // Reads the control again: place, size, font, visible and enabled states, and what the
    // kind shows.
    void refresh();
    // A view that paints a large picture a slice at a time: whether it is still at it, and
    // the rest painted now.
    virtual bool painting() const { return false; }
    virtual void finish_painting() {}

  protected:
    virtual void refresh_kind() = 0;
    // An action on this control (form and control filled in) handed to the session.
    ui::Action action(ui::Action::Kind kind) const;
    void act(ui::Action action) const;
    const Metrics& metrics() const;

    FormWindow& window_;

  private:
    const ui::Control& control_;
    QWidget* widget_;
    QRect geometry_;
    std::string font_name_;
    double font_size_ = -1;
    double font_twips_per_pixel_ = -1;
};

class FormWindow : public QWidget {
  public:
    using Act = std::function<void(ui::Action)>;

    FormWindow(const ui::Form& form, const Metrics& metrics, Act act);
    ~FormWindow() override;

    const ui::Form& form() const { return form_; }
    const Metrics& metrics() const { return metrics_; }

    // Reads the whole form again; places the window where the form says when the form
    // moved it, and gives the keyboard focus to the control the form has focused.
    void refresh();
    // Whether a picture of the window is still being painted; the rest of it painted now.
    bool painting() const;
    void finish_painting();
    // The person acted.
    void act(ui::Action action) const;
    // A key pressed in this window, as key text, for the form (the session hands it to the
    // control that has the focus when the runtime takes it).
    void key(const std::string& key_text) const;
    // The widget of a control (also found by its object name, the control's name).
    QWidget* widget_of(std::string_view control) const;
    const std::vector<std::unique_ptr<ControlView>>& views() const { return views_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void place();
    ControlView* view_of(const ui::Control* control) const;

    const ui::Form& form_;
    Metrics base_metrics_;  // the screen's: where the form is placed
    Metrics metrics_;       // the window's: the screen's, or smaller where it would not fit
    bool fitted_ = false;
    Act act_;
    std::vector<std::unique_ptr<ControlView>> views_;
    std::optional<QPoint> placed_at_;
    QSize client_size_;
    bool applying_size_ = false;
};

// Makes the view of a control of any kind the runtime has.
std::unique_ptr<ControlView> make_view(FormWindow& window, const ui::Control& control,
                                       QWidget* parent);

}  // namespace gui
