// Answers to the numbered settings: the host keeps every setting a command sets, by its id
// and value kind (a 16-bit setting and a string setting of the same id are two settings),
// and answers it to the get event of the same kind. A setting never set is not answered;
// a double that is not finite is refused.
// The host keeps at most kSettingLimit settings (a new one beyond is refused) and string
// settings of Drawing::kTextLimit bytes at most; these settings outlive the document.
#include "host/answers/answer_util.h"
#include "host/answers/answers.h"

namespace host {

namespace {

constexpr size_t kSettingLimit = 1024;

// The index of a value kind in SettingValue.
template <class T>
constexpr size_t kind_index() {
    if constexpr (std::is_same_v<T, int16_t>) return 0;
    if constexpr (std::is_same_v<T, int32_t>) return 1;
    if constexpr (std::is_same_v<T, double>) return 2;
    if constexpr (std::is_same_v<T, std::string>) return 3;
}

template <class T>
void install_kind(EventSink& sink, Drawing& d, platform::com::DispId get_id,
                  platform::com::DispId set_id) {
    using answer::kind_of;
    using answer::value;
    static constexpr size_t kind = kind_index<T>();
    static_assert(std::is_same_v<std::variant_alternative_t<kind, SettingValue>, T>);
    sink.set_default(get_id, [&d](EventArgs a) {
        if (!a.shaped({platform::com::VT_I4, kind_of<T>()})) return;
        const auto it = d.host.numbered.find({a.i4(0), kind});
        if (it != d.host.numbered.end()) value<T>(a, 1) = std::get<T>(it->second);
    });
    sink.set_default(set_id, [&d](EventArgs a) {
        if (!a.shaped({platform::com::VT_I4, kind_of<T>()})) return;
        const T& v = value<T>(a, 1);
        if constexpr (std::is_same_v<T, std::string>) {
            if (!answer::bounded_text(v)) return;
        }
        if constexpr (std::is_same_v<T, double>) {
            if (!answer::finite_value(v)) return;
        }
        auto& store = d.host.numbered;
        const std::pair<int32_t, size_t> key{a.i4(0), kind};
        if (!store.count(key) && store.size() >= kSettingLimit) return;
        store[key] = v;
    });
}

}  // namespace

void install_settings_answers(EventSink& sink, Drawing& d) {
    install_kind<int16_t>(sink, d, ev::ZolGetInteger, ev::ZolSetInteger);
    install_kind<int32_t>(sink, d, ev::ZolGetLong, ev::ZolSetLong);
    install_kind<double>(sink, d, ev::ZolGetDouble, ev::ZolSetDouble);
    install_kind<std::string>(sink, d, ev::ZolGetString, ev::ZolSetString);
}

}  // namespace host
