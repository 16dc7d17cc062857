#include "command/forms/draw.h"

#include <array>
#include <cmath>
#include <vector>

#include "command/func_1.h"
#include "command/readers/point_values.h"
#include "command/readers/reader_support.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"

namespace command {

namespace rt = platform::runtime;
using namespace arith;

namespace {

// Smallest and largest of a run of values, starting from the first one seen.
struct Range : ValueRange {
    double extent() const { return sub(max, min); }
    double middle() const { return div(arith::add(max, min), 2); }
};

}  // namespace

// The points as the picture box reads them: the names of the points read, the positions of
// coordinates placed about an origin at the preview's scale. The positions are the products
// the preview has always drawn ((coordinate - origin) * ratio), found when they are read;
// plot_points made sure that every one is a finite number.
class PlacedPoints : public ui::PictureBox::LabelledPoints {
  public:
    PlacedPoints(std::shared_ptr<const Draw::Points> points,
                 std::shared_ptr<const Draw::Coordinates> at, double origin_x, double origin_y,
                 double ratio)
        : points_(std::move(points)),
          at_(std::move(at)),
          origin_x_(origin_x),
          origin_y_(origin_y),
          ratio_(ratio) {}
    size_t size() const override { return at_->size(); }
    std::string_view name(size_t i) const override { return points_->name(i); }
    std::array<double, 2> at(size_t i) const override {
        const PointNumbers& c = (*at_)[i];
        return {(c.east - origin_x_) * ratio_, (c.north - origin_y_) * ratio_};
    }

  private:
    std::shared_ptr<const Draw::Points> points_;
    std::shared_ptr<const Draw::Coordinates> at_;
    double origin_x_, origin_y_, ratio_;
};

Draw::Draw() = default;

Draw::~Draw() {
    m_Pct = nullptr;
}

void Draw::SetPct(ui::PictureBox* vNewValue) {
    m_Pct = vNewValue;
}

ui::PictureBox& Draw::pct() const {
    if (!m_Pct) throw rt::RuntimeError(rt::err::kObjectNotSet);
    return *m_Pct;
}

void Draw::Init() {
    if (m_Loaded) {
        m_Loaded = 0;
        m_Data.reset();
    }
    m_Pct = nullptr;
    m_MaxX = m_MaxY = m_MinX = m_MinY = 0;
    m_DX = m_DY = m_GentX = m_GentY = m_Ratio = 0;
    m_OriginX = m_OriginY = 0;
    m_DrawFrag = 0;
}

void Draw::Read(const PointTable& data, int32_t MaxArray) {
    m_Data.reset();
    auto points = std::make_shared<Points>();
    const size_t rows = MaxArray >= 0 ? static_cast<size_t>(MaxArray) + 1 : 0;
    PointRange range;
    // The numbers the reader kept, when they are those of every row: each is a number the
    // plot takes (read_point_values), and only their extremes are to be found.
    std::shared_ptr<const PointNumberTable> kept = data.numbers_of_every_row();
    if (kept && kept->size() == rows) {
        if (const PointRange* found = kept->extremes()) {
            range = *found;
        } else {
            for (const PointNumbers& p : *kept)
                range.add(p);
        }
        points->at = std::move(kept);
    } else {
        auto own = std::make_shared<Coordinates>();
        own->reserve(rows);
        for (int32_t i = 0; i <= MaxArray; ++i) {
            PointNumbers at;
            try {
                const readers::PointValues v = readers::read_point_values(data, i);
                at = {v.east, v.north};
            } catch (...) {
                // The box that reports it names the row, so the user knows which cell to
                // mend.
                readers::rethrow_with_context(
                    readers::point_row_context(int64_t{i} + 1, data.cell(0, i)));
            }
            range.add(at);
            own->push_back(at);
        }
        points->at = std::move(own);
    }
    points->cells = data.shared_cells();
    points->first_row = data.first_row();
    points->name_column = data.column(0);
    m_Data = std::move(points);
    m_MaxX = range.east.max;
    m_MinX = range.east.min;
    m_MaxY = range.north.max;
    m_MinY = range.north.min;
    m_Loaded = -1;
}

void Draw::plot_points(std::shared_ptr<const Coordinates> at, double origin_x, double origin_y,
                       double min_x, double max_x, double min_y, double max_y) {
    ui::PictureBox& box = pct();
    if (!at->empty()) {
        // A position grows with its coordinate (or shrinks, all alike), so when those of the
        // extremes are finite numbers every one is.
        for (double x : {min_x, max_x})
            mul(sub(x, origin_x), m_Ratio);
        for (double y : {min_y, max_y})
            mul(sub(y, origin_y), m_Ratio);
    }
    box.DrawLabelledPoints(
        std::make_shared<PlacedPoints>(m_Data, std::move(at), origin_x, origin_y, m_Ratio),
        kPointRadius);
}

void Draw::DrawGraph() {
    ui::PictureBox& box = pct();
    m_GentX = div(add(m_MaxX, m_MinX), 2);
    m_GentY = div(add(m_MaxY, m_MinY), 2);
    m_DY = sub(m_MaxY, m_MinY);
    m_DX = sub(m_MaxX, m_MinX);
    m_OriginX = m_GentX;
    m_OriginY = m_GentY;

    // The longer side spans 70 % of the box. Points all on one spot have no extent to fit:
    // a nominal one keeps them centred.
    const double W = box.ScaleWidth();
    const double H = box.ScaleHeight();
    double ratio = 0;
    if (m_DX > m_DY) {
        ratio = div(W, m_DX);
    } else if (m_DY > m_DX) {
        ratio = div(H, m_DY);
    } else {
        ratio = div(W, m_DX > 0 ? m_DX : kNominalExtent);
    }
    m_Ratio = mul(ratio, 0.7);

    const double w = std::abs(W);
    const double h = std::abs(H);
    box.Scale(-w / 2, h / 2, w / 2, -h / 2);

    // A name and a circle per point.
    if (m_Data) {
        plot_points(m_Data->at, m_GentX, m_GentY, m_MinX, m_MaxX, m_MinY, m_MaxY);
    }
    m_DrawFrag = -1;
}

void Draw::Clear() {
    pct().Cls();
    m_DrawFrag = 0;
}

void Draw::Kaiten(double kakudo) {
    pct().Cls();
    m_DrawFrag = 0;
    // The points turned about (GentX, GentY) first: the middle of their extents is known
    // only once all are turned, and the drawing is centred on it, as the plot centres the
    // turned points on the paper.
    auto turned = std::make_shared<Coordinates>();
    const Coordinates& at = m_Data ? *m_Data->at : *turned;
    turned->reserve(at.size());
    Range east, north;
    for (const auto& [e, n] : at) {
        // Survey X is north, Y east: the turned point comes back as {north, east}. Angle 0
        // keeps the points exactly, as the plot does.
        const auto [y, x] = kakudo == 0 ? std::array<double, 2>{n, e}
                                        : Func_1::TurnAbout(m_GentY, m_GentX, n, e, kakudo);
        east.add(x);
        north.add(y);
        turned->push_back({x, y});
    }
    const double mid_x = east.empty ? m_GentX : east.middle();
    const double mid_y = north.empty ? m_GentY : north.middle();
    if (m_Data) plot_points(turned, mid_x, mid_y, east.min, east.max, north.min, north.max);
    m_DrawFrag = -1;
    m_DY = north.empty ? 0 : north.extent();
    m_DX = east.empty ? 0 : east.extent();
    // The survey point that the turn carries to that middle: turning about it instead of
    // (GentX, GentY) moves every point by the same amount, so that the middle of the turned
    // extents lands on the plot origin.
    const auto [origin_y, origin_x] =
        kakudo == 0 ? std::array<double, 2>{mid_y, mid_x}
                    : Func_1::TurnAbout(m_GentY, m_GentX, mid_y, mid_x, -kakudo);
    m_OriginX = origin_x;
    m_OriginY = origin_y;
}

}  // namespace command
