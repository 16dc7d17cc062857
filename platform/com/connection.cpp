/*
 * Keeps the sinks of one source interface by cookie and fires events to them. advise accepts a
 * sink that answers the source interface or IDispatch, and unadvise drops a sink by its cookie.
 * fire calls every sink, then raises the first escaping failure as a run-time error.
 */
#include "platform/com/connection.h"

#include <exception>
#include <new>
#include <string>

#include "platform/runtime/error.h"

namespace platform::com {

HRESULT SinkList::advise(IUnknown* sink, uint32_t* cookie) {
    if (!sink || !cookie) return E_POINTER;
    void* out = nullptr;
    // The source interface is asked for first; the pointer is stored as IDispatch whichever query
    // answered.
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
    // This is also the answer for a cookie that was already unadvised.
    return CONNECT_E_NOCONNECTION;
}

namespace {

// Calls one sink; the exception it raises, if any, as the run-time failure of the event.
std::exception_ptr invoke(IDispatch& sink, DispId id, std::span<Variant> args) {
    namespace rt = platform::runtime;
    try {
        sink.Invoke(id, DISPATCH_METHOD, args, nullptr, nullptr);
        return nullptr;
    } catch (const rt::RuntimeError&) {
        return std::current_exception();
    } catch (const std::bad_alloc&) {
        return std::make_exception_ptr(rt::RuntimeError(rt::err::kOutOfMemory));
    } catch (const std::exception& e) {
        return std::make_exception_ptr(rt::RuntimeError(
            rt::err::kAutomation,
            "ホストがイベント " + std::to_string(id) + " の処理に失敗しました: " + e.what()));
    }
}

}  // namespace

void SinkList::fire(DispId id, std::span<Variant> args) const {
    std::exception_ptr failure;
    if (sinks_.size() == 1) {
        // The usual case: one host. Hold it across the call.
        ComPtr<IDispatch> sink = sinks_.front().sink;
        failure = invoke(*sink, id, args);
    } else {
        // The copies hold their own references, so a sink that unadvises during its handler stays
        // alive, and the loop over the list is unaffected.
        std::vector<ComPtr<IDispatch>> snapshot;
        snapshot.reserve(sinks_.size());
        for (const auto& e : sinks_)
            snapshot.push_back(e.sink);
        for (const auto& s : snapshot) {
            std::exception_ptr f = invoke(*s, id, args);
            // Only the first failure is kept; failures from later sinks are dropped.
            if (!failure) failure = f;
        }
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace platform::com
