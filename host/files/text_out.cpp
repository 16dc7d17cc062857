/*
 * Buffers text for a sink. Each write reserves room first, and the buffer is flushed to the sink
 * when a piece would not fit; finish hands over the tail. Numbers are formatted in place with
 * std::to_chars, which ignores the locale. write_text_file ties a TextOut to a file replacement
 * that is committed only after the writer returns, so an exception anywhere leaves the old file
 * and is rethrown naming it.
 */
#include "host/files/text_out.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/text/file.h"

namespace host {

namespace {

// The longest number either form writes: sign, 17 digits, point, exponent, ".0".
constexpr size_t kNumberRoom = 48;

}  // namespace

TextOut::TextOut(Sink sink, size_t buffer_size) : sink_(std::move(sink)) {
    // Never smaller than kNumberRoom, so one number always fits in an emptied buffer.
    buf_.resize(buffer_size < kNumberRoom ? kNumberRoom : buffer_size);
}

char* TextOut::room(size_t n) {
    if (used_ + n > buf_.size()) {
        sink_(std::string_view(buf_.data(), used_));
        used_ = 0;
    }
    return buf_.data() + used_;
}

TextOut& TextOut::put(std::string_view s) {
    if (s.empty()) return *this;
    if (s.size() > buf_.size()) {
        // room flushes only when bytes are held, which keeps the output in order: the buffered
        // text first, then the large piece straight to the sink.
        room(buf_.size());  // empties the buffer
        sink_(s);
        return *this;
    }
    std::memcpy(room(s.size()), s.data(), s.size());
    used_ += s.size();
    return *this;
}

TextOut& TextOut::exact(double v) {
    char* p = room(kNumberRoom);
    // Two bytes are held back for the ".0" added below: 3.0 prints "3" and becomes "3.0", while
    // "1e+20" and "inf" get nothing.
    auto [end, ec] = std::to_chars(p, p + kNumberRoom - 2, v);
    if (ec != std::errc()) {
        *p = '0';
        end = p + 1;
    }
    if (std::isfinite(v) && !std::memchr(p, '.', static_cast<size_t>(end - p)) &&
        !std::memchr(p, 'e', static_cast<size_t>(end - p))) {
        *end++ = '.';
        *end++ = '0';
    }
    used_ += static_cast<size_t>(end - p);
    return *this;
}

TextOut& TextOut::fixed(double v, int decimals) {
    char* p = room(kNumberRoom + static_cast<size_t>(decimals));
    // Beyond 1e15 fixed notation is long and says nothing more; such values are noise.
    if (!std::isfinite(v) || std::fabs(v) >= 1e15) v = 0;
    auto [end, ec] =
        std::to_chars(p, p + kNumberRoom + decimals, v, std::chars_format::fixed, decimals);
    if (ec != std::errc()) {
        *p = '0';
        end = p + 1;
    }
    // Trimming at work: 12.5 with 3 decimals prints "12.500" and ends as "12.5"; 2.0 goes "2.000",
    // "2.", "2".
    if (decimals > 0) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.') --end;
    }
    // "-0" after the zeros went.
    if (end - p == 2 && p[0] == '-' && p[1] == '0') {
        p[0] = '0';
        --end;
    }
    used_ += static_cast<size_t>(end - p);
    return *this;
}

TextOut& TextOut::integer(int64_t v) {
    char* p = room(kNumberRoom);
    const auto [end, ec] = std::to_chars(p, p + kNumberRoom, v);
    used_ += static_cast<size_t>(end - p);
    return *this;
}

void TextOut::finish() {
    if (used_ > 0) sink_(std::string_view(buf_.data(), used_));
    used_ = 0;
}

void write_text_file(const std::filesystem::path& file,
                     const std::function<void(TextOut&)>& write) {
    try {
        platform::text::FileReplacement target(file);
        TextOut out([&](std::string_view s) { target.write(s); });
        write(out);
        target.commit();
    } catch (const std::exception& e) {
        throw std::runtime_error("cannot write " + file.string() + ": " + e.what());
    }
}

}  // namespace host
