// Answers to the document, title and profile events.
// - ZolCloseZolwinDoc closes the document: a new, empty one without a view takes its place.
// - ZolSaveZolwinDoc saves under the name given (the document takes it, its title becomes
//   the name's last part) or, with an empty name, under its own name; a document without
//   a name needs a save-as dialog that has no user here, and is not saved (result 0). A
//   name ending ".dxf" writes the drawing as DXF (host/files/dxf.h), through a temporary file
//   renamed over the old one: when that fails the result is 0, the document keeps its
//   name and nothing half-written is left. The host's own format is not written: other
//   names only count the save. Drawing::saves counts the saves made.
// - The titles: the document's title always, the view's only while a view shows the
//   document (result 1 then, else 0). Setting them needs a document title; vShow shows the
//   view.
// - The profile is the host's own, in memory: texts by section and key (exact names, at
//   most kNameLimit bytes each, texts up to Drawing::kTextLimit, at most kProfileEntries
//   keys). Integers are kept as their decimal text and read back from the text's leading
//   integer; a text without one, or out of range, gives the caller's default.
#include <charconv>

#include "host/answers/answer_util.h"
#include "host/answers/answers.h"
#include "host/files/dxf.h"

namespace host {

namespace {

constexpr size_t kNameLimit = 255;
constexpr size_t kProfileEntries = 4096;

void save(Drawing& d, const EventArgs& a) {
    const std::string& file = a.str(0);
    if (file.size() > Drawing::kTextLimit || (file.empty() && d.name.empty())) {
        a.i2(1) = 0;
        return;
    }
    const std::string& target = file.empty() ? d.name : file;
    if (dxf::is_dxf_name(target)) {
        try {
            dxf::save(d, target);
        } catch (const std::exception& e) {
            d.debug_line("save " + target + ": " + e.what());
            a.i2(1) = 0;
            return;
        }
    }
    if (!file.empty()) d.name_document(file);
    d.add_recent(d.name);
    if (d.saves < INT32_MAX) ++d.saves;
    a.i2(1) = 1;
}

const std::string* profile_text(const Drawing& d, const std::string& section,
                                const std::string& key) {
    const auto s = d.host.profile.find(section);
    if (s == d.host.profile.end()) return nullptr;
    const auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

void set_profile(Drawing& d, const std::string& section, const std::string& key, std::string text) {
    if (section.empty() || key.empty() || section.size() > kNameLimit || key.size() > kNameLimit ||
        text.size() > Drawing::kTextLimit) {
        return;
    }
    if (std::string* old = const_cast<std::string*>(profile_text(d, section, key))) {
        *old = std::move(text);
        return;
    }
    if (d.host.profile_entries >= kProfileEntries) return;
    d.host.profile[section][key] = std::move(text);
    ++d.host.profile_entries;
}

// The leading integer of a profile text (blanks before it skipped).
std::optional<int32_t> leading_integer(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos) return std::nullopt;
    const char* first = text.data() + start;
    if (*first == '+') ++first;
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), v);
    if (ec != std::errc() || end == first) return std::nullopt;
    return v;
}

void install_profile(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolSetProfileString, [&d](EventArgs a) {
        if (a.shaped({VT_BSTR, VT_BSTR, VT_BSTR})) set_profile(d, a.str(0), a.str(1), a.str(2));
    });
    sink.set_default(ev::ZolGetProfileString, [&d](EventArgs a) {
        if (!a.shaped({VT_BSTR, VT_BSTR, VT_BSTR, VT_BSTR})) return;
        const std::string* text = profile_text(d, a.str(0), a.str(1));
        a.str(3) = text ? *text : a.str(2);
    });
    sink.set_default(ev::ZolSetProfileInt, [&d](EventArgs a) {
        if (a.shaped({VT_BSTR, VT_BSTR, VT_I4})) {
            set_profile(d, a.str(0), a.str(1), std::to_string(a.i4(2)));
        }
    });
    sink.set_default(ev::ZolGetProfileInt, [&d](EventArgs a) {
        if (!a.shaped({VT_BSTR, VT_BSTR, VT_I4, VT_I4})) return;
        const std::string* text = profile_text(d, a.str(0), a.str(1));
        const auto v = text ? leading_integer(*text) : std::nullopt;
        a.i4(3) = v.value_or(a.i4(2));
    });
}

}  // namespace

void install_document_answers(EventSink& sink, Drawing& d) {
    sink.set_default(ev::ZolCloseZolwinDoc, [&d](EventArgs a) {
        if (a.size() == 0) d.new_document(false);
    });
    sink.set_default(ev::ZolSaveZolwinDoc, [&d](EventArgs a) {
        if (a.shaped({VT_BSTR, VT_I2})) save(d, a);
    });
    sink.set_default(ev::ZolGetActiveZolwinTitle, [&d](EventArgs a) {
        if (!a.shaped({VT_BSTR, VT_BSTR, VT_I2})) return;
        a.str(0) = d.doc_title;
        a.str(1) = d.view_open ? d.view_title : "";
        a.i2(2) = answer::flag(d.view_open);
    });
    sink.set_default(ev::ZolSetActiveZolwinTitle, [&d](EventArgs a) {
        if (!a.shaped({VT_BSTR, VT_BSTR, VT_I2, VT_I2})) return;
        const std::string &doc = a.str(0), &view = a.str(1);
        const bool ok = !doc.empty() && doc.size() <= kNameLimit && view.size() <= kNameLimit;
        if (ok) {
            d.doc_title = doc;
            d.view_title = view.empty() ? doc + ":1" : view;
            if (a.i2(2) != 0) d.view_open = true;
        }
        a.i2(3) = answer::flag(ok);
    });
    install_profile(sink, d);
}

}  // namespace host
