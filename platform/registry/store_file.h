#pragma once
// The registry store's tree and its file format.
//
// The file is UTF-8 text, one record a line:
//   tessark-registry 1                         first line, always
//   key "HKEY_CURRENT_USER" "Software" "X"     a key, by its full path (root first)
//   value "Name" sz "text"                     a string value of the key above
//   value "" dword 42                          a 32-bit value (the empty name: default)
// Names and texts are quoted; inside quotes "\\", "\"", "\n", "\r", "\t" and "\xHH" stand
// for bytes that are not printable text. Empty lines and lines starting with "#" are
// ignored. A key line creates the keys on its path that do not exist yet.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/registry/registry.h"

namespace platform::registry::store {

// ASCII case folding, the comparison of every key and value name.
std::string fold(std::string_view name);

struct Node {
    std::string name;  // as created
    // Keyed by folded name, so enumeration runs in case-insensitive order.
    std::map<std::string, std::unique_ptr<Node>> children;
    std::map<std::string, std::pair<std::string, Value>> values;

    // How many children have a name of each length (bytes).
    std::map<size_t, size_t> name_lengths;

    Node* child(std::string_view name) const;
    Node& add_child(std::string_view name);
    // Removes the child of that name with everything below it; false when there is none.
    bool remove_child(std::string_view name);
    // The length of the longest child name, 0 without children: kept as children come and
    // go, so asking costs nothing however many there are. Children change through
    // add_child and remove_child only.
    size_t longest_child_name() const {
        return name_lengths.empty() ? 0 : name_lengths.rbegin()->first;
    }
};

inline constexpr int kRootCount = 4;
const char* root_name(int index);

struct Tree {
    Node roots[kRootCount];
    Tree();
};

// Reads a whole store file. False with a message (naming the line) for anything that is
// not a store file: binary data, a wrong header, a malformed line, a bad name.
bool parse(std::string_view bytes, Tree& out, std::string& error);
std::string serialize(const Tree& tree);
bool equal(const Tree& a, const Tree& b);

// Whether a key name is acceptable (non-empty, no "\", no NUL, at most 255 bytes).
bool valid_key_name(std::string_view name);
bool valid_value_name(std::string_view name);

}  // namespace platform::registry::store
