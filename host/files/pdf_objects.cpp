/*
 * Writes the PDF through a 1 MiB buffer to the sink, recording each object's file offset for the
 * cross-reference table. Streams go through a zlib compressor created per stream. A stream's
 * length is known only at its end, so it goes into a separately reserved object written after the
 * stream. Only one stream can be open at a time, since open_stream and close_stream share z_,
 * length_object_ and stream_start_. finish must come last.
 */
#include "host/files/pdf_objects.h"

#include <zlib.h>

#include <charconv>
#include <stdexcept>

namespace host::pdf {

namespace {

// Bytes gathered before they go to the sink.
constexpr size_t kBuffer = size_t{1} << 20;

}  // namespace

struct Objects::Compressor {
    z_stream z{};
    Compressor() {
        // The fastest level: a page of millions of operations is mostly numbers, which the
        // higher levels shrink little more for several times the time.
        if (deflateInit(&z, Z_BEST_SPEED) != Z_OK) throw std::runtime_error("cannot compress");
    }
    ~Compressor() { deflateEnd(&z); }
};

Objects::Objects(Sink sink) : sink_(std::move(sink)) {
    buffer_.reserve(kBuffer);
    // The version, and a comment of bytes from 0x80 up that marks the file as binary.
    raw("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
}

Objects::~Objects() = default;

// Numbers start at 1; the slot stays 0 until object() or open_stream records where the object
// begins.
int Objects::reserve() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
}

void Objects::raw(std::string_view s) {
    // A piece that would overflow the buffer first sends what is gathered, keeping the bytes in
    // order; a piece larger than the whole buffer goes straight to the sink.
    if (buffer_.size() + s.size() > kBuffer) flush();
    if (s.size() > kBuffer) {
        sink_(s);
        flushed_ += s.size();
    } else {
        buffer_ += s;
    }
}

void Objects::flush() {
    if (buffer_.empty()) return;
    sink_(buffer_);
    flushed_ += buffer_.size();
    buffer_.clear();
}

void Objects::object(int n, std::string_view body) {
    // Only reserved numbers are accepted: at() throws for any other.
    offsets_.at(static_cast<size_t>(n - 1)) = position();
    raw(std::to_string(n));
    raw(" 0 obj\n");
    raw(body);
    raw("\nendobj\n");
}

void Objects::stream(int n, std::string_view dict, std::string_view data) {
    open_stream(n, dict);
    write(data);
    close_stream();
}

void Objects::open_stream(int n, std::string_view dict) {
    // The length object is reserved before any of the stream's bytes exist, and close_stream
    // writes it.
    length_object_ = reserve();
    offsets_.at(static_cast<size_t>(n - 1)) = position();
    raw(std::to_string(n) + " 0 obj\n<< ");
    raw(dict);
    raw(" /Filter /FlateDecode /Length " + std::to_string(length_object_) + " 0 R >>\nstream\n");
    // The Length counts from just after the newline following the stream keyword to the end of the
    // compressed data.
    stream_start_ = position();
    z_ = std::make_unique<Compressor>();
}

void Objects::deflate(std::string_view data, int mode) {
    z_stream& z = z_->z;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    char out[1 << 16];
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = sizeof out;
        const int status = ::deflate(&z, mode);
        if (status == Z_STREAM_ERROR) throw std::runtime_error("cannot compress");
        raw(std::string_view(out, sizeof out - z.avail_out));
        // Without finishing, the loop ends once the input is used up and deflate left output space
        // free, i.e. it had nothing more to give. Finishing runs until zlib reports the stream's
        // end.
        if (mode == Z_FINISH ? status == Z_STREAM_END : z.avail_in == 0 && z.avail_out != 0) break;
    }
}

void Objects::write(std::string_view data) {
    // zlib takes at most 4 GiB a call.
    while (!data.empty()) {
        // Pieces of 1 GiB keep avail_in, a 32-bit count, from overflowing.
        const size_t n = std::min<size_t>(data.size(), size_t{1} << 30);
        deflate(data.substr(0, n), Z_NO_FLUSH);
        data.remove_prefix(n);
    }
}

void Objects::close_stream() {
    deflate({}, Z_FINISH);
    z_.reset();
    // Measured before the closing keywords, so the newline before endstream is not counted.
    const uint64_t length = position() - stream_start_;
    raw("\nendstream\nendobj\n");
    object(length_object_, std::to_string(length));
}

void Objects::finish(int root) {
    const uint64_t xref = position();
    // Entry 0 heads the free list. Each object's entry is its offset as ten zero-padded digits,
    // exactly 20 bytes including the space before the newline.
    raw("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
    for (uint64_t offset : offsets_) {
        char line[21] = "0000000000 00000 n \n";
        char digits[20];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, offset);
        const size_t n = static_cast<size_t>(end - digits);
        // An offset of more than ten digits cannot fit the table's fixed width.
        if (n > 10) throw std::runtime_error("the file is too large for a PDF");
        std::copy(digits, end, line + 10 - n);
        raw(std::string_view(line, 20));
    }
    raw("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
        std::to_string(root) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    flush();
}

}  // namespace host::pdf
