/*
 * Shared reader helpers. They raise any failure again with a place in front of it, build the place
 * texts, and weigh each line's bytes for UTF-8 or code page 932 evidence, which EncodingProbe
 * tallies into a verdict for the file. decode_line turns a line into UTF-8 only when it holds
 * bytes from 0x80 up.
 */
#include "command/readers/reader_support.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include "platform/runtime/error.h"
#include "platform/text/cp932.h"
#include "platform/text/escape.h"
#include "platform/text/posix_file.h"
#include "platform/text/utf8.h"

namespace command::readers {

namespace rt = platform::runtime;

void rethrow_with_context(const std::string& context) {
    try {
        // Rethrows the exception being handled, so calling this outside a catch block ends the
        // program.
        throw;
    } catch (const rt::RuntimeError& e) {
        throw rt::RuntimeError(e.number(), context + e.description());
    } catch (const std::bad_alloc&) {
        throw rt::RuntimeError(rt::err::kOutOfMemory,
                               context + rt::error_description(rt::err::kOutOfMemory));
    } catch (const std::exception& e) {
        // Any other exception keeps only its what() text under error 51.
        throw rt::RuntimeError(51, context + e.what());
    } catch (...) {
        throw rt::RuntimeError(51, context + rt::error_description(51));
    }
}

size_t part_count(uint64_t bytes, const ReadOptions& options) {
    return platform::text::part_count(bytes, options.threads, options.bytes_per_thread);
}

namespace {

// "ファイルの 13 行目".
std::string file_line(int64_t line) {
    return "ファイルの " + std::to_string(line) + " 行目";
}

}  // namespace

std::string line_context(int64_t line) {
    return file_line(line) + ": ";
}

std::string row_and_line(int64_t row, int64_t line) {
    const std::string in_file = file_line(line);
    // For example, row_and_line(0, 13) gives "ファイルの 13 行目", and row_and_line(10, 13) gives "データ 10
    // 行目（ファイルの 13 行目）".
    if (row <= 0) return in_file;
    return "データ " + std::to_string(row) + " 行目（" + in_file + "）";
}

std::string point_row_context(int64_t row, std::string_view name) {
    return "データ " + std::to_string(row) + " 行目（測点 " + platform::text::visible_text(name) +
           "）: ";
}

LineEvidence weigh_line(std::string_view line) {
    size_t long_sequences = 0;  // well-formed, of three or four bytes
    size_t stray = 0;           // bytes that start no well-formed sequence
    for (size_t i = 0; i < line.size();) {
        // ASCII bytes mean the same in either encoding and tell nothing.
        if (static_cast<unsigned char>(line[i]) < 0x80) {
            ++i;
            continue;
        }
        const platform::text::Utf8Char ch = platform::text::utf8_decode(line, i);
        if (ch.code >= platform::text::kRawByteBase) {
            ++stray;
        } else if (ch.size >= 3) {
            ++long_sequences;
        }
        i += ch.size;
    }
    // For example, two three-byte sequences and one stray byte give utf8, while one against two
    // falls through to the code page 932 test.
    if (long_sequences > 0 && long_sequences >= stray) return LineEvidence::utf8;
    const bool cp932 = platform::text::is_cp932_text(line);
    // Without stray bytes the line is valid UTF-8 of two-byte sequences only, so it is either when
    // it is also code page 932 text.
    if (stray == 0) return cp932 ? LineEvidence::either : LineEvidence::utf8;
    return cp932 ? LineEvidence::cp932 : LineEvidence::neither;
}

LineEvidence EncodingProbe::see(std::string_view line, int64_t number) {
    if (number == 1 && line.starts_with(kUtf8Bom)) {
        // Once set, bom_ makes encoding() UTF-8 whatever the line counts are.
        bom_ = true;
        line.remove_prefix(kUtf8Bom.size());
        // Nothing but the mark: the line tells no more.
        if (std::none_of(line.begin(), line.end(),
                         [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            // Returned before the tallies, so such a line counts for neither encoding.
            return LineEvidence::either;
        }
    }
    LineEvidence evidence;
    // Because last_size_ starts at 0, an empty line never matches. A line longer than kRemembered
    // is weighed each time and leaves the remembered line as it was.
    if (last_size_ > 0 && line.size() == last_size_ &&
        std::memcmp(line.data(), last_, last_size_) == 0) {
        evidence = last_evidence_;
    } else {
        evidence = weigh_line(line);
        if (line.size() <= kRemembered) {
            std::memcpy(last_, line.data(), line.size());
            last_size_ = line.size();
            last_evidence_ = evidence;
        }
    }
    if (evidence == LineEvidence::utf8) {
        ++utf8_lines_;
    } else if (evidence != LineEvidence::neither) {
        ++cp932_lines_;
    }
    return evidence;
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
            // Only the first bad byte's offset is kept, while replaced counts every one.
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
    // ORing every byte shows in one pass whether any byte is from 0x80 up. Pure ASCII is returned
    // as the same view, uncopied.
    for (char c : raw)
        high |= static_cast<unsigned char>(c);
    replaced = false;
    if (high < 0x80) return raw;
    if (encoding == Encoding::utf8) {
        if (platform::text::is_valid_utf8(raw)) return raw;
        utf8_decode_replacing(raw, scratch);
        replaced = !scratch.exact();
        return scratch.text;
    }
    // Decoded straight into the scratch text, which grows (and is cleared) only when a
    // longer line comes: names of a million records cost no clearing each.
    std::string& text = scratch.text;
    const size_t room = platform::text::cp932_decoded_size_max(raw.size());
    // Growing to at least double the current size keeps resizes rare. For example, a size of 100
    // and room of 150 become 200.
    if (text.size() < room) text.resize(std::max(room, 2 * text.size()));
    size_t bad = 0;
    const size_t size = platform::text::cp932_decode_to(raw, text.data(), bad);
    replaced = bad > 0;
    // The view ends at the decoded size, because the scratch text may be longer.
    return std::string_view(text.data(), size);
}

}  // namespace command::readers
