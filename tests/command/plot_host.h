#pragma once
// The plot's tests: the real control connected to the reference host, which records the
// events and answers them as a drawing (with a current text style of distinctive values),
// the command's shared state set to a known plot, and the recorded events shown as readable
// lines.
#include <set>
#include <string>
#include <vector>

#include "command/mod_base.h"
#include "tests/control/control_fixture.h"

namespace command_test {

// One entity the plot added, as the record block carried it.
struct Entity {
    int32_t id = 0;
    int32_t layer = 0;
    int32_t color = 0;
    int32_t group = 0;
    int32_t ltype = 0;
    int32_t width = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0;
    std::string text;
    int16_t style = 0;
    int16_t genten = 0;
    double kaiten = 0;
    double height = 0;                         // ts_takasa
    double char_width = 0;                     // ts_haba
    double spacing = 0, slant = 0, pitch = 0;  // ts_kankaku, ts_katamuki, ts_pitch
    int16_t fonttype = 0, rectflag = 0, pointflag = 0, charset = 0, bold = 0;
    std::string fontname;
    // "point (x, y)", "circle (x, y) r R", "line (x, y)-(x2, y2)", "text "T" (x, y) ..."
    std::string shape() const;
};

class PlotTest : public control_test::ControlTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Every event as a line ("paper type 4", "add circle (1, 2) r 3 L1 c16 g1", "draw 0 1"),
    // the creation-date stamps left out.
    std::vector<std::string> requests() const;
    // The entities added, in order.
    std::vector<Entity> entities() const;
    // How many events of the given dispatch id were recorded.
    size_t count(platform::com::DispId id) const;

    // The shared state of a plot on A3 at 1/500 with the standard settings (the conditions
    // all disabled) and no points.
    void standard_state();
    // The point table: rows of name, Y (east), X (north), elevation.
    void set_points(const std::vector<command::PointTable::Row>& rows);
    // Condition k (0..4) enabled with a pattern and a layer; the rest as the conditions
    // step's defaults.
    void enable_condition(int k, const std::string& pattern, int32_t layer);

    // From now on the host answers the additions itself, refusing those (counted from 0)
    // in `refused` with position -1 and giving the others the count as position.
    void refuse_additions(std::set<int> refused);
    int add_calls = 0;
};

}  // namespace command_test
