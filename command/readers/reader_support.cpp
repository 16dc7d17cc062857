#include "command/readers/reader_support.h"

#include <exception>
#include <new>

#include "platform/runtime/error.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"

namespace command::readers {

namespace rt = platform::runtime;

void rethrow_with_context(const std::string& context) {
    try {
        throw;
    } catch (const rt::RuntimeError& e) {
        throw rt::RuntimeError(e.number(), context + e.description());
    } catch (const std::bad_alloc&) {
        throw rt::RuntimeError(rt::err::kOutOfMemory,
                               context + rt::error_description(rt::err::kOutOfMemory));
    } catch (const std::exception& e) {
        throw rt::RuntimeError(51, context + e.what());
    } catch (...) {
        throw rt::RuntimeError(51, context + rt::error_description(51));
    }
}

std::string line_context(int64_t line) {
    return std::to_string(line) + " 行目: ";
}

std::string point_row_context(int64_t row, std::string_view name) {
    return "データ " + std::to_string(row) + " 行目（測点 " + platform::text::visible_text(name) +
           "）: ";
}

std::string_view decode_line(std::string_view raw, platform::text::Conversion& scratch,
                             bool& replaced) {
    unsigned char high = 0;
    for (char c : raw)
        high |= static_cast<unsigned char>(c);
    replaced = false;
    if (high < 0x80) return raw;
    platform::text::cp932_decode(raw, scratch);
    replaced = !scratch.exact();
    return scratch.text;
}

}  // namespace command::readers
