#pragma once
// Text written out piece by piece through a fixed buffer, so that a drawing of millions of
// entities goes to its file without ever being held in memory whole. Numbers are written
// with "." as the decimal point whatever the locale.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace host {

class TextOut {
  public:
    // Where full buffers go (a file, a string); it may throw, and the write then fails.
    using Sink = std::function<void(std::string_view)>;

    explicit TextOut(Sink sink, size_t buffer_size = size_t{1} << 20);
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    // Inline for the common case, a piece that fits in the buffer.
    TextOut& operator<<(std::string_view s) {
        if (s.size() > buf_.size() - used_ || s.empty()) return put(s);
        std::memcpy(buf_.data() + used_, s.data(), s.size());
        used_ += s.size();
        return *this;
    }
    TextOut& operator<<(char c) {
        if (used_ == buf_.size()) return put(std::string_view(&c, 1));
        buf_[used_++] = c;
        return *this;
    }
    // The shortest text that reads back as the same double (".0" added to whole numbers).
    TextOut& exact(double v);
    // At most `decimals` places, trailing zeros dropped ("12.5", "-3", "0").
    TextOut& fixed(double v, int decimals);
    TextOut& integer(int64_t v);

    // Hands what is left in the buffer to the sink; call once at the end.
    void finish();

  private:
    // Room for n more bytes in the buffer.
    char* room(size_t n);
    // A piece by way of the sink when the buffer cannot take it.
    TextOut& put(std::string_view s);

    Sink sink_;
    std::string buf_;
    size_t used_ = 0;
};

// Writes a text file piece by piece: `write` puts the text into the TextOut (and finishes
// it), whose full buffers go straight to a replacement of the file (platform/text/file.h),
// put in place once `write` has returned. std::runtime_error "cannot write FILE: cause" on
// failure, the old file left as it was.
void write_text_file(const std::filesystem::path& file, const std::function<void(TextOut&)>& write);

}  // namespace host
