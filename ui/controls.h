#pragma once
// The plain controls: label, command button, text box (single- and multi-line, key-press
// filtering, selection), check box, frame, list box, combo box (drop-down list and
// editable) and tab control. Properties read as Name() and write as SetName(value); setting
// a property that the user could change fires the event the user's change would fire
// (Text -> Change, ListIndex -> Click, Value -> Click, Tab -> Click), as the system's code
// relies on.
#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

// Colours are 24-bit numbers with red in the low byte: RGB(r, g, b) = r + 256 g + 65536 b.
constexpr long RGB(int r, int g, int b) {
    return static_cast<long>(r & 0xFF) | (static_cast<long>(g & 0xFF) << 8) |
           (static_cast<long>(b & 0xFF) << 16);
}

namespace align {
constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kCenter = 2;
}  // namespace align

class Label : public Control {
  public:
    using Control::Control;
    const char* kind_name() const override { return "label"; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v) { caption_ = std::move(v); }
    int Alignment() const { return alignment_; }
    void SetAlignment(int v) { alignment_ = v; }
    std::string describe() const override;

    Event<> Click;
    // The user's click (the driver).
    void user_click() { raise("Click", Click); }

  private:
    std::string caption_;
    int alignment_ = align::kLeft;
};

class CommandButton : public Control {
  public:
    using Control::Control;
    ~CommandButton() override;
    const char* kind_name() const override { return "button"; }
    bool focusable() const override { return true; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v) { caption_ = std::move(v); }
    // The default button is pressed by Enter, the cancel button by Esc; one of each per
    // form (setting one clears the form's previous one).
    bool Default() const;
    void SetDefault(bool v);
    bool Cancel() const;
    void SetCancel(bool v);
    // Pressing the button in code (Value = True): fires Click.
    void SetValue(bool v) {
        if (v) press();
    }
    std::string describe() const override;

    Event<> Click;
    void press() { raise("Click", Click); }

  protected:
    void on_char(int key_ascii) override;

  private:
    std::string caption_;
};

class TextBox : public Control {
  public:
    using Control::Control;
    const char* kind_name() const override { return "text box"; }
    bool focusable() const override { return true; }

    const std::string& Text() const { return text_; }
    // Replaces the text (caret at the end, nothing selected); Change fires if it differs.
    void SetText(std::string v);
    // Selection, in characters.
    int SelStart() const { return sel_start_; }
    int SelLength() const { return sel_length_; }
    void SetSelStart(int v);
    void SetSelLength(int v);
    std::string SelText() const;
    // Replaces the selection with `v` (Change fires).
    void SetSelText(const std::string& v);
    bool MultiLine() const { return multi_line_; }
    void SetMultiLine(bool v) { multi_line_ = v; }
    // 0 none, 1 horizontal, 2 vertical, 3 both.
    int ScrollBars() const { return scroll_bars_; }
    void SetScrollBars(int v) { scroll_bars_ = v; }
    bool Locked() const { return locked_; }
    void SetLocked(bool v) { locked_ = v; }
    std::string describe() const override;

    Event<> Change;

  protected:
    void on_char(int key_ascii) override;
    void on_key(const KeyStroke& k) override;

  private:
    void replace_selection(const std::string& s);
    int length() const;

    std::string text_;
    int sel_start_ = 0;
    int sel_length_ = 0;
    bool multi_line_ = false;
    int scroll_bars_ = 0;
    bool locked_ = false;
};

class CheckBox : public Control {
  public:
    using Control::Control;
    const char* kind_name() const override { return "check box"; }
    bool focusable() const override { return true; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v) { caption_ = std::move(v); }
    // 0 unchecked, 1 checked, 2 greyed; Click fires when it changes.
    int Value() const { return value_; }
    void SetValue(int v);
    std::string describe() const override;

    Event<> Click;
    // The user's click: checked becomes unchecked, anything else checked.
    void toggle() { SetValue(value_ == 1 ? 0 : 1); }

  protected:
    void on_char(int key_ascii) override;

  private:
    std::string caption_;
    int value_ = 0;
};

// A frame groups controls: hiding or disabling it hides or disables them.
class Frame : public Control {
  public:
    using Control::Control;
    const char* kind_name() const override { return "frame"; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string v) { caption_ = std::move(v); }

  private:
    std::string caption_;
};

// Items and the chosen one, shared by list boxes, combo boxes and file lists.
class ListControl : public Control {
  public:
    using Control::Control;
    bool focusable() const override { return true; }
    int ListCount() const { return static_cast<int>(items_.size()); }
    // Item i; error 381 outside 0 .. ListCount - 1.
    const std::string& List(int index) const;
    // The chosen item's index, -1 for none; setting it fires Click when it changes.
    int ListIndex() const { return list_index_; }
    void SetListIndex(int v);
    // The index of the first item with exactly this text, -1 if none.
    int find_item(std::string_view text) const;
    const std::vector<std::string>& items() const { return items_; }

    Event<> Click;
    Event<> DblClick;

  protected:
    void on_key(const KeyStroke& k) override;
    virtual void index_changed() {}
    // The chosen item's text; empty when none is chosen.
    std::string chosen_item() const;
    std::vector<std::string> items_;
    int list_index_ = -1;
};

class ListBox : public ListControl {
  public:
    using ListControl::ListControl;
    const char* kind_name() const override { return "list box"; }
    // Adds an item at the end, or before `index`.
    void AddItem(std::string item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    // The chosen item's text; empty when none is chosen.
    std::string Text() const;
    std::string describe() const override;
};

namespace combo_style {
constexpr int kDropdownCombo = 0;  // editable text with a drop-down list
constexpr int kSimpleCombo = 1;    // editable text with a list always open
constexpr int kDropdownList = 2;   // no typing: the text is always the chosen item's
}  // namespace combo_style

class ComboBox : public ListControl {
  public:
    using ListControl::ListControl;
    const char* kind_name() const override {
        return style_ == combo_style::kDropdownList ? "drop-down list" : "combo box";
    }
    int Style() const { return style_; }
    void SetStyle(int v) { style_ = v; }
    bool editable() const { return style_ != combo_style::kDropdownList; }
    void AddItem(std::string item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    const std::string& Text() const { return text_; }
    // An editable box takes any text (Change fires, no item is chosen any more); a
    // drop-down list chooses the item of that text, and refuses others with error 383.
    void SetText(std::string v);
    std::string describe() const override;

    Event<> Change;

  protected:
    void on_char(int key_ascii) override;
    void index_changed() override;

  private:
    int style_ = combo_style::kDropdownCombo;
    std::string text_;
};

// A tab control with captioned tabs; controls are placed on one tab each and are shown
// only while their tab is the current one.
class TabControl : public Control {
  public:
    using Control::Control;
    const char* kind_name() const override { return "tab control"; }
    bool focusable() const override { return true; }
    int Tabs() const { return static_cast<int>(captions_.size()); }
    // Sets the number of tabs (new tabs have empty captions).
    void SetTabs(int n);
    const std::string& TabCaption(int index) const;
    void SetTabCaption(int index, std::string caption);
    int TabsPerRow() const { return tabs_per_row_; }
    void SetTabsPerRow(int v) { tabs_per_row_ = v; }
    // The current tab; setting it fires Click(PreviousTab) when it changes.
    int Tab() const { return tab_; }
    void SetTab(int index);
    // The index of the tab with this caption, -1 if none.
    int find_tab(std::string_view caption) const;
    // Puts a control on tab `index` of this control.
    void Place(int index, Control& control);
    std::string describe() const override;

    Event<int> Click;

  protected:
    bool child_shown(const Control& child) const override;
    void on_key(const KeyStroke& k) override;

  private:
    std::vector<std::string> captions_{""};
    int tab_ = 0;
    int tabs_per_row_ = 3;
};

}  // namespace ui
