#pragma once
// A PDF file written front to back as its objects come: numbered objects, streams
// compressed on their way to the file, the cross-reference table at the end. Nothing of a
// stream is kept but the compressor's window, so a page of millions of operations takes no
// more memory than a page of one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host::pdf {

class Objects {
  public:
    using Sink = std::function<void(std::string_view)>;
    // Writes the header; full buffers go to the sink, which may throw.
    explicit Objects(Sink sink);
    ~Objects();
    Objects(const Objects&) = delete;
    Objects& operator=(const Objects&) = delete;

    // A new object number.
    int reserve();
    // Object n with its body (a dictionary, an array, a number).
    void object(int n, std::string_view body);
    // Object n as a compressed stream: `dict` the dictionary's entries other than its
    // length and filter.
    void stream(int n, std::string_view dict, std::string_view data);

    // Object n as a compressed stream written piece by piece: open it, write, close it;
    // its length goes into an object of its own.
    void open_stream(int n, std::string_view dict);
    void write(std::string_view data);
    void close_stream();

    // The cross-reference table and the trailer; the document's catalogue is `root`.
    void finish(int root);

  private:
    void raw(std::string_view s);
    void flush();
    void deflate(std::string_view data, int mode);
    // Where the next byte goes in the file.
    uint64_t position() const { return flushed_ + buffer_.size(); }

    Sink sink_;
    std::string buffer_;
    uint64_t flushed_ = 0;
    std::vector<uint64_t> offsets_;  // of object n at n - 1; 0 not written yet
    struct Compressor;
    std::unique_ptr<Compressor> z_;
    int length_object_ = 0;
    uint64_t stream_start_ = 0;
};

}  // namespace host::pdf
