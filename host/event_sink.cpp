#include "host/event_sink.h"

#include <vector>

namespace host {

using namespace platform::com;

ComPtr<EventSink> EventSink::create() {
    return ComPtr<EventSink>(new EventSink());
}

uint32_t EventSink::Release() {
    const uint32_t n = --refs_;
    if (n == 0) delete this;
    return n;
}

void EventSink::detach() {
    defaults_.clear();
    overrides_.clear();
    observer_ = nullptr;
    recording_ = false;
    silent_all_ = true;
}

HRESULT EventSink::QueryInterface(const Guid& iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch) {
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    // Any source interface: the sink answers every event by dispatch id.
    *out = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

HRESULT EventSink::Invoke(DispId id, uint16_t, std::span<Variant> args, Variant*, ExcepInfo*) {
    // The control sends the last parameter first; the host reads them in natural order.
    std::vector<Variant> natural(args.rbegin(), args.rend());
    if (recording_ || observer_) {
        EventRecord rec;
        rec.id = id;
        rec.args.reserve(natural.size());
        for (const auto& a : natural)
            rec.args.push_back({a.vt(), a.value()});
        if (observer_) observer_(rec);
        if (recording_) events_.push_back(std::move(rec));
    }
    if (silent_all_ || silent_.count(id)) return S_OK;
    auto answer = [&](const EventHandler& h) {
        // Copy the handler: it may replace itself while it runs.
        EventHandler keep = h;
        keep(natural);
    };
    if (auto it = overrides_.find(id); it != overrides_.end()) {
        answer(it->second);
    } else if (auto d = defaults_.find(id); d != defaults_.end()) {
        answer(d->second);
    }
    return S_OK;
}

}  // namespace host
