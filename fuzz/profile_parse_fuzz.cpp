// Fuzz target: the private-profile parser on any bytes. Reading never fails; a write either
// succeeds and reads back, or is refused with error 5; a file only read is written back byte
// for byte, and writing the file out and parsing it again gives the same file.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/profile/profile.h"
#include "platform/runtime/error.h"
#include "platform/text/cp932.h"

#include "fuzz_check.h"

using fuzz::check;

using platform::profile::Profile;

namespace {

void set_and_check(Profile& p, std::string_view section, std::string_view key,
                   std::string_view value) {
    try {
        p.set(section, key, value);
    } catch (const platform::runtime::RuntimeError& e) {
        check(e.number() == 5);
        return;
    }
    // It reads back trimmed and without matching quotes, as the format has it, and as code
    // page 932 holds it (a few characters have a near form only: "¥" is written as "\\").
    std::string_view expected = value;
    while (!expected.empty() && (expected.front() == ' ' || expected.front() == '\t')) {
        expected.remove_prefix(1);
    }
    while (!expected.empty() && (expected.back() == ' ' || expected.back() == '\t')) {
        expected.remove_suffix(1);
    }
    if (expected.size() >= 2 && expected.front() == '"' && expected.back() == '"') {
        expected = expected.substr(1, expected.size() - 2);
    }
    const std::optional<std::string> back = p.get(section, key);
    check(back == platform::text::cp932_to_utf8(platform::text::utf8_to_cp932(expected)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Profile p = Profile::parse(bytes);
    check(p.serialize() == bytes);
    (void)p.get("Tessark", "Pmark_1");
    (void)p.get("ゾーン", "名前");

    // Names and a value taken from the input itself, so odd ones are tried too.
    const size_t cut = bytes.find('\n');
    const std::string_view head = bytes.substr(0, std::min<size_t>(cut, 40));
    set_and_check(p, "Tessark", "Pmark_1", "1.5");
    set_and_check(p, "Tessark", head, "2.0");
    set_and_check(p, head, "標高文字高", head);

    const std::string out = p.serialize();
    check(Profile::parse(out).serialize() == out);
    return 0;
}
