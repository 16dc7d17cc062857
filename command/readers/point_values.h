#pragma once
// The numbers of a point-table row as the scale step and the plot read them, by one rule so
// that a row the preview accepts is a row the plot can draw. Survey Y (east) and X (north)
// are read by the strict conversion and must lie within kMaxCoordinate metres of zero: a
// value beyond it (1e200 in one row, say) is no survey coordinate, and would shrink the
// proposed scale until the real points fall on one spot. The elevation is either empty or blank
// (no elevation) or such a number; any other text ("abc", "12.3.4", full-width digits) is
// refused rather than drawn as a raw label or left out without a word.
//
// The failures carry no row: the caller names the row (readers::point_row_context).
#include <cmath>
#include <cstdint>
#include <string_view>

#include "command/mod_base.h"

namespace command::readers {

// The largest distance from zero, in metres, of a coordinate or an elevation: far beyond any
// projected survey coordinate on the earth, far below where drawing units lose precision.
inline constexpr double kMaxCoordinate = 1e8;

// The grid's columns of X (north), Y (east) and the elevation, as the table step shows a
// table: the cells that the row tags of kept numbers (PointTable::numbers) stand for.
inline constexpr uint32_t kFirstNumberColumn = 2;
inline constexpr uint32_t kLastNumberColumn = 4;

// Whether numbers a reader read may be kept for a row: its coordinates and its elevation
// within kMaxCoordinate, as read_point_values checks them (a row beyond is read from its
// texts, which the message quotes).
inline bool within_range(double v) {
    return std::fabs(v) <= kMaxCoordinate;
}
inline bool within_range(const PointNumbers& n) {
    return within_range(n.north) && within_range(n.east);
}

struct PointValues {
    double east = 0;   // column 1, survey Y
    double north = 0;  // column 2, survey X
};

// The coordinates of the row; checks its elevation as well. RuntimeError 13 for a text that
// is not a number (the elevation named), 6 for a value beyond kMaxCoordinate.
PointValues read_point_values(const PointTable::Row& row);

// The same for row r of the table: from the numbers its reader kept while they stand (the
// values its texts read as), else from its texts. Error 9 outside the table.
PointValues read_point_values(const PointTable& table, int32_t r);

}  // namespace command::readers
