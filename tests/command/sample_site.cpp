/*
 * Fills the shared point table the way the wizard's table step hands data over, from either a text
 * table or SIMA points, and sets the plot origin to the centre of the points' ranges. Each
 * hand_over clears the table first, so the last call wins; centre_origin reads cells 1 and 2 of
 * each row, so it must follow a hand_over.
 */
#include "sample_site.h"

#include <algorithm>
#include <string>
#include <vector>

#include "command/mod_base.h"
#include "platform/runtime/numtext.h"
#include "platform/text/chars.h"

namespace command_test {

using command::mod_base;
using command::PointTable;

const std::filesystem::path kExamples = TESSARK_TEST_DATA "/../../examples";

void hand_over(const command::readers::TextTable& t) {
    PointTable& table = mod_base().gPointTable;
    table.erase();
    for (int32_t r = 0; r < t.rows(); ++r) {
        const int32_t n = t.field_count(r);
        // Fields past the row's count become empty, so short rows still give four cells.
        const auto cell = [&](int32_t i) { return i < n ? t.field(r, i) : std::string_view(); };
        table.push_row({cell(0), cell(2), cell(1), cell(3)});
    }
}

void hand_over(const command::SimaPoints& points) {
    namespace rt = platform::runtime;
    PointTable& table = mod_base().gPointTable;
    table.erase();
    for (const command::SimaPoint& p : points) {
        // Y comes before X, both with six decimals; the elevation gets three.
        table.push_row({std::string(platform::text::trim(p.Name)),
                        rt::format_number(p.Y, "#0.000000"), rt::format_number(p.X, "#0.000000"),
                        rt::format_number(p.H, "#0.000")});
    }
}

void centre_origin() {
    command::ModBase& m = mod_base();
    std::vector<double> xs, ys;
    for (int32_t i = 0; i <= m.gPointTable.last_row(); ++i) {
        // std::stod throws on text that is not a number, such as an empty cell.
        ys.push_back(std::stod(std::string(m.gPointTable.cell(1, i))));
        xs.push_back(std::stod(std::string(m.gPointTable.cell(2, i))));
    }
    // Midpoint of the range, not the mean: X values 10, 30 and 14 give (10 + 30) / 2 = 20.
    m.gOriginX =
        (*std::min_element(xs.begin(), xs.end()) + *std::max_element(xs.begin(), xs.end())) / 2;
    m.gOriginY =
        (*std::min_element(ys.begin(), ys.end()) + *std::max_element(ys.begin(), ys.end())) / 2;
}

}  // namespace command_test
