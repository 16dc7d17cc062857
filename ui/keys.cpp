/*
 * Turns key text into KeyStroke lists and back, and holds the UTF-8 and quoting helpers the
 * controls share. parse_keys hands the text to a Reader, which validates it once and then walks it
 * with one byte cursor. It reads one item at a time (modifiers, then a group, a braced key or a
 * character) and appends that item's strokes. Braced names go through named_key and the table,
 * which key_text also searches, so the names key_text writes are ones the reader accepts.
 */
#include "ui/keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "platform/text/utf8.h"

namespace ui {

namespace {

struct NamedKey {
    std::string_view name;
    int code;
    char32_t ch;
};

// Searched in order, so key_text writes the first name listed for a code (ESC, BS, DEL). Matching
// is exact, so {enter} is an unknown key.
constexpr std::array<NamedKey, 22> kNamedKeys{{
    {"ENTER", key::kReturn, 13},
    {"TAB", key::kTab, 0},
    {"ESC", key::kEscape, 27},
    {"ESCAPE", key::kEscape, 27},
    {"BS", key::kBack, 8},
    {"BKSP", key::kBack, 8},
    {"BACKSPACE", key::kBack, 8},
    {"DEL", key::kDelete, 0},
    {"DELETE", key::kDelete, 0},
    {"INS", key::kInsert, 0},
    {"INSERT", key::kInsert, 0},
    {"HOME", key::kHome, 0},
    {"END", key::kEnd, 0},
    {"PGUP", key::kPageUp, 0},
    {"PGDN", key::kPageDown, 0},
    {"UP", key::kUp, 0},
    {"DOWN", key::kDown, 0},
    {"LEFT", key::kLeft, 0},
    {"RIGHT", key::kRight, 0},
    {"SPACE", key::kSpace, U' '},
    {"BREAK", 3, 0},
    {"CLEAR", 12, 0},
}};

constexpr int kMaxRepeat = 1000;
// Groups inside groups: a few levels serve any real key text; the bound keeps the reader's
// recursion (one call a level) far from the end of the stack whatever the text holds.
constexpr int kMaxGroupDepth = 32;

// The code is the character itself below 0x80 and 0 above, so 'a' gives 97 and 'é' gives 0. CR and
// LF both become Enter, with ch 13 and code kReturn.
KeyStroke char_key(char32_t cp) {
    KeyStroke k;
    k.ch = cp;
    k.code = cp < 0x80 ? static_cast<int>(cp) : 0;
    if (cp == U'\r' || cp == U'\n') {
        k.ch = 13;
        k.code = key::kReturn;
    }
    return k;
}

// F1 to F12 are parsed from the digits after F: "F5" gives kF1 + 4, while "F0", "F13" and "Fx"
// fail. out is reset first, which clears any modifiers.
bool named_key(std::string_view name, KeyStroke& out) {
    for (const auto& n : kNamedKeys) {
        if (n.name == name) {
            out = {};
            out.code = n.code;
            out.ch = n.ch;
            return true;
        }
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int f = 0;
        auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), f);
        if (ec == std::errc() && p == name.data() + name.size() && f >= 1 && f <= 12) {
            out = {};
            out.code = key::kF1 + f - 1;
            return true;
        }
    }
    return false;
}

// pos_ is the only cursor, and each read step moves it past what it used, so error offsets are
// byte positions in the text.
class Reader {
  public:
    explicit Reader(std::string_view text) : s_(text) {}

    std::vector<KeyStroke> run() {
        if (!utf8_valid(s_)) fail("the key text is not valid UTF-8", 0);
        if (size_t nul = s_.find('\0'); nul != std::string_view::npos)
            fail("a NUL character in the key text", nul);
        while (pos_ < s_.size()) {
            // read_item is never entered at ")", so a stray one at top level is caught here. The
            // check inside read_item therefore only sees a ")" that follows modifiers, as in "+)".
            if (s_[pos_] == ')') fail("\")\" without an open group", pos_);
            read_item(false, false, false, 0, out_);
        }
        return std::move(out_);
    }

  private:
    [[noreturn]] void fail(const std::string& what, size_t at) { throw KeyTextError(what, at); }

    // One key, one braced key or one group, with the modifiers held so far; `depth` is the
    // number of groups the item stands in.
    void read_item(bool shift, bool ctrl, bool alt, int depth, std::vector<KeyStroke>& out) {
        size_t start = pos_;
        // The flags are passed by value and last for this item only; repeating one, as in "++a",
        // changes nothing.
        while (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '^' || s_[pos_] == '%')) {
            char m = s_[pos_++];
            (m == '+' ? shift : m == '^' ? ctrl : alt) = true;
        }
        if (pos_ >= s_.size()) fail("a modifier has no key after it", start);
        char c = s_[pos_];
        // Each item of a group inherits the group's modifiers and may add its own, so "+(a^b)"
        // gives Shift+a and Shift+Ctrl+b. Items are gathered separately and appended only once the
        // group closes and is not empty.
        if (c == '(') {
            if (depth == kMaxGroupDepth)
                fail("groups nested deeper than " + std::to_string(kMaxGroupDepth) + " levels",
                     pos_);
            size_t open = pos_++;
            std::vector<KeyStroke> group;
            while (true) {
                if (pos_ >= s_.size()) fail("\"(\" is not closed", open);
                if (s_[pos_] == ')') break;
                read_item(shift, ctrl, alt, depth + 1, group);
            }
            ++pos_;
            if (group.empty()) fail("an empty \"()\" group", open);
            out.insert(out.end(), group.begin(), group.end());
            return;
        }
        if (c == ')') fail("a modifier has no key after it", start);
        KeyStroke k;
        int repeat = 1;
        if (c == '{') {
            read_braced(k, repeat);
        } else if (c == '}') {
            fail("\"}\" without an open brace", pos_);
        } else if (c == '~') {
            ++pos_;
            k = char_key(U'\r');
        } else {
            char32_t cp = 0;
            utf8_next(s_, pos_, cp);
            k = char_key(cp);
        }
        // Set after the key is read because named_key and char_key rebuild k from scratch.
        k.shift = shift;
        k.ctrl = ctrl;
        k.alt = alt;
        out.insert(out.end(), static_cast<size_t>(repeat), k);
    }

    // The one-character form is tried first so that "{}}" and "{{}" work. Otherwise the body runs
    // to the first "}", so "{DOWN 3}" gives DOWN with repeat 3.
    void read_braced(KeyStroke& k, int& repeat) {
        size_t open = pos_++;
        // A brace holding exactly one character ("{}}", "{+}", "{x}") presses that character.
        size_t after = pos_;
        char32_t cp = 0;
        if (after < s_.size() && utf8_next(s_, after, cp) && after < s_.size() &&
            s_[after] == '}') {
            pos_ = after + 1;
            k = char_key(cp);
            return;
        }
        size_t close = s_.find('}', pos_);
        if (close == std::string_view::npos) fail("\"{\" is not closed", open);
        std::string_view body = s_.substr(pos_, close - pos_);
        pos_ = close + 1;
        std::string_view name = body;
        // Only the first blank splits, and the count must fill the rest exactly, so "{DOWN  3}"
        // and "{DOWN 3x}" fail. "{a 3}" is an unknown key, since only named keys take a count.
        size_t blank = body.find(' ');
        if (blank != std::string_view::npos) {
            name = body.substr(0, blank);
            std::string_view count = body.substr(blank + 1);
            auto [p, ec] = std::from_chars(count.data(), count.data() + count.size(), repeat);
            if (ec != std::errc() || p != count.data() + count.size() || repeat < 1 ||
                repeat > kMaxRepeat)
                fail("bad repeat count in {" + std::string(body) + "} (1 to 1000)", open);
        }
        if (!named_key(name, k)) fail("unknown key {" + std::string(body) + "}", open);
    }

    std::string_view s_;
    size_t pos_ = 0;
    std::vector<KeyStroke> out_;
};

}  // namespace

std::vector<KeyStroke> parse_keys(std::string_view text) {
    return Reader(text).run();
}

// A table name is used when the code matches and the stroke types nothing, Enter, Backspace or
// Esc. Code 13 with ch 13 gives "{ENTER}", while a space, which types ' ', falls through and is
// written plainly.
std::string key_text(const KeyStroke& k) {
    std::string s;
    if (k.shift) s += '+';
    if (k.ctrl) s += '^';
    if (k.alt) s += '%';
    for (const auto& n : kNamedKeys) {
        if (n.code == k.code && (k.ch == n.ch || k.ch == 0) &&
            (k.ch == 0 || k.ch == 13 || k.ch == 8 || k.ch == 27)) {
            return s + "{" + std::string(n.name) + "}";
        }
    }
    if (k.ch == 0) {
        if (k.code >= key::kF1 && k.code < key::kF1 + 12)
            return s + "{F" + std::to_string(k.code - key::kF1 + 1) + "}";
        return s + "{?}";
    }
    std::string c = utf8_encode(k.ch);
    // Characters the reader treats as syntax are braced so they read back literally: '+' gives
    // "{+}".
    if (c.size() == 1 && std::string_view("+^%~(){}").find(c[0]) != std::string_view::npos)
        return s + "{" + c + "}";
    return s + c;
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so "aé", which is 3 bytes, has
// length 2.
size_t utf8_length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// In "aéb", index 2 is byte 3; an index past the last character gives s.size().
size_t utf8_offset(std::string_view s, size_t index) {
    size_t i = 0;
    for (size_t pos = 0; pos < s.size(); ++pos) {
        if ((static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80) {
            if (i == index) return pos;
            ++i;
        }
    }
    return s.size();
}

bool utf8_next(std::string_view s, size_t& pos, char32_t& cp) {
    if (pos >= s.size()) return false;
    const platform::text::Utf8Char ch = platform::text::utf8_decode(s, pos);
    if (ch.code >= platform::text::kRawByteBase) return false;
    pos += ch.size;
    cp = ch.code;
    return true;
}

bool utf8_valid(std::string_view s) {
    return platform::text::is_valid_utf8(s);
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string quote(std::string_view s, size_t max_chars) {
    bool cut = false;
    // The text is cut at a character's lead byte, so a multi-byte character is never split.
    if (max_chars > 0 && utf8_length(s) > max_chars) {
        s = s.substr(0, utf8_offset(s, max_chars));
        cut = true;
    }
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Other control bytes and DEL become \xHH, for example \x1B. Bytes from 0x80 up
                // pass through unchanged, so UTF-8 text stays as it is.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    static constexpr char kHex[] = "0123456789ABCDEF";
                    out += "\\x";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    if (cut) out += "...";
    return out;
}

}  // namespace ui
