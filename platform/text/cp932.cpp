#include "platform/text/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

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

// ---------------------------------------------------------------- decoding

// What one code page 932 character decodes to: its UTF-8 bytes; none when the bytes are no
// character.
struct Decoded {
    std::array<char, 4> bytes{};
    uint8_t size = 0;
};

// Every character of code page 932 with its UTF-8 form, asked of iconv once, character by
// character: the single bytes, and the two-byte characters under each byte that is no
// character alone. Decoding then costs a lookup per character instead of an iconv call per
// run of non-ASCII bytes, with iconv's own results.
class DecodeTable {
  public:
    // The second byte of a two-byte character is never below this.
    static constexpr unsigned kFirstTrail = 0x40;

    DecodeTable() {
        const IconvHandle handle("UTF-8", "CP932");
        lead_row_.fill(-1);
        for (unsigned b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            single_[b] = convert_one(handle.get(), std::string_view(&byte, 1));
        }
        for (unsigned lead = 0; lead < 256; ++lead) {
            if (single_[lead].size > 0) continue;
            Row row;
            bool any = false;
            for (unsigned trail = kFirstTrail; trail < 256; ++trail) {
                const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                row[trail - kFirstTrail] = convert_one(handle.get(), std::string_view(pair, 2));
                any = any || row[trail - kFirstTrail].size > 0;
            }
            if (!any) continue;
            lead_row_[lead] = static_cast<int16_t>(rows_.size());
            rows_.push_back(row);
        }
    }

    const Decoded& single(unsigned char b) const { return single_[b]; }
    // The character of a lead byte and a trail byte from kFirstTrail up.
    const Decoded& pair(unsigned char lead, unsigned char trail) const {
        static const Decoded kNone;
        const int16_t row = lead_row_[lead];
        return row < 0 ? kNone : rows_[static_cast<size_t>(row)][trail - kFirstTrail];
    }

  private:
    using Row = std::array<Decoded, 256 - kFirstTrail>;

    // The one character that the bytes are, whole; none when iconv refuses them (or, which
    // it never does, makes something other than one UTF-8 character of them).
    static Decoded convert_one(iconv_t cd, std::string_view in) {
        Decoded d;
        char out[8];
        char* in_ptr = const_cast<char*>(in.data());
        size_t in_left = in.size();
        char* out_ptr = out;
        size_t out_left = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) {
            return d;
        }
        const size_t made = sizeof out - out_left;
        if (in_left != 0 || made == 0 || made > d.bytes.size() ||
            utf8_decode(std::string_view(out, made), 0).size != made) {
            return d;
        }
        std::copy(out, out + made, d.bytes.begin());
        d.size = static_cast<uint8_t>(made);
        return d;
    }

    std::array<Decoded, 256> single_;
    std::array<int16_t, 256> lead_row_;  // index in rows_ of a lead byte's row, or -1
    std::vector<Row> rows_;
};

const DecodeTable& decode_table() {
    static const DecodeTable table;
    return table;
}

// ASCII bytes are copied as they are. A byte from 0x80 up is a character alone or, when it
// is none alone and the next byte is from 0x40 up (every such byte may be the second half of
// a character), the first half of a character with that byte. A byte that starts neither is
// replaced and skipped alone, so a bad trail byte is read again as a character of its own.
// `dest` has room for in.size() bytes and three more for each byte from 0x80 up: no
// character of the table is more than four bytes of UTF-8, so each is written as four bytes
// (one move) of which the next character writes over those it does not use.
size_t decode(std::string_view in, char* dest, size_t& replaced, size_t& first_bad) {
    const DecodeTable& table = decode_table();
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(in[k]); };
    size_t used = 0;
    for (size_t p = 0; p < in.size();) {
        const unsigned char b = byte(p);
        if (b < 0x80) {
            dest[used++] = static_cast<char>(b);
            ++p;
            continue;
        }
        const Decoded* d = &table.single(b);
        size_t taken = 1;
        if (d->size == 0 && p + 1 < in.size() && byte(p + 1) >= DecodeTable::kFirstTrail) {
            d = &table.pair(b, byte(p + 1));
            taken = 2;
        }
        if (d->size == 0) {
            if (replaced++ == 0) first_bad = p;
            std::memcpy(dest + used, kDecodeReplacement.data(), 3);
            used += 3;
            ++p;
        } else {
            std::memcpy(dest + used, d->bytes.data(), 4);
            used += d->size;
            p += taken;
        }
    }
    return used;
}

// Whether decode() would replace nothing.
bool decodes_whole(std::string_view in) {
    const DecodeTable& table = decode_table();
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(in[k]); };
    for (size_t p = 0; p < in.size();) {
        const unsigned char b = byte(p);
        if (b < 0x80 || table.single(b).size > 0) {
            ++p;
        } else if (p + 1 < in.size() && byte(p + 1) >= DecodeTable::kFirstTrail &&
                   table.pair(b, byte(p + 1)).size > 0) {
            p += 2;
        } else {
            return false;
        }
    }
    return true;
}

void decode(std::string_view in, Conversion& out) {
    out.replaced = 0;
    out.first_bad = Conversion::npos;
    // Sized for what the bytes can give, counted first: sizing a large text of mostly ASCII
    // at four bytes a byte would clear far more memory than it fills.
    size_t high = 0;
    for (char c : in)
        high += static_cast<unsigned char>(c) >= 0x80;
    out.text.resize(in.size() + 3 * high);
    out.text.resize(decode(in, out.text.data(), out.replaced, out.first_bad));
}

// ---------------------------------------------------------------- encoding

iconv_t encoder() {
    thread_local IconvHandle handle("CP932", "UTF-8");
    return handle.get();
}

// Encodes one run of non-ASCII UTF-8, appending to out.text. A sequence iconv refuses (no
// form in code page 932, not UTF-8, or cut off at the end of the run) becomes "?" and is
// skipped as one UTF-8 character. `base` is the run's offset in the whole input.
void encode_run(std::string_view in, size_t base, Conversion& out) {
    const iconv_t cd = encoder();
    size_t used = out.text.size();
    // UTF-8 never grows in code page 932.
    out.text.resize(used + in.size() + 16);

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
        if (out.text.size() - used < kEncodeReplacement.size()) {
            out.text.resize(out.text.size() * 2);
        }
        out.text.replace(used, kEncodeReplacement.size(), kEncodeReplacement);
        used += kEncodeReplacement.size();
        const size_t skip = utf8_decode(in, offset).size;
        in_ptr += skip;
        in_left -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.text.resize(used);
}

// ASCII reads the same in both (code page 932 keeps 0x5C as the backslash), so runs of it
// are copied and only the rest goes through iconv, which is far slower per byte.
Conversion encode(std::string_view in) {
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    Conversion out;
    out.text.reserve(in.size() + 16);
    size_t i = 0;
    while (i < in.size()) {
        size_t j = i;
        while (j < in.size() && ascii(in[j]))
            ++j;
        out.text.append(in.substr(i, j - i));
        if (j == in.size()) break;
        size_t k = j + 1;
        while (k < in.size() && !ascii(in[k]))
            ++k;
        encode_run(in.substr(j, k - j), j, out);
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
    Conversion out;
    decode(bytes, out);
    return out;
}

void cp932_decode(std::string_view bytes, Conversion& out) {
    decode(bytes, out);
}

size_t cp932_decode_to(std::string_view bytes, char* out, size_t& replaced) {
    size_t first_bad = Conversion::npos;
    return decode(bytes, out, replaced, first_bad);
}

bool is_cp932_text(std::string_view bytes) {
    return decodes_whole(bytes);
}

void prepare_cp932_decoding() {
    decode_table();
}

Conversion cp932_encode(std::string_view text) {
    return encode(text);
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
