/*
 * Reads and writes the registry store's text format and holds the key tree it describes in memory.
 * parse turns a file's bytes into a Tree of the four root Nodes, reading each line's fields with
 * LineReader, and serialize writes a Tree back as the same header, key and value records. equal
 * compares two trees node by node. Nodes index children and values by case-folded name but keep
 * the spelling first given, and add_child and remove_child keep each node's per-length count of
 * child names in step with its children.
 */
#include "platform/registry/store_file.h"

#include <charconv>
#include <optional>
#include <vector>

#include "platform/text/escape.h"

namespace platform::registry::store {

namespace {

// Must be the whole first line of a store file; parse rejects anything else there, and serialize
// always writes it first.
constexpr std::string_view kHeader = "tessark-registry 1";
// Index i names Tree::roots[i]; parse matches these names case-insensitively and serialize writes
// them as the first field of every key line.
constexpr const char* kRootNames[kRootCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// Folds ASCII letters only; any other byte, including every UTF-8 byte, is left as it is.
char fold_char(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when there is none.
size_t utf8_length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the string counts as malformed, so no byte past the end
    // is read.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

// Well-formed UTF-8 is copied as it is, and any other byte of 0x80 or more is written as \xHH, so
// the output is always valid UTF-8, which quoted() requires of raw high bytes. For example, the
// text a"b followed by byte 0x01 is written as "a\"b\x01".
void quote(std::string& out, std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    out += '"';
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            size_t n = utf8_length(s, i);
            if (n > 0) {
                out.append(s.substr(i, n));
                i += n;
                continue;
            }
        }
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Control bytes, DEL and stray high bytes take two uppercase hex digits; byte
                // 0xFF, for example, becomes \xFF.
                if (c < 0x20 || c >= 0x7F) {
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

// Reads one line's fields: bare words and quoted strings separated by single blanks.
class LineReader {
  public:
    explicit LineReader(std::string_view line) : s_(line) {}

    bool at_end() const { return i_ == s_.size(); }

    // A bare word (up to the next blank).
    bool word(std::string_view& out) {
        if (!separator()) return false;
        size_t start = i_;
        while (i_ < s_.size() && s_[i_] != ' ')
            ++i_;
        out = s_.substr(start, i_ - start);
        // An empty word means two blanks in a row or a blank at the end of the line, and it is
        // refused.
        return !out.empty();
    }

    bool quoted(std::string& out, std::string& error) {
        out.clear();
        if (!separator() || i_ >= s_.size() || s_[i_] != '"') {
            error = "a quoted text was expected";
            return false;
        }
        ++i_;
        while (i_ < s_.size()) {
            const unsigned char c = static_cast<unsigned char>(s_[i_]);
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c == '\\') {
                // A backslash as the last byte leaves the loop, so it is reported as unterminated
                // text.
                if (i_ + 1 >= s_.size()) break;
                ++i_;
                // text::decode_escape is given the index just past the backslash and moves i_
                // itself, which is why the loop continues without advancing.
                const std::optional<char> byte = text::decode_escape(s_, i_);
                if (!byte) {
                    error = s_[i_] == 'x' ? "bad \\x escape" : "unknown escape";
                    return false;
                }
                out += *byte;
                continue;
            }
            if (c >= 0x80) {
                size_t n = utf8_length(s_, i_);
                if (n == 0) {
                    error = "invalid UTF-8 in a quoted text";
                    return false;
                }
                out.append(s_.substr(i_, n));
                i_ += n;
                continue;
            }
            // Raw control bytes and DEL are refused because quote() always writes them as escapes.
            if (c < 0x20 || c == 0x7F) {
                error = "control character in a quoted text";
                return false;
            }
            out += static_cast<char>(c);
            ++i_;
        }
        error = "unterminated quoted text";
        return false;
    }

  private:
    // Fields after the first are preceded by exactly one blank.
    bool separator() {
        // The first field on a line takes no leading blank.
        if (i_ == 0) return true;
        if (i_ < s_.size() && s_[i_] == ' ') {
            ++i_;
            return true;
        }
        return false;
    }

    std::string_view s_;
    size_t i_ = 0;
};

// path runs from the root to node. A root node gets a key line only when it has values, while
// every deeper key gets one even when empty, so empty keys survive a write. For example,
// HKEY_CURRENT_USER\Software holding dword Ver=3 is written as: key "HKEY_CURRENT_USER"
// "Software", followed by: value "Ver" dword 3.
void serialize_node(std::string& out, const Node& node, std::vector<const Node*>& path) {
    if (path.size() > 1 || !node.values.empty()) {
        out += "key";
        for (const Node* n : path) {
            out += ' ';
            quote(out, n->name);
        }
        out += '\n';
        for (const auto& [folded, entry] : node.values) {
            out += "value ";
            quote(out, entry.first);
            if (entry.second.type == ValueType::kDword) {
                out += " dword ";
                out += std::to_string(entry.second.number);
            } else {
                out += " sz ";
                quote(out, entry.second.text);
            }
            out += '\n';
        }
    }
    // Children and values come out in the order of their folded names, so serializing the same
    // tree always gives the same bytes.
    for (const auto& [folded, child] : node.children) {
        path.push_back(child.get());
        serialize_node(out, *child, path);
        path.pop_back();
    }
}

// Names are compared with their case, so a key or value whose spelling changed counts as a change.
// Children are walked in step, which works because both maps are ordered by folded name and have
// equal sizes.
bool equal_nodes(const Node& a, const Node& b) {
    if (a.name != b.name || a.values != b.values || a.children.size() != b.children.size())
        return false;
    auto i = a.children.begin();
    auto j = b.children.begin();
    for (; i != a.children.end(); ++i, ++j)
        if (i->first != j->first || !equal_nodes(*i->second, *j->second)) return false;
    return true;
}

}  // namespace

std::string fold(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = fold_char(c);
    return out;
}

Node* Node::child(std::string_view n) const {
    auto it = children.find(fold(n));
    return it == children.end() ? nullptr : it->second.get();
}

Node& Node::add_child(std::string_view n) {
    // A name that differs only in case finds the existing child, which keeps its first spelling;
    // only a new child is counted in name_lengths.
    auto& slot = children[fold(n)];
    if (!slot) {
        slot = std::make_unique<Node>();
        slot->name = std::string(n);
        ++name_lengths[n.size()];
    }
    return *slot;
}

bool Node::remove_child(std::string_view n) {
    auto it = children.find(fold(n));
    if (it == children.end()) return false;
    const size_t length = it->second->name.size();
    children.erase(it);
    // The count for a length is erased once it reaches zero, so name_lengths holds only lengths
    // that some child still has.
    if (auto count = name_lengths.find(length); count != name_lengths.end() && --count->second == 0)
        name_lengths.erase(count);
    return true;
}

// index must lie in [0, kRootCount).
const char* root_name(int index) {
    return kRootNames[index];
}

Tree::Tree() {
    for (int i = 0; i < kRootCount; ++i)
        roots[i].name = kRootNames[i];
}

bool valid_key_name(std::string_view name) {
    // The empty name is refused because each key line's path fields name sub-keys, and a backslash
    // would clash with the path separator.
    return !name.empty() && name.size() <= kMaxKeyNameLength &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool valid_value_name(std::string_view name) {
    // The empty name is allowed, since it stands for the key's default value.
    return name.size() <= kMaxValueNameLength && name.find('\0') == std::string_view::npos;
}

bool parse(std::string_view bytes, Tree& out, std::string& error) {
    // out is reset first, so on failure it holds whatever was read before the bad line.
    out = Tree();
    if (bytes.find('\0') != std::string_view::npos) {
        error = "not a registry store: the file holds binary data";
        return false;
    }
    Node* current = nullptr;
    size_t line_no = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        // A trailing CR is dropped, so files with CRLF line ends read alike.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(line_no) + ": " + what;
            return false;
        };
        if (line_no == 1) {
            if (line != kHeader) {
                error =
                    "not a registry store: the first line is not \"" + std::string(kHeader) + "\"";
                return false;
            }
            continue;
        }
        // Blank and # lines are skipped, but serialize writes neither, so they are lost at the
        // next write.
        if (line.empty() || line.front() == '#') continue;

        LineReader r(line);
        std::string_view kind;
        if (!r.word(kind)) return fail("a record kind was expected");
        std::string field_error;
        if (kind == "key") {
            std::string name;
            if (!r.quoted(name, field_error)) return fail(field_error);
            int root = -1;
            for (int i = 0; i < kRootCount; ++i)
                if (fold(name) == fold(kRootNames[i])) root = i;
            if (root < 0) return fail("unknown root key \"" + name + "\"");
            current = &out.roots[root];
            size_t depth = 0;
            while (!r.at_end()) {
                if (!r.quoted(name, field_error)) return fail(field_error);
                if (!valid_key_name(name)) return fail("invalid key name");
                if (++depth > kMaxDepth) return fail("keys nested too deeply");
                // add_child makes every key along the path, and a key line naming an existing key
                // reuses it, so repeated key lines merge. Later value lines belong to the last key
                // named.
                current = &current->add_child(name);
            }
        } else if (kind == "value") {
            if (current == nullptr) return fail("a value before the first key");
            std::string name;
            std::string_view type;
            if (!r.quoted(name, field_error)) return fail(field_error);
            if (!valid_value_name(name)) return fail("invalid value name");
            if (!r.word(type)) return fail("a value type was expected");
            Value v;
            if (type == "sz") {
                if (!r.quoted(v.text, field_error)) return fail(field_error);
            } else if (type == "dword") {
                std::string_view digits;
                if (!r.word(digits)) return fail("a number was expected");
                // from_chars into uint32_t takes no sign, and together with the full-length check
                // refuses "4294967296" (out of range), "-1" and "12x".
                auto [p, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), v.number);
                if (ec != std::errc() || p != digits.data() + digits.size())
                    return fail("bad 32-bit number");
                v.type = ValueType::kDword;
            } else {
                return fail("unknown value type");
            }
            // Value names are unique case-insensitively within a key, even across repeated key
            // lines for it, so "Ver" and "VER" under one key fail.
            auto [it, inserted] = current->values.try_emplace(fold(name), name, std::move(v));
            if (!inserted) return fail("value \"" + name + "\" given twice");
        } else {
            return fail("unknown record \"" + std::string(kind) + "\"");
        }
        if (!r.at_end()) return fail("unexpected text at the end of the line");
    }
    // An empty file is an empty store.
    return true;
}

std::string serialize(const Tree& tree) {
    std::string out(kHeader);
    out += '\n';
    std::vector<const Node*> path;
    for (const Node& root : tree.roots) {
        // Each root starts the path, so every key line begins with the root's name.
        path.assign(1, &root);
        serialize_node(out, root, path);
    }
    return out;
}

bool equal(const Tree& a, const Tree& b) {
    for (int i = 0; i < kRootCount; ++i)
        if (!equal_nodes(a.roots[i], b.roots[i])) return false;
    return true;
}

}  // namespace platform::registry::store
