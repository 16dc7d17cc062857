/*
 * Implements the plain controls' properties, key handling and observer descriptions. Setters check
 * their value, raising the run-time errors of control.h or the invalid-call error, then change
 * state and fire the event through raise, which does nothing unless a handler is attached and the
 * form is loaded. Text box selections count characters and become UTF-8 byte offsets only when the
 * text is read or cut. The list controls share insertion and removal helpers that keep the chosen
 * index on the same item. The default and cancel buttons are recorded on the form rather than on
 * the button.
 */
#include "ui/controls.h"

#include <algorithm>

#include "platform/runtime/error.h"
#include "ui/form.h"

namespace ui {

namespace {
// The length limit passed to quote for texts in descriptions.
constexpr size_t kDescribeChars = 60;

// Keeps an index within 0 .. count - 1, and gives 0 for an empty list; from -1 (nothing chosen)
// both Up (-2) and Down (0) land on 0.
int clamp_index(int v, int count) {
    return std::clamp(v, 0, std::max(0, count - 1));
}

// A key that types a character into a text (not a control character such as Backspace).
bool types_character(int key_ascii) {
    // Leaves out the control characters below space and DEL (0x7F), and anything past the last
    // Unicode code point.
    return key_ascii >= 0x20 && key_ascii != 0x7F && key_ascii <= 0x10FFFF;
}
}  // namespace

// --- Label -----------------------------------------------------------------------------

std::string Label::describe() const {
    // An empty caption gives an empty description, which leaves the label out of the form's
    // description.
    return caption_.empty() ? "" : quote(caption_, 80);
}

// --- CommandButton -------------------------------------------------------------------------

CommandButton::~CommandButton() = default;

bool CommandButton::Default() const {
    // Compared by address with the form's one default button; a button on no form is never the
    // default.
    return Parent() && Parent()->default_button_ == this;
}

void CommandButton::SetDefault(bool v) {
    if (!Parent()) return;
    // Setting true takes the place of the form's previous default; clearing only touches the form
    // when this button holds the place, so clearing another button leaves it alone.
    if (v)
        Parent()->default_button_ = this;
    else if (Default())
        Parent()->default_button_ = nullptr;
}

bool CommandButton::Cancel() const {
    return Parent() && Parent()->cancel_button_ == this;
}

void CommandButton::SetCancel(bool v) {
    if (!Parent()) return;
    if (v)
        Parent()->cancel_button_ = this;
    else if (Cancel())
        Parent()->cancel_button_ = nullptr;
}

std::string CommandButton::describe() const {
    std::string s = "[" + caption_ + "]";
    // usable() also counts a disabled or hidden container, so a button inside a disabled frame
    // shows as disabled too.
    if (!usable()) s += " (disabled)";
    if (Default()) s += " (default)";
    if (Cancel()) s += " (cancel)";
    return s;
}

void CommandButton::on_char(int key_ascii) {
    if (key_ascii == key::kSpace) press();
}

// --- TextBox -------------------------------------------------------------------------------

int TextBox::length() const {
    // The length in characters, not bytes; selection positions use the same unit.
    return static_cast<int>(utf8_length(text_));
}

void TextBox::SetText(std::string v) {
    // An equal text changes nothing: the selection stays and Change does not fire.
    if (v == text_) return;
    text_ = std::move(v);
    sel_start_ = 0;
    sel_length_ = 0;
    raise("Change", Change);
}

void TextBox::SetSelStart(int v) {
    if (v < 0) raise_error(err::kInvalidProperty, "SelStart");
    // A caret past the end is moved to the end, and the selection is emptied, so SelStart must be
    // set before SelLength.
    sel_start_ = std::min(v, length());
    sel_length_ = 0;
}

void TextBox::SetSelLength(int v) {
    if (v < 0) raise_error(err::kInvalidProperty, "SelLength");
    // Clamped to what is left after the caret: for "hello" with SelStart 3, SelLength 10 becomes
    // 2.
    sel_length_ = std::min(v, length() - sel_start_);
}

std::string TextBox::SelText() const {
    // Character positions become byte offsets into the UTF-8 text before cutting.
    size_t from = utf8_offset(text_, sel_start_);
    size_t to = utf8_offset(text_, sel_start_ + sel_length_);
    return text_.substr(from, to - from);
}

void TextBox::SetSelText(const std::string& v) {
    replace_selection(v);
}

void TextBox::replace_selection(const std::string& s) {
    size_t from = utf8_offset(text_, sel_start_);
    size_t to = utf8_offset(text_, sel_start_ + sel_length_);
    std::string next = text_.substr(0, from) + s + text_.substr(to);
    // The caret ends after the inserted text: "abc" with SelStart 1 and SelLength 1, replaced by
    // "XY", gives "aXYc" with the caret at 3.
    int caret = sel_start_ + static_cast<int>(utf8_length(s));
    // Deleting an empty selection leaves the text equal, so Change fires only on a real change.
    bool changed = next != text_;
    text_ = std::move(next);
    sel_start_ = caret;
    sel_length_ = 0;
    if (changed) raise("Change", Change);
}

void TextBox::on_char(int key_ascii) {
    // A locked box takes no typing; caret keys still work through on_key.
    if (locked_) return;
    if (key_ascii == key::kBack) {
        // With nothing selected, Backspace selects the character before the caret and deletes it;
        // at the start it does nothing.
        if (sel_length_ == 0) {
            if (sel_start_ == 0) return;
            --sel_start_;
            sel_length_ = 1;
        }
        replace_selection("");
    } else if (key_ascii == key::kReturn) {
        // Enter types CR LF only in a multi-line box; a single-line box ignores it here.
        if (multi_line_) replace_selection("\r\n");
    } else if (types_character(key_ascii)) {
        replace_selection(utf8_encode(static_cast<char32_t>(key_ascii)));
    }
}

void TextBox::on_key(const KeyStroke& k) {
    int n = length();
    switch (k.code) {
        case key::kLeft:
            // With a selection, Left collapses it to its start instead of moving; SetSelStart
            // empties the selection either way.
            SetSelStart(std::max(0, sel_start_ - (sel_length_ > 0 ? 0 : 1)));
            break;
        case key::kRight:
            // With a selection, Right moves to its end; without one, one character on, never past
            // the end.
            SetSelStart(std::min(n, sel_start_ + std::max(sel_length_, 1)));
            break;
        case key::kHome:
            SetSelStart(0);
            break;
        case key::kEnd:
            SetSelStart(n);
            break;
        case key::kDelete:
            // Delete is the only key here that a locked box refuses.
            if (locked_) return;
            // With nothing selected, Delete takes the character after the caret; at the end it
            // does nothing.
            if (sel_length_ == 0) {
                if (sel_start_ >= n) return;
                sel_length_ = 1;
            }
            replace_selection("");
            break;
        default:
            break;
    }
}

std::string TextBox::describe() const {
    return quote(text_, kDescribeChars);
}

// --- CheckBox ------------------------------------------------------------------------------

void CheckBox::SetValue(int v) {
    // Values outside 0 .. 2 raise error 380, which keeps the index into the marks of describe in
    // range.
    if (v < 0 || v > 2) raise_error(err::kInvalidProperty, Name() + ".Value");
    if (v == value_) return;
    value_ = v;
    raise("Click", Click);
}

void CheckBox::on_char(int key_ascii) {
    if (key_ascii == key::kSpace) toggle();
}

std::string CheckBox::describe() const {
    static constexpr const char* kMarks[] = {"[ ]", "[x]", "[-]"};
    return std::string(kMarks[value_]) + " " + caption_;
}

// --- ListControl, ListBox, ComboBox --------------------------------------------------------

const std::string& ListControl::List(int index) const {
    if (index < 0 || index >= ListCount())
        raise_error(err::kInvalidIndex, Name() + ".List(" + std::to_string(index) + ")");
    return items_[static_cast<size_t>(index)];
}

void ListControl::SetListIndex(int v) {
    if (v < -1 || v >= ListCount())
        raise_error(err::kInvalidProperty, Name() + ".ListIndex = " + std::to_string(v));
    // Only a change fires Click; -1 chooses nothing.
    if (v == list_index_) return;
    list_index_ = v;
    // Runs before Click, so a combo box's Text already shows the new item when the handler reads
    // it.
    index_changed();
    raise("Click", Click);
}

std::string ListControl::chosen_item() const {
    return list_index_ >= 0 ? items_[static_cast<size_t>(list_index_)] : std::string();
}

int ListControl::find_item(std::string_view text) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == text) return static_cast<int>(i);
    return -1;
}

void ListControl::on_key(const KeyStroke& k) {
    int n = ListCount();
    // An empty list ignores the keys; other keys return without touching the choice.
    if (n == 0) return;
    int i = list_index_;
    switch (k.code) {
        case key::kUp:
            i = clamp_index(i - 1, n);
            break;
        case key::kDown:
            i = clamp_index(i + 1, n);
            break;
        case key::kHome:
        case key::kPageUp:
            i = 0;
            break;
        case key::kEnd:
        case key::kPageDown:
            i = n - 1;
            break;
        default:
            return;
    }
    SetListIndex(i);
}

namespace {
void insert_item(std::vector<std::string>& items, int& list_index, std::string item, int index,
                 const std::string& name) {
    int n = static_cast<int>(items.size());
    if (index < -1 || index > n)
        raise_error(platform::runtime::err::kInvalidCall,
                    name + ".AddItem " + std::to_string(index));
    // Both -1 and ListCount append at the end.
    if (index == -1) index = n;
    items.insert(items.begin() + index, std::move(item));
    // Moves the chosen index along with its item: chosen 2, insert at 1, chosen becomes 3; -1
    // (nothing chosen) never moves.
    if (list_index >= index) ++list_index;
}

// Removes an item; true when the chosen item was the one removed.
bool erase_item(std::vector<std::string>& items, int& list_index, int index,
                const std::string& name) {
    if (index < 0 || index >= static_cast<int>(items.size()))
        raise_error(platform::runtime::err::kInvalidCall,
                    name + ".RemoveItem " + std::to_string(index));
    items.erase(items.begin() + index);
    // Removing the chosen item leaves nothing chosen, and Click does not fire.
    if (list_index == index) {
        list_index = -1;
        return true;
    }
    if (list_index > index) --list_index;
    return false;
}

std::string describe_list(const ListControl& l, std::string_view text) {
    std::string s = quote(text, kDescribeChars);
    if (l.ListIndex() >= 0)
        s += " (item " + std::to_string(l.ListIndex() + 1) + " of " +
             std::to_string(l.ListCount()) + ")";
    else
        s += " (" + std::to_string(l.ListCount()) + " items, none chosen)";
    return s;
}
}  // namespace

void ListBox::AddItem(std::string item, int index) {
    insert_item(items_, list_index_, std::move(item), index, Name());
}

void ListBox::RemoveItem(int index) {
    erase_item(items_, list_index_, index, Name());
}

void ListBox::Clear() {
    // Empties the list without firing Click.
    items_.clear();
    list_index_ = -1;
}

std::string ListBox::Text() const {
    return chosen_item();
}

std::string ListBox::describe() const {
    return describe_list(*this, Text());
}

void ComboBox::AddItem(std::string item, int index) {
    insert_item(items_, list_index_, std::move(item), index, Name());
}

void ComboBox::RemoveItem(int index) {
    // A drop-down list's text must be its chosen item's, so it is emptied with that item; an
    // editable box keeps the typed text.
    if (erase_item(items_, list_index_, index, Name()) && !editable()) text_.clear();
}

void ComboBox::Clear() {
    items_.clear();
    list_index_ = -1;
    text_.clear();
}

void ComboBox::SetText(std::string v) {
    if (!editable()) {
        int i = find_item(v);
        // A drop-down list takes only an item's exact text, and goes through SetListIndex, so
        // index_changed sets the text and Click fires.
        if (i < 0) raise_error(err::kReadOnlyText, Name() + ".Text = " + quote(v));
        SetListIndex(i);
        return;
    }
    if (v == text_) return;
    text_ = std::move(v);
    // The typed text chooses the matching item, or -1, directly, without firing Click.
    list_index_ = find_item(text_);
    raise("Change", Change);
}

void ComboBox::index_changed() {
    // Keeps the text equal to the chosen item; -1 empties it.
    text_ = chosen_item();
}

void ComboBox::on_char(int key_ascii) {
    if (!editable()) return;
    // The box holds no caret of its own: a typed character goes at the end, Backspace takes
    // the last character away.
    if (key_ascii == key::kBack) {
        if (text_.empty()) return;
        std::string v = text_;
        // Takes the last character away, however many bytes it has; through SetText, so Change
        // fires and the chosen item follows.
        v.erase(utf8_offset(v, utf8_length(v) - 1));
        SetText(std::move(v));
    } else if (types_character(key_ascii)) {
        SetText(text_ + utf8_encode(static_cast<char32_t>(key_ascii)));
    }
}

std::string ComboBox::describe() const {
    return describe_list(*this, text_);
}

// --- TabControl ----------------------------------------------------------------------------

void TabControl::SetTabs(int n) {
    if (n < 1) raise_error(err::kInvalidProperty, Name() + ".Tabs = " + std::to_string(n));
    // Existing captions stay; new tabs get empty ones.
    captions_.resize(static_cast<size_t>(n));
    // A current tab past the new end moves to the last tab without firing Click; state_changed
    // lets the form re-check the focus.
    if (tab_ >= n) {
        tab_ = n - 1;
        state_changed();
    }
}

const std::string& TabControl::TabCaption(int index) const {
    if (index < 0 || index >= Tabs())
        raise_error(err::kInvalidIndex, Name() + ".TabCaption(" + std::to_string(index) + ")");
    return captions_[static_cast<size_t>(index)];
}

void TabControl::SetTabCaption(int index, std::string caption) {
    // Called only for its range check, error 381.
    TabCaption(index);
    captions_[static_cast<size_t>(index)] = std::move(caption);
}

void TabControl::SetTab(int index) {
    if (index < 0 || index >= Tabs())
        raise_error(err::kInvalidProperty, Name() + ".Tab = " + std::to_string(index));
    if (index == tab_) return;
    int previous = tab_;
    tab_ = index;
    // The form re-checks the focus for the new page before the Click handler runs; Click gets the
    // previous tab.
    state_changed();
    raise("Click", Click, previous);
}

int TabControl::find_tab(std::string_view caption) const {
    for (size_t i = 0; i < captions_.size(); ++i)
        if (captions_[i] == caption) return static_cast<int>(i);
    return -1;
}

void TabControl::Place(int index, Control& control) {
    // Checks the index before anything changes, so a bad page leaves the control where it was.
    TabCaption(index);
    control.SetContainer(*this);
    control.tab_page_ = index;
    // The control may now be hidden, so the form re-checks the focus.
    state_changed();
}

bool TabControl::child_shown(const Control& child) const {
    // A child on no page (tab_page_ -1) is shown whenever the tab control is.
    return shown() && (child.tab_page_ < 0 || child.tab_page_ == tab_);
}

void TabControl::on_key(const KeyStroke& k) {
    // Left and Right step one tab and stop at the ends, without wrapping.
    if (k.code == key::kLeft && tab_ > 0) SetTab(tab_ - 1);
    if (k.code == key::kRight && tab_ + 1 < Tabs()) SetTab(tab_ + 1);
}

std::string TabControl::describe() const {
    // Tab numbers start at 1 for the observer: the second of 3 reads "(2 of 3)".
    return "tab " + quote(captions_[static_cast<size_t>(tab_)]) + " (" + std::to_string(tab_ + 1) +
           " of " + std::to_string(Tabs()) + ")";
}

}  // namespace ui
