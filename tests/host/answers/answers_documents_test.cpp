// The host's document, titles and profile: saving names the document, closing replaces it,
// the titles follow the document and its view, and the profile keeps texts and integers
// within its limits across documents.
#include "tests/host/host_fixture.h"

using namespace host_test;
using platform::com::Variant;

namespace {

class DocumentsTest : public HostTest {
  protected:
    // Returns the request's answer and fills doc and view with the titles through references.
    bool titles(std::string& doc, std::string& view) {
        return ask("HostGetActiveZolwinTitle", {Variant::ref(doc), Variant::ref(view)});
    }
    // Opens a document from an empty file name with dialog 0 and view -1, which gives the host a
    // view to show it in.
    void open_new_in_view() {
        std::string file;
        int16_t dialog = 0, view = -1;
        Variant opened;
        ctl->HostOpenZolwinDoc(file, dialog, view, opened);
    }
};

}  // namespace

TEST_F(DocumentsTest, SavingNamesTheDocumentAndItsTitles) {
    std::string doc, view;
    // Without a view the request answers false, yet still gives the unnamed document's title and
    // an empty view title.
    EXPECT_FALSE(titles(doc, view));  // no view shows the host's first document
    EXPECT_EQ(doc, "無題");
    EXPECT_EQ(view, "");
    open_new_in_view();
    EXPECT_TRUE(titles(doc, view));
    // A view's title is the document's title followed by ":1".
    EXPECT_EQ(view, "無題:1");

    // An unnamed document needs a save-as dialog, which has no user here.
    EXPECT_FALSE(ask("HostSaveZolwinDoc", {S("")}));
    // A full path names the document: the title takes only the file name, while the drawing's name
    // keeps the whole path.
    EXPECT_TRUE(ask("HostSaveZolwinDoc", {S("C:\\図面\\敷地.zol")}));
    EXPECT_TRUE(titles(doc, view));
    EXPECT_EQ(doc, "敷地.zol");
    EXPECT_EQ(view, "敷地.zol:1");
    EXPECT_EQ(drawing().name, "C:\\図面\\敷地.zol");
    // An empty name now saves under the stored one: two saves, but the path appears once among the
    // recent files.
    EXPECT_TRUE(ask("HostSaveZolwinDoc", {S("")}));
    EXPECT_EQ(drawing().saves, 2);
    EXPECT_EQ(drawing().host.recent_files, std::vector<std::string>{"C:\\図面\\敷地.zol"});

    EXPECT_TRUE(ask("HostSetActiveZolwinTitle", {S("計画"), S(""), B(false)}));
    EXPECT_TRUE(titles(doc, view));
    EXPECT_EQ(doc, "計画");
    EXPECT_EQ(view, "計画:1");
    // An empty document title is refused and the title set before stays.
    EXPECT_FALSE(ask("HostSetActiveZolwinTitle", {S(""), S("v"), B(false)}));
    EXPECT_EQ(drawing().doc_title, "計画");

    request("HostCreatePoint", {R(1), R(1)});
    const int32_t handle = request("HostGetDocument").i4_value();
    // Closing empties the entities and the name, drops the view to 0 and gives the replacement the
    // next document handle.
    request("HostCloseZolwinDoc");
    EXPECT_TRUE(drawing().entities.empty());
    EXPECT_TRUE(drawing().name.empty());
    EXPECT_EQ(request("HostGetView").i4_value(), 0);
    EXPECT_EQ(request("HostGetDocument").i4_value(), handle + 1);
    // What the host keeps for itself stays.
    EXPECT_EQ(drawing().host.recent_files.size(), 1u);
}

TEST_F(DocumentsTest, ProfileKeepsTextsAndIntegers) {
    request("HostSetProfileString", {S("計測"), S("単位"), S("mm")});
    EXPECT_EQ(request("HostGetProfileString", {S("計測"), S("単位"), S("m")}).str_value(), "mm");
    // Keys match exactly: a trailing space makes another key, so the default comes back.
    EXPECT_EQ(request("HostGetProfileString", {S("計測"), S("単位 "), S("m")}).str_value(), "m");
    request("HostSetProfileInt", {S("計測"), S("桁"), L(-3)});
    // An integer is kept as its text, so it reads back as a string as well.
    EXPECT_EQ(request("HostGetProfileString", {S("計測"), S("桁"), S("")}).str_value(), "-3");
    EXPECT_EQ(request("HostGetProfileInt", {S("計測"), S("桁"), L(9)}).i4_value(), -3);

    // Integers are the texts' leading integers; a text without one gives the default.
    struct Case {
        const char* text;
        int32_t want;
    };
    // Leading blanks and a sign are read and trailing letters ignored; no digits at all, or a
    // value beyond 32 bits such as 99999999999, give the default 9, while INT32_MIN itself is read
    // exactly.
    const Case cases[] = {{"  42abc", 42}, {"+7", 7},          {"abc", 9},
                          {"", 9},         {"99999999999", 9}, {"-2147483648", INT32_MIN}};
    for (const auto& c : cases) {
        request("HostSetProfileString", {S("s"), S("k"), S(c.text)});
        EXPECT_EQ(request("HostGetProfileInt", {S("s"), S("k"), L(9)}).i4_value(), c.want)
            << c.text;
    }

    // The profile belongs to the host, not the document, so it survives opening another one.
    open_new_in_view();
    EXPECT_EQ(request("HostGetProfileString", {S("計測"), S("単位"), S("")}).str_value(), "mm");
}

TEST_F(DocumentsTest, ProfileRefusesWhatItCannotKeep) {
    // An empty section or key, a 256-character section and a 5000-character value are each
    // refused; nothing is stored.
    request("HostSetProfileString", {S(""), S("k"), S("v")});
    request("HostSetProfileString", {S("s"), S(""), S("v")});
    request("HostSetProfileString", {S(std::string(256, 's')), S("k"), S("v")});
    request("HostSetProfileString", {S("s"), S("k"), S(std::string(5000, 'v'))});
    EXPECT_TRUE(drawing().host.profile.empty());

    // The profile is empty before this, so these make 4096 keys; a new key beyond them is refused,
    // while an existing key such as "0" can still be overwritten.
    for (int i = 0; i < 4096; ++i)
        request("HostSetProfileInt", {S("s"), S(std::to_string(i)), L(i)});
    request("HostSetProfileInt", {S("s"), S("one more"), L(1)});
    EXPECT_EQ(request("HostGetProfileInt", {S("s"), S("one more"), L(-1)}).i4_value(), -1);
    request("HostSetProfileInt", {S("s"), S("0"), L(5)});
    EXPECT_EQ(request("HostGetProfileInt", {S("s"), S("0"), L(-1)}).i4_value(), 5);
}
