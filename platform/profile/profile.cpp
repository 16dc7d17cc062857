#include "platform/profile/profile.h"

#include "platform/runtime/error.h"
#include "platform/text/cp932.h"
#include "platform/text/file.h"
#include "platform/text/lines.h"

namespace platform::profile {

using runtime::RuntimeError;
namespace err = runtime::err;

namespace {

constexpr size_t npos = std::string_view::npos;

std::string_view trim_blanks(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

enum class Kind { other, section, key };

struct Parsed {
    Kind kind = Kind::other;
    std::string name;   // trimmed
    std::string value;  // trimmed, quotes removed
};

// What one line of the file says. Decoding comes first: in code page 932 a "]" byte may be
// the second half of a character.
Parsed parse_line(std::string_view raw) {
    Parsed p;
    const std::string text = text::cp932_to_utf8(raw);
    const std::string_view t = trim_blanks(text);
    if (t.empty() || t[0] == ';') return p;
    if (t[0] == '[') {
        const size_t close = t.find(']');
        if (close != npos) {
            p.kind = Kind::section;
            p.name = trim_blanks(t.substr(1, close - 1));
        }
        return p;
    }
    const size_t eq = t.find('=');
    if (eq == npos) return p;
    const std::string_view name = trim_blanks(t.substr(0, eq));
    if (name.empty()) return p;
    std::string_view value = trim_blanks(t.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    p.kind = Kind::key;
    p.name = name;
    p.value = value;
    return p;
}

[[noreturn]] void refuse(const char* what) {
    throw RuntimeError(err::kInvalidCall, std::string("設定ファイルに書けない") + what + "です");
}

// The text in code page 932, or error 5.
std::string encode(std::string_view utf8, const char* what) {
    if (utf8.find_first_of(std::string_view("\r\n\0", 3)) != npos) refuse(what);
    std::optional<std::string> bytes = text::utf8_to_cp932_strict(utf8);
    if (!bytes) refuse(what);
    return std::move(*bytes);
}

// The name as a file holds it: through code page 932 and back; nullopt when it cannot be held.
std::optional<std::string> as_stored(std::string_view name) {
    std::optional<std::string> bytes = text::utf8_to_cp932_strict(name);
    if (!bytes) return std::nullopt;
    return text::cp932_to_utf8(*bytes);
}

}  // namespace

Profile Profile::parse(std::string_view bytes) {
    Profile p;
    p.source_ = bytes;
    const std::string_view all = p.source_;
    for (std::string_view line : text::split_lines(all)) {
        const size_t begin = static_cast<size_t>(line.data() - all.data());
        const std::string_view after = all.substr(begin + line.size(), 2);
        uint8_t ending = kNoEnding;
        for (uint8_t k = 1; k < std::size(kEndings) && ending == kNoEnding; ++k) {
            if (after.substr(0, kEndings[k].size()) == kEndings[k]) ending = k;
        }
        if (p.lines_.empty() && ending != kNoEnding) p.new_ending_ = ending;
        p.lines_.push_back({begin, line.size(), 0, ending});
    }
    return p;
}

std::string_view Profile::raw(const Line& line) const {
    if (line.written) return written_[line.written - 1];
    return std::string_view(source_).substr(line.begin, line.size);
}

Profile::Place Profile::locate(std::string_view section, std::string_view key) const {
    Place place{lines_.size(), lines_.size(), lines_.size()};
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Parsed p = parse_line(raw(lines_[i]));
        if (p.kind == Kind::section) {
            if (place.section < lines_.size()) break;  // the end of the first matching section
            if (same_name(p.name, section)) place.section = i, place.insert = i + 1;
        } else if (p.kind == Kind::key && place.section < lines_.size()) {
            if (same_name(p.name, key)) {
                place.key = i;
                break;
            }
            place.insert = i + 1;
        }
    }
    return place;
}

std::optional<std::string> Profile::get(std::string_view section, std::string_view key) const {
    // A name code page 932 cannot hold is in no file; the others are looked up as the file
    // holds them ("¥" is stored as "\\", for one).
    const std::optional<std::string> s = as_stored(trim_blanks(section));
    const std::optional<std::string> k = as_stored(trim_blanks(key));
    if (!s || !k) return std::nullopt;
    const Place place = locate(*s, *k);
    if (place.key == lines_.size()) return std::nullopt;
    return parse_line(raw(lines_[place.key])).value;
}

void Profile::set(std::string_view section, std::string_view key, std::string_view value) {
    section = trim_blanks(section);
    key = trim_blanks(key);
    if (section.empty() || section.find(']') != npos) refuse("セクション名");
    if (key.empty() || key.find('=') != npos || key[0] == ';' || key[0] == '[') refuse("キー名");
    const std::string section_bytes = encode(section, "セクション名");
    const std::string key_bytes = encode(key, "キー名");
    std::string line = key_bytes;
    line.append("=").append(encode(value, "値"));
    std::string header = "[";
    header.append(section_bytes).append("]");

    const auto add = [this](size_t at, std::string text) {
        written_.push_back(std::move(text));
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                      Line{0, 0, written_.size(), new_ending_});
    };
    const Place place = locate(text::cp932_to_utf8(section_bytes), text::cp932_to_utf8(key_bytes));
    if (place.key < lines_.size()) {
        written_.push_back(std::move(line));
        lines_[place.key] = Line{0, 0, written_.size(), lines_[place.key].ending};
    } else if (place.section < lines_.size()) {
        add(place.insert, std::move(line));
    } else {
        // A new section at the end, after a blank line when the file does not end with one.
        if (!lines_.empty() && !trim_blanks(raw(lines_.back())).empty()) add(lines_.size(), "");
        add(lines_.size(), header);
        add(lines_.size(), std::move(line));
    }
}

std::string Profile::serialize() const {
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        out += raw(lines_[i]);
        // Only the last line may end without an ending: one that lost its place as the last
        // (a key added after it) takes the ending of new lines.
        const uint8_t ending =
            lines_[i].ending == kNoEnding && i + 1 < lines_.size() ? new_ending_ : lines_[i].ending;
        out += kEndings[ending];
    }
    return out;
}

std::string read_profile_string(const std::filesystem::path& file, std::string_view section,
                                std::string_view key, std::string_view default_value) {
    std::string bytes;
    try {
        bytes = text::read_file(file, kMaxProfileBytes);
    } catch (const RuntimeError&) {
        return std::string(default_value);
    }
    std::optional<std::string> value = Profile::parse(bytes).get(section, key);
    if (!value) return std::string(default_value);
    value->resize(std::min(value->size(), value->find('\0')));
    return std::move(*value);
}

void write_profile_string(const std::filesystem::path& file, std::string_view section,
                          std::string_view key, std::string_view value) {
    std::string old;
    try {
        old = text::read_file(file, kMaxProfileBytes);
    } catch (const RuntimeError& e) {
        // A missing file is made anew; any other failure to read it must not be written over.
        if (e.number() != err::kFileNotFound) throw;
    }
    Profile profile = Profile::parse(old);
    profile.set(section, key, value);
    text::replace_file(file, profile.serialize());
}

}  // namespace platform::profile
