#include "command/readers/reader_support.h"

#include <sys/mman.h>

#include <cstdint>
#include <exception>
#include <new>

#include "platform/runtime/error.h"
#include "platform/text/cp932.h"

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

void populate(void* data, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    constexpr uintptr_t kPage = 4096;
    constexpr size_t kWorthIt = size_t{1} << 20;
    if (bytes < kWorthIt) return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kPage - 1);
    // Best effort: on failure (an old kernel, memory short) pages are mapped when touched.
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

std::string line_context(int64_t line) {
    return std::to_string(line) + " 行目: ";
}

std::string_view decode_line(std::string_view raw, std::string& scratch, bool& replaced) {
    unsigned char high = 0;
    for (char c : raw)
        high |= static_cast<unsigned char>(c);
    replaced = false;
    if (high < 0x80) return raw;
    platform::text::Conversion c = platform::text::cp932_decode(raw);
    replaced = !c.exact();
    scratch = std::move(c.text);
    return scratch;
}

}  // namespace command::readers
