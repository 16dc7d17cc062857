#pragma once
// The host's end of the request protocol: a dispatch sink that receives the control's
// request events by dispatch id, records every one, and answers it by writing into the
// by-reference arguments. Tests override any answer or make the host stay silent; an
// event nobody answers leaves its arguments untouched.
//
// Recording copies every argument of every event; a host that takes a large plot switches
// it off (set_recording(false)), and then an event answered by a default answer costs no
// copy and no allocation of the sink's own.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "host/event_args.h"
#include "platform/com/dispatch.h"

namespace host {

// One argument as it arrived: its type word and the value it held before the host answered.
struct EventArg {
    uint16_t vt = 0;
    platform::com::Variant value;
};

struct EventRecord {
    platform::com::DispId id = 0;
    std::vector<EventArg> args;  // natural order (first parameter first)
};

// Answers an event: args in natural order, each the by-reference variant the control sent.
using EventHandler = std::function<void(std::span<platform::com::Variant> args)>;
// A default answer: the same arguments, read in place.
using DefaultAnswer = std::function<void(EventArgs args)>;

class EventSink final : public platform::com::IDispatch {
  public:
    // A new sink, held by the returned pointer. The control holds the sink while it is
    // connected, so the sink lives until both have let go.
    static platform::com::ComPtr<EventSink> create();

    // Drops every handler and stops recording: the owner is going away while the control
    // may still hold the sink. Later events are ignored.
    void detach();

    // Handlers in force, by precedence: silence of the one event, a test's override,
    // silence of every event, the default answer. So a silent host still gives the answers
    // a test sets, and a test can silence one event whatever answers it.
    void set_default(platform::com::DispId id, DefaultAnswer h);
    void clear_default(platform::com::DispId id);
    bool has_default(platform::com::DispId id) const { return default_of(id) != nullptr; }
    void override_answer(platform::com::DispId id, EventHandler h) {
        overrides_[id] = std::move(h);
    }
    void clear_override(platform::com::DispId id) { overrides_.erase(id); }
    void silence(platform::com::DispId id) { silent_.insert(id); }
    void unsilence(platform::com::DispId id) { silent_.erase(id); }
    void silence_all(bool on) { silent_all_ = on; }

    const std::vector<EventRecord>& events() const { return events_; }
    void clear_events() { events_.clear(); }
    void set_recording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }
    // Called for every event as it arrives, before it is recorded and answered (tracing).
    void set_observer(std::function<void(const EventRecord&)> f) { observer_ = std::move(f); }

    platform::com::HRESULT QueryInterface(const platform::com::Guid& iid, void** out) override;
    uint32_t AddRef() override { return ++refs_; }
    uint32_t Release() override;
    uint32_t references() const { return refs_; }
    // IDispatch
    platform::com::HRESULT GetIDOfName(std::string_view, platform::com::DispId*) override {
        return platform::com::DISP_E_UNKNOWNNAME;
    }
    platform::com::HRESULT Invoke(platform::com::DispId id, uint16_t flags,
                                  std::span<platform::com::Variant> args,
                                  platform::com::Variant* result,
                                  platform::com::ExcepInfo* excep) override;

  private:
    EventSink() = default;
    ~EventSink() = default;

    const DefaultAnswer* default_of(platform::com::DispId id) const {
        const auto i = static_cast<size_t>(id);
        return id >= 0 && i < defaults_.size() ? defaults_[i].get() : nullptr;
    }
    // Drops a default answer; one that may be running is kept until no event is answered.
    void retire(std::unique_ptr<const DefaultAnswer> answer);

    // The default answers by dispatch id (ids below 0 have none). An answer replaced or
    // cleared while events are being answered (an answer that replaces itself, or an event
    // inside an answer) is kept in retired_ until the outermost event has been answered, so
    // it stays alive to its end; an event costs no count of references.
    std::vector<std::unique_ptr<const DefaultAnswer>> defaults_;
    std::vector<std::unique_ptr<const DefaultAnswer>> retired_;
    int answering_ = 0;  // events being answered, nested
    std::map<platform::com::DispId, EventHandler> overrides_;
    std::set<platform::com::DispId> silent_;
    bool silent_all_ = false;
    bool recording_ = true;
    std::vector<EventRecord> events_;
    std::function<void(const EventRecord&)> observer_;
    uint32_t refs_ = 0;
};

}  // namespace host
