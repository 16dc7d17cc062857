#include "command/settings.h"

#include <optional>

#include "command/support_files.h"
#include "platform/profile/profile.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/text/escape.h"
#include "platform/text/file.h"

namespace command::settings {

namespace profile = platform::profile;
namespace rt = platform::runtime;

double& value(ModBase& state, size_t i) {
    if (i < 6) return state.gMarkSize[i + 1];
    if (i == 6) return state.gElevationTextHeight;
    if (i == 7) return state.gElevationTextWidth;
    throw rt::RuntimeError(rt::err::kSubscript);
}

std::filesystem::path file_path() {
    return support_file(kSettingsFileName);
}

namespace {

void apply_defaults(ModBase& state) {
    state.gMarkSize[0] = 0;
    for (size_t i = 0; i < kKeyCount; ++i)
        value(state, i) = rt::to_double(kKeys[i].default_text);
}

// The file as a profile; an empty one when there is no file.
profile::Profile read_profile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return profile::Profile::parse("");
    return profile::Profile::parse(platform::text::read_file(path, profile::kMaxProfileBytes));
}

// Runs f; a failure of the file gets the file's path under its description, so that the box
// says which file it is about (the control's folder is not where a user looks first).
template <class F>
auto naming_the_file(const std::filesystem::path& path, F&& f) {
    try {
        return f();
    } catch (const rt::RuntimeError& e) {
        if (e.description().find(path.string()) != std::string::npos) throw;
        throw rt::RuntimeError(e.number(), e.description() + "\r\n" + path.string());
    }
}

// How many characters of a value a warning quotes.
constexpr size_t kQuotedValueChars = 40;

}  // namespace

LoadReport load() {
    ModBase& state = mod_base();
    const std::filesystem::path path = file_path();
    LoadReport report;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // The defaults are in effect at once, also when the folder refuses the new file.
        apply_defaults(state);
        profile::Profile file = profile::Profile::parse("");
        for (const Key& key : kKeys)
            file.set(kSection, key.name, key.default_text);
        naming_the_file(path, [&] { platform::text::replace_file(path, file.serialize()); });
        report.created = true;
        return report;
    }
    profile::Profile file;
    try {
        file = naming_the_file(path, [&] { return read_profile(path); });
    } catch (const rt::RuntimeError&) {
        apply_defaults(state);
        throw;
    }
    state.gMarkSize[0] = 0;
    for (size_t i = 0; i < kKeyCount; ++i) {
        const std::optional<std::string> found = file.get(kSection, kKeys[i].name);
        std::string text = found.value_or(kKeys[i].default_text);
        // A value ends at a NUL character, as a profile reader's buffer has it.
        if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
        if (rt::is_number(text)) {
            value(state, i) = rt::to_double(text);
        } else {
            value(state, i) = rt::to_double(kKeys[i].default_text);
            report.unused.push_back({kKeys[i].name, std::move(text)});
        }
    }
    return report;
}

std::string unused_values_warning(const LoadReport& report) {
    if (report.unused.empty()) return {};
    std::string text =
        std::string(kSettingsFileName) + " の次の値は使えないため、既定値を使います。";
    for (const BadValue& bad : report.unused) {
        text += "\r\n" + bad.key;
        if (bad.text.find_first_not_of(" \t") == std::string::npos) {
            text += ": 値がありません";
        } else {
            text += ": 「" + platform::text::visible_excerpt(bad.text, kQuotedValueChars) +
                    "」は数値ではありません";
        }
    }
    return text;
}

void save(const std::array<std::string, kKeyCount>& texts) {
    const std::filesystem::path path = file_path();
    naming_the_file(path, [&] {
        profile::Profile file = read_profile(path);
        for (size_t i = 0; i < kKeyCount; ++i)
            file.set(kSection, kKeys[i].name, texts[i]);
        platform::text::replace_file(path, file.serialize());
    });
}

}  // namespace command::settings
