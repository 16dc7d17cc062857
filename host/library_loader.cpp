/*
 * Follows the registry store from a program identifier to a library path and loads the library
 * with dlopen. It then asks the library's exports for a class factory and for the dialog-script,
 * request-table and form-list entries. Every handle comes from one mutex-guarded cache keyed by
 * path, so each path is opened once and never closed, and each entry is looked up by name on every
 * call. A missing registry value yields "" from find_default, and read_default turns that into an
 * error naming the registry store.
 */
#include "host/library_loader.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <type_traits>

#include "command/dialog_script.h"
#include "platform/com/connection.h"
#include "platform/registry/registry.h"

namespace host {

using namespace platform::com;
namespace reg = platform::registry;

namespace {

void* load(const std::string& path) {
    static std::mutex mutex;
    // Keyed by the path string as given, so two spellings of one file are two entries; entries are
    // never removed.
    static std::map<std::string, void*> loaded;
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(path); it != loaded.end()) return it->second;
    // RTLD_NOW makes unresolved symbols fail here rather than at first use; RTLD_LOCAL keeps the
    // library's symbols out of the global namespace for later loads.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error("cannot load " + path + ": " + dlerror());
    loaded.emplace(path, handle);
    return handle;
}

template <class F>
F symbol(void* handle, const char* name, const std::string& path) {
    void* p = dlsym(handle, name);
    if (!p) throw std::runtime_error(path + " does not export " + name);
    return reinterpret_cast<F>(p);
}

// The default value of HKCR\path; "" when the key or its value is not there.
std::string find_default(const std::string& path) {
    reg::HKey key{};
    if (reg::open_key(reg::kClassesRoot, path, reg::kKeyRead, &key) != reg::kSuccess) return {};
    reg::Value value;
    const int32_t r = reg::query_value(key, "", &value);
    reg::close_key(key);
    // A failed query, or a value of any type other than a string, counts as absent.
    return r == reg::kSuccess && value.type == reg::ValueType::kString ? value.text : "";
}

// The default value of HKCR\path, which must be there.
std::string read_default(const std::string& path) {
    std::string value = find_default(path);
    if (value.empty()) {
        throw std::runtime_error("not registered: " + path + " (registry store " +
                                 reg::store_path().string() + ")");
    }
    return value;
}

}  // namespace

ComPtr<IDispatch> create_control(std::string_view progid) {
    // Two registry steps: progid\Clsid gives the class identifier, and CLSID\{...}\InprocServer32
    // under it gives the library's path.
    const std::string clsid_text = read_default(std::string(progid) + "\\Clsid");
    auto clsid = Guid::parse(clsid_text);
    if (!clsid) throw std::runtime_error("malformed class identifier: " + clsid_text);
    // The key is built from the parsed identifier's own text form, not from the text as read.
    const std::string path = read_default("CLSID\\" + clsid->str() + "\\InprocServer32");
    void* handle = load(path);
    using GetClassObject = HRESULT (*)(const Guid*, const Guid*, void**);
    auto get = symbol<GetClassObject>(handle, "DllGetClassObject", path);
    void* out = nullptr;
    HRESULT hr = get(&*clsid, &IID_IClassFactory, &out);
    if (failed(hr) || !out) throw std::runtime_error("no class factory for " + clsid->str());
    // Adopting gives the ComPtr ownership of the factory, so it is released on return and on the
    // throw below.
    auto factory = ComPtr<IClassFactory>::adopt(static_cast<IClassFactory*>(out));
    // Cleared so that a call which succeeds without setting out leaves it null, which the check
    // below catches, instead of still holding the factory pointer.
    out = nullptr;
    hr = factory->CreateInstance(nullptr, IID_IDispatch, &out);
    if (failed(hr) || !out) throw std::runtime_error("the factory did not create the control");
    return ComPtr<IDispatch>::adopt(static_cast<IDispatch*>(out));
}

std::string registered_library(std::string_view progid) {
    // Unlike create_control, every missing or malformed step ends in "" rather than a throw.
    const auto clsid = Guid::parse(find_default(std::string(progid) + "\\Clsid"));
    if (!clsid) return {};
    return find_default("CLSID\\" + clsid->str() + "\\InprocServer32");
}

HRESULT call_registration(const std::string& library, const char* function) {
    using Fn = HRESULT (*)();
    return symbol<Fn>(load(library), function, library)();
}

std::string request_table(const std::string& library) {
    using Fn = const char* (*)();
    const char* text = symbol<Fn>(load(library), "TessarkRequestTable", library)();
    // A null listing from the library becomes "".
    return text ? text : "";
}

int set_dialog_script(const std::string& library, const char* script,
                      void (*print)(const char* utf8_line, void* user), void* user) {
    using Fn = decltype(&TessarkSetDialogScript);
    return symbol<Fn>(load(library), "TessarkSetDialogScript", library)(script, print, user);
}

int set_dialog_driver(const std::string& library, unsigned long long layout, void* driver,
                      void* observer, void (*print)(const char* utf8_line, void* user),
                      void* user) {
    using Fn = decltype(&TessarkSetDialogDriver);
    return symbol<Fn>(load(library), "TessarkSetDialogDriver", library)(layout, driver, observer,
                                                                        print, user);
}

int dialog_script_end(const std::string& library) {
    using Fn = decltype(&TessarkDialogScriptEnd);
    return symbol<Fn>(load(library), "TessarkDialogScriptEnd", library)();
}

ScriptColourEntry dialog_script_colour(const std::string& library) {
    // Ties the alias to the declaration in command/dialog_script.h, so the cast below matches the
    // export's type.
    static_assert(std::is_same_v<ScriptColourEntry, decltype(&TessarkDialogScriptColour)>);
    // Plain dlsym instead of symbol: a library without this export gives null, which
    // scripted_colour treats as not scripted, rather than an exception.
    return reinterpret_cast<ScriptColourEntry>(dlsym(load(library), "TessarkDialogScriptColour"));
}

std::optional<int32_t> scripted_colour(ScriptColourEntry entry, int32_t last) {
    int number = 0;
    // A null entry is taken as TESSARK_COLOUR_NOT_SCRIPTED; any code other than chosen or
    // cancelled, that one included, falls back to last, the host's own answer.
    switch (entry ? entry(&number) : TESSARK_COLOUR_NOT_SCRIPTED) {
        case TESSARK_COLOUR_CHOSEN:
            return number;
        case TESSARK_COLOUR_CANCELLED:
            return std::nullopt;
        default:
            return last;
    }
}

std::string form_list(const std::string& library) {
    using Fn = decltype(&TessarkFormList);
    const char* text = symbol<Fn>(load(library), "TessarkFormList", library)();
    return text ? text : "";
}

}  // namespace host
