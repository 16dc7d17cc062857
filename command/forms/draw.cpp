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
struct Range {
    double min = 0, max = 0;
    bool empty = true;
    void add(double v) {
        if (empty) {
            min = max = v;
            empty = false;
        } else if (v > max) {
            max = v;
        } else if (v < min) {
            min = v;
        }
    }
    double extent() const { return sub(max, min); }
    double middle() const { return div(arith::add(max, min), 2); }
};

}  // namespace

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
        m_Data = Points();
    }
    m_Pct = nullptr;
    m_MaxX = m_MaxY = m_MinX = m_MinY = 0;
    m_DX = m_DY = m_GentX = m_GentY = m_Ratio = 0;
    m_OriginX = m_OriginY = 0;
    m_DrawFrag = 0;
}

void Draw::Read(const PointTable& data, int32_t MaxArray) {
    m_Data = Points();
    const size_t rows = MaxArray >= 0 ? static_cast<size_t>(MaxArray) + 1 : 0;
    m_Data.at.reserve(rows);
    m_Data.name_end.reserve(rows);
    Range east, north;
    for (int32_t i = 0; i <= MaxArray; ++i) {
        const PointTable::Row row = data.row(i);
        std::array<double, 2> at{};
        try {
            const readers::PointValues v = readers::read_point_values(row);
            at = {v.east, v.north};
        } catch (...) {
            // The box that reports it names the row, so the user knows which cell to mend.
            readers::rethrow_with_context(readers::point_row_context(int64_t{i} + 1, row[0]));
        }
        east.add(at[0]);
        north.add(at[1]);
        if (row[0].size() > UINT32_MAX - m_Data.names.size())
            throw rt::RuntimeError(rt::err::kOutOfMemory);
        m_Data.at.push_back(at);
        m_Data.names.append(row[0]);
        m_Data.name_end.push_back(static_cast<uint32_t>(m_Data.names.size()));
    }
    m_MaxX = east.max;
    m_MinX = east.min;
    m_MaxY = north.max;
    m_MinY = north.min;
    m_Loaded = -1;
}

void Draw::plot_point(std::string_view name, double px, double py) {
    ui::PictureBox& box = pct();
    box.SetCurrentX(px);
    box.SetCurrentY(py);
    box.Print(name);
    box.Circle(px, py, kPointRadius);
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

    // A name and a circle per point, each name with its length.
    box.reserve(2 * m_Data.at.size(), m_Data.names.size() + 4 * m_Data.at.size());
    for (size_t i = 0; i < m_Data.at.size(); ++i) {
        const auto [east, north] = m_Data.at[i];
        plot_point(m_Data.name(i), mul(sub(east, m_GentX), m_Ratio),
                   mul(sub(north, m_GentY), m_Ratio));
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
    std::vector<std::array<double, 2>> turned;
    turned.reserve(m_Data.at.size());
    Range east, north;
    for (const auto& [e, n] : m_Data.at) {
        // Survey X is north, Y east: the turned point comes back as {north, east}. Angle 0
        // keeps the points exactly, as the plot does.
        const auto [y, x] = kakudo == 0 ? std::array<double, 2>{n, e}
                                        : Func_1::TurnAbout(m_GentY, m_GentX, n, e, kakudo);
        east.add(x);
        north.add(y);
        turned.push_back({x, y});
    }
    const double mid_x = east.empty ? m_GentX : east.middle();
    const double mid_y = north.empty ? m_GentY : north.middle();
    for (size_t i = 0; i < turned.size(); ++i) {
        plot_point(m_Data.name(i), mul(sub(turned[i][0], mid_x), m_Ratio),
                   mul(sub(turned[i][1], mid_y), m_Ratio));
    }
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
