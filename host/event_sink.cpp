/*
 * Receives a control's events as a dispatch sink and routes each one by dispatch id. It first
 * records or reports the event; a silenced id then ends it; an override handler gets the arguments
 * in natural order. Otherwise, unless every event is silenced, the default answer reads them
 * through EventArgs. Default answers are owned by unique pointers, and those replaced while an
 * answer runs are kept in retired_ until the outermost answer returns.
 */
#include "host/event_sink.h"

#include <utility>
#include <vector>

namespace host {

using namespace platform::com;

ComPtr<EventSink> EventSink::create() {
    return ComPtr<EventSink>(new EventSink());
}

uint32_t EventSink::Release() {
    const uint32_t n = --refs_;
    // The sink deletes itself when its last reference is released.
    if (n == 0) delete this;
    return n;
}

void EventSink::set_default(DispId id, DefaultAnswer h) {
    if (id < 0) return;
    const auto i = static_cast<size_t>(id);
    // defaults_ is indexed by dispatch id and grows to fit it; negative ids are ignored.
    if (i >= defaults_.size()) defaults_.resize(i + 1);
    retire(std::exchange(defaults_[i], std::make_unique<const DefaultAnswer>(std::move(h))));
}

void EventSink::clear_default(DispId id) {
    if (id >= 0 && static_cast<size_t>(id) < defaults_.size())
        retire(std::move(defaults_[static_cast<size_t>(id)]));
}

void EventSink::retire(std::unique_ptr<const DefaultAnswer> answer) {
    // With no answer running, the replaced answer is freed here as the pointer goes out of scope.
    if (answer && answering_ > 0) retired_.push_back(std::move(answer));
}

void EventSink::detach() {
    for (auto& answer : defaults_)
        retire(std::move(answer));
    defaults_.clear();
    overrides_.clear();
    observer_ = nullptr;
    recording_ = false;
    // After detach, every event not named in silent_ ends at the silent_all_ check unanswered.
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
    const EventArgs view(args);
    if (recording_ || observer_) {
        EventRecord rec;
        rec.id = id;
        rec.args.reserve(view.size());
        for (size_t i = 0; i < view.size(); ++i)
            rec.args.push_back({view[i].vt(), view[i].value()});
        if (observer_) observer_(rec);
        if (recording_) events_.push_back(std::move(rec));
    }
    if (!silent_.empty() && silent_.count(id)) return S_OK;
    if (!overrides_.empty()) {
        if (auto it = overrides_.find(id); it != overrides_.end()) {
            // Copy the handler: it may replace itself while it runs. The copies of the
            // arguments are references where the control sent references, so answers land.
            EventHandler keep = it->second;
            std::vector<Variant> natural(args.rbegin(), args.rend());
            keep(natural);
            return S_OK;
        }
    }
    if (silent_all_) return S_OK;
    if (const DefaultAnswer* answer = default_of(id)) {
        // Answers replaced meanwhile live until the outermost event has been answered.
        struct Answering {
            EventSink& sink;
            explicit Answering(EventSink& s) : sink(s) { ++sink.answering_; }
            ~Answering() {
                // Freeing retired answers only at depth zero keeps a running answer alive even
                // when a nested event replaced it.
                if (--sink.answering_ == 0) sink.retired_.clear();
            }
        } answering(*this);
        (*answer)(view);
    }
    return S_OK;
}

}  // namespace host
