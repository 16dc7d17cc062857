/*
 * Wraps one control at a time. load creates the control through the library loader; attach finds
 * its connection point for the given event interface and advises the host's sink, and release
 * drops the control again. Calls and property access resolve a name to a dispatch id on every use.
 * The sink records events and answers the control's requests: the version request always, and the
 * drawing's requests when the host is built with Answers::Drawing.
 */
#include "host/reference_host.h"

#include "host/library_loader.h"

#include <stdexcept>

#include "host/answers/answers.h"
#include "host/files/svg.h"

namespace host {

using namespace platform::com;

namespace {
constexpr DispId kZolGetZolVersion = 224;
}

ReferenceHost::ReferenceHost(Answers answers) : sink_(EventSink::create()) {
    // Only a request shaped as a single string gets an answer; version_ is read when the request
    // arrives, so set_version affects every later request.
    sink_->set_default(kZolGetZolVersion, [this](EventArgs a) {
        if (a.shaped({VT_BSTR})) a.str(0) = version_;
    });
    if (answers == Answers::Drawing) install_drawing_answers(*sink_, drawing_);
}

void ReferenceHost::write_svg(const std::filesystem::path& file) const {
    host::write_svg(drawing_, file);
}

ReferenceHost::~ReferenceHost() {
    release();
    // Someone else may still hold the control, and the control the sink.
    sink_->detach();
}

void ReferenceHost::attach(IDispatch* control, const Guid& source_iid) {
    // A second attach first drops the previous control and its connection.
    release();
    control_ = ComPtr<IDispatch>(control);
    auto container = control_.query<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!container) throw std::runtime_error("the control has no connection points");
    IConnectionPoint* point = nullptr;
    if (failed(container->FindConnectionPoint(source_iid, &point)) || !point) {
        throw std::runtime_error("the control does not fire " + source_iid.str());
    }
    point_ = ComPtr<IConnectionPoint>::adopt(point);
    if (failed(point_->Advise(sink_.get(), &cookie_))) {
        throw std::runtime_error("the control refused the host's sink");
    }
}

void ReferenceHost::load(std::string_view progid, const Guid& source_iid) {
    auto control = create_control(progid);
    attach(control.get(), source_iid);
}

void ReferenceHost::release() {
    if (point_) {
        // The connection stays while the control terminates: its last events reach the
        // host. The sink is dropped with the control.
        point_.reset();
    }
    control_.reset();
    cookie_ = 0;
}

HRESULT ReferenceHost::call(std::string_view method, std::vector<Variant> args, ExcepInfo* error) {
    if (!control_) throw std::logic_error("no control");
    DispId id = 0;
    HRESULT hr = control_->GetIDOfName(method, &id);
    if (failed(hr)) return hr;
    // Dispatch takes arguments last first: call("M", {a, b, c}) passes c, b, a. The method's
    // result is discarded.
    std::vector<Variant> last_first(args.rbegin(), args.rend());
    Variant result;
    return control_->Invoke(id, DISPATCH_METHOD, last_first, &result, error);
}

Variant ReferenceHost::get_property(std::string_view name) {
    DispId id = 0;
    if (!control_ || failed(control_->GetIDOfName(name, &id))) {
        throw std::logic_error("no property " + std::string(name));
    }
    Variant result;
    ExcepInfo error;
    if (failed(control_->Invoke(id, DISPATCH_PROPERTYGET, {}, &result, &error))) {
        throw std::runtime_error("property get failed: " + error.description);
    }
    return result;
}

HRESULT ReferenceHost::put_property(std::string_view name, Variant value) {
    DispId id = 0;
    // With no control, or an unknown name, DISP_E_UNKNOWNNAME is returned rather than thrown,
    // unlike get_property.
    if (!control_ || failed(control_->GetIDOfName(name, &id))) return DISP_E_UNKNOWNNAME;
    return control_->Invoke(id, DISPATCH_PROPERTYPUT, std::span<Variant>(&value, 1), nullptr,
                            nullptr);
}

std::vector<DispId> ReferenceHost::event_ids() const {
    std::vector<DispId> ids;
    for (const auto& e : events())
        ids.push_back(e.id);
    return ids;
}

}  // namespace host
