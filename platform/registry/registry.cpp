#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/registry/store_file.h"

namespace platform::registry {

namespace fs = std::filesystem;

namespace {

// Store files beyond this size are refused rather than read into memory.
constexpr off_t kMaxFileSize = 64 << 20;

struct Stamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime_sec = 0;
    long long mtime_nsec = 0;
    bool operator==(const Stamp&) const = default;
};

struct OpenKey {
    int root = 0;
    std::vector<std::string> path;
    uint32_t access = 0;
};

struct State {
    std::mutex mutex;
    fs::path path;  // the file the tree was read from
    bool fresh = false;
    Stamp stamp;
    store::Tree tree;
    int32_t status = kSuccess;  // kSuccess, or why the file cannot be used
    std::string error;
    std::map<std::uintptr_t, OpenKey> handles;
    std::uintptr_t next_handle = 0x100;
};

State& state() {
    static State* s = new State();  // outlives every static destructor that may use it
    return *s;
}

fs::path configured_path() {
    if (const char* p = std::getenv("TESSARK_REGISTRY"); p != nullptr && *p != '\0') return p;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x != nullptr && *x == '/')
        return fs::path(x) / "tessark" / "registry";
    if (const char* h = std::getenv("HOME"); h != nullptr && *h != '\0')
        return fs::path(h) / ".config" / "tessark" / "registry";
    return {};
}

Stamp stamp_of(const fs::path& p) {
    Stamp s;
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime_sec = st.st_mtim.tv_sec;
    s.mtime_nsec = st.st_mtim.tv_nsec;
    return s;
}

std::string errno_text(int e) {
    return std::strerror(e);
}

bool read_all(const fs::path& p, std::string& out, std::string& error) {
    // Opened without waiting, so that a named pipe given as the store does not block; only
    // a regular file is a store.
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = errno_text(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return false;
    }
    out.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno_text(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > static_cast<size_t>(kMaxFileSize)) {
            error = "the file is too large for a registry store";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

// Writes the whole file to a temporary file beside it and renames that over the old one,
// so the old file stays whole whatever fails.
bool write_atomically(const fs::path& p, const std::string& data, std::string& error) {
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    fs::path tmp = p;
    tmp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + tmp.string() + ": " + errno_text(errno);
        return false;
    }
    const auto fail = [&](const char* what) {
        error = std::string(what) + " " + tmp.string() + ": " + errno_text(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    };
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) return fail("cannot flush");
    if (::close(fd) != 0) {
        error = "cannot close " + tmp.string() + ": " + errno_text(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), p.c_str()) != 0) {
        error = "cannot replace " + p.string() + ": " + errno_text(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

// Brings the tree up to date with the file; the result is the store's usability.
int32_t refresh(State& s) {
    fs::path p = configured_path();
    if (p.empty()) {
        s.status = kCantRead;
        s.error = "no registry store file: neither TESSARK_REGISTRY nor HOME is set";
        s.fresh = false;
        return s.status;
    }
    Stamp now = stamp_of(p);
    if (s.fresh && p == s.path && now == s.stamp) return s.status;
    s.path = p;
    s.stamp = now;
    s.fresh = true;
    s.status = kSuccess;
    s.error.clear();
    s.tree = store::Tree();
    if (!now.exists) return s.status;
    std::string bytes, error;
    if (!read_all(p, bytes, error)) {
        s.status = kCantRead;
        s.error = "registry store " + p.string() + ": " + error;
        return s.status;
    }
    if (!store::parse(bytes, s.tree, error)) {
        s.tree = store::Tree();
        s.status = kBadStore;
        s.error = "registry store " + p.string() + ": " + error;
    }
    return s.status;
}

// Writes the tree after a change. On failure the change is undone by reading the file
// again at the next call.
int32_t commit(State& s) {
    std::string error;
    const std::string text = store::serialize(s.tree);
    // A store the reader would refuse is never written.
    if (text.size() > static_cast<size_t>(kMaxFileSize)) {
        s.fresh = false;
        s.error = "registry store " + s.path.string() + ": the change would make it too large";
        return kCantWrite;
    }
    if (!write_atomically(s.path, text, error)) {
        s.fresh = false;
        s.error = "registry store " + s.path.string() + ": " + error;
        return kCantWrite;
    }
    s.stamp = stamp_of(s.path);
    return kSuccess;
}

int root_index(HKey key) {
    auto v = static_cast<std::uintptr_t>(key);
    if (v >= 0x80000000u && v < 0x80000000u + store::kRootCount)
        return static_cast<int>(v - 0x80000000u);
    return -1;
}

// Splits a sub-key path into its names. A single trailing "\" is allowed.
int32_t split(std::string_view sub_key, std::vector<std::string_view>& names) {
    names.clear();
    if (!sub_key.empty() && sub_key.back() == '\\') sub_key.remove_suffix(1);
    if (sub_key.empty()) return kSuccess;
    size_t pos = 0;
    for (;;) {
        size_t end = sub_key.find('\\', pos);
        std::string_view name =
            sub_key.substr(pos, end == std::string_view::npos ? end : end - pos);
        if (!store::valid_key_name(name)) return kInvalidParameter;
        names.push_back(name);
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return names.size() > kMaxDepth ? kInvalidParameter : kSuccess;
}

const std::vector<std::string> kNoPath;

// A handle resolved to its key.
struct Target {
    int root = -1;
    const std::vector<std::string>* path = &kNoPath;  // names below the root
    uint32_t access = 0;
    store::Node* node = nullptr;
};

int32_t resolve(State& s, HKey key, Target& t) {
    t = Target();
    if (int r = root_index(key); r >= 0) {
        t.root = r;
        t.access = kKeyAllAccess;
        t.node = &s.tree.roots[r];
        return kSuccess;
    }
    auto it = s.handles.find(static_cast<std::uintptr_t>(key));
    if (it == s.handles.end()) return kInvalidHandle;
    t.root = it->second.root;
    t.path = &it->second.path;
    t.access = it->second.access;
    store::Node* n = &s.tree.roots[t.root];
    for (const auto& name : *t.path) {
        n = n->child(name);
        if (n == nullptr) return kKeyDeleted;
    }
    t.node = n;
    return kSuccess;
}

// Locks the store, brings it up to date and resolves the handle; every call starts here.
class Session {
  public:
    Session() : lock_(state().mutex), s_(state()) {}
    int32_t begin(HKey key, uint32_t need = 0) {
        if (int32_t r = refresh(s_); r != kSuccess) return r;
        if (int32_t r = resolve(s_, key, t_); r != kSuccess) return r;
        return (t_.access & need) == need ? kSuccess : kAccessDenied;
    }
    State& store() { return s_; }
    Target& target() { return t_; }

  private:
    std::lock_guard<std::mutex> lock_;
    State& s_;
    Target t_;
};

HKey new_handle(State& s, const Target& parent, const std::vector<std::string_view>& names,
                uint32_t access) {
    OpenKey k{parent.root, *parent.path, access};
    for (auto n : names)
        k.path.emplace_back(n);
    std::uintptr_t h = s.next_handle;
    s.next_handle += 4;
    if (s.next_handle >= 0x80000000u && s.next_handle < 0x80000100u) s.next_handle = 0x80000100u;
    s.handles.emplace(h, std::move(k));
    return HKey{h};
}

// Walks down from a node; creates what is missing when create is set.
store::Node* walk(store::Node* n, const std::vector<std::string_view>& names, bool create,
                  bool* created) {
    if (created) *created = false;
    for (auto name : names) {
        store::Node* c = n->child(name);
        if (c == nullptr) {
            if (!create) return nullptr;
            c = &n->add_child(name);
            if (created) *created = true;
        }
        n = c;
    }
    return n;
}

// Sets a value; an existing value keeps the case of its name.
void put_value(store::Node& n, std::string_view name, const Value& v) {
    auto [it, inserted] = n.values.try_emplace(store::fold(name), std::string(name), v);
    if (!inserted) it->second.second = v;
}

}  // namespace

int32_t open_key(HKey parent, std::string_view sub_key, uint32_t access, HKey* out) {
    if (out == nullptr) return kInvalidParameter;
    Session ss;
    if (int32_t r = ss.begin(parent); r != kSuccess) return r;
    std::vector<std::string_view> names;
    if (int32_t r = split(sub_key, names); r != kSuccess) return r;
    if (walk(ss.target().node, names, false, nullptr) == nullptr) return kNotFound;
    *out = new_handle(ss.store(), ss.target(), names, access);
    return kSuccess;
}

int32_t create_key(HKey parent, std::string_view sub_key, HKey* out, bool* created) {
    if (out == nullptr) return kInvalidParameter;
    Session ss;
    if (int32_t r = ss.begin(parent, kCreateSubKey); r != kSuccess) return r;
    std::vector<std::string_view> names;
    if (int32_t r = split(sub_key, names); r != kSuccess) return r;
    if (ss.target().path->size() + names.size() > kMaxDepth) return kInvalidParameter;
    bool made = false;
    walk(ss.target().node, names, true, &made);
    if (made)
        if (int32_t r = commit(ss.store()); r != kSuccess) return r;
    if (created) *created = made;
    *out = new_handle(ss.store(), ss.target(), names, kKeyAllAccess);
    return kSuccess;
}

int32_t close_key(HKey key) {
    if (root_index(key) >= 0) return kSuccess;
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.handles.erase(static_cast<std::uintptr_t>(key)) ? kSuccess : kInvalidHandle;
}

int32_t delete_key(HKey parent, std::string_view sub_key) {
    Session ss;
    if (int32_t r = ss.begin(parent); r != kSuccess) return r;
    std::vector<std::string_view> names;
    if (int32_t r = split(sub_key, names); r != kSuccess) return r;
    Target& t = ss.target();
    const std::vector<std::string>& path = *t.path;
    if (path.empty() && names.empty()) return kAccessDenied;  // a root
    store::Node* holder = t.node;
    if (names.empty()) {
        holder = &ss.store().tree.roots[t.root];
        for (size_t i = 0; i + 1 < path.size(); ++i)
            holder = holder->child(path[i]);
        names.push_back(path.back());
    } else {
        std::vector<std::string_view> up(names.begin(), names.end() - 1);
        holder = walk(t.node, up, false, nullptr);
        if (holder == nullptr) return kNotFound;
    }
    auto it = holder->children.find(store::fold(names.back()));
    if (it == holder->children.end()) return kNotFound;
    if (!it->second->children.empty()) return kAccessDenied;
    holder->children.erase(it);
    return commit(ss.store());
}

int32_t enum_key(HKey key, uint32_t index, char* name, uint32_t* size) {
    if (name == nullptr || size == nullptr) return kInvalidParameter;
    Session ss;
    if (int32_t r = ss.begin(key, kEnumerateSubKeys); r != kSuccess) return r;
    const auto& children = ss.target().node->children;
    if (index >= children.size()) return kNoMoreItems;
    const std::string& n = std::next(children.begin(), index)->second->name;
    if (n.size() + 1 > *size) {
        *size = static_cast<uint32_t>(n.size());
        return kMoreData;
    }
    std::memcpy(name, n.data(), n.size());
    name[n.size()] = '\0';
    *size = static_cast<uint32_t>(n.size());
    return kSuccess;
}

int32_t query_info(HKey key, KeyInfo* info) {
    if (info == nullptr) return kInvalidParameter;
    Session ss;
    if (int32_t r = ss.begin(key, kQueryValue); r != kSuccess) return r;
    const store::Node& n = *ss.target().node;
    KeyInfo k;
    k.sub_keys = static_cast<uint32_t>(n.children.size());
    k.values = static_cast<uint32_t>(n.values.size());
    for (const auto& [f, c] : n.children)
        k.max_sub_key_length = std::max(k.max_sub_key_length, static_cast<uint32_t>(f.size()));
    for (const auto& [f, v] : n.values)
        k.max_value_name_length =
            std::max(k.max_value_name_length, static_cast<uint32_t>(f.size()));
    *info = k;
    return kSuccess;
}

int32_t set_value(HKey key, std::string_view name, const Value& value) {
    if (!store::valid_value_name(name)) return kInvalidParameter;
    Session ss;
    if (int32_t r = ss.begin(key, kSetValue); r != kSuccess) return r;
    put_value(*ss.target().node, name, value);
    return commit(ss.store());
}

int32_t set_string(HKey key, std::string_view name, std::string_view text) {
    return set_value(key, name, Value::string(std::string(text)));
}

int32_t set_dword(HKey key, std::string_view name, uint32_t number) {
    return set_value(key, name, Value::dword(number));
}

int32_t query_value(HKey key, std::string_view name, Value* out) {
    if (out == nullptr) return kInvalidParameter;
    Session ss;
    if (int32_t r = ss.begin(key, kQueryValue); r != kSuccess) return r;
    const auto& values = ss.target().node->values;
    auto it = values.find(store::fold(name));
    if (it == values.end()) return kNotFound;
    *out = it->second.second;
    return kSuccess;
}

int32_t delete_value(HKey key, std::string_view name) {
    Session ss;
    if (int32_t r = ss.begin(key, kSetValue); r != kSuccess) return r;
    if (ss.target().node->values.erase(store::fold(name)) == 0) return kNotFound;
    return commit(ss.store());
}

int32_t write_key(HKey root, std::string_view path,
                  const std::vector<std::pair<std::string, Value>>& values) {
    for (const auto& [name, v] : values)
        if (!store::valid_value_name(name)) return kInvalidParameter;
    Session ss;
    if (int32_t r = ss.begin(root, kCreateSubKey | kSetValue); r != kSuccess) return r;
    std::vector<std::string_view> names;
    if (int32_t r = split(path, names); r != kSuccess) return r;
    if (ss.target().path->size() + names.size() > kMaxDepth) return kInvalidParameter;
    store::Node* n = walk(ss.target().node, names, true, nullptr);
    for (const auto& [name, v] : values)
        put_value(*n, name, v);
    return commit(ss.store());
}

int32_t delete_tree(HKey root, std::string_view path) {
    Session ss;
    if (int32_t r = ss.begin(root); r != kSuccess) return r;
    std::vector<std::string_view> names;
    if (int32_t r = split(path, names); r != kSuccess) return r;
    if (names.empty()) return kInvalidParameter;
    std::vector<std::string_view> up(names.begin(), names.end() - 1);
    store::Node* holder = walk(ss.target().node, up, false, nullptr);
    if (holder == nullptr || holder->children.erase(store::fold(names.back())) == 0)
        return kNotFound;
    return commit(ss.store());
}

fs::path store_path() {
    return configured_path();
}

std::string last_error() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.error;
}

}  // namespace platform::registry
