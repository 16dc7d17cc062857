/*
 * Turns script text, or builder calls, into an ordered list of Actions for the runtime's driver.
 * Script::parse splits the text into lines, strips a byte-order mark and CR, and rejects bad UTF-8
 * and control bytes. It hands each line to a fresh LineParser, which tokenizes it into bare words
 * and quoted texts, matches the verb, checks the token count and fills the Action. check_action
 * then validates names, numbers and key text, and Script::add runs the same check for built
 * actions. next() hands actions out in order; to_string and text() write them in the script's
 * syntax, and every error is a ScriptParseError carrying its origin.
 */
#include "ui/script.h"

#include <array>
#include <cctype>
#include <charconv>

#include "platform/runtime/error.h"
#include "platform/screen/screen.h"
#include "platform/text/escape.h"
#include "platform/text/file.h"
#include "ui/keys.h"

namespace ui {

namespace {

namespace ans = platform::screen::answer;
using Kind = Action::Kind;

// The seven message box answers with their script names; answer_name and answer_from_name scan
// this table linearly, so an unlisted number gives "" and an unknown name gives 0.
constexpr std::array<std::pair<int, std::string_view>, 7> kAnswers{{
    {ans::kOk, "OK"},
    {ans::kCancel, "Cancel"},
    {ans::kAbort, "Abort"},
    {ans::kRetry, "Retry"},
    {ans::kIgnore, "Ignore"},
    {ans::kYes, "Yes"},
    {ans::kNo, "No"},
}};

// Pairs a script word with the Action kind it produces; used for the verbs that share the "verb
// target text" shape.
struct Verb {
    std::string_view name;
    Kind kind;
};

// Verbs whose line is "verb FORM.CONTROL TEXT".
constexpr std::array<Verb, 8> kTextVerbs{{
    {"set", Kind::kSet},
    {"type", Kind::kType},
    {"choose", Kind::kChoose},
    {"tab", Kind::kTab},
    {"drive", Kind::kDrive},
    {"folder", Kind::kFolder},
    {"file", Kind::kFile},
    {"keys", Kind::kKeys},
}};

// Used only in the unknown-action error message.
constexpr std::string_view kVerbList =
    "set, type, keys, choose, check, tab, drive, folder, file, click, dblclick, scroll, focus, "
    "select, close, resize, answer, expect, cancel, cursor, colour, call";

// Example: "frmMain" and "_x1" pass; "1st", "" and "a-b" fail.
bool is_identifier(std::string_view s) {
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

// Looser than is_identifier: also allows '-', '.' and ':', and may start with a digit, so
// "db:reload-1.2" passes; only the empty text fails outright.
bool is_hook_name(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.' &&
            c != ':')
            return false;
    return true;
}

// The text verbs come from the table first, then the switch. The answer and expect verbs each
// cover two kinds, so the verb alone does not tell msgbox from input. Any other kind gives "?".
std::string verb_of(Kind kind) {
    for (const auto& v : kTextVerbs)
        if (v.kind == kind) return std::string(v.name);
    switch (kind) {
        case Kind::kCheck:
            return "check";
        case Kind::kClick:
            return "click";
        case Kind::kDblClick:
            return "dblclick";
        case Kind::kScroll:
            return "scroll";
        case Kind::kFocus:
            return "focus";
        case Kind::kSelect:
            return "select";
        case Kind::kClose:
            return "close";
        case Kind::kResize:
            return "resize";
        case Kind::kAnswerMsgBox:
        case Kind::kAnswerInput:
            return "answer";
        case Kind::kExpectMsgBox:
        case Kind::kExpectInput:
            return "expect";
        case Kind::kCancelInput:
            return "cancel";
        case Kind::kCursor:
            return "cursor";
        case Kind::kColour:
            return "colour";
        case Kind::kCall:
            return "call";
        default:
            return "?";
    }
}

// quoted tells a text from a word of the same spelling: only an unquoted cancel means cancel in
// "colour", and a quoted first token cannot be a verb.
struct Token {
    std::string text;
    bool quoted = false;
};

// A key text quoted in its error message is cut after this many characters: the message
// names the byte of the fault, and a text of any length stays a message of one line.
constexpr size_t kQuotedKeyText = 60;

// Checks an action's names, numbers and key text; returns an error message or "".
std::string check_action(const Action& a) {
    // Every name error tells the allowed characters, so the script author can fix it without
    // reading this code.
    auto bad_name = [](const std::string& what, const std::string& name) {
        return "bad " + what + " name " + quote(name) + " (letters, digits and _ only)";
    };
    // The form name is checked only for kinds that target a form. close, resize and keys carry no
    // control, so "close frmMain" with its empty control passes.
    if (a.targets_form() && !is_identifier(a.form)) return bad_name("form", a.form);
    bool needs_control = a.targets_form() && a.kind != Kind::kClose && a.kind != Kind::kResize &&
                         a.kind != Kind::kKeys;
    if (needs_control && !is_identifier(a.control)) return bad_name("control", a.control);
    // The key text is parsed only to validate it; the parsed keys are dropped and are parsed again
    // when the action runs. The error reports the byte offset within the text.
    if ((a.kind == Kind::kType || a.kind == Kind::kKeys)) {
        try {
            parse_keys(a.text);
        } catch (const KeyTextError& e) {
            return "bad key text " + quote(a.text, kQuotedKeyText) + ": " + e.what() + " at byte " +
                   std::to_string(e.offset());
        }
    }
    // Accepts 0, 1 and 2 as check box values.
    if (a.kind == Kind::kCheck && (a.a < 0 || a.a > 2)) return "a check box value is 0, 1 or 2";
    // A click checks row and column only when it names a cell; a dblclick always has one.
    if ((a.kind == Kind::kClick && a.cell) || a.kind == Kind::kDblClick) {
        if (a.a < 0 || a.b < 0) return "a grid cell's row and column are 0 or more";
    }
    if (a.kind == Kind::kScroll && a.a < 0) return "a grid's top row is 0 or more";
    if (a.kind == Kind::kResize && (a.a < 0 || a.b < 0)) return "a size is 0 or more";
    if (a.kind == Kind::kSelect && (a.a < 0 || a.b < 0))
        return "a selection's start and length are 0 or more";
    // The answer number must appear in kAnswers; for example answer_msgbox(99) is refused here.
    if ((a.kind == Kind::kAnswerMsgBox || a.kind == Kind::kExpectMsgBox) &&
        answer_name(a.a).empty())
        return "unknown message box answer " + std::to_string(a.a);
    if (a.kind == Kind::kCall && !is_hook_name(a.text)) return "bad hook name " + quote(a.text);
    // b is the cancel flag (0 or 1) and a is the colour number; see Action::colour_answer.
    if (a.kind == Kind::kColour && (a.a < 0 || a.b < 0 || a.b > 1))
        return "a colour number is 0 or more";
    // Parsed lines were already checked for UTF-8 as whole lines; this check matters for actions
    // built in code.
    for (const std::string* t : {&a.text, &a.text2})
        if (!utf8_valid(*t)) return "a text is not valid UTF-8";
    return {};
}

class LineParser {
  public:
    // Holds a view of the line, so the line must outlive the parser. origin_ prefixes every
    // message and number_ goes into the ScriptParseError.
    LineParser(std::string_view line, std::string origin, int number)
        : line_(line), origin_(std::move(origin)), number_(number) {}

    // The action of the line, or nullopt for a blank or comment line.
    std::optional<Action> parse() {
        // tokens_ is never cleared, so each LineParser serves a single parse call, as
        // Script::parse uses it.
        tokenize();
        if (tokens_.empty()) return std::nullopt;
        if (tokens_[0].quoted) fail("a line starts with an action name, not a text");
        Action a;
        a.origin = origin_;
        std::string_view verb = tokens_[0].text;
        // Text verbs take exactly three tokens. keys takes a bare form name; the others take
        // FORM.CONTROL. Example: set frmMain.txtName "Ann" gives form frmMain, control txtName,
        // text Ann.
        for (const auto& v : kTextVerbs) {
            if (verb != v.name) continue;
            a.kind = v.kind;
            want(3, std::string(verb) +
                        (v.kind == Kind::kKeys ? " FORM \"keys\"" : " FORM.CONTROL \"text\""));
            if (v.kind == Kind::kKeys)
                a.form = name(1);
            else
                target(1, a);
            a.text = tokens_[2].text;
            return finish(a);
        }
        if (verb == "check") {
            a.kind = Kind::kCheck;
            want(3, "check FORM.CONTROL 0|1");
            target(1, a);
            a.a = integer(2);
        } else if (verb == "click" || verb == "dblclick") {
            a.kind = verb == "click" ? Kind::kClick : Kind::kDblClick;
            // A click may have 2 or 4 tokens: with 2 the count check is skipped, and with 3 or 5
            // want(4) fails. A dblclick always needs 4.
            if (a.kind == Kind::kDblClick || tokens_.size() != 2)
                want(4, std::string(verb) + (a.kind == Kind::kClick ? " FORM.CONTROL [ROW COL]"
                                                                    : " FORM.CONTROL ROW COL"));
            target(1, a);
            // Only the four-token form marks a cell; a two-token click leaves cell false and a, b
            // at 0.
            if (tokens_.size() == 4) {
                a.cell = true;
                a.a = integer(2);
                a.b = integer(3);
            }
        } else if (verb == "scroll") {
            a.kind = Kind::kScroll;
            want(3, "scroll FORM.CONTROL ROW");
            target(1, a);
            a.a = integer(2);
        } else if (verb == "focus") {
            a.kind = Kind::kFocus;
            want(2, "focus FORM.CONTROL");
            target(1, a);
        } else if (verb == "select") {
            a.kind = Kind::kSelect;
            want(4, "select FORM.CONTROL START LENGTH");
            target(1, a);
            a.a = integer(2);
            a.b = integer(3);
        } else if (verb == "close") {
            a.kind = Kind::kClose;
            want(2, "close FORM");
            a.form = name(1);
        } else if (verb == "resize") {
            a.kind = Kind::kResize;
            want(4, "resize FORM WIDTH HEIGHT");
            a.form = name(1);
            a.a = integer(2);
            a.b = integer(3);
        } else if (verb == "answer" || verb == "expect" || verb == "cancel") {
            box_action(verb, a);
        } else if (verb == "cursor") {
            a.kind = Kind::kCursor;
            want(3, "cursor X Y");
            a.a = integer(1);
            a.b = integer(2);
        } else if (verb == "colour") {
            a.kind = Kind::kColour;
            want(2, "colour NUMBER (or colour cancel)");
            // The bare word cancel sets the cancel flag. A quoted "cancel" falls to integer(),
            // which rejects quoted tokens.
            if (!tokens_[1].quoted && tokens_[1].text == "cancel")
                a.b = 1;
            else
                a.a = integer(1);
        } else if (verb == "call") {
            a.kind = Kind::kCall;
            want(2, "call NAME");
            // The hook name is taken even from a quoted token; check_action then requires
            // is_hook_name.
            a.text = tokens_[1].text;
        } else {
            fail("unknown action " + quote(verb) + " (actions: " + std::string(kVerbList) + ")");
        }
        return finish(a);
    }

  private:
    // Example message: "run.script:12: expected: close FORM"; the number is passed separately as
    // well.
    [[noreturn]] void fail(const std::string& message) {
        throw ScriptParseError(origin_ + ": " + message, number_);
    }

    // Validation runs only after every field is filled, so the checks can combine kind, target and
    // numbers.
    Action finish(Action& a) {
        std::string problem = check_action(a);
        if (!problem.empty()) fail(problem);
        return a;
    }

    void box_action(std::string_view verb, Action& a) {
        // A missing second token reads as "" here; the size test below then reports it.
        std::string what = tokens_.size() > 1 ? tokens_[1].text : "";
        if (tokens_.size() < 2 || tokens_[1].quoted || (what != "msgbox" && what != "input"))
            fail(std::string(verb) + " needs \"msgbox\" or \"input\" after it");
        bool msgbox = what == "msgbox";
        if (verb == "answer") {
            a.kind = msgbox ? Kind::kAnswerMsgBox : Kind::kAnswerInput;
            want(3, msgbox ? "answer msgbox BUTTON" : "answer input \"text\"");
            if (msgbox)
                a.a = button(2);
            else
                a.text = tokens_[2].text;
        } else if (verb == "expect") {
            a.kind = msgbox ? Kind::kExpectMsgBox : Kind::kExpectInput;
            want(4, msgbox ? "expect msgbox \"text\" BUTTON" : "expect input \"prompt\" \"text\"");
            a.text = tokens_[2].text;
            if (msgbox)
                a.a = button(3);
            else
                a.text2 = tokens_[3].text;
        } else {
            if (!msgbox) {
                a.kind = Kind::kCancelInput;
                want(2, "cancel input");
            } else {
                // Cancel on a message box is a button, so it goes through answer or expect with
                // the Cancel button instead.
                fail("a message box is answered with \"answer msgbox Cancel\"");
            }
        }
    }

    // The count must match exactly; extra tokens fail as much as missing ones.
    void want(size_t n, const std::string& form) {
        if (tokens_.size() != n) fail("expected: " + form);
    }

    // Splits at the first dot: "frm.grid.x" gives control "grid.x", which then fails
    // is_identifier. ".ctl" gives an empty form, which fails the same way.
    void target(size_t i, Action& a) {
        const std::string& t = tokens_[i].text;
        size_t dot = t.find('.');
        if (tokens_[i].quoted || dot == std::string::npos)
            fail("expected FORM.CONTROL, found " + quote(t));
        a.form = t.substr(0, dot);
        a.control = t.substr(dot + 1);
    }

    std::string name(size_t i) {
        if (tokens_[i].quoted)
            fail("expected a form name, found the text " + quote(tokens_[i].text));
        return tokens_[i].text;
    }

    // from_chars in base 10 accepts a leading '-' but not '+'. Example: "12a" stops before 'a', so
    // p is not at the end and the token fails. Overflow is named in the message, and a quoted "3"
    // is refused.
    int integer(size_t i) {
        const std::string& t = tokens_[i].text;
        int v = 0;
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        if (tokens_[i].quoted || t.empty() || ec != std::errc() || p != t.data() + t.size())
            fail("expected a whole number, found " + quote(t) +
                 (ec == std::errc::result_out_of_range ? " (out of range)" : ""));
        return v;
    }

    // Names are matched ignoring case, so "yes" and "YES" both give the Yes answer; 0 marks an
    // unknown name.
    int button(size_t i) {
        int v = answer_from_name(tokens_[i].text);
        if (v == 0)
            fail("unknown button " + quote(tokens_[i].text) +
                 " (OK, Cancel, Abort, Retry, Ignore, Yes, No)");
        return v;
    }

    // Spaces and tabs separate tokens, and '#' starts a comment outside quoted text. A '#' also
    // ends a bare word: "abc#x" yields "abc" and the rest is a comment. A quote inside a bare word
    // fails.
    void tokenize() {
        size_t i = 0;
        while (i < line_.size()) {
            char c = line_[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (c == '#') {
                break;
            } else if (c == '"') {
                tokens_.push_back({quoted_text(i), true});
            } else {
                size_t start = i;
                while (i < line_.size() && line_[i] != ' ' && line_[i] != '\t' && line_[i] != '#') {
                    if (line_[i] == '"')
                        fail("a quote inside a word; put the whole text in quotes");
                    ++i;
                }
                tokens_.push_back({std::string(line_.substr(start, i - start)), false});
            }
        }
    }

    // Enter with i on the opening quote; on return i is past the closing quote. The closing quote
    // must be followed by a blank, '#' or the end of the line.
    std::string quoted_text(size_t& i) {
        size_t open = i++;
        std::string out;
        while (i < line_.size()) {
            char c = line_[i++];
            if (c == '"') {
                if (i < line_.size() && line_[i] != ' ' && line_[i] != '\t' && line_[i] != '#')
                    fail("a text must be followed by a blank");
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash at the end of the line leaves the loop and reports the text as not
            // closed.
            if (i >= line_.size()) break;
            const std::optional<char> byte = platform::text::decode_escape(line_, i);
            // On a failed escape, line_[i] is the byte after the backslash, named in the message;
            // 'x' gets its own message about hexadecimal digits.
            if (!byte) {
                if (line_[i] == 'x') fail("\\x needs two hexadecimal digits");
                fail(std::string("unknown escape \\") + line_[i] +
                     " (use \\\" \\\\ \\n \\r \\t \\xHH)");
            }
            out += *byte;
        }
        // The column counts from 1: a text opened at index 9 is reported at column 10.
        fail("the text opened at column " + std::to_string(open + 1) + " is not closed");
    }

    std::string_view line_;
    std::string origin_;
    int number_;
    std::vector<Token> tokens_;
};

}  // namespace

// --- Action --------------------------------------------------------------------------------

bool Action::targets_form() const {
    // Box answers and the global kinds name no form; every other kind has a form that check_action
    // validates.
    switch (kind) {
        case Kind::kAnswerMsgBox:
        case Kind::kExpectMsgBox:
        case Kind::kAnswerInput:
        case Kind::kExpectInput:
        case Kind::kCancelInput:
        case Kind::kCursor:
        case Kind::kColour:
        case Kind::kCall:
            return false;
        default:
            return true;
    }
}

// The kinds that name neither a form nor a box. Box actions also name no form, but they are not
// global.
bool Action::global() const {
    return kind == Kind::kCursor || kind == Kind::kColour || kind == Kind::kCall;
}

// Example: nullopt gives a=0, b=1 (cancelled); 5 gives a=5, b=0.
Action Action::colour_answer(std::optional<int> number) {
    Action a;
    a.kind = Kind::kColour;
    a.a = number.value_or(0);
    a.b = number ? 0 : 1;
    return a;
}

// origin is left out, so a parsed action and the same action built in code compare equal.
bool Action::operator==(const Action& o) const {
    return kind == o.kind && form == o.form && control == o.control && text == o.text &&
           text2 == o.text2 && a == o.a && b == o.b && cell == o.cell;
}

std::string Action::verb() const {
    return verb_of(kind);
}

// target is built for every kind but used only by those with a control. The default case covers
// the text verbs except keys. Example: a cell click gives "click frmMain.grdList 2 3".
std::string Action::to_string() const {
    std::string s = verb();
    std::string target = " " + form + "." + control;
    switch (kind) {
        case Kind::kKeys:
            return s + " " + form + " " + quote(text);
        case Kind::kCheck:
            return s + target + " " + std::to_string(a);
        case Kind::kClick:
        case Kind::kDblClick:
            return s + target + (cell ? " " + std::to_string(a) + " " + std::to_string(b) : "");
        case Kind::kScroll:
            return s + target + " " + std::to_string(a);
        case Kind::kFocus:
            return s + target;
        case Kind::kSelect:
            return s + target + " " + std::to_string(a) + " " + std::to_string(b);
        case Kind::kClose:
            return s + " " + form;
        case Kind::kResize:
            return s + " " + form + " " + std::to_string(a) + " " + std::to_string(b);
        case Kind::kAnswerMsgBox:
            return s + " msgbox " + answer_name(a);
        case Kind::kExpectMsgBox:
            return s + " msgbox " + quote(text) + " " + answer_name(a);
        case Kind::kAnswerInput:
            return s + " input " + quote(text);
        case Kind::kExpectInput:
            return s + " input " + quote(text) + " " + quote(text2);
        case Kind::kCancelInput:
            return s + " input";
        case Kind::kCursor:
            return s + " " + std::to_string(a) + " " + std::to_string(b);
        case Kind::kColour:
            return s + " " + (b ? std::string("cancel") : std::to_string(a));
        case Kind::kCall:
            return s + " " + text;
        default:
            return s + target + " " + quote(text);
    }
}

std::string answer_name(int answer) {
    for (const auto& [value, name] : kAnswers)
        if (value == answer) return std::string(name);
    return {};
}

int answer_from_name(std::string_view name) {
    for (const auto& [value, known] : kAnswers)
        if (same_ignoring_case(known, name)) return value;
    return 0;
}

// --- Script --------------------------------------------------------------------------------

Script Script::parse(std::string_view text, const std::string& source) {
    // Editors may save UTF-8 with a byte-order mark in front; it is no part of the script.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // Lines are counted from 1 and blank or comment lines are counted too, so origins match the
    // line numbers an editor shows. A final LF makes no extra line: "a\nb\n" is two lines.
    Script script;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string origin = source + ":" + std::to_string(number);
        // Each whole line is checked before tokenizing. Tab is the only byte below 0x20 allowed,
        // so a stray CR inside a line is refused.
        if (!utf8_valid(line)) throw ScriptParseError(origin + ": not valid UTF-8", number);
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                throw ScriptParseError(origin + ": a control character in the line", number);
        if (auto a = LineParser(line, origin, number).parse()) script.actions_.push_back(*a);
    }
    return script;
}

Script Script::load(const std::string& path) {
    std::string text;
    try {
        // The read is capped at kMaxScriptBytes. The size failure is told apart from other read
        // failures by its description and reported in MiB (bytes shifted right by 20). Line number
        // 0 marks a failure not tied to any line.
        text = platform::text::read_file(path, kMaxScriptBytes);
    } catch (const platform::runtime::RuntimeError& e) {
        if (e.description() == platform::text::kTooLargeDescription)
            throw ScriptParseError(path + ": the script is larger than " +
                                       std::to_string(kMaxScriptBytes >> 20) + " MiB",
                                   0);
        throw ScriptParseError(path + ": cannot read the script", 0);
    }
    return parse(text, path);
}

// Built actions get the origin "action N", where N is their 1-based position. A rejected action is
// not appended, so later numbers stay in step with the list.
Script& Script::add(Action action) {
    int n = static_cast<int>(actions_.size()) + 1;
    action.origin = "action " + std::to_string(n);
    std::string problem = check_action(action);
    if (!problem.empty()) throw ScriptParseError(action.origin + ": " + problem, n);
    actions_.push_back(std::move(action));
    return *this;
}

namespace {
// Fills only kind and the three texts; callers set the numbers and the cell flag afterwards.
Action make(Kind kind, std::string form = {}, std::string control = {}, std::string text = {}) {
    Action a;
    a.kind = kind;
    a.form = std::move(form);
    a.control = std::move(control);
    a.text = std::move(text);
    return a;
}
}  // namespace

Script& Script::set(std::string f, std::string c, std::string t) {
    return add(make(Kind::kSet, std::move(f), std::move(c), std::move(t)));
}
Script& Script::type(std::string f, std::string c, std::string k) {
    return add(make(Kind::kType, std::move(f), std::move(c), std::move(k)));
}
Script& Script::keys(std::string f, std::string k) {
    return add(make(Kind::kKeys, std::move(f), {}, std::move(k)));
}
Script& Script::choose(std::string f, std::string c, std::string item) {
    return add(make(Kind::kChoose, std::move(f), std::move(c), std::move(item)));
}
Script& Script::check(std::string f, std::string c, int value) {
    Action a = make(Kind::kCheck, std::move(f), std::move(c));
    a.a = value;
    return add(std::move(a));
}
Script& Script::tab(std::string f, std::string c, std::string caption) {
    return add(make(Kind::kTab, std::move(f), std::move(c), std::move(caption)));
}
Script& Script::drive(std::string f, std::string c, std::string d) {
    return add(make(Kind::kDrive, std::move(f), std::move(c), std::move(d)));
}
Script& Script::folder(std::string f, std::string c, std::string p) {
    return add(make(Kind::kFolder, std::move(f), std::move(c), std::move(p)));
}
Script& Script::file(std::string f, std::string c, std::string n) {
    return add(make(Kind::kFile, std::move(f), std::move(c), std::move(n)));
}
Script& Script::click(std::string f, std::string c) {
    return add(make(Kind::kClick, std::move(f), std::move(c)));
}
Script& Script::click(std::string f, std::string c, int row, int col) {
    Action a = make(Kind::kClick, std::move(f), std::move(c));
    a.cell = true;
    a.a = row;
    a.b = col;
    return add(std::move(a));
}
Script& Script::dblclick(std::string f, std::string c, int row, int col) {
    Action a = make(Kind::kDblClick, std::move(f), std::move(c));
    a.cell = true;
    a.a = row;
    a.b = col;
    return add(std::move(a));
}
Script& Script::scroll(std::string f, std::string c, int top_row) {
    Action a = make(Kind::kScroll, std::move(f), std::move(c));
    a.a = top_row;
    return add(std::move(a));
}
Script& Script::focus(std::string f, std::string c) {
    return add(make(Kind::kFocus, std::move(f), std::move(c)));
}
Script& Script::select(std::string f, std::string c, int start, int length) {
    Action a = make(Kind::kSelect, std::move(f), std::move(c));
    a.a = start;
    a.b = length;
    return add(std::move(a));
}
Script& Script::close(std::string f) {
    return add(make(Kind::kClose, std::move(f)));
}
Script& Script::resize(std::string f, int width, int height) {
    Action a = make(Kind::kResize, std::move(f));
    a.a = width;
    a.b = height;
    return add(std::move(a));
}
Script& Script::answer_msgbox(int answer) {
    Action a = make(Kind::kAnswerMsgBox);
    a.a = answer;
    return add(std::move(a));
}
Script& Script::expect_msgbox(std::string text, int answer) {
    Action a = make(Kind::kExpectMsgBox, {}, {}, std::move(text));
    a.a = answer;
    return add(std::move(a));
}
Script& Script::answer_input(std::string text) {
    return add(make(Kind::kAnswerInput, {}, {}, std::move(text)));
}
Script& Script::expect_input(std::string prompt, std::string text) {
    Action a = make(Kind::kExpectInput, {}, {}, std::move(prompt));
    a.text2 = std::move(text);
    return add(std::move(a));
}
Script& Script::cancel_input() {
    return add(make(Kind::kCancelInput));
}
Script& Script::cursor(int x, int y) {
    Action a = make(Kind::kCursor);
    a.a = x;
    a.b = y;
    return add(std::move(a));
}
// Routes through colour_answer, so nullopt becomes the cancel form and check_action sees the same
// fields a parsed "colour" line would have.
Script& Script::colour(std::optional<int> number) {
    return add(Action::colour_answer(number));
}
Script& Script::call(std::string hook) {
    return add(make(Kind::kCall, {}, {}, std::move(hook)));
}

// position_ only moves forward, so each action is handed out once; nullopt follows once all are
// taken.
std::optional<Action> Script::next() {
    if (position_ >= actions_.size()) return std::nullopt;
    return actions_[position_++];
}

// Writes one action per line, each ending in LF, in the order they were added or parsed.
std::string Script::text() const {
    std::string out;
    for (const Action& a : actions_)
        out += a.to_string() + "\n";
    return out;
}

}  // namespace ui
