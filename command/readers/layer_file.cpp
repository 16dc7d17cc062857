#include "command/readers/layer_file.h"

#include "command/readers/reader_support.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"

namespace command::readers {

namespace rt = platform::runtime;

namespace {

// Reads the lines of `source` (a file or bytes in memory) into the table.
template <class Source>
LayerFileRead read_layers(const Source& source, Table<LayerEntry>& table) {
    LayerFileRead result;
    LineDecoder names;
    try {
        table.redim(kLayerCount - 1);
        const int64_t lines = for_each_line(source, [&](std::string_view raw, int64_t number) {
            const size_t comma = raw.find(',');
            if (comma == std::string_view::npos) {
                throw rt::RuntimeError(rt::err::kInvalidCall, "カンマ（,）がありません");
            }
            // The number is ASCII or it is no number; only the name needs decoding.
            const int32_t layer = rt::to_long(raw.substr(0, comma));
            LayerEntry& e = table(static_cast<int32_t>(number - 1));
            e.Name = std::string(names.decode(raw.substr(comma + 1), number));
            e.Number = layer;
            result.entries_read = static_cast<int32_t>(number);
            return number < kLayerCount;
        });
        if (lines < kLayerCount) {
            throw rt::RuntimeError(rt::err::kInputPastEnd,
                                   line_context(lines + 1) + "ファイルが " + std::to_string(lines) +
                                       " 行で終わっています（" + std::to_string(kLayerCount) +
                                       " 行必要です）");
        }
    } catch (...) {
        result.failure = std::current_exception();
    }
    // At most 200 lines: the counts fit the entries' type.
    result.replaced_lines = static_cast<int32_t>(names.replaced_lines());
    result.first_replaced_line = static_cast<int32_t>(names.first_replaced_line());
    return result;
}

}  // namespace

LayerFileRead read_layer_file(const std::filesystem::path& path, Table<LayerEntry>& table) {
    return read_layers(path, table);
}

LayerFileRead parse_layer_file(std::string_view bytes, Table<LayerEntry>& table) {
    return read_layers(bytes, table);
}

}  // namespace command::readers
