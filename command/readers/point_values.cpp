/*
 * Reads a point-table row's east (cell 1) and north (cell 2) with the strict conversion and checks
 * its elevation (cell 3). Each value must lie within kMaxCoordinate of zero, and any failure is a
 * RuntimeError whose message quotes the cell's text. The elevation is checked but not returned.
 */
#include "command/readers/point_values.h"

#include <cmath>
#include <string>

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/numtext.h"
#include "platform/text/escape.h"

namespace command::readers {

namespace rt = platform::runtime;

namespace {

// `what` is the value's name in the message: "座標値", "標高".
double within_range(double v, std::string_view text, const char* what) {
    // Written as a negated comparison so that NaN, which compares false, is refused too.
    if (!(std::fabs(v) <= kMaxCoordinate)) {
        throw rt::RuntimeError(rt::err::kOverflow,
                               std::string(what) + "「" + platform::text::visible_text(text) +
                                   "」が範囲を超えています（絶対値 " +
                                   rt::number_text(kMaxCoordinate) + " m まで）");
    }
    return v;
}

double coordinate(std::string_view text) {
    return within_range(rt::to_double(text), text, "座標値");
}

void check_elevation(std::string_view text) {
    // Blanks alone are no elevation, as the empty text is.
    if (text.find_first_not_of(" \t") == std::string_view::npos) return;
    // An empty optional means the text is not a number, which is refused as a type mismatch, not
    // skipped.
    const auto v = rt::parse_number(text);
    if (!v) {
        throw rt::RuntimeError(
            rt::err::kTypeMismatch,
            "標高「" + platform::text::visible_text(text) + "」が数値ではありません");
    }
    within_range(*v, text, "標高");
}

}  // namespace

PointValues read_point_values(const PointTable::Row& row) {
    PointValues v;
    v.east = coordinate(row[1]);
    v.north = coordinate(row[2]);
    check_elevation(row[3]);
    return v;
}

}  // namespace command::readers
