#include "platform/text/cp932.h"

#include <iconv.h>

#include <cerrno>

#include "platform/runtime/error.h"
#include "platform/text/utf8.h"

namespace platform::text {

namespace {

constexpr std::string_view kDecodeReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::string_view kEncodeReplacement = "?";

// One iconv conversion descriptor, owned by one thread.
class IconvHandle {
  public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            throw runtime::RuntimeError(runtime::err::kInvalidCall,
                                        "文字コード CP932 の変換を用意できません");
        }
    }
    ~IconvHandle() { iconv_close(cd_); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

iconv_t decoder() {
    thread_local IconvHandle handle("UTF-8", "CP932");
    return handle.get();
}

iconv_t encoder() {
    thread_local IconvHandle handle("CP932", "UTF-8");
    return handle.get();
}

// Converts one segment of the input with `cd`, appending to out.text. A sequence iconv
// refuses (invalid, or cut off at the end of the segment) is replaced and skipped: one byte
// when decoding, so a bad trail byte is read again as a character of its own; one UTF-8
// character when encoding. `base` is the segment's offset in the whole input.
void convert_segment(iconv_t cd, std::string_view in, size_t base, bool encoding, Conversion& out) {
    const std::string_view replacement = encoding ? kEncodeReplacement : kDecodeReplacement;
    size_t used = out.text.size();
    // Code page 932 never grows by more than three times in UTF-8 (a half-width kana byte
    // becomes three bytes); UTF-8 never grows in code page 932.
    out.text.resize(used + (encoding ? in.size() : in.size() * 3) + 16);

    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in_ptr = const_cast<char*>(in.data());
    size_t in_left = in.size();
    while (in_left > 0) {
        char* out_ptr = out.text.data() + used;
        size_t out_left = out.text.size() - used;
        const size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
        used = out.text.size() - out_left;
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            out.text.resize(out.text.size() * 2);
            continue;
        }
        if (errno != EILSEQ && errno != EINVAL) {
            throw runtime::RuntimeError(runtime::err::kInvalidCall,
                                        "文字コードの変換に失敗しました");
        }
        const size_t offset = static_cast<size_t>(in_ptr - in.data());
        if (out.replaced++ == 0) out.first_bad = base + offset;
        if (out.text.size() - used < replacement.size()) out.text.resize(out.text.size() * 2);
        out.text.replace(used, replacement.size(), replacement);
        used += replacement.size();
        const size_t skip = encoding ? utf8_decode(in, offset).size : 1;
        in_ptr += skip;
        in_left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.text.resize(used);
}

// Converts the whole input. ASCII reads the same in both (code page 932 keeps 0x5C as the
// backslash), so runs of it are copied and only the rest goes through iconv, which is far
// slower per byte. When decoding, a segment handed to iconv runs on to the next byte below
// 0x40, since every byte from 0x40 up may be the second half of a character.
Conversion convert(iconv_t cd, std::string_view in, bool encoding) {
    Conversion out;
    // Enough for two-byte characters growing to three, so a large text is not copied again
    // as it grows; pages never written cost nothing.
    out.text.reserve(in.size() + in.size() / 2 + 16);
    const auto needs_iconv = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    const auto continues = [encoding](char c) {
        return static_cast<unsigned char>(c) >= (encoding ? 0x80 : 0x40);
    };
    size_t i = 0;
    while (i < in.size()) {
        size_t j = i;
        while (j < in.size() && !needs_iconv(in[j]))
            ++j;
        out.text.append(in.substr(i, j - i));
        if (j == in.size()) break;
        size_t k = j + 1;
        while (k < in.size() && continues(in[k]))
            ++k;
        convert_segment(cd, in.substr(j, k - j), j, encoding, out);
        i = k;
    }
    return out;
}

std::optional<std::string> strict(Conversion c, size_t* bad_offset) {
    if (!c.exact()) {
        if (bad_offset) *bad_offset = c.first_bad;
        return std::nullopt;
    }
    return std::move(c.text);
}

}  // namespace

Conversion cp932_decode(std::string_view bytes) {
    return convert(decoder(), bytes, false);
}

Conversion cp932_encode(std::string_view text) {
    return convert(encoder(), text, true);
}

std::string cp932_to_utf8(std::string_view bytes) {
    return cp932_decode(bytes).text;
}
std::string utf8_to_cp932(std::string_view text) {
    return cp932_encode(text).text;
}

std::optional<std::string> cp932_to_utf8_strict(std::string_view bytes, size_t* bad_offset) {
    return strict(cp932_decode(bytes), bad_offset);
}

std::optional<std::string> utf8_to_cp932_strict(std::string_view text, size_t* bad_offset) {
    return strict(cp932_encode(text), bad_offset);
}

}  // namespace platform::text
