#pragma once
// Keystrokes: the key codes the controls react to, and the reader of key texts such as
// "1.5{ENTER}" or "^{HOME}" that both the command's buttons (SendKeys) and the scripted
// driver (type, keys) use to press keys on the focused control.
//
// Key text: every character is one key press of that character; "~" is Enter. "+", "^"
// and "%" hold Shift, Ctrl and Alt for the next key, or for every key of a following
// "( ... )" group; groups nest at most 32 deep. A named key is written in braces: {ENTER}
// {TAB} {ESC} {BS} {DEL} {INS} {HOME} {END} {PGUP} {PGDN} {UP} {DOWN} {LEFT} {RIGHT}
// {F1}..{F12}, optionally with a repeat count ({DOWN 3}, at most 1000). A special character
// is pressed literally by bracing it: {+} {^} {%} {~} {(} {)} {{} {}}; any single character
// may be braced.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/utf8.h"

namespace ui {

namespace key {
constexpr int kBack = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
constexpr int kF1 = 112;
}  // namespace key

// One key press. `ch` is the character the key types (its code point; 13 for Enter, 8 for
// Backspace, 27 for Esc) or 0 for a key that types nothing (arrows, Home, F1 ...); `code`
// is the key code for those (key::...), and for typing keys the character's code as well.
struct KeyStroke {
    int code = 0;
    char32_t ch = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    bool operator==(const KeyStroke&) const = default;
};

// A key text that cannot be read; `offset` is the byte position of the fault.
class KeyTextError : public std::invalid_argument {
  public:
    KeyTextError(const std::string& message, size_t offset)
        : std::invalid_argument(message), offset_(offset) {}
    size_t offset() const { return offset_; }

  private:
    size_t offset_;
};

// Reads a key text; throws KeyTextError on a malformed one (unclosed brace or group,
// unknown key name, bad repeat count, a modifier with nothing to act on, groups nested too
// deep, invalid UTF-8).
std::vector<KeyStroke> parse_keys(std::string_view text);

// The key text of one stroke, as parse_keys reads it back ("^{HOME}", "a", "{+}").
std::string key_text(const KeyStroke& k);

// UTF-8 helpers shared by the controls: the number of characters of a text, the byte
// offset of character `index` (clamped to the end), and the encoding of one code point.
size_t utf8_length(std::string_view s);
size_t utf8_offset(std::string_view s, size_t index);
using platform::text::utf8_encode;
// Decodes the code point at `pos` and advances it; false at a malformed sequence.
bool utf8_next(std::string_view s, size_t& pos, char32_t& cp);
bool utf8_valid(std::string_view s);

// Equal but for the case of the letters A-Z (control names, message box answers).
bool same_ignoring_case(std::string_view a, std::string_view b);

// A text in double quotes as scripts and the observer write it: backslash, quote, CR, LF
// and tab escaped (\\ \" \r \n \t), other control characters as \xHH. With `max_chars`,
// a longer text is cut there and "..." follows the closing quote.
std::string quote(std::string_view s, size_t max_chars = 0);

}  // namespace ui
