// The exports of libtessark.so: the in-process server's four standard functions, through
// which a host registers the library, obtains the control's class factory and learns
// whether the library may be unloaded, and the listing of the control's request table.
#include <dlfcn.h>

#include <filesystem>
#include <string>

#include "control/mpz_class.h"
#include "control/requests/request_table.h"
#include "control/server.h"
#include "control/zol_opt_cmd.h"
#include "platform/registry/registry.h"
#include "platform/version/version_block.h"

// The library registers itself: its version block says so.
TESSARK_VERSION_BLOCK_WITH("1, 0, 0, 0", "1, 0, 0, 0", "Tessark（測量）コマンド",
                           "OLESelfRegister\0\0");

using namespace platform::com;
namespace reg = platform::registry;

namespace {

// Class factory handed out by DllGetClassObject. Each instance counts as a live library object
// from construction until its private destructor runs, so DllCanUnloadNow answers S_FALSE while
// any factory is held.
class ClassFactory final : public IClassFactory {
  public:
    ClassFactory() { control::server::object_created(); }

    HRESULT QueryInterface(const Guid& iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *out = static_cast<IClassFactory*>(this);
            // The caller receives a new reference; on failure *out is nulled so no stale pointer
            // is left behind.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return refs_.add(); }
    // The destructor is private, so the last Release is the only way a factory ends.
    uint32_t Release() override {
        const uint32_t n = refs_.release();
        if (n == 0) delete this;
        return n;
    }
    HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Aggregation is refused; *out is already null for this and every later failure.
        if (outer) return CLASS_E_NOAGGREGATION;
        try {
            auto control = control::ZolOptCmd120::create();
            // The control's QueryInterface decides the result: an iid it does not serve gives
            // E_NOINTERFACE with *out null.
            return control->QueryInterface(iid, out);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    HRESULT LockServer(bool lock) override {
        // Locks are counted apart from objects; both counts must be zero before the library may
        // unload.
        control::server::lock(lock);
        return S_OK;
    }

  private:
    ~ClassFactory() { control::server::object_destroyed(); }
    RefCount refs_;
};

// The path of this library as loaded.
std::string library_path() {
    Dl_info info{};
    // dladdr on a function of this library names the shared object that holds it. canonical
    // resolves links; if it fails, the raw name is returned, and if dladdr finds nothing, an empty
    // string.
    if (dladdr(reinterpret_cast<void*>(&library_path), &info) && info.dli_fname) {
        std::error_code ec;
        auto p = std::filesystem::canonical(info.dli_fname, ec);
        return ec ? std::string(info.dli_fname) : p.string();
    }
    return {};
}

using Values = std::vector<std::pair<std::string, reg::Value>>;

Values default_value(std::string text) {
    // An empty value name writes the key's default value.
    return {{"", reg::Value::string(std::move(text))}};
}

// Every key registration writes, in writing order: (path under the classes root, values).
std::vector<std::pair<std::string, Values>> registration_keys() {
    // Every path-based value below comes from this one lookup, so InprocServer32, ToolboxBitmap32
    // and the type library's win32 entry name the same file, and HELPDIR names its folder.
    const std::string path = library_path();
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const std::string clsid = control::CLSID_ZolOptCmd120.str();
    const std::string libid = control::LIBID_Vantrel_Plot.str();
    const std::string cls = "CLSID\\" + clsid;
    const std::string progid = control::kProgId;
    // Keys with an empty values list (Control, Programmable) carry no values; they only mark the
    // class.
    std::vector<std::pair<std::string, Values>> keys = {
        {progid, default_value(progid)},
        {progid + "\\Clsid", default_value(clsid)},
        {cls, default_value(progid)},
        {cls + "\\InprocServer32",
         {{"", reg::Value::string(path)}, {"ThreadingModel", reg::Value::string("Apartment")}}},
        {cls + "\\ProgID", default_value(progid)},
        {cls + "\\VERSION", default_value("1.0")},
        {cls + "\\TypeLib", default_value(libid)},
        {cls + "\\Control", {}},
        {cls + "\\Programmable", {}},
        {cls + "\\MiscStatus", default_value("0")},
        {cls + "\\MiscStatus\\1", default_value(std::to_string(control::kMiscStatus))},
        {cls + "\\ToolboxBitmap32",
         default_value(path + ", " + std::to_string(control::kToolboxBitmap))},
        {"TypeLib\\" + libid + "\\1.0", default_value(control::kTypeLibDescription)},
        {"TypeLib\\" + libid + "\\1.0\\0\\win32", default_value(path)},
        {"TypeLib\\" + libid + "\\1.0\\FLAGS", default_value("2")},
        {"TypeLib\\" + libid + "\\1.0\\HELPDIR", default_value(folder)},
    };
    const std::pair<Guid, const char*> interfaces[] = {
        {control::IID__ZolOptCmd120, "_ZolOptCmd120"},
        {control::DIID___ZolOptCmd120, "__ZolOptCmd120"},
        {control::IID__MPZ_Class, "_MPZ_Class"},
    };
    // Each interface gets two keys: its name as the default value, and a TypeLib subkey naming the
    // library and version 1.0. The three interfaces therefore add six keys.
    for (const auto& [iid, name] : interfaces) {
        const std::string key = "Interface\\" + iid.str();
        keys.push_back({key, default_value(name)});
        keys.push_back({key + "\\TypeLib",
                        {{"", reg::Value::string(libid)}, {"Version", reg::Value::string("1.0")}}});
    }
    return keys;
}

// The top keys unregistration removes, each with everything below it.
std::vector<std::string> registration_roots() {
    // These roots are the top keys written by registration_keys, so deleting each tree removes
    // every subkey written beneath it.
    return {control::kProgId,
            "CLSID\\" + control::CLSID_ZolOptCmd120.str(),
            "TypeLib\\" + control::LIBID_Vantrel_Plot.str(),
            "Interface\\" + control::IID__ZolOptCmd120.str(),
            "Interface\\" + control::DIID___ZolOptCmd120.str(),
            "Interface\\" + control::IID__MPZ_Class.str()};
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) HRESULT DllGetClassObject(const Guid* clsid, const Guid* iid,
                                                                 void** out) {
    // A null argument is refused before *out is touched; after that *out starts null, so every
    // failure leaves it cleared.
    if (!clsid || !iid || !out) return E_POINTER;
    *out = nullptr;
    // Only the control's own class is served.
    if (*clsid != control::CLSID_ZolOptCmd120) return CLASS_E_CLASSNOTAVAILABLE;
    try {
        ComPtr<ClassFactory> factory(new ClassFactory());
        return factory->QueryInterface(*iid, out);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

__attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    // Answers S_FALSE while a control or factory is alive, or while LockServer(true) calls
    // outnumber LockServer(false) calls.
    return control::server::can_unload() ? S_OK : S_FALSE;
}

// Registration and unregistration each change the store as one batch: written once, and
// not at all when every key stands as it should already.
__attribute__((visibility("default"))) HRESULT DllRegisterServer() {
    try {
        reg::Batch batch;
        // A batch that fails to open stops registration before anything is written.
        if (batch.status() != reg::kSuccess) return SELFREG_E_CLASS;
        for (const auto& [path, values] : registration_keys()) {
            // The first failed write ends the call, and the batch is then never committed.
            if (reg::write_key(reg::kClassesRoot, path, values) != reg::kSuccess) {
                return SELFREG_E_CLASS;
            }
        }
        // Only a successful commit gives S_OK; any exception is reported as SELFREG_E_CLASS, like
        // every other failure.
        return batch.commit() == reg::kSuccess ? S_OK : SELFREG_E_CLASS;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

__attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
    try {
        reg::Batch batch;
        if (batch.status() != reg::kSuccess) return SELFREG_E_CLASS;
        for (const auto& root : registration_roots()) {
            const int32_t r = reg::delete_tree(reg::kClassesRoot, root);
            // A missing tree counts as success, so unregistering twice, or after a partial
            // registration, still succeeds.
            if (r != reg::kSuccess && r != reg::kNotFound) return SELFREG_E_CLASS;
        }
        return batch.commit() == reg::kSuccess ? S_OK : SELFREG_E_CLASS;
    } catch (...) {
        return SELFREG_E_CLASS;
    }
}

// The control's request table, one line per request: name | gate | events. The text lives
// as long as the library.
__attribute__((visibility("default"))) const char* TessarkRequestTable() {
    // Built on the first call only; the static string then owns the text, so the returned pointer
    // stays valid across later calls.
    static const std::string text = [] {
        std::string out;
        for (const auto& row : control::requests::table().rows()) {
            out += control::requests::describe(*row);
            out += '\n';
        }
        return out;
    }();
    return text.c_str();
}

}  // extern "C"
