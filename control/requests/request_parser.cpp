// Reading a request declaration line into a row (grammar in request_table.h).
#include <cctype>
#include <stdexcept>

#include "control/dispatch_util.h"
#include "control/mpz_class.h"
#include "control/properties.h"
#include "control/requests/request_table.h"

namespace control::requests {

namespace {

// Recursive-descent reader over one declaration line. A single cursor `pos_` walks `s_`, and each
// step appends to the row being built, so later steps (parameter sources, post answers, the result
// check) can look up the arguments and locals that earlier steps added. Any error throws
// `std::logic_error` through `fail`.
class Parser {
  public:
    // The text is held as a view, so the caller's string must outlive the parser; `parse_row` uses
    // its temporary parser within the call, which meets this.
    Parser(std::string_view text, bool custom) : s_(text), custom_(custom) {}

    // The steps follow the grammar order: name, argument list, optional "-> KIND", optional gate,
    // ':', then either the raw events text (custom) or events split by ';' with an optional '|'
    // post list. All arguments are read before any event, so every parameter source can resolve
    // them.
    std::unique_ptr<Row> parse() {
        row_ = std::make_unique<Row>();
        row_->declaration = std::string(s_);
        row_->name = ident("request name");
        expect('(');
        if (!accept(')')) {
            do {
                ArgDef a;
                a.name = ident("argument name");
                expect(':');
                a.kind = value_kind(word("argument kind"));
                if (accept('[')) {
                    expect(']');
                    // "x:R8[]" is the only array form; "x:I4[]" fails here, after the brackets
                    // have been read.
                    if (a.kind != Kind::R8) fail("arrays are of R8 only");
                    a.kind = Kind::R8Array;
                }
                // Names compare exactly, so "a" and "A" count as two different arguments.
                if (row_->arg_index(a.name) >= 0) fail("argument " + a.name + " twice");
                row_->args.push_back(std::move(a));
            } while (accept(','));
            expect(')');
        }
        if (accept_word("->")) row_->result = value_kind(word("result kind"));
        // The gate is taken as the raw text between the quotes; its contents are not checked here.
        if (accept_word("gate")) row_->gate = quoted();
        expect(':');
        // A custom row keeps everything after ':' verbatim (leading blanks trimmed), and it gets
        // no events, post steps or result check, because its body produces the result.
        if (custom_) {
            // The rest describes the events for the listing; the body does the work.
            skip_blanks();
            row_->events_text = std::string(s_.substr(pos_));
            pos_ = s_.size();
            return std::move(row_);
        }
        // At least one event is required, because `event()` fails when no event name follows.
        do {
            event();
        } while (accept(';'));
        if (accept('|')) {
            do {
                post();
            } while (accept(','));
        }
        skip_blanks();
        // Leftover text, such as a stray ')', is rejected rather than ignored.
        if (pos_ != s_.size()) fail("unexpected text");
        // This runs only after the whole post list is read, because it counts the return steps
        // across all of it.
        check_result();
        return std::move(row_);
    }

  private:
    // The column is 1-based: an error at `pos_` 0 reports column 1.
    [[noreturn]] void fail(const std::string& what) const {
        throw std::logic_error("request declaration: " + what + " at column " +
                               std::to_string(pos_ + 1) + " of: " + std::string(s_));
    }

    void skip_blanks() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_])))
            ++pos_;
    }
    // Every token reader skips blanks first, so blanks are allowed between any two tokens.
    bool accept(char c) {
        skip_blanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    void expect(char c) {
        if (!accept(c)) fail(std::string("expected '") + c + "'");
    }
    // A keyword matches only as a whole word. In "gates" the following 's' blocks "gate", and the
    // cursor stays put. "->" is exempt, so "->I4" works without a blank.
    bool accept_word(std::string_view w) {
        skip_blanks();
        if (s_.substr(pos_, w.size()) == w) {
            size_t end = pos_ + w.size();
            bool word_char = end < s_.size() &&
                             (std::isalnum(static_cast<unsigned char>(s_[end])) || s_[end] == '_');
            if (w == "->" || !word_char) {
                pos_ = end;
                return true;
            }
        }
        return false;
    }
    // Letters, digits, '_' and '.' all count, so "rec.X", "eq1" and "I4val" each come back as one
    // token. An empty match fails, using the caller's label.
    std::string word(const char* what) {
        skip_blanks();
        size_t start = pos_;
        while (pos_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[pos_])) ||
                                    s_[pos_] == '_' || s_[pos_] == '.')) {
            ++pos_;
        }
        if (start == pos_) fail(std::string("expected ") + what);
        return std::string(s_.substr(start, pos_ - start));
    }
    // An identifier is a word with no leading digit and no '.', so "prop.X" is refused where a
    // bare name is required. `w[0]` exists because `word` never returns empty.
    std::string ident(const char* what) {
        std::string w = word(what);
        if (std::isdigit(static_cast<unsigned char>(w[0])) || w.find('.') != std::string::npos) {
            fail(std::string("expected ") + what);
        }
        return w;
    }
    // There are no escapes: the text runs to the next '"', so a preset text cannot contain a
    // quote.
    std::string quoted() {
        expect('"');
        size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] != '"')
            ++pos_;
        if (pos_ >= s_.size()) fail("unterminated text");
        std::string t(s_.substr(start, pos_ - start));
        ++pos_;
        return t;
    }
    // This only peeks, to choose a numeric preset over a source word; a lone '-' or '+' passes
    // here and then fails in `number()`.
    bool at_number() {
        skip_blanks();
        return pos_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[pos_])) ||
                                    s_[pos_] == '-' || s_[pos_] == '+');
    }
    // The token also takes letters, so "0x1F" stays whole. Text starting with "0x" goes through
    // `stoll` base 16 and then to double (for example "0x10" gives 16.0); all other text goes
    // through `stod`. The `used` check rejects tails such as "12abc". Overflow and non-numbers
    // also end in `fail`, so the message shows the column.
    double number() {
        skip_blanks();
        size_t start = pos_;
        if (pos_ < s_.size() && (s_[pos_] == '-' || s_[pos_] == '+')) ++pos_;
        while (pos_ < s_.size() &&
               (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.')) {
            ++pos_;
        }
        std::string t(s_.substr(start, pos_ - start));
        try {
            size_t used = 0;
            double v = t.rfind("0x", 0) == 0 ? static_cast<double>(std::stoll(t, &used, 16))
                                             : std::stod(t, &used);
            if (used != t.size()) fail("bad number " + t);
            return v;
        } catch (const std::invalid_argument&) {
            fail("bad number " + t);
        } catch (const std::out_of_range&) {
            fail("bad number " + t);
        }
    }

    // Only upper-case names are known here; "R8[]" and "I4val" are handled by the callers before
    // or after this.
    Kind value_kind(const std::string& w) {
        if (w == "I2") return Kind::I2;
        if (w == "I4") return Kind::I4;
        if (w == "R8") return Kind::R8;
        if (w == "BSTR") return Kind::Bstr;
        if (w == "BOOL") return Kind::Bool;
        if (w == "VAR") return Kind::Var;
        fail("unknown kind " + w);
    }

    // Maps a property kind onto a request kind. A value outside the listed cases yields None,
    // which never equals a parameter kind and so fails `check_kind`.
    static Kind prop_kind(PropKind k) {
        switch (k) {
            case PropKind::I4:
                return Kind::I4;
            case PropKind::R8:
                return Kind::R8;
            case PropKind::BSTR:
                return Kind::Bstr;
            case PropKind::BOOL:
                return Kind::Bool;
        }
        return Kind::None;
    }

    // Same mapping for record fields; FieldKind lists no Boolean.
    static Kind field_kind(FieldKind k) {
        switch (k) {
            case FieldKind::I2:
                return Kind::I2;
            case FieldKind::I4:
                return Kind::I4;
            case FieldKind::R8:
                return Kind::R8;
            case FieldKind::BSTR:
                return Kind::Bstr;
        }
        return Kind::None;
    }

    // `name` still carries "rec.", which `substr(4)` strips. The found field's name must equal
    // that text exactly, whatever spelling `MPZ_Class::field` accepted. The index is a pointer
    // difference, so `field` must point into the array returned by `fields()`.
    Ref record_field(const std::string& name, Kind* kind) {
        const FieldInfo* f = MPZ_Class::field(name.substr(4));
        if (!f || name.substr(4) != f->name) fail("unknown record field " + name);
        *kind = field_kind(f->kind);
        return {Ref::Rec, static_cast<int16_t>(f - MPZ_Class::fields().data())};
    }

    // A name in a source: "prop.X", "rec.X", "local.X", an argument, or an earlier local.
    Ref resolve(const std::string& name, Kind* kind) {
        if (name.rfind("rec.", 0) == 0) return record_field(name, kind);
        if (name.rfind("prop.", 0) == 0) {
            int p = property_position(name.substr(5));
            if (p < 0) fail("unknown property " + name);
            *kind = prop_kind(properties()[static_cast<size_t>(p)].kind);
            return {Ref::Prop, static_cast<int16_t>(p)};
        }
        if (name.rfind("local.", 0) == 0) {
            int l = row_->local_index(name.substr(6));
            if (l < 0) fail("unknown local " + name);
            *kind = row_->locals[static_cast<size_t>(l)].kind;
            return {Ref::Local, static_cast<int16_t>(l)};
        }
        if (int a = row_->arg_index(name); a >= 0) {
            *kind = row_->args[static_cast<size_t>(a)].kind;
            return {Ref::Arg, static_cast<int16_t>(a)};
        }
        if (int l = row_->local_index(name); l >= 0) {
            *kind = row_->locals[static_cast<size_t>(l)].kind;
            return {Ref::Local, static_cast<int16_t>(l)};
        }
        fail("unknown name " + name);
    }

    // Locals are only ever appended, so indexes already stored in earlier Refs stay valid.
    int16_t new_local(LocalDef def) {
        row_->locals.push_back(std::move(def));
        return static_cast<int16_t>(row_->locals.size() - 1);
    }

    // For example, "Redraw#12(x:I4)" gives id 12. The id goes through `number()`, so "#0x1F"
    // works, and the cast truncates a fraction.
    void event() {
        EventDef e;
        e.name = ident("event name");
        expect('#');
        e.id = static_cast<platform::com::DispId>(number());
        expect('(');
        if (!accept(')')) {
            do {
                e.params.push_back(param());
            } while (accept(','));
            expect(')');
        }
        row_->events.push_back(std::move(e));
    }

    // Four paths. With no '=', the parameter's own name is the source. A quoted text makes a BSTR
    // preset local. A number makes a numeric preset local. Any other word is either a conversion
    // call or a plain name.
    ParamDef param() {
        ParamDef p;
        p.name = ident("parameter name");
        expect(':');
        std::string k = word("parameter kind");
        // "I4val" is tested before `value_kind`, which would reject it.
        if (k == "I4val") {
            p.kind = Kind::I4;
            p.by_value = true;
        } else {
            p.kind = value_kind(k);
            if (p.kind == Kind::Bool || p.kind == Kind::Var) fail("events carry no " + k);
        }
        // Here "x:I4" passes whatever `x` resolves to by reference, and its kind must match
        // exactly; no conversion is applied.
        if (!accept('=')) {
            Kind kind{};
            p.ref = resolve(p.name, &kind);
            check_kind(p, kind);
            return p;
        }
        skip_blanks();
        // The preset local takes the parameter's name, so a later event can reuse it by that name;
        // a later preset of the same name shadows it.
        if (pos_ < s_.size() && s_[pos_] == '"') {
            LocalDef l;
            l.name = p.name;
            l.kind = p.kind;
            l.text = quoted();
            if (p.kind != Kind::Bstr) fail("text preset for a number");
            p.ref = {Ref::Local, new_local(std::move(l))};
            return p;
        }
        if (at_number()) {
            LocalDef l;
            l.name = p.name;
            l.kind = p.kind;
            l.number = number();
            if (p.kind == Kind::Bstr) fail("number preset for a text");
            p.ref = {Ref::Local, new_local(std::move(l))};
            return p;
        }
        std::string w = word("source");
        // A conversion word counts only when '(' follows it, so an argument literally named "copy"
        // still resolves as a plain name below.
        static const std::pair<const char*, Conv> kConvs[] = {
            {"t1", Conv::T1},       {"nz", Conv::NZ},     {"z", Conv::Z},
            {"widen", Conv::Widen}, {"copy", Conv::Copy}, {"mask", Conv::Mask}};
        for (const auto& [n, conv] : kConvs) {
            if (w != n || !accept('(')) continue;
            std::string inner = word("name");
            expect(')');
            Kind kind{};
            Ref ref = resolve(inner, &kind);
            // Mask makes no local: the caller's I4 argument itself is masked before the event
            // (`mask_first`) and passed by reference, so locals and properties are refused.
            if (conv == Conv::Mask) {
                if (ref.type != Ref::Arg || kind != Kind::I4) fail("mask takes a 32-bit argument");
                p.ref = ref;
                p.mask_first = true;
                check_kind(p, kind);
                return p;
            }
            // Flag conversions read only BOOL, I2 or I4 sources.
            if ((conv == Conv::T1 || conv == Conv::NZ || conv == Conv::Z) && kind != Kind::Bool &&
                kind != Kind::I2 && kind != Kind::I4) {
                fail("flag of a non-integer " + inner);
            }
            // For example, "n:I4 = widen(count)" with count:I2 passes; an I2 parameter or an I4
            // source fails.
            if (conv == Conv::Widen && (kind != Kind::I2 || p.kind != Kind::I4)) {
                fail("widen takes a 16-bit argument into a 32-bit parameter");
            }
            if (conv == Conv::Copy && kind != p.kind) fail("copy of another kind");
            // The local stores its source and conversion, not a value. The parameter points at
            // this local, so the host's answer lands in the local and never in the source.
            LocalDef l;
            l.name = p.name;
            l.kind = p.kind;
            l.from_ref = true;
            l.ref = ref;
            l.conv = conv;
            p.ref = {Ref::Local, new_local(std::move(l))};
            return p;
        }
        Kind kind{};
        Ref ref = resolve(w, &kind);
        check_kind(p, kind);
        if (ref.type == Ref::Rec) {
            // The record's field travels as a copy: the answer does not reach the record.
            LocalDef l;
            l.name = p.name;
            l.kind = p.kind;
            l.from_ref = true;
            l.ref = ref;
            l.conv = Conv::Copy;
            p.ref = {Ref::Local, new_local(std::move(l))};
            return p;
        }
        p.ref = ref;
        return p;
    }

    void check_kind(const ParamDef& p, Kind source) {
        if (source != p.kind) {
            fail("parameter " + p.name + " is " + kind_name(p.kind) + " but its source is " +
                 kind_name(source));
        }
    }

    // "eqN" needs at least one digit after "eq" and nothing but digits: "eq12" gives EQ with
    // `equals` 12, while "eq" or "eq-1" give None. `equals` is left untouched for the other words.
    static Conv result_conv(const std::string& w, int32_t* equals) {
        if (w.size() > 2 && w.rfind("eq", 0) == 0 &&
            w.find_first_not_of("0123456789", 2) == std::string::npos) {
            *equals = std::stoi(w.substr(2));
            return Conv::EQ;
        }
        if (w == "ne0") return Conv::NE0;
        if (w == "mask") return Conv::Mask;
        if (w == "var") return Conv::Var;
        return Conv::None;
    }

    // r := true | ident | conv(ident)
    PostDef answer(PostDef::Type type) {
        PostDef d;
        d.type = type;
        std::string w = word("answer");
        if (w == "true") {
            if (type != PostDef::Return) fail("true only as a result");
            d.type = PostDef::ReturnTrue;
            return d;
        }
        int32_t equals = 0;
        Conv c = result_conv(w, &equals);
        if (c != Conv::None && accept('(')) {
            d.conv = c;
            d.equals = equals;
            w = word("name");
            expect(')');
        }
        Kind kind{};
        d.from = resolve(w, &kind);
        if (d.from.type == Ref::Prop || d.from.type == Ref::Rec) {
            fail("answers come from locals or arguments");
        }
        if (kind == Kind::R8Array) fail("an array is no answer");
        return d;
    }

    // Each step appends one PostDef, in the order written.
    void post() {
        std::string w = word("post step");
        if (w == "return") {
            row_->post.push_back(answer(PostDef::Return));
        } else if (w == "out") {
            std::string a = ident("argument");
            int ai = row_->arg_index(a);
            if (ai < 0) fail("out to unknown argument " + a);
            // An array argument can receive no answer.
            if (row_->args[static_cast<size_t>(ai)].kind == Kind::R8Array) fail("out to an array");
            expect('=');
            PostDef d = answer(PostDef::Out);
            d.arg = static_cast<int16_t>(ai);
            row_->post.push_back(d);
        } else if (w == "mask") {
            std::string a = ident("argument");
            int ai = row_->arg_index(a);
            // Only an existing I4 argument can be masked.
            if (ai < 0 || row_->args[static_cast<size_t>(ai)].kind != Kind::I4) {
                fail("mask of unknown or non-32-bit argument " + a);
            }
            PostDef d;
            d.type = PostDef::MaskArg;
            d.arg = static_cast<int16_t>(ai);
            row_->post.push_back(d);
        } else if (w.rfind("rec.", 0) == 0) {
            Kind field{};
            Ref r = record_field(w, &field);
            expect('=');
            PostDef d = answer(PostDef::Out);
            d.type = PostDef::StoreRec;
            d.arg = r.index;
            Kind from{};
            if (d.from.type == Ref::Local) {
                from = row_->locals[static_cast<size_t>(d.from.index)].kind;
            } else {
                from = row_->args[static_cast<size_t>(d.from.index)].kind;
            }
            if (d.conv == Conv::None && from != field) fail("record field of another kind: " + w);
            row_->post.push_back(d);
        } else if (w == "doevents") {
            PostDef d;
            d.type = PostDef::DoEvents;
            row_->post.push_back(d);
        } else {
            fail("unknown post step " + w);
        }
    }

    // Properties and record fields give None; answers never come from them, so `check_result` does
    // not meet this case.
    Kind source_kind(const Ref& r) const {
        switch (r.type) {
            case Ref::Arg:
                return row_->args[static_cast<size_t>(r.index)].kind;
            case Ref::Local:
                return row_->locals[static_cast<size_t>(r.index)].kind;
            case Ref::Prop:
            case Ref::Rec:
                break;
        }
        return Kind::None;
    }

    // The result step must produce the declared result kind.
    void check_result() {
        int returns = 0;
        for (const auto& d : row_->post) {
            if (d.type != PostDef::Return && d.type != PostDef::ReturnTrue) continue;
            ++returns;
            Kind produced = Kind::Bool;
            if (d.type == PostDef::Return) {
                switch (d.conv) {
                    case Conv::EQ:
                    case Conv::NE0:
                        produced = Kind::Bool;
                        break;
                    case Conv::Mask:
                        produced = Kind::I4;
                        break;
                    case Conv::Var:
                        produced = Kind::Var;
                        break;
                    default:
                        produced = source_kind(d.from);
                }
            }
            if (produced != row_->result) {
                fail(std::string("result is ") + kind_name(row_->result) + " but the answer is " +
                     kind_name(produced));
            }
        }
        // Kind mismatches are reported before a count that is too high, because the loop checks
        // each step first.
        if (returns > 1) fail("more than one result");
        if (returns == 0 && row_->result != Kind::None) fail("no result step");
    }

    std::string_view s_;
    bool custom_;
    // A byte offset into `s_` that only ever moves forward.
    size_t pos_ = 0;
    // Moved out to the caller when `parse` returns.
    std::unique_ptr<Row> row_;
};

}  // namespace

// Each call builds a fresh parser, so no state carries over from one declaration to the next.
std::unique_ptr<Row> parse_row(std::string_view declaration, bool custom) {
    return Parser(declaration, custom).parse();
}

// "?" covers values outside the enumerators.
const char* kind_name(Kind k) {
    switch (k) {
        case Kind::None:
            return "none";
        case Kind::I2:
            return "I2";
        case Kind::I4:
            return "I4";
        case Kind::R8:
            return "R8";
        case Kind::Bstr:
            return "BSTR";
        case Kind::Bool:
            return "BOOL";
        case Kind::Var:
            return "VAR";
        case Kind::R8Array:
            return "R8[]";
    }
    return "?";
}

// An exact, case-sensitive match. The parser refuses duplicate argument names, so at most one
// entry matches.
int Row::arg_index(std::string_view n) const {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

int Row::local_index(std::string_view n) const {
    // The latest local of that name: a later event's fresh preset shadows an earlier one.
    for (size_t i = locals.size(); i-- > 0;) {
        if (locals[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace control::requests
