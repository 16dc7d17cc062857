// The DXF reader: the file as a run of objects (a 0 group and the groups up to the next),
// the sections among them; the header's paper, the tables' layers, line types and styles,
// and the model space's entities go into the drawing as they come.
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "host/files/dxf.h"
#include "host/files/dxf_common.h"
#include "host/files/dxf_mapping.h"
#include "platform/runtime/error.h"
#include "platform/text/cp932.h"
#include "platform/text/lines.h"

namespace host::dxf {

using namespace detail;

ReadError::ReadError(uint64_t line, const std::string& what)
    : std::runtime_error("line " + std::to_string(line) + ": " + what), line_(line) {}

namespace {

// Bounds of what a file may hold: longer values and objects with more groups are no DXF.
constexpr size_t kMaxValue = 64 * 1024;
constexpr size_t kMaxGroups = 100000;
constexpr const char* kTooLong = "a value longer than 64 KiB, longer than any DXF value";

struct Group {
    int code = 0;
    std::string value;
    uint64_t line = 0;  // the line of the value
};

// A layer of the file.
struct LayerIn {
    std::optional<int32_t> number;  // the host number the file gives it
    std::string host_name;          // the name the host's table takes
    int32_t color = 1, ltype = 1;
    bool shown = true, locked = false;
    bool frame = false;
    bool placed = false;  // its entry in the host's table is set
};

// The extended data of the application, by key.
using Extra = std::map<std::string, int32_t, std::less<>>;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

class Reader {
  public:
    Reader(const LineSource& lines, Drawing& d) : lines_(lines), d_(d), mapping_(d) {}

    // Reads the whole file; a file that ends before its EOF object is refused.
    ReadSummary run() {
        if (!next_object()) throw ReadError(line_, "the file is empty");
        for (;;) {
            if (type_ == "EOF") return summary_;
            if (type_ != "SECTION") fail(object_line_, "a SECTION was expected, not " + type_);
            const std::string name(string(2).value_or(""));
            // The header's variables are groups of the section's own object.
            if (name == "HEADER") header();
            next_or_fail();
            if (name == "TABLES") {
                tables();
            } else if (name == "ENTITIES") {
                entities();
            } else {
                while (type_ != "ENDSEC" && type_ != "EOF")
                    next_or_fail();
            }
            if (type_ == "EOF") return summary_;
            next_or_fail();
        }
    }

  private:
    [[noreturn]] static void fail(uint64_t line, const std::string& what) {
        throw ReadError(line, what);
    }

    // The next object, which must be there: a file cut short is no DXF.
    void next_or_fail() {
        if (!next_object()) fail(line_, "the file ends before its EOF");
    }

    // ---- the groups ----
    bool next_line(std::string_view& line) {
        if (!lines_(line)) return false;
        ++line_;
        if (line.size() > kMaxValue) fail(line_, kTooLong);
        return true;
    }

    // Reads one group into g; false at the end of the file.
    bool next_group(Group& g) {
        std::string_view line;
        if (!next_line(line)) return false;
        const std::string_view code = trim(line);
        if (line_ == 1 && code.starts_with("AutoCAD Binary DXF")) {
            fail(line_, "binary DXF is not read; save the drawing as DXF text");
        }
        const auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), g.code);
        if (ec != std::errc() || end != code.data() + code.size() || code.empty()) {
            fail(line_, "a group code was expected");
        }
        if (!next_line(line)) fail(line_, "the file ends inside a group");
        g.value.assign(line);
        if (!g.value.empty() && g.value.back() == '\r') g.value.pop_back();
        g.line = line_;
        return true;
    }

    // Reads the next object: its type (the 0 group) and its groups up to the next 0 group.
    // False at the end of the file.
    bool next_object() {
        if (!have_next_) {
            if (!next_group(next_)) return false;
            have_next_ = true;
        }
        if (next_.code != 0) fail(next_.line, "a group 0 was expected");
        type_.assign(trim(next_.value));
        object_line_ = next_.line;
        have_next_ = false;
        used_ = 0;
        for (;;) {
            if (used_ == groups_.size()) groups_.emplace_back();
            Group& g = groups_[used_];
            if (!next_group(g)) break;
            if (g.code == 0) {
                std::swap(g, next_);
                have_next_ = true;
                break;
            }
            if (++used_ > kMaxGroups) fail(g.line, "an object with too many groups");
        }
        return true;
    }

    const Group* find(int code) const {
        for (size_t i = 0; i < used_; ++i) {
            if (groups_[i].code == code) return &groups_[i];
        }
        return nullptr;
    }
    std::optional<std::string_view> string(int code) const {
        const Group* g = find(code);
        if (!g) return std::nullopt;
        return std::string_view(g->value);
    }
    double number(const Group& g) const {
        std::string_view v = trim(g.value);
        if (!v.empty() && v.front() == '+') v.remove_prefix(1);
        double x = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
        if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(x)) {
            fail(g.line, "a number was expected");
        }
        return x;
    }
    std::optional<double> number(int code) const {
        const Group* g = find(code);
        if (!g) return std::nullopt;
        return number(*g);
    }
    int64_t whole(const Group& g) const {
        const double x = number(g);
        if (x != std::trunc(x) || std::fabs(x) > 2147483647.0) {
            fail(g.line, "a whole number was expected");
        }
        return static_cast<int64_t>(x);
    }
    std::optional<int64_t> whole(int code) const {
        const Group* g = find(code);
        if (!g) return std::nullopt;
        return whole(*g);
    }
    // The application's extended data of the object.
    Extra extra() const {
        Extra out;
        bool ours = false;
        std::string key;
        for (size_t i = 0; i < used_; ++i) {
            const Group& g = groups_[i];
            if (g.code == 1001) {
                ours = trim(g.value) == kApplication;
            } else if (ours && g.code == 1000) {
                key = g.value;
            } else if (ours && g.code == 1071 && !key.empty()) {
                out[key] = static_cast<int32_t>(whole(g));
                key.clear();
            }
        }
        return out;
    }
    // The application's extended text after the key `key` (a 1000 group after a 1000 key).
    std::optional<std::string> extra_text(std::string_view key) const {
        bool ours = false;
        for (size_t i = 0; i + 1 < used_; ++i) {
            const Group& g = groups_[i];
            if (g.code == 1001) ours = trim(g.value) == kApplication;
            if (ours && g.code == 1000 && g.value == key && groups_[i + 1].code == 1000) {
                return text_of(groups_[i + 1].value);
            }
        }
        return std::nullopt;
    }
    // A text value of the file as UTF-8.
    std::string text_of(std::string_view value) const {
        if (legacy_cp932_) return decode_text(platform::text::cp932_to_utf8(value));
        return decode_text(value);
    }

    // ---- header ----
    // The header's variables (9), each followed by its values.
    void header() {
        std::string var;
        for (size_t i = 0; i < used_; ++i) {
            const Group& g = groups_[i];
            if (g.code == 9) {
                var.assign(trim(g.value));
                continue;
            }
            if (var == "$ACADVER" && g.code == 1) version_.assign(trim(g.value));
            if (var == "$DWGCODEPAGE" && g.code == 3) codepage_ = name_key(trim(g.value));
            if (var == "$USERI1" && g.code == 70) paper_type_ = whole(g);
            if (var == "$USERI2" && g.code == 70) paper_direction_ = whole(g);
            if (var == "$USERR1" && g.code == 40) scale_ = number(g);
            if (var == "$LIMMIN" && g.code == 10) limmin_x_ = number(g);
            if (var == "$LIMMAX" && g.code == 20) limmax_y_ = number(g);
        }
        legacy_cp932_ = version_ < "AC1021" && codepage_ == "ANSI_932";
        if (scale_ && *scale_ > 0 && std::isfinite(1 / *scale_)) d_.plot_scale = *scale_;
        if (paper_type_ && Drawing::paper_of_type(static_cast<int32_t>(*paper_type_), 0)) {
            d_.paper_type = static_cast<int32_t>(*paper_type_);
        }
        if (paper_direction_ == 0 || paper_direction_ == 1) {
            d_.paper_direction = static_cast<int32_t>(*paper_direction_);
        }
        if (scale_ && limmin_x_ && limmax_y_) {
            d_.paper_org_x = *limmin_x_;
            d_.paper_org_y = *limmax_y_;
        }
    }

    // ---- tables ----
    void tables() {
        while (type_ != "ENDSEC" && type_ != "EOF") {
            if (type_ == "LTYPE") line_type();
            if (type_ == "LAYER") layer();
            if (type_ == "STYLE") style();
            next_or_fail();
        }
    }

    // A line type of the file stands for the host's number its extended data gives; one
    // without is known by its name.
    void line_type() {
        const Extra x = extra();
        if (const auto it = x.find("ltype"); it != x.end()) {
            mapping_.add_line_type(trim(string(2).value_or("")), it->second);
        }
    }

    void layer() {
        const std::string name(trim(string(2).value_or("")));
        const Extra x = extra();
        LayerIn l;
        l.frame = x.count("frame") > 0;
        if (const auto it = x.find("layer"); it != x.end()) l.number = it->second;
        l.host_name = extra_text("name").value_or(text_of(name));
        const auto index = whole(62);
        l.shown = !index || *index >= 0;
        l.color = x.count("color") ? x.at("color") : mapping_.color(index, whole(420)).value_or(1);
        l.ltype =
            x.count("ltype") ? x.at("ltype") : mapping_.ltype(trim(string(6).value_or("")), 1);
        l.locked = (whole(70).value_or(0) & 4) != 0;
        if (l.number) taken_.insert(*l.number);
        layers_[name_key(name)] = std::move(l);
    }

    void style() {
        const std::string name(trim(string(2).value_or("")));
        // The family name in the style's extended data names the font; else the font file.
        std::optional<std::string> family;
        bool acad = false;
        for (size_t i = 0; i < used_; ++i) {
            const Group& g = groups_[i];
            if (g.code == 1001) acad = trim(g.value) == "ACAD";
            if (acad && g.code == 1000 && !family) family = text_of(g.value);
        }
        styles_[name_key(name)] = family.value_or(text_of(string(3).value_or("")));
    }

    // The host layer of a layer name; a layer the file gives no number takes the first
    // number no layer of the file has (past the table's end when all are taken).
    LayerIn& layer_named(std::string_view name) {
        const std::string key = name_key(trim(name));
        LayerIn& l = layers_[key];
        if (l.host_name.empty() && !l.number) l.host_name = text_of(trim(name));
        if (!l.number) {
            while (taken_.count(next_free_))
                ++next_free_;
            l.number = next_free_;
            taken_.insert(next_free_);
        }
        if (!l.placed) {
            l.placed = true;
            if (LayerEntry* e = d_.layer(*l.number)) {
                e->Name = l.host_name;
                e->ColorNo = l.color;
                e->LTypeNo = l.ltype;
                e->flag = (l.shown ? LayerEntry::kShown : 0) | (l.locked ? LayerEntry::kLocked : 0);
            }
        }
        return l;
    }

    // ---- entities ----
    void entities() {
        while (type_ != "ENDSEC" && type_ != "EOF") {
            entity();
            next_or_fail();
        }
    }

    void entity() {
        const int32_t kind = Mapping::kind_of(type_);
        const bool paper_space = whole(67).value_or(0) == 1;
        const std::string_view layer_name = string(8).value_or("0");
        const auto known = layers_.find(name_key(trim(layer_name)));
        if (paper_space || (known != layers_.end() && known->second.frame)) return;
        if (kind == 0) {
            ++summary_.skipped;
            return;
        }
        const LayerIn& layer = layer_named(layer_name);
        StandardGroups g;
        g.type = type_;
        g.line_type = trim(string(6).value_or(""));
        g.index = whole(62);
        g.true_color = whole(420);
        g.lineweight = whole(370);
        if (kind == Record::kText) {
            g.horizontal = whole(72).value_or(0);
            g.vertical = whole(73).value_or(0);
        }
        const HostNumbers n = mapping_.read(g, layer.color, layer.ltype);
        // The extended data gives what the standard groups do not.
        const Extra x = extra();
        const auto given = [&](const char* key, int32_t standard) {
            const auto it = x.find(key);
            return it == x.end() ? standard : it->second;
        };
        Record r;
        r.id = given("kind", n.kind);
        r.flag = given("flag", 0);
        r.Layer = *layer.number;
        r.color = given("color", n.color);
        r.ltype = given("ltype", n.ltype);
        r.width = given("width", n.width);
        r.x1 = number(10).value_or(0);
        r.y1 = number(20).value_or(0);
        switch (kind) {
            case Record::kLine:
                r.x2 = number(11).value_or(0);
                r.y2 = number(21).value_or(0);
                break;
            case Record::kCircle:
            case Record::kArc:
                r.r = number(40).value_or(0);
                r.sdeg = number(50).value_or(0);
                r.edeg = number(51).value_or(0);
                break;
            case Record::kText:
                text(r, g);
                r.genten = static_cast<int16_t>(given("genten", n.genten));
                break;
            default:
                break;
        }
        if (d_.add(std::move(r)) < 0) fail(object_line_, "more entities than a drawing holds");
        ++summary_.entities;
    }

    void text(Record& r, const StandardGroups& g) {
        const int64_t h = g.horizontal, v = g.vertical;
        // Aligned (3) and fit (5) texts keep their start point; the others their
        // alignment point when they have one.
        if ((h != 0 || v != 0) && h != 3 && h != 5) {
            r.x1 = number(11).value_or(r.x1);
            r.y1 = number(21).value_or(r.y1);
        }
        const TextStyle& ts = d_.text_style;
        r.style = ts.style;
        r.dbl = ts.dbl;
        r.ints = ts.ints;
        const double scale = d_.plot_scale;
        r.dbl[0] = number(40).value_or(0) * scale;
        r.dbl[1] = number(41).value_or(1) * r.dbl[0];
        r.Kaiten = number(50).value_or(0);
        r.text = text_of(string(1).value_or(""));
        if (const auto style = string(7)) {
            const auto it = styles_.find(name_key(trim(*style)));
            r.atr01 = it != styles_.end() ? it->second : text_of(trim(*style));
        }
    }

    const LineSource& lines_;
    Drawing& d_;
    Mapping mapping_;

    uint64_t line_ = 0;
    std::vector<Group> groups_;
    size_t used_ = 0;
    Group next_;
    bool have_next_ = false;
    std::string type_;
    uint64_t object_line_ = 0;

    std::string version_ = "AC1009", codepage_;
    bool legacy_cp932_ = false;
    std::optional<int64_t> paper_type_, paper_direction_;
    std::optional<double> scale_, limmin_x_, limmax_y_;

    std::unordered_map<std::string, LayerIn> layers_;
    std::set<int32_t> taken_;
    int32_t next_free_ = 1;
    std::unordered_map<std::string, std::string> styles_;
    ReadSummary summary_;
};

}  // namespace

ReadSummary read(const LineSource& lines, Drawing& into) {
    // Read into a copy: a file refused half-way leaves nothing of it in the document.
    Drawing read_into = into;
    const ReadSummary summary = Reader(lines, read_into).run();
    into = std::move(read_into);
    return summary;
}

ReadSummary read_text(std::string_view text, Drawing& into) {
    const auto all = platform::text::split_lines(text);
    size_t i = 0;
    return read(
        [&](std::string_view& line) {
            if (i == all.size()) return false;
            line = all[i++];
            return true;
        },
        into);
}

ReadSummary open(const std::filesystem::path& file, Drawing& into) {
    platform::text::LineReader::Options options;
    options.max_line = kMaxValue + 1;
    platform::text::LineReader reader(file, options);
    return read(
        [&](std::string_view& line) {
            try {
                return reader.next(line);
            } catch (const platform::runtime::RuntimeError& e) {
                // The reader refuses a line beyond its limit (error 7) before the line is
                // counted: name the line all the same.
                if (e.number() == 7) throw ReadError(reader.lines_read() + 1, kTooLong);
                throw;
            }
        },
        into);
}

}  // namespace host::dxf
