#pragma once
// Registry store: a hierarchical key store with named values, persisted in one text file.
// Key and value names compare case-insensitively (ASCII letters) and keep the case they
// were created with; sub-key paths use "\" as separator. The file is named by the
// environment variable TESSARK_REGISTRY, or is $XDG_CONFIG_HOME/tessark/registry
// (~/.config/tessark/registry) when that is unset; a symbolic link there is followed, and
// the store lives at its target. It is read on first use and read again whenever it
// changed on disk; every change is written at once to a temporary file that is renamed
// over the old one, and a call that leaves the store as it was writes nothing. A store
// file that cannot be read as a store is never overwritten: every call then fails with
// kBadStore until the file is mended.
//
// Several processes may use one store at once. Each call that changes it holds an advisory
// lock on "<store>.lock" from reading the file to renaming the new one in place, so no
// process's change is lost; a call that only reads holds the lock shared. A Batch makes
// several calls one such change.
//
// Keys are reached through handles: the four predefined roots, or a handle returned by
// open_key / create_key and released by close_key. Functions return result codes
// (kSuccess, kNotFound, ...) and never throw. All functions are thread-safe.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::registry {

// A key handle; pointer-sized so that it travels through C interfaces that take a handle.
enum class HKey : std::uintptr_t {};

inline constexpr HKey kClassesRoot{0x80000000u};
inline constexpr HKey kCurrentUser{0x80000001u};
inline constexpr HKey kLocalMachine{0x80000002u};
inline constexpr HKey kUsers{0x80000003u};

// Result codes.
inline constexpr int32_t kSuccess = 0;
inline constexpr int32_t kNotFound = 2;           // no such key or value
inline constexpr int32_t kAccessDenied = 5;       // handle lacks the right; key has sub-keys
inline constexpr int32_t kInvalidHandle = 6;      // not an open handle
inline constexpr int32_t kInvalidParameter = 87;  // malformed path or name, null output
inline constexpr int32_t kMoreData = 234;         // caller's buffer too small
inline constexpr int32_t kNoMoreItems = 259;      // enumeration index past the end
inline constexpr int32_t kBadStore = 1009;        // the store file is not a valid store
inline constexpr int32_t kCantRead = 1012;        // the store file cannot be read
inline constexpr int32_t kCantWrite = 1013;       // the store file cannot be written
inline constexpr int32_t kKeyDeleted = 1018;      // the handle's key was deleted

// Access rights of a handle.
inline constexpr uint32_t kQueryValue = 0x0001;
inline constexpr uint32_t kSetValue = 0x0002;
inline constexpr uint32_t kCreateSubKey = 0x0004;
inline constexpr uint32_t kEnumerateSubKeys = 0x0008;
inline constexpr uint32_t kKeyRead = 0x20019;
inline constexpr uint32_t kKeyWrite = 0x20006;
inline constexpr uint32_t kKeyAllAccess = 0xF003F;

// Limits on names (bytes) and on the depth of keys below a root.
inline constexpr size_t kMaxKeyNameLength = 255;
inline constexpr size_t kMaxValueNameLength = 16383;
inline constexpr size_t kMaxDepth = 512;

enum class ValueType : uint32_t { kString = 1, kDword = 4 };

struct Value {
    ValueType type = ValueType::kString;
    std::string text;     // kString
    uint32_t number = 0;  // kDword

    static Value string(std::string s) { return Value{ValueType::kString, std::move(s), 0}; }
    static Value dword(uint32_t n) { return Value{ValueType::kDword, {}, n}; }
    friend bool operator==(const Value&, const Value&) = default;
};

struct KeyInfo {
    uint32_t sub_keys = 0;
    uint32_t values = 0;
    uint32_t max_sub_key_length = 0;     // longest sub-key name, bytes, no terminator
    uint32_t max_value_name_length = 0;  // longest value name, bytes, no terminator
};

// Opens parent\sub_key (an empty sub_key opens parent itself again) with the given rights.
int32_t open_key(HKey parent, std::string_view sub_key, uint32_t access, HKey* out);
// Opens parent\sub_key with full access, creating it and every missing key on the way.
// *created (may be null) tells whether the last key was new.
int32_t create_key(HKey parent, std::string_view sub_key, HKey* out, bool* created = nullptr);
// Releases a handle; closing a predefined root does nothing.
int32_t close_key(HKey key);
// Deletes parent\sub_key with its values. Refused (kAccessDenied) while it has sub-keys,
// and for the predefined roots.
int32_t delete_key(HKey parent, std::string_view sub_key);
// The name of sub-key number index (in case-insensitive name order). *size holds the
// buffer's size in bytes; it receives the name length without the terminator. A buffer
// without room for the name and its terminator gives kMoreData.
int32_t enum_key(HKey key, uint32_t index, char* name, uint32_t* size);
int32_t query_info(HKey key, KeyInfo* info);
// Values; the empty name is the key's default value.
int32_t set_value(HKey key, std::string_view name, const Value& value);
int32_t set_string(HKey key, std::string_view name, std::string_view text);
int32_t set_dword(HKey key, std::string_view name, uint32_t number);
int32_t query_value(HKey key, std::string_view name, Value* out);
int32_t delete_value(HKey key, std::string_view name);

// Convenience for registration: creates root\path and sets the values in one write.
int32_t write_key(HKey root, std::string_view path,
                  const std::vector<std::pair<std::string, Value>>& values);
// Deletes root\path with everything below it, deepest keys first. kNotFound when the key
// does not exist.
int32_t delete_tree(HKey root, std::string_view path);

// Several calls as one change of the store, for a caller that reads and changes it step by
// step (the registry clean-up): from the Batch's start the store is locked against other
// processes and read afresh; the calls this thread makes meanwhile change it in memory
// only, and commit() writes it once. Changes not committed are dropped when the Batch
// ends. Other threads wait until it ends; a Batch inside a Batch is part of the outer one.
class Batch {
  public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // kSuccess, or why the store cannot be used (every call in the batch fails alike).
    int32_t status() const { return status_; }
    // Writes the changes made so far (kSuccess when there are none). An inner Batch leaves
    // the writing to the outer one.
    int32_t commit();

  private:
    bool outer_ = false;
    int lock_fd_ = -1;
    int32_t status_ = 0;
};

// The file the store uses now, and a readable account of the last failure to read or
// write it (empty when the last access succeeded).
std::filesystem::path store_path();
std::string last_error();

}  // namespace platform::registry
