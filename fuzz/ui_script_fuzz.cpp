// Fuzz target of the dialog script reader and of the key texts it contains: any bytes are
// either read or refused with ScriptParseError / KeyTextError, and what is read writes back
// to text that reads as the same actions (or keys).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/keys.h"
#include "ui/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        ui::Script script = ui::Script::parse(text, "fuzz");
        ui::Script again = ui::Script::parse(script.text(), "again");
        if (!(again.actions() == script.actions())) std::abort();
    } catch (const ui::ScriptParseError&) {
    }
    try {
        for (const ui::KeyStroke& k : ui::parse_keys(text)) {
            auto back = ui::parse_keys(ui::key_text(k));
            if (back.size() != 1 || !(back[0] == k)) std::abort();
        }
    } catch (const ui::KeyTextError&) {
    }
    return 0;
}
