// Documents, titles and the host's own profile: close and save the active document, read
// and set the titles of the active document and view, and read and write string and
// integer values of the host's profile by section and key. The Boolean answers of this
// family are true for any non-zero result.
#include <array>
#include <string>

#include "control/requests/families.h"
#include "control/zol_opt_cmd.h"

namespace control::requests {

void add_documents_requests(RequestTable& t) {
    t.add("HostCloseZolwinDoc(): ZolCloseZolwinDoc#252()");
    t.add(
        "HostSaveZolwinDoc(FileName:BSTR) -> BOOL: ZolSaveZolwinDoc#253(FileName:BSTR, "
        "result:I2=0) | return ne0(result)");
    // The caller's two titles are blanked before the event, so a host that answers nothing
    // leaves the same 27 blanks the input reset gives the title properties.
    t.add_custom(
        "HostGetActiveZolwinTitle(DocTitle:BSTR, VwTitle:BSTR) -> BOOL: DocTitle and VwTitle "
        "set to 27 blanks, then ZolGetActiveZolwinTitle (255)",
        [](ZolOptCmd120& ctl, std::span<const ArgRef> a) {
            auto& doc = *static_cast<std::string*>(a[0].ptr);
            auto& view = *static_cast<std::string*>(a[1].ptr);
            doc = std::string(27, ' ');
            view = std::string(27, ' ');
            int16_t result = 0;
            std::array<platform::com::Variant, 3> args{platform::com::Variant::ref(result),
                                                       platform::com::Variant::ref(view),
                                                       platform::com::Variant::ref(doc)};
            ctl.fire(ev::ZolGetActiveZolwinTitle, args);
            return platform::com::Variant::boolean(result != 0);
        });
    t.add(
        "HostSetActiveZolwinTitle(DocTitle:BSTR, VwTitle:BSTR, vShow:BOOL) -> BOOL: "
        "ZolSetActiveZolwinTitle#256(DocTitle:BSTR, VwTitle:BSTR, vShow:I2=nz(vShow), "
        "result:I2=0) | return ne0(result)");
    t.add(
        "HostSetProfileString(section:BSTR, key:BSTR, Setting:BSTR): "
        "ZolSetProfileString#239(section:BSTR, key:BSTR, Setting:BSTR)");
    // The caller's default only tells the host what to answer; a silent host gives "".
    t.add(
        "HostGetProfileString(section:BSTR, key:BSTR, default:BSTR) -> BSTR: "
        "ZolGetProfileString#240(section:BSTR, key:BSTR, default:BSTR, result:BSTR=\"\") "
        "| return result");
    t.add(
        "HostSetProfileInt(section:BSTR, key:BSTR, Setting:I4): ZolSetProfileInt#241("
        "section:BSTR, key:BSTR, Setting:I4)");
    t.add(
        "HostGetProfileInt(section:BSTR, key:BSTR, default:I4) -> I4: ZolGetProfileInt#242("
        "section:BSTR, key:BSTR, default:I4, result:I4=0) | return result");
}

}  // namespace control::requests
