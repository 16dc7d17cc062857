/*
 * Fills the drive, folder and file lists from the file system through opendir and readdir, and
 * matches file names against semicolon-separated wildcard patterns. read_folder gives each list
 * its entries, filtered by a predicate and sorted by ASCII-case-folded characters, and raises
 * missing or unreadable folders as run-time errors. Paths are first made absolute and normal by
 * resolve against the list's current path. The folder list numbers the current folder's ancestors
 * with negative indexes and its subfolders from 0, while the file list keeps its names in the
 * shared items_.
 */
#include "ui/filelists.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "platform/runtime/error.h"
#include "ui/keys.h"

namespace ui {

namespace fs = std::filesystem;

namespace {

char32_t fold(char32_t c) {
    // Folds only ASCII A to Z, so "*.TXT" matches "a.txt" but other letters match
    // case-sensitively.
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

std::vector<char32_t> code_points(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        char32_t cp = 0;
        if (!utf8_next(s, pos, cp)) {
            // A byte that is not UTF-8 stands for itself, so such names still match "*".
            cp = 0xDC00 + static_cast<unsigned char>(s[pos]);
            ++pos;
        }
        out.push_back(fold(cp));
    }
    return out;
}

// "*" and "?" with one backtrack point: the last "*" seen. O(name x pattern) at worst.
bool match_one(const std::vector<char32_t>& p, const std::vector<char32_t>& n) {
    // star is the pattern position of the last "*", resume the name position it was tried from.
    // "a*c" on "abc": after "a", "*" is recorded, "c" misses "b", the star then takes "b", and "c"
    // matches "c".
    size_t pi = 0, ni = 0, star = std::string::npos, resume = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == U'*') {
            star = pi++;
            resume = ni;
        } else if (star != std::string::npos) {
            pi = star + 1;
            ni = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest of the name.
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string current_folder() {
    std::error_code ec;
    fs::path p = fs::current_path(ec);
    // Falls back to the root when the current folder cannot be read.
    return ec ? std::string("/") : p.string();
}

// The absolute, normal form of `path` taken from `base`.
std::string resolve(std::string_view base, std::string_view path) {
    fs::path p(path);
    // A relative path is taken from base: base "/home/u" with "../x/" gives "/home/u/../x/",
    // normal form "/home/x/", returned as "/home/x".
    if (p.is_relative()) p = fs::path(base) / p;
    std::string s = p.lexically_normal().string();
    // Trailing slashes are removed except for the root "/" itself.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s.empty() ? std::string("/") : s;
}

// Reads a folder's entries; errors 76 / 75 when it is missing or cannot be read.
template <class Keep>
std::vector<std::string> read_folder(const std::string& folder, Keep keep) {
    std::error_code ec;
    fs::file_status folder_status = fs::status(folder, ec);
    // A missing folder and a path that is not a folder both raise path not found; any other status
    // error raises path/file access.
    if (folder_status.type() == fs::file_type::not_found)
        raise_error(platform::runtime::err::kPathNotFound, folder);
    if (ec) raise_error(platform::runtime::err::kPathFileAccess, folder);
    if (!fs::is_directory(folder_status))
        raise_error(platform::runtime::err::kPathNotFound, folder);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir) raise_error(platform::runtime::err::kPathFileAccess, folder);
    // Each name with its folded characters, worked out once: sorted by those, then by bytes.
    std::vector<std::pair<std::vector<char32_t>, std::string>> keyed;
    while (dirent* e = readdir(dir.get())) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        fs::file_status st = fs::status(fs::path(folder) / name, ec);
        // Entries whose status cannot be read are left out instead of failing the whole read.
        if (ec) continue;  // a dangling link or an entry gone meanwhile
        if (keep(name, st)) keyed.emplace_back(code_points(name), std::move(name));
    }
    // Pairs sort by folded characters first and by the original bytes on ties, so "b", "A", "a"
    // become "A", "a", "b".
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& [key, name] : keyed)
        names.push_back(std::move(name));
    return names;
}

}  // namespace

bool match_file_pattern(std::string_view patterns, std::string_view name) {
    // A blank pattern matches every name.
    if (trim(patterns).empty()) return true;
    std::vector<char32_t> n = code_points(name);
    size_t start = 0;
    // The "<=" lets the piece after a trailing ";" be read; empty pieces match nothing.
    while (start <= patterns.size()) {
        size_t semi = patterns.find(';', start);
        std::string_view one = trim(patterns.substr(
            start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
        // "*.*" matches every name, including names without a dot.
        if (one == "*.*" || (!one.empty() && match_one(code_points(one), n))) return true;
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    return false;
}

std::string join_path(std::string_view folder, std::string_view name) {
    std::string s(folder);
    // Adds a slash only when the folder lacks one, so the root gives "/x", not "//x".
    if (s.empty() || s.back() != '/') s += '/';
    return s + std::string(name);
}

// --- DriveListBox ---------------------------------------------------------------------------

void DriveListBox::SetDrive(std::string_view drive) {
    // Only the root drive "/" exists; any other raises error 68.
    if (drive != "/") raise_error(err::kDeviceUnavailable, std::string(drive));
}

// --- DirListBox ----------------------------------------------------------------------------

DirListBox::DirListBox(Form* form, std::string name) : Control(form, std::move(name)) {
    // path_ is set first so that resolve has a base; reading the same folder then fires no Change.
    path_ = current_folder();
    try {
        SetPath(path_);
    } catch (const platform::runtime::RuntimeError&) {
        // An unreadable current folder shows as an empty list.
    }
}

void DirListBox::SetPath(std::string_view path) {
    // The folder is read before path_ changes, so a failed read leaves the path and list as they
    // were.
    std::string target = resolve(path_, path);
    folders_ = read_folder(
        target, [](const std::string&, const fs::file_status& st) { return fs::is_directory(st); });
    // The choice is cleared even when the path stays the same.
    list_index_ = -1;
    if (target == path_) return;
    path_ = std::move(target);
    raise("Change", Change);
}

// For "/" this gives -1 (the root itself); for "/a", -2; for "/a/b", -3, one more for each level.
int DirListBox::TopIndex() const {
    // One line for the root and one for each folder of the path below it.
    return -1 - static_cast<int>(std::count(path_.begin(), path_.end(), '/')) +
           (path_ == "/" ? 1 : 0);
}

void DirListBox::SetListIndex(int index) {
    // Choosing fires no Click here; the range runs from the topmost ancestor to the last
    // subfolder.
    if (index < TopIndex() || index >= ListCount())
        raise_error(platform::runtime::err::kInvalidCall, Name() + ".ListIndex");
    list_index_ = index;
}

std::string DirListBox::List(int index) const {
    if (index >= 0) {
        if (index >= ListCount()) return {};
        return join_path(path_, folders_[static_cast<size_t>(index)]);
    }
    if (index < TopIndex()) return {};
    fs::path p(path_);
    // Each index below -1 goes one folder up: for "/a/b", List(-1) is "/a/b", List(-2) "/a" and
    // List(-3) "/".
    for (int up = index; up < -1; ++up)
        p = p.parent_path();
    return p.string();
}

void DirListBox::on_key(const KeyStroke& k) {
    const int top = TopIndex(), bottom = ListCount() - 1;
    switch (k.code) {
        case key::kUp:
            list_index_ = std::max(top, list_index_ - 1);
            break;
        case key::kDown:
            list_index_ = std::min(bottom, list_index_ + 1);
            break;
        case key::kHome:
        case key::kPageUp:
            list_index_ = top;
            break;
        case key::kEnd:
        case key::kPageDown:
            // With no subfolders, End chooses the current folder's own line (-1).
            list_index_ = std::max(bottom, -1);
            break;
        default:
            break;
    }
}

void DirListBox::on_char(int key_ascii) {
    // Enter opens only a chosen entry other than the current folder itself (-1).
    if (key_ascii != key::kReturn || list_index_ == -1) return;
    // A folder that cannot be read is reported as a double-click on it would be.
    auto open = [this] { SetPath(List(list_index_)); };
    // Run through run_handler so a failure of SetPath is caught and shown in the failure box
    // instead of escaping the key handling.
    run_handler("(open)", HandlerRef(open));
}

std::string DirListBox::describe() const {
    return quote(path_) + " (" + std::to_string(folders_.size()) + " subfolders)";
}

// --- FileListBox ---------------------------------------------------------------------------

FileListBox::FileListBox(Form* form, std::string name) : ListControl(form, std::move(name)) {
    path_ = current_folder();
    try {
        // An unreadable current folder leaves the list empty.
        Refresh();
    } catch (const platform::runtime::RuntimeError&) {
    }
}

void FileListBox::SetPath(std::string_view path) {
    std::string target = resolve(path_, path);
    std::string old = path_;
    path_ = target;
    try {
        Refresh();
    } catch (...) {
        // On a failed read the old path comes back and the error goes on; items_ is untouched
        // because read_folder raised before returning.
        path_ = old;
        throw;
    }
}

void FileListBox::SetPattern(std::string pattern) {
    // The new pattern stays even if the re-read raises.
    pattern_ = std::move(pattern);
    Refresh();
}

void FileListBox::SetHidden(bool v) {
    hidden_ = v;
    Refresh();
}

void FileListBox::Refresh() {
    items_ = read_folder(path_, [this](const std::string& name, const fs::file_status& st) {
        // A name beginning with "." is left out unless hidden_ is set; only regular files that
        // match the pattern are kept.
        return fs::is_regular_file(st) && (hidden_ || name[0] != '.') &&
               match_file_pattern(pattern_, name);
    });
    // Each re-read leaves no file chosen.
    list_index_ = -1;
}

std::string FileListBox::FileName() const {
    return chosen_item();
}

std::string FileListBox::describe() const {
    return quote(FileName()) + " in " + quote(path_) + " (" + std::to_string(items_.size()) +
           " files, pattern " + quote(pattern_) + ")";
}

}  // namespace ui
