#pragma once
// Connection points: how an object's client hands it an event sink. The control fires its
// host requests as events through the one connection point of its source interface; the
// host's sink is a dispatch interface that receives them by dispatch id.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/com/dispatch.h"

namespace platform::com {

inline const Guid IID_IConnectionPointContainer =
    Guid::from("{B196B284-BAB4-101A-B69C-00AA00341D07}");
inline const Guid IID_IConnectionPoint = Guid::from("{B196B286-BAB4-101A-B69C-00AA00341D07}");

class IConnectionPoint : public IUnknown {
  public:
    virtual HRESULT GetConnectionInterface(Guid* iid) = 0;
    // The sink must answer QueryInterface for the source interface or IDispatch.
    virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;

  protected:
    ~IConnectionPoint() = default;
};

class IConnectionPointContainer : public IUnknown {
  public:
    virtual HRESULT FindConnectionPoint(const Guid& iid, IConnectionPoint** out) = 0;

  protected:
    ~IConnectionPointContainer() = default;
};

// The sinks of one source interface, kept by the object that fires the events. Not an
// object of its own: the owner exposes it through its IConnectionPoint implementation.
class SinkList {
  public:
    explicit SinkList(const Guid& source_iid) : iid_(source_iid) {}

    const Guid& iid() const { return iid_; }
    HRESULT advise(IUnknown* sink, uint32_t* cookie);
    HRESULT unadvise(uint32_t cookie);
    void clear() { sinks_.clear(); }
    bool empty() const { return sinks_.empty(); }

    // Fires an event to every sink; args stand last-first. A sink's failure result is
    // ignored, as the platform's event firing ignores the result of an event handler. An
    // exception that escapes a sink's handler is the failure of the call that fired: the
    // other sinks still have the event, then the first such exception leaves fire as a
    // run-time error (a RuntimeError unchanged, std::bad_alloc as error 7, any other
    // std::exception as error 440 with its text), which the firing code traps as it traps
    // its own failures. Anything else passes unchanged: it is a signal of the process (the
    // dialogs unwinding), not a failure of the sink. The list is copied first, so a sink
    // that unadvises inside its handler is safe.
    void fire(DispId id, std::span<Variant> args) const;

  private:
    struct Entry {
        uint32_t cookie;
        ComPtr<IDispatch> sink;
    };
    Guid iid_;
    std::vector<Entry> sinks_;
    uint32_t next_cookie_ = 1;
};

inline const Guid IID_IClassFactory = Guid::from("{00000001-0000-0000-C000-000000000046}");

class IClassFactory : public IUnknown {
  public:
    virtual HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** out) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

  protected:
    ~IClassFactory() = default;
};

}  // namespace platform::com
