#pragma once
// ZolOptCmd120: the option-command control the host creates. To the host it offers 24
// entry methods and 78 state properties through its dispatch interface; back to the host
// it fires request events through its connection point; to the command it offers the
// request methods (Host...), each declared once in the request table.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "control/properties.h"
#include "control/requests/request_table.h"
#include "platform/com/connection.h"

namespace control {

inline const platform::com::Guid LIBID_Vantrel_Plot =
    platform::com::Guid::from("{74988D8F-B28B-4409-9549-53889AD4B0CC}");
inline const platform::com::Guid CLSID_ZolOptCmd120 =
    platform::com::Guid::from("{B0F75B8D-156B-4B6C-9A31-983B213D7668}");
inline const platform::com::Guid IID__ZolOptCmd120 =
    platform::com::Guid::from("{C1039E55-7EBC-4910-A036-3FDA65781EAB}");
inline const platform::com::Guid DIID___ZolOptCmd120 =
    platform::com::Guid::from("{F46B01CE-C2F1-43FC-B956-4E3010E97761}");
inline constexpr const char* kProgId = "Vantrel_Plot.ZolOptCmd120";
inline constexpr const char* kTypeLibName = "Vantrel_Plot";
inline constexpr const char* kTypeLibDescription = "Tessark（測量）コマンド";
inline constexpr const char* kAppTitle = "Vantrel PLot";
inline constexpr int32_t kMiscStatus = 0x20191;
inline constexpr int kToolboxBitmap = 30000;

inline constexpr platform::com::DispId kFirstPropertyDispId = 0x40030000;
inline constexpr platform::com::DispId kFirstMethodDispId = 0x60030000;
inline constexpr int kEntryMethodCount = 24;

// Dispatch ids of the events the control itself fires.
namespace ev {
inline constexpr platform::com::DispId ZolExitCommand = 1;
inline constexpr platform::com::DispId ZolInitGCINVal = 4;
inline constexpr platform::com::DispId ZolGetCursorColor = 15;
inline constexpr platform::com::DispId ZolGetZolVersion = 224;
inline constexpr platform::com::DispId ZolGetActiveZolwinTitle = 255;
inline constexpr platform::com::DispId ZolGetRestGCIN = 264;
}  // namespace ev

// The version message's two fixed texts, around the required version.
inline constexpr const char* kVersionMessageHead =
    "このオプションコマンドはZOL-CAD for Windows Ver ";
inline constexpr const char* kVersionMessageTail = "以上で使用して下さい";

// Names and parameter kinds of the entry methods, in dispatch order.
struct EntryMethodInfo {
    const char* name;
    std::span<const requests::Kind> params;
};
std::span<const EntryMethodInfo> entry_methods();

class ZolOptCmd120 final : public platform::com::IDispatch,
                           public platform::com::IConnectionPointContainer,
                           public platform::com::IConnectionPoint {
  public:
    using I4 = int32_t;
    using R8 = double;
    using BSTR = std::string;
    using BOOL = int16_t;

#define TESSARK_CONTROL_MEMBER(name, kind) kind name{};
    TESSARK_CONTROL_PROPERTIES(TESSARK_CONTROL_MEMBER)
#undef TESSARK_CONTROL_MEMBER

    // A new control, held by the returned pointer.
    static platform::com::ComPtr<ZolOptCmd120> create();

    // ---- entry methods (the host calls them through Invoke) ----
    void ZolInitCommand();
    void ZolSelectEnd(int16_t& sw, int32_t& nSelect);
    void ZolGCINEnd(int32_t& pmcx, int32_t& pmcy, int32_t& pmcxUp, int32_t& pmcyUp, double& pgcx,
                    double& pgcy, double& pgcxUp, double& pgcyUp, double& pdcx, double& pdcy,
                    double& pdcxUp, double& pdcyUp, int32_t& psw, int32_t& pnFlags,
                    int32_t& pnFlagsUp, int32_t& pkey, std::string& pstr);
    void ZolTransDrag(int32_t& pmcx, int32_t& pmcy, int32_t& pmcxUp, int32_t& pmcyUp, double& pgcx,
                      double& pgcy, double& pgcxUp, double& pgcyUp, double& pdcx, double& pdcy,
                      double& pdcxUp, double& pdcyUp, int32_t& psw, int32_t& pnFlags,
                      int32_t& pnFlagsUp, int32_t& pkey, std::string& pstr);
    void ZolEscape() {}
    void ZolFromDrawingEnd(int32_t& psw, int32_t& pFDmcx0, int32_t& pFDmcy0, int32_t& pFDmcx1,
                           int32_t& pFDmcy1, int32_t& pFDmcx2, int32_t& pFDmcy2, double& pFDgcx0,
                           double& pFDgcy0, double& pFDgcx1, double& pFDgcy1, double& pFDgcx2,
                           double& pFDgcy2);
    void ZolUrgentExit();
    void ZolRestartCommand(int32_t&) {}
    // The mouse and keyboard notifications only answer cont = 0.
    static void AnswerNotification(int32_t& cont) {
        cont = 0;
    }

    // ---- version gate ----
    static int32_t VersionToNumber(const std::string& version);
    // True (-1) when the host is at least `required`; otherwise shows the version message
    // and returns false (0).
    static int16_t CheckHostVersion(const std::string& required);

    // ---- operations of the control the command calls ----
    void HostGetZolVersion(std::string& ver);
    void HostExitCommand();
    void ResetInputState();

    // ---- request methods ----
    // Any request by name, with variant arguments in natural order (see
    // requests::call_with_variants).
    platform::com::Variant CallRequest(std::string_view name,
                                       std::span<platform::com::Variant> args);
    // A request row run with typed argument references.
    platform::com::Variant Call(const requests::Row& row,
                                std::initializer_list<requests::ArgRef> args);

    // Typed wrappers of the requests the coordinate plot command uses.
    double HostGetPlotScale();
    void HostSetPlotScale(double& scale);
    void HostSetPaperType(int32_t& type);
    void HostSetPaperDirection(int32_t& direction);
    void HostGetPaperSize(double& x, double& y);
    void HostGetPaperOrg(double& x, double& y);
    void HostSetPaperOrg(double& x, double& y);
    void HostSetPlotFactor(double& factor);
    int32_t HostNewGroup(int32_t& No);
    void HostDrawObject(int32_t& n, int16_t& Draw);
    void HostIncNumberUndo();
    std::string HostGetLayerName(int32_t& No);
    int32_t HostGetColorRgb(int32_t& No);
    int32_t HostGetColorfromDialog(int32_t& X, int32_t& Y);
    int16_t HostOpenZolwinDoc(std::string& FileName, int16_t& bDialog, int16_t& bView,
                              platform::com::Variant& opened);
    void HostRefresh();
    void HostSetWindow(double& x1, double& y1, double& x2, double& y2);
    void HostSetOrg(double& x, double& y);
    int16_t HostSetLayerName(int32_t& No, std::string& Name);
    int32_t HostGetView();
    void HostInitGCINVal();
    int32_t HostAddData();
    void HostGetCurrentTextAtr();

    // Keeps the control alive while it is in use, even when the host lets go of its last
    // reference meanwhile (inside an answer, or by ending the command). Only the outermost
    // of nested holds takes a reference, and lets it go at its end; the inner ones (every
    // request and event inside an entry method or a request) cost a count of their own.
    class Hold {
      public:
        explicit Hold(ZolOptCmd120& control) : control_(control) {
            if (control_.holds_++ == 0) control_.AddRef();
        }
        ~Hold() {
            if (--control_.holds_ == 0) control_.Release();  // may be the last reference
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

      private:
        ZolOptCmd120& control_;
    };

    // Fires a host request event; args stand last-first. The control is held across the
    // call, so a host that re-enters (or ends the command) cannot pull it away. Once the
    // command has ended nothing is fired: the call fails with run-time error 91, and so does
    // a call during which the host ended the command (its answers are not to be used).
    void fire(platform::com::DispId id, std::span<platform::com::Variant> args);
    // Run-time error 91 once the command has ended (HostExitCommand, the host's urgent exit,
    // the control's termination) until the host starts the next one: every request fails
    // at once, before its gate, and the command's failure traps end what was running.
    void ensure_running() const;
    bool command_ended() const {
        return ended_;
    }

    // ---- IUnknown ----
    platform::com::HRESULT QueryInterface(const platform::com::Guid& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    // ---- IDispatch (_ZolOptCmd120) ----
    platform::com::HRESULT GetIDOfName(std::string_view name, platform::com::DispId* id) override;
    platform::com::HRESULT Invoke(platform::com::DispId id, uint16_t flags,
                                  std::span<platform::com::Variant> args,
                                  platform::com::Variant* result,
                                  platform::com::ExcepInfo* excep) override;
    // ---- IConnectionPointContainer / IConnectionPoint (__ZolOptCmd120) ----
    platform::com::HRESULT FindConnectionPoint(const platform::com::Guid& iid,
                                               platform::com::IConnectionPoint** out) override;
    platform::com::HRESULT GetConnectionInterface(platform::com::Guid* iid) override;
    platform::com::HRESULT Advise(platform::com::IUnknown* sink, uint32_t* cookie) override;
    platform::com::HRESULT Unadvise(uint32_t cookie) override;

    ZolOptCmd120(const ZolOptCmd120&) = delete;
    ZolOptCmd120& operator=(const ZolOptCmd120&) = delete;

  private:
    ZolOptCmd120();
    ~ZolOptCmd120();
    // The platform's notification that the object is going away.
    void Terminate();
    void store_input(int32_t& pmcx, int32_t& pmcy, int32_t& pmcxUp, int32_t& pmcyUp, double& pgcx,
                     double& pgcy, double& pgcxUp, double& pgcyUp, double& pdcx, double& pdcy,
                     double& pdcxUp, double& pdcyUp, int32_t& psw, int32_t& pnFlags,
                     int32_t& pnFlagsUp, int32_t& pkey, std::string& pstr);
    void fetch_titles_and_rest();
    void invoke_entry(int index, std::span<platform::com::Variant> args_last_first);

    platform::com::RefCount refs_;
    uint32_t holds_ = 0;  // Holds in force; the outermost holds one reference
    platform::com::SinkList sinks_{DIID___ZolOptCmd120};
    bool ended_ = false;
    // The termination has run: the object goes when its count next reaches zero.
    bool terminated_ = false;
};

}  // namespace control
