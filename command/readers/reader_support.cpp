#include "command/readers/reader_support.h"

#include <exception>
#include <new>

#include "platform/runtime/error.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "platform/text/utf8.h"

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

void EncodingProbe::see(std::string_view line, int64_t number) {
    if (number == 1 && line.starts_with(kUtf8Bom)) bom_ = true;
    if (!valid_) return;
    for (size_t i = 0; i < line.size();) {
        if (static_cast<unsigned char>(line[i]) < 0x80) {
            ++i;
            continue;
        }
        const platform::text::Utf8Char ch = platform::text::utf8_decode(line, i);
        if (ch.code >= platform::text::kRawByteBase) {
            valid_ = false;
            return;
        }
        multibyte_ = true;
        i += ch.size;
    }
}

Encoding EncodingProbe::encoding() const {
    return bom_ || (valid_ && multibyte_) ? Encoding::utf8 : Encoding::cp932;
}

namespace {

// UTF-8 bytes as text: each byte that starts no well-formed character becomes U+FFFD.
void utf8_decode_replacing(std::string_view raw, platform::text::Conversion& out) {
    out.text.clear();
    out.replaced = 0;
    out.first_bad = platform::text::Conversion::npos;
    for (size_t i = 0; i < raw.size();) {
        const platform::text::Utf8Char ch = platform::text::utf8_decode(raw, i);
        if (ch.code >= platform::text::kRawByteBase) {
            if (out.replaced++ == 0) out.first_bad = i;
            out.text += "\xEF\xBF\xBD";
        } else {
            out.text.append(raw.substr(i, ch.size));
        }
        i += ch.size;
    }
}

}  // namespace

std::string_view decode_line(std::string_view raw, platform::text::Conversion& scratch,
                             bool& replaced, Encoding encoding) {
    unsigned char high = 0;
    for (char c : raw)
        high |= static_cast<unsigned char>(c);
    replaced = false;
    if (high < 0x80) return raw;
    if (encoding == Encoding::utf8) {
        if (platform::text::is_valid_utf8(raw)) return raw;
        utf8_decode_replacing(raw, scratch);
    } else {
        platform::text::cp932_decode(raw, scratch);
    }
    replaced = !scratch.exact();
    return scratch.text;
}

}  // namespace command::readers
