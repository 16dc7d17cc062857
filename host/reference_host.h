#pragma once
// The reference host: what a CAD host does with the control, without the CAD. It creates
// the control (from a loaded library found through the registry store by program
// identifier, or from an object handed to it), connects its event sink, calls entry methods
// through the dispatch interface, and answers the control's requests as a drawing: it keeps
// an in-memory document (host/drawing/drawing.h) that the answers (host/answers/answers.h) read and
// change, and writes it as SVG. Tests use it to see exactly what the control sends.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/drawing/drawing.h"
#include "host/event_sink.h"
#include "platform/com/connection.h"

namespace host {

class ReferenceHost {
  public:
    // What the host answers besides its version: the requests of a drawing, or nothing
    // (a host that only records).
    enum class Answers { Drawing, VersionOnly };

    explicit ReferenceHost(Answers answers = Answers::Drawing);
    ~ReferenceHost();
    ReferenceHost(const ReferenceHost&) = delete;
    ReferenceHost& operator=(const ReferenceHost&) = delete;

    // Connects to a control object already created (the host holds a reference).
    void attach(platform::com::IDispatch* control, const platform::com::Guid& source_iid);
    // Creates the control registered under progid (through the registry store) and
    // connects to its events of source_iid. Throws std::runtime_error with a clear message.
    void load(std::string_view progid, const platform::com::Guid& source_iid);
    // Disconnects the sink and releases the control: the control's termination runs when
    // this was the last reference.
    void release();
    platform::com::IDispatch* control() const { return control_.get(); }

    // Calls an entry method by name with arguments in natural order (the host passes its
    // own variables by reference where it wants the answers). Returns the dispatch result;
    // on failure `error` holds the error number and text.
    platform::com::HRESULT call(std::string_view method, std::vector<platform::com::Variant> args,
                                platform::com::ExcepInfo* error = nullptr);
    platform::com::Variant get_property(std::string_view name);
    platform::com::HRESULT put_property(std::string_view name, platform::com::Variant value);

    // The version string the host answers to ZolGetZolVersion.
    void set_version(std::string v) { version_ = std::move(v); }
    const std::string& version() const { return version_; }

    // The host's document, which its answers keep.
    Drawing& drawing() { return drawing_; }
    const Drawing& drawing() const { return drawing_; }
    // Writes the document as SVG; std::runtime_error when the file cannot be written.
    void write_svg(const std::filesystem::path& file) const;

    EventSink& sink() { return *sink_; }
    const std::vector<EventRecord>& events() const { return sink_->events(); }
    void clear_events() { sink_->clear_events(); }
    // The dispatch ids of the recorded events, in order.
    std::vector<platform::com::DispId> event_ids() const;

  private:
    Drawing drawing_;
    platform::com::ComPtr<EventSink> sink_;
    platform::com::ComPtr<platform::com::IDispatch> control_;
    platform::com::ComPtr<platform::com::IConnectionPoint> point_;
    uint32_t cookie_ = 0;
    std::string version_ = "2, 0, 3, 4";
};

}  // namespace host
