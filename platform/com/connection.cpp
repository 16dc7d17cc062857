#include "platform/com/connection.h"

namespace platform::com {

HRESULT SinkList::advise(IUnknown* sink, uint32_t* cookie) {
    if (!sink || !cookie) return E_POINTER;
    void* out = nullptr;
    if (failed(sink->QueryInterface(iid_, &out)) || !out) {
        out = nullptr;
        if (failed(sink->QueryInterface(IID_IDispatch, &out)) || !out) {
            return CONNECT_E_CANNOTCONNECT;
        }
    }
    auto disp = ComPtr<IDispatch>::adopt(static_cast<IDispatch*>(out));
    *cookie = next_cookie_++;
    sinks_.push_back({*cookie, std::move(disp)});
    return S_OK;
}

HRESULT SinkList::unadvise(uint32_t cookie) {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it) {
        if (it->cookie == cookie) {
            sinks_.erase(it);
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

void SinkList::fire(DispId id, std::span<Variant> args) const {
    if (sinks_.size() == 1) {
        // The usual case: one host. Hold it across the call.
        ComPtr<IDispatch> sink = sinks_.front().sink;
        sink->Invoke(id, DISPATCH_METHOD, args, nullptr, nullptr);
        return;
    }
    std::vector<ComPtr<IDispatch>> snapshot;
    snapshot.reserve(sinks_.size());
    for (const auto& e : sinks_)
        snapshot.push_back(e.sink);
    for (const auto& s : snapshot)
        s->Invoke(id, DISPATCH_METHOD, args, nullptr, nullptr);
}

}  // namespace platform::com
