#include "platform/registry/registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/registry/store_file.h"
#include "platform/runtime/error.h"
#include "platform/text/file.h"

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
    long long ctime_sec = 0;
    long long ctime_nsec = 0;
    bool operator==(const Stamp&) const = default;
};

struct OpenKey {
    int root = 0;
    std::vector<std::string> path;
    uint32_t access = 0;
};

struct State {
    // Recursive: the calls a Batch makes run in the thread that holds it.
    std::recursive_mutex mutex;
    fs::path path;  // the file the tree was read from (symbolic links followed)
    bool fresh = false;
    Stamp stamp;
    store::Tree tree;
    int32_t status = kSuccess;  // kSuccess, or why the file cannot be used
    std::string error;
    std::map<std::uintptr_t, OpenKey> handles;
    std::uintptr_t next_handle = 0x100;
    int batch_depth = 0;  // a Batch is running: changes wait for its commit
    bool dirty = false;   // the tree holds changes a Batch has not written yet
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

// The file behind a path: symbolic links followed one by one, so that a store reached
// through a link is replaced at the link's target (the link stays). A target that does not
// exist yet is where the store will be created. Empty, with a message, for a loop.
fs::path follow_links(const fs::path& p, std::string& error) {
    constexpr int kMaxLinks = 40;
    fs::path at = p;
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec))) return at;
        const fs::path target = fs::read_symlink(at, ec);
        if (ec) return at;
        at = target.is_absolute() ? target : at.parent_path() / target;
    }
    error = "too many levels of symbolic links";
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
    s.ctime_sec = st.st_ctim.tv_sec;
    s.ctime_nsec = st.st_ctim.tv_nsec;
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

// Writes the whole file through a replacement (platform/text/file.h): a temporary file
// beside it renamed over it, so the old file stays whole whatever fails, the new one keeps
// the old one's mode, and a temporary file left by a writer that was stopped does not stay.
bool write_atomically(const fs::path& p, const std::string& data, std::string& error) {
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    try {
        // Flushed, but its rename not: after a power cut the store may be found as it was
        // before this write, but never half written.
        text::replace_file(p, data, text::Durability::file_flushed);
        return true;
    } catch (const runtime::RuntimeError& e) {
        error = "cannot replace " + p.string() + ": " + e.what();
        return false;
    }
}

// The advisory lock that orders the processes using one store: on a file of its own beside
// the store, since every write replaces the store file itself. Returns the open descriptor
// holding the lock (closing it lets go), or -1. A shared lock that cannot be had because
// the folder or the lock file cannot be made is no failure: then no process can be writing.
int lock_store(const fs::path& store, bool exclusive, std::string& error) {
    fs::path lock = store;
    lock += ".lock";
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && exclusive && errno == ENOENT && store.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(store.parent_path(), ec);
        fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    }
    if (fd < 0) {
        if (exclusive) error = "cannot lock " + lock.string() + ": " + errno_text(errno);
        return -1;
    }
    while (::flock(fd, exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno == EINTR) continue;
        error = "cannot lock " + lock.string() + ": " + errno_text(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// The store file for the calls that follow, or empty with the reason in s.
fs::path current_path(State& s) {
    const fs::path configured = configured_path();
    if (configured.empty()) {
        s.status = kCantRead;
        s.error = "no registry store file: neither TESSARK_REGISTRY nor HOME is set";
        s.fresh = false;
        return {};
    }
    std::string error;
    fs::path p = follow_links(configured, error);
    if (p.empty()) {
        s.status = kCantRead;
        s.error = "registry store " + configured.string() + ": " + error;
        s.fresh = false;
    }
    return p;
}

// Brings the tree up to date with the file; the result is the store's usability.
int32_t refresh(State& s, const fs::path& p) {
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

// Writes the tree. On failure the change is undone by reading the file again at the next
// call.
int32_t write_tree(State& s) {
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

// Writes the tree after a change, or leaves it to the running Batch.
int32_t commit(State& s) {
    if (s.batch_depth > 0) {
        s.dirty = true;
        return kSuccess;
    }
    return write_tree(s);
}

// Locks the store against other processes (unless a Batch holds it already) and brings
// the tree up to date with the file. `lock_fd` receives the descriptor to close.
int32_t open_store(State& s, bool exclusive, int& lock_fd) {
    lock_fd = -1;
    // Inside a Batch nobody else writes the store: the tree read at its start stands.
    if (s.batch_depth > 0 && s.fresh) return s.status;
    const fs::path p = current_path(s);
    if (p.empty()) return s.status;
    if (s.batch_depth == 0) {
        std::string error;
        lock_fd = lock_store(p, exclusive, error);
        if (lock_fd < 0 && !error.empty()) {
            s.fresh = false;
            s.error = "registry store " + p.string() + ": " + error;
            return exclusive ? kCantWrite : kCantRead;
        }
    }
    return refresh(s, p);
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

// What a call does with the store: reads it, or may change it.
enum class Use { kRead, kChange };

// Locks the store (shared to read it, exclusive to change it), brings it up to date and
// resolves the handle; every call starts here, and lets go when it returns.
class Session {
  public:
    explicit Session(Use use) : lock_(state().mutex), s_(state()), use_(use) {}
    ~Session() {
        if (lock_fd_ >= 0) ::close(lock_fd_);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    int32_t begin(HKey key, uint32_t need = 0) {
        if (int32_t r = open_store(s_, use_ == Use::kChange, lock_fd_); r != kSuccess) return r;
        if (int32_t r = resolve(s_, key, t_); r != kSuccess) return r;
        return (t_.access & need) == need ? kSuccess : kAccessDenied;
    }
    State& store() { return s_; }
    Target& target() { return t_; }

  private:
    std::lock_guard<std::recursive_mutex> lock_;
    State& s_;
    Use use_;
    int lock_fd_ = -1;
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

// Sets a value; an existing value keeps the case of its name. False when the value was
// there already as it is.
bool put_value(store::Node& n, std::string_view name, const Value& v) {
    auto [it, inserted] = n.values.try_emplace(store::fold(name), std::string(name), v);
    if (inserted) return true;
    if (it->second.second == v) return false;
    it->second.second = v;
    return true;
}

}  // namespace

int32_t open_key(HKey parent, std::string_view sub_key, uint32_t access, HKey* out) {
    if (out == nullptr) return kInvalidParameter;
    Session ss(Use::kRead);
    if (int32_t r = ss.begin(parent); r != kSuccess) return r;
    std::vector<std::string_view> names;
    if (int32_t r = split(sub_key, names); r != kSuccess) return r;
    if (walk(ss.target().node, names, false, nullptr) == nullptr) return kNotFound;
    *out = new_handle(ss.store(), ss.target(), names, access);
    return kSuccess;
}

int32_t create_key(HKey parent, std::string_view sub_key, HKey* out, bool* created) {
    if (out == nullptr) return kInvalidParameter;
    Session ss(Use::kChange);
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
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.handles.erase(static_cast<std::uintptr_t>(key)) ? kSuccess : kInvalidHandle;
}

int32_t delete_key(HKey parent, std::string_view sub_key) {
    Session ss(Use::kChange);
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
    const store::Node* key = holder->child(names.back());
    if (key == nullptr) return kNotFound;
    if (!key->children.empty()) return kAccessDenied;
    holder->remove_child(names.back());
    return commit(ss.store());
}

int32_t enum_key(HKey key, uint32_t index, char* name, uint32_t* size) {
    if (name == nullptr || size == nullptr) return kInvalidParameter;
    Session ss(Use::kRead);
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
    Session ss(Use::kRead);
    if (int32_t r = ss.begin(key, kQueryValue); r != kSuccess) return r;
    const store::Node& n = *ss.target().node;
    KeyInfo k;
    k.sub_keys = static_cast<uint32_t>(n.children.size());
    k.values = static_cast<uint32_t>(n.values.size());
    k.max_sub_key_length = static_cast<uint32_t>(n.longest_child_name());
    for (const auto& [f, v] : n.values)
        k.max_value_name_length =
            std::max(k.max_value_name_length, static_cast<uint32_t>(f.size()));
    *info = k;
    return kSuccess;
}

int32_t set_value(HKey key, std::string_view name, const Value& value) {
    if (!store::valid_value_name(name)) return kInvalidParameter;
    Session ss(Use::kChange);
    if (int32_t r = ss.begin(key, kSetValue); r != kSuccess) return r;
    if (!put_value(*ss.target().node, name, value)) return kSuccess;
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
    Session ss(Use::kRead);
    if (int32_t r = ss.begin(key, kQueryValue); r != kSuccess) return r;
    const auto& values = ss.target().node->values;
    auto it = values.find(store::fold(name));
    if (it == values.end()) return kNotFound;
    *out = it->second.second;
    return kSuccess;
}

int32_t delete_value(HKey key, std::string_view name) {
    Session ss(Use::kChange);
    if (int32_t r = ss.begin(key, kSetValue); r != kSuccess) return r;
    if (ss.target().node->values.erase(store::fold(name)) == 0) return kNotFound;
    return commit(ss.store());
}

int32_t write_key(HKey root, std::string_view path,
                  const std::vector<std::pair<std::string, Value>>& values) {
    for (const auto& [name, v] : values)
        if (!store::valid_value_name(name)) return kInvalidParameter;
    Session ss(Use::kChange);
    if (int32_t r = ss.begin(root, kCreateSubKey | kSetValue); r != kSuccess) return r;
    std::vector<std::string_view> names;
    if (int32_t r = split(path, names); r != kSuccess) return r;
    if (ss.target().path->size() + names.size() > kMaxDepth) return kInvalidParameter;
    bool changed = false;
    store::Node* n = walk(ss.target().node, names, true, &changed);
    for (const auto& [name, v] : values)
        changed |= put_value(*n, name, v);
    return changed ? commit(ss.store()) : kSuccess;
}

int32_t delete_tree(HKey root, std::string_view path) {
    Session ss(Use::kChange);
    if (int32_t r = ss.begin(root); r != kSuccess) return r;
    std::vector<std::string_view> names;
    if (int32_t r = split(path, names); r != kSuccess) return r;
    if (names.empty()) return kInvalidParameter;
    std::vector<std::string_view> up(names.begin(), names.end() - 1);
    store::Node* holder = walk(ss.target().node, up, false, nullptr);
    if (holder == nullptr || !holder->remove_child(names.back())) return kNotFound;
    return commit(ss.store());
}

fs::path store_path() {
    return configured_path();
}

std::string last_error() {
    State& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.error;
}

Batch::Batch() {
    State& s = state();
    s.mutex.lock();
    outer_ = s.batch_depth == 0;
    if (outer_) {
        status_ = open_store(s, true, lock_fd_);
        s.dirty = false;
    } else {
        status_ = s.status;
    }
    ++s.batch_depth;
}

Batch::~Batch() {
    State& s = state();
    --s.batch_depth;
    if (outer_) {
        // Changes never written are dropped: the next call reads the file again.
        if (s.dirty) s.fresh = false;
        s.dirty = false;
        if (lock_fd_ >= 0) ::close(lock_fd_);
    }
    s.mutex.unlock();
}

int32_t Batch::commit() {
    if (!outer_) return kSuccess;
    if (status_ != kSuccess) return status_;
    State& s = state();
    if (!s.dirty) return kSuccess;
    s.dirty = false;
    return write_tree(s);
}

}  // namespace platform::registry
