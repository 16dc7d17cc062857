#pragma once
// Draw: the preview of the point table. It draws every point (its name and a small circle)
// into a picture box, fitted to 70 % of the box and centred on the middle of the points'
// ranges, measures the extents of the two coordinate columns, and redraws the points turned
// about that centre. The rotation, paper and scale step keeps one instance per showing:
// Init, Pct, Read, DrawGraph once, then any number of Kaiten.
//
// The coordinates are read once, by the rule the plot uses (readers::read_point_values), so
// the preview, the largest scale and the plot all see the same numbers; a row the plot
// could not draw fails Read before anything is drawn. The points go to the picture box as
// one run of labelled points (PictureBox::DrawLabelledPoints) that reads the names and
// coordinates kept here, placed about the centre at the fitted scale, when the box's items
// are read: drawing a million points costs no more than a few. Every step is linear in the
// number of points.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/heap/bulk.h"

#include "command/mod_base.h"
#include "ui/picture.h"

namespace command {

class Draw {
  public:
    Draw();   // Class_Initialize
    ~Draw();  // Class_Terminate
    Draw(const Draw&) = delete;
    Draw& operator=(const Draw&) = delete;

    // The picture box the preview draws in (not owned; it must outlive its use here).
    void SetPct(ui::PictureBox* vNewValue);
    // -1 once DrawGraph or Kaiten has drawn, 0 after Init, Clear and creation.
    int16_t DrawFrag() const { return m_DrawFrag; }
    // Extents of the points in metres (after Kaiten, of the turned points).
    double DX() const { return m_DX; }
    double DY() const { return m_DY; }
    // Centre of the horizontal (east) and vertical (north) ranges: the rotation centre.
    double GentX() const { return m_GentX; }
    double GentY() const { return m_GentY; }
    // The plot origin for the angle last drawn: the survey point (east, north) that lands
    // in the middle of the extents of the points turned by that angle, so that the plot,
    // turning about it and putting it in the middle of the paper, puts the middle of the
    // turned points there. (GentX, GentY) until Kaiten has turned the points.
    double OriginX() const { return m_OriginX; }
    double OriginY() const { return m_OriginY; }

    // Resets the instance; lets go of the picture box, so call it before SetPct.
    void Init();
    // Keeps the names and coordinates of rows 0..MaxArray and finds the extremes. Error 9
    // when MaxArray is beyond the table's last row, 13 (or 6) for a coordinate that is not
    // a (finite) number.
    void Read(const PointTable& data, int32_t MaxArray);
    // Centre, extents and fit; sets the box's user scale (origin in the middle, y upward,
    // the box's own unit) and draws every point.
    void DrawGraph();
    // Clears the box.
    void Clear();
    // Turns the points clockwise by kakudo degrees about (GentX, GentY), always from the
    // coordinates Read kept, sets DX, DY to the turned extents and OriginX, OriginY to the
    // survey point at their middle, and redraws them centred on that middle.
    void Kaiten(double kakudo);

    // Picture units per metre, fixed by DrawGraph.
    double ratio() const { return m_Ratio; }
    // The extent the fit uses when every point lies on one spot: a nominal square metre.
    static constexpr double kNominalExtent = 1.0;
    // Radius of the circle drawn at each point, in the box's unit.
    static constexpr double kPointRadius = 30;

    // Coordinates of points: east (column 1, survey Y) and north (column 2, survey X), as
    // the readers keep them.
    using Coordinates = PointNumberTable;
    // The points as numbers, and their names in the table's cells as Read found them
    // (PointTable::shared_cells). Neither is copied when it need not be: the numbers are
    // those the table's reader kept when it kept them for every row, else read here.
    struct Points {
        std::shared_ptr<const Coordinates> at;
        std::shared_ptr<const ui::TextCells> cells;
        size_t first_row = 0;
        uint32_t name_column = 0;
        std::string_view name(size_t i) const { return cells->get(first_row + i, name_column); }
    };

  private:
    ui::PictureBox& pct() const;
    // Draws the points at these coordinates (of the points read, or turned), each placed at
    // (coordinate - origin) * ratio; error 6 when a position is no finite number.
    void plot_points(std::shared_ptr<const Coordinates> at, double origin_x, double origin_y,
                     double min_x, double max_x, double min_y, double max_y);

    std::shared_ptr<const Points> m_Data;
    ui::PictureBox* m_Pct = nullptr;
    int16_t m_Loaded = 0;
    int16_t m_DrawFrag = 0;
    double m_MaxX = 0, m_MinX = 0, m_MaxY = 0, m_MinY = 0;
    double m_DX = 0, m_DY = 0;
    double m_GentX = 0, m_GentY = 0;
    double m_OriginX = 0, m_OriginY = 0;
    double m_Ratio = 0;
};

}  // namespace command
